// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientArchive.h"
#include "ClientFile2.h"
#include "ClientRecord.h"
#include "ClientTable.h"
#include "ClientWorkers.h"
#include "ContentChecksum.h"
#include "Requisites.h"
#include "UnsetAllocator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

constexpr int kTextCells = 5; // the cells after the number
// Rows a load reads, checks and appends at a time; one thread adds the round before to the
// checksum meanwhile, so that the checksum, which only one thread can take, is the floor.
constexpr std::size_t kRoundRows = std::size_t{1} << 16;
constexpr std::size_t kLoadRowsPerThread = 4096;
// Reads stay small, as the format-1 loader's do: they copy out of the page cache fastest, and a
// piece is still in the cache when its rows are moved into place.
constexpr std::size_t kReadPiece = 64 * 1024;

const char kReadFailed[] = QT_TRANSLATE_NOOP("records", "Не удалось прочитать файл клиентов.");

Message BadHeader() {
    return DamagedFile(
        RecordsText(QT_TRANSLATE_NOOP("records", "его заголовок (формат 2) испорчен.")));
}

Message WrongSize(std::uint64_t promised, std::uint64_t held) {
    return DamagedFile(RecordsText(
        QT_TRANSLATE_NOOP("records", "по заголовку в нём %1 байт после заголовка, а на деле %2."),
        promised, held));
}

Message BadRow(std::size_t row) {
    return DamagedFile(
        RecordsText(QT_TRANSLATE_NOOP("records", "клиент %1 записан неверно."), row + 1));
}

std::uint32_t Get32(const unsigned char* in) {
    return static_cast<std::uint32_t>(GetInt32(in));
}

std::uint64_t Get64(const unsigned char* in) {
    return Get32(in) | (std::uint64_t{Get32(in + 4)} << 32);
}

using Entries = std::vector<unsigned char, UnsetAllocator<unsigned char>>;

// The bytes of a format-2 file after its header, by their place in it: read by position on
// several threads at once where the archive allows it, else in order on one thread.
class Body {
public:
    explicit Body(ClientArchive& archive)
        : m_archive(archive), m_byPosition(archive.CanReadAhead()) {}
    bool ByPosition() const { return m_byPosition; }
    // Up to size bytes at offset, fewer only at the end; -1 on a device error. Without reads by
    // position the offsets must follow each other.
    std::int64_t Read(std::uint64_t offset, unsigned char* data, std::size_t size) {
        return m_byPosition ? ReadAheadFully(m_archive, offset, data, size, kReadPiece)
                            : ReadFully(m_archive, data, size, kReadPiece);
    }

private:
    ClientArchive& m_archive;
    bool m_byPosition;
};

// What went wrong in one part of a round, the first thing in the file's order.
struct PartFailure {
    enum class Kind { None, ReadFailed, Short, BadRow } kind = Kind::None;
    std::uint64_t held = 0; // Short: the body's bytes up to the gap
    std::size_t row = 0;    // BadRow
};

// Every entry, for a stream read once and in order. One of unknown length is taken in growing
// steps, so that a header's promise alone allocates nothing.
ClientFileError HoldEntries(ClientArchive& archive, Body& body, std::size_t size, Entries& entries,
                            std::uint64_t bodySize) {
    const bool known = archive.Remaining().has_value();
    std::size_t done = 0;
    while (done < size) {
        const std::size_t step =
            known ? size - done : std::min(size - done, std::max(done, kReadPiece));
        entries.resize(done + step);
        const std::int64_t got = body.Read(done, entries.data() + done, step);
        if (got < 0) {
            return RecordsText(kReadFailed);
        }
        done += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < step) {
            return WrongSize(bodySize, done);
        }
    }
    return std::nullopt;
}

std::uint32_t TextBytesOf(const unsigned char* entry) {
    return std::uint32_t{entry[4]} + entry[5] + entry[6] + entry[7] + entry[8];
}

// The characters FormatNumber gives for the value.
std::uint32_t NumberSize(std::int32_t value) {
    std::uint32_t size = value < 0 ? 2 : 1;
    for (std::int64_t rest = std::abs(std::int64_t{value}); rest >= 10; rest /= 10) {
        ++size;
    }
    return size;
}

// A run of consecutive rows that one thread reads and places: where its texts start among the
// texts, and the bytes its rows take in the table.
struct Segment {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::uint64_t textStart = 0;
    std::uint64_t textBytes = 0;
    std::size_t tableBytes = 0;
    std::size_t firstBad = SIZE_MAX; // the first entry whose reserved bytes are not zero
};

// The whole load's segments, a round at a time (rounds[r] is the first of round r's).
struct LoadPlan {
    std::vector<Segment> segments;
    std::vector<std::size_t> rounds{0};
};

// Splits count rows into rounds and each round into segments, a thread's share.
LoadPlan SplitLoad(std::size_t count, int fillers) {
    LoadPlan plan;
    for (std::size_t first = 0; first < count; first += kRoundRows) {
        const std::size_t rows = std::min(count - first, kRoundRows);
        const int parts = std::clamp(static_cast<int>(rows / kLoadRowsPerThread), 1, fillers);
        for (int part = 0; part < parts; ++part) {
            Segment segment;
            segment.begin = first + rows * static_cast<std::size_t>(part) / parts;
            segment.end = first + rows * static_cast<std::size_t>(part + 1) / parts;
            plan.segments.push_back(segment);
        }
        plan.rounds.push_back(plan.segments.size());
    }
    return plan;
}

// Measures a segment from its entries, at entries.
void MeasureSegment(const unsigned char* entries, Segment& segment) {
    Segment measured = segment; // apart: neighbouring segments share a cache line
    for (std::size_t row = segment.begin; row < segment.end; ++row) {
        const unsigned char* entry = entries + (row - segment.begin) * ClientFile2::kEntrySize;
        if ((entry[9] | entry[10] | entry[11]) != 0) {
            measured.firstBad = row;
            break;
        }
        measured.textBytes += TextBytesOf(entry);
        measured.tableBytes += TextBytesOf(entry) + NumberSize(GetInt32(entry));
    }
    segment = measured;
}

// Reads a segment's rows straight into their run of the table: the texts into the end of the
// run, then each row's moved down to its place after its number, written in front of it, so the
// texts are copied once out of the page cache and once within the cache.
class SegmentFill {
public:
    // held: every entry, or none when the body is read by position.
    SegmentFill(Body& body, const Entries& held, std::uint64_t textsAt)
        : m_body(body), m_held(held), m_textsAt(textsAt) {}

    // False, with the failure noted, when the file ends early or a row holds what the format
    // cannot.
    bool Fill(const Segment& segment, std::span<char> run, ClientTable::RunRows& rows,
              PartFailure& failure) const {
        // Without all entries held, the segment's are read again: they are still in the page
        // cache, and a million of them take 12 MB more at the peak.
        Entries own;
        const unsigned char* entries = nullptr;
        if (!m_held.empty()) {
            entries = m_held.data() + segment.begin * ClientFile2::kEntrySize;
        } else {
            own.resize((segment.end - segment.begin) * ClientFile2::kEntrySize);
            const std::uint64_t from = segment.begin * std::uint64_t{ClientFile2::kEntrySize};
            const std::int64_t got = m_body.Read(from, own.data(), own.size());
            if (got < 0 || static_cast<std::size_t>(got) < own.size()) {
                failure = {got < 0 ? PartFailure::Kind::ReadFailed : PartFailure::Kind::Short,
                           from + static_cast<std::uint64_t>(std::max<std::int64_t>(got, 0))};
                return false;
            }
            entries = own.data();
        }
        const auto entry = [&](std::size_t row) {
            return entries + (row - segment.begin) * ClientFile2::kEntrySize;
        };
        const auto textBytes = static_cast<std::size_t>(segment.textBytes);
        auto* texts = reinterpret_cast<unsigned char*>(run.data() + run.size() - textBytes);
        const std::uint64_t at = m_textsAt + segment.textStart;
        std::size_t read = 0;
        std::size_t placed = 0; // the texts of the rows moved into place
        for (std::size_t row = segment.begin; row < segment.end;) {
            const std::size_t piece = std::min(textBytes - read, kReadPiece);
            if (piece > 0) {
                const std::int64_t got = m_body.Read(at + read, texts + read, piece);
                if (got < 0) {
                    failure = {PartFailure::Kind::ReadFailed};
                    return false;
                }
                read += static_cast<std::size_t>(got);
                if (static_cast<std::size_t>(got) < piece) {
                    failure = {PartFailure::Kind::Short, at + read};
                    return false;
                }
            }
            for (; row < segment.end && placed + TextBytesOf(entry(row)) <= read; ++row) {
                if (!Place(entry(row), texts + placed, rows)) {
                    failure = {PartFailure::Kind::BadRow, 0, row};
                    return false;
                }
                placed += TextBytesOf(entry(row));
            }
        }
        return true;
    }

private:
    // Writes the row's number and moves its texts from source after it. The texts lie at or
    // after their place, so the move runs forward.
    static bool Place(const unsigned char* entry, const unsigned char* source,
                      ClientTable::RunRows& rows) {
        NumberBuffer buffer;
        const std::string_view number = FormatNumber(GetInt32(entry), buffer);
        const ClientTable::CellSizes sizes = {static_cast<std::uint32_t>(number.size()),
                                              entry[4],
                                              entry[5],
                                              entry[6],
                                              entry[7],
                                              entry[8]};
        char* at = rows.Place(sizes);
        if (at == nullptr) {
            return false;
        }
        char* texts = at + number.size();
        std::memmove(texts, source, TextBytesOf(entry));
        std::memcpy(at, number.data(), number.size());
        std::array<std::string_view, kTextCells> cells;
        for (int k = 0; k < kTextCells; ++k) {
            cells[k] = std::string_view(texts, entry[4 + k]);
            texts += entry[4 + k];
        }
        return IsClientFile2Texts(cells[0], cells[1], cells[2], cells[3], cells[4]);
    }

    Body& m_body;
    const Entries& m_held;
    std::uint64_t m_textsAt; // where the texts start in the body
};

// The first failure in the file's order.
ClientFileError FailureOf(const std::vector<PartFailure>& failures, std::uint64_t bodySize) {
    for (const PartFailure& failure : failures) {
        switch (failure.kind) {
        case PartFailure::Kind::None:
            break;
        case PartFailure::Kind::ReadFailed:
            return RecordsText(kReadFailed);
        case PartFailure::Kind::Short:
            return WrongSize(bodySize, failure.held);
        case PartFailure::Kind::BadRow:
            return BadRow(failure.row);
        }
    }
    return RecordsText(kReadFailed);
}

// Adds the texts of rows [first, end) of the table to the checksum, in the file's order.
void AddRowTexts(ContentHasher& hasher, const ClientTable& table, std::size_t first,
                 std::size_t end) {
    for (std::size_t row = first; row < end; ++row) {
        const std::string_view text = table.RowText(static_cast<int>(row));
        const std::size_t number = table.CellEnd(static_cast<int>(row), 0);
        hasher.Add(reinterpret_cast<const unsigned char*>(text.data()) + number,
                   text.size() - number);
    }
}

} // namespace

ClientFileError LoadClients2(ClientArchive& archive, ClientTable& table,
                             std::string_view fileName) {
    unsigned char header[ClientFile2::kHeaderSize];
    std::memcpy(header, ClientFile2::kSignature, 4);
    const std::int64_t got = ReadFully(archive, header + 4, sizeof(header) - 4, kReadPiece);
    if (got < 0) {
        return RecordsText(kReadFailed);
    }
    if (static_cast<std::size_t>(got) < sizeof(header) - 4 ||
        std::memcmp(header, ClientFile2::kSignature, sizeof(ClientFile2::kSignature)) != 0) {
        return BadHeader();
    }
    const std::uint32_t version = Get32(header + 8);
    if (version > ClientFile2::kVersion) {
        if (fileName.empty()) {
            return RecordsText(QT_TRANSLATE_NOOP("records",
                                                 "Файл клиентов записан более новой версией Quendo "
                                                 "(формат 2, версия %1) и не может быть открыт "
                                                 "этой версией."),
                               version);
        }
        return RecordsText(QT_TRANSLATE_NOOP("records",
                                             "Файл «%1» записан более новой версией Quendo (формат "
                                             "2, версия %2) и не может быть открыт этой версией."),
                           fileName, version);
    }
    const std::uint32_t count = Get32(header + 12);
    const std::uint64_t textBytes = Get64(header + 16);
    if (version == 0 || count > INT_MAX || Get64(header + 24) != 0 ||
        textBytes > std::uint64_t{count} * kTextCells * kLongTextLimit) {
        return BadHeader();
    }
    const std::uint64_t entryBytes = std::uint64_t{count} * ClientFile2::kEntrySize;
    const std::uint64_t bodySize = entryBytes + textBytes + ClientFile2::kTrailerSize;
    if (const auto remaining = archive.Remaining(); remaining && *remaining != bodySize) {
        return WrongSize(bodySize, *remaining);
    }
    // The checksum is one thread's work: while each round is filled on the other threads, one
    // more part, with no rows, adds the round before to it.
    Body body(archive);
    const int fillers = body.ByPosition() ? std::max(WorkerCount() - 1, 1) : 1;
    // A stream read in order holds every entry; a file read by position holds a round's at a
    // time, which the plan takes and the checksum adds, and then each part reads its own again.
    Entries held;
    if (!body.ByPosition()) {
        if (ClientFileError error =
                HoldEntries(archive, body, static_cast<std::size_t>(entryBytes), held, bodySize)) {
            return error;
        }
    }
    ContentHasher hasher;
    hasher.Add(header, sizeof(header));
    // The entries are measured a segment per thread, each reading its own, while one more
    // thread reads them all in order and adds them to the checksum; held, they are only read.
    LoadPlan plan = SplitLoad(count, fillers);
    if (!body.ByPosition()) {
        for (Segment& segment : plan.segments) {
            MeasureSegment(held.data() + segment.begin * ClientFile2::kEntrySize, segment);
        }
        hasher.Add(held.data(), held.size());
    } else {
        const int measurers = std::max(WorkerCount() - 1, 1);
        std::atomic<bool> readFailed = false;
        std::uint64_t entriesEnd = entryBytes; // where the entries first end short
        RunInParallel(measurers + 1, [&](int part) {
            Entries entries;
            if (part == measurers) {
                entries.resize(kReadPiece);
                for (std::uint64_t at = 0; at < entryBytes; at += kReadPiece) {
                    const auto piece = static_cast<std::size_t>(
                        std::min<std::uint64_t>(entryBytes - at, kReadPiece));
                    const std::int64_t got = body.Read(at, entries.data(), piece);
                    if (got < 0 || static_cast<std::size_t>(got) < piece) {
                        if (got < 0) {
                            readFailed = true;
                        }
                        entriesEnd =
                            at + static_cast<std::uint64_t>(std::max<std::int64_t>(got, 0));
                        return;
                    }
                    hasher.Add(entries.data(), piece);
                }
                return;
            }
            for (std::size_t k = static_cast<std::size_t>(part); k < plan.segments.size();
                 k += static_cast<std::size_t>(measurers)) {
                Segment& segment = plan.segments[k];
                entries.resize((segment.end - segment.begin) * ClientFile2::kEntrySize);
                const std::int64_t got = body.Read(segment.begin * ClientFile2::kEntrySize,
                                                   entries.data(), entries.size());
                if (got < 0 || static_cast<std::size_t>(got) < entries.size()) {
                    if (got < 0) {
                        readFailed = true;
                    }
                    return; // the reader in order finds where the entries end
                }
                MeasureSegment(entries.data(), segment);
            }
        });
        if (readFailed) {
            return RecordsText(kReadFailed);
        }
        if (entriesEnd < entryBytes) {
            return WrongSize(bodySize, entriesEnd);
        }
    }
    std::uint64_t text = 0;
    for (Segment& segment : plan.segments) {
        segment.textStart = text;
        text += segment.textBytes;
    }
    for (const Segment& segment : plan.segments) {
        if (segment.firstBad != SIZE_MAX) {
            return BadRow(segment.firstBad);
        }
    }
    if ((plan.segments.empty()
             ? 0
             : plan.segments.back().textStart + plan.segments.back().textBytes) != textBytes) {
        return BadHeader();
    }
    ClientTable loaded;
    loaded.SetFormat(ClientFormat::Two);
    loaded.ReserveRows(count + count / 8);
    const SegmentFill fill(body, held, entryBytes);
    const bool hashBeside = fillers > 1;
    std::size_t hashed = 0;
    for (std::size_t round = 0; round + 1 < plan.rounds.size(); ++round) {
        const std::size_t firstSegment = plan.rounds[round];
        const int parts = static_cast<int>(plan.rounds[round + 1] - firstSegment);
        const std::size_t first = plan.segments[firstSegment].begin;
        std::vector<std::size_t> bounds;
        std::vector<std::size_t> runBytes;
        for (int part = 0; part < parts; ++part) {
            bounds.push_back(plan.segments[firstSegment + part].begin - first);
            runBytes.push_back(plan.segments[firstSegment + part].tableBytes);
        }
        const std::size_t end = plan.segments[firstSegment + parts - 1].end;
        // On one thread (a stream read in order) the checksum follows each round instead:
        // handing a tiny list to the pool's threads costs more than the list.
        bounds.insert(bounds.end(), hashBeside ? 2 : 1, end - first);
        if (hashBeside) {
            runBytes.push_back(0);
        }
        std::vector<PartFailure> failures(static_cast<std::size_t>(parts));
        const bool filled = loaded.AppendRowsInPlace(
            bounds, runBytes,
            [&](int part, std::size_t, std::size_t, std::span<char> run,
                ClientTable::RunRows& rows) {
                if (part < parts) {
                    return fill.Fill(plan.segments[firstSegment + part], run, rows, failures[part]);
                }
                AddRowTexts(hasher, loaded, hashed, first);
                return true;
            });
        if (!filled) {
            return FailureOf(failures, bodySize);
        }
        if (!hashBeside) {
            AddRowTexts(hasher, loaded, first, end);
        }
        hashed = hashBeside ? first : end;
    }
    AddRowTexts(hasher, loaded, hashed, count);
    unsigned char trailer[ClientFile2::kTrailerSize + 1];
    const std::uint64_t trailerAt = entryBytes + textBytes;
    const std::int64_t tail = body.Read(trailerAt, trailer, sizeof(trailer));
    if (tail < 0) {
        return RecordsText(kReadFailed);
    }
    if (static_cast<std::size_t>(tail) < ClientFile2::kTrailerSize) {
        return WrongSize(bodySize, trailerAt + static_cast<std::uint64_t>(tail));
    }
    if (static_cast<std::size_t>(tail) > ClientFile2::kTrailerSize) {
        return DamagedFile(RecordsText(
            QT_TRANSLATE_NOOP("records", "после контрольной суммы в нём есть лишние байты.")));
    }
    if (hasher.Result() != Get64(trailer)) {
        return DamagedFile(RecordsText(
            QT_TRANSLATE_NOOP("records", "его содержимое не сходится с контрольной суммой.")));
    }
    table.ReplaceWith(loaded);
    return std::nullopt;
}
