// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientFile2.h"
#include "AtomicFile.h"
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientRecord.h"
#include "ClientTable.h"
#include "ContentChecksum.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The rows sit at the edges of what an entry holds: ordinary Cyrillic cells with a 20-digit
// account, a negative number with five empty texts, and INT_MAX with two texts of 255 bytes, the
// largest length one unsigned byte can carry. "00012" must come back with its zeros, so that cell
// cannot pass through a number.
const std::vector<Cells6> kRows = {
    {"12", Cp("ООО «Ромашка»"), Cp("644043, г. Омск, ул. Фрунзе, д. 1, оф. 305"),
     "40602810700000000025", "05.06.2016", "049805746"},
    {"-7", "", "", "", "", ""},
    {"2147483647", std::string(255, 'n'), std::string(255, 'p'), "00012", "2016", ""},
};

// A new table is of format 1, so the format is set before the six-cell rows go in.
void MakeFormat2(ClientTable& table, const std::vector<Cells6>& rows) {
    table.SetFormat(ClientFormat::Two);
    AppendRows6(table, rows);
}

std::string Stored(const ClientTable& table);

std::string Stored2(const std::vector<Cells6>& rows) {
    ClientTable table;
    MakeFormat2(table, rows);
    return Stored(table);
}

// The refusal as the Russian interface shows it.
std::optional<std::string> Load(const std::string& bytes, ClientTable& table,
                                std::string_view name = {}) {
    // With null for the failure details, a damaged file leaves the table as it was instead of
    // loading its whole records.
    MemoryReader reader(bytes);
    const ClientFileError error = LoadClients(reader, table, nullptr, name);
    return error ? std::optional(error->Russian()) : std::nullopt;
}

std::string Stored(const ClientTable& table) {
    std::string writer;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so works
    // only in a void function.
    EXPECT_EQ(StoreClients(table, StoreInto(writer)), std::nullopt);
    return writer;
}

// The low half goes first, each half little-endian: 0x0000000100000002 becomes 02 00 00 00 01 00
// 00 00.
std::string Le64(std::uint64_t value) {
    return Le32(static_cast<std::int32_t>(value)) + Le32(static_cast<std::int32_t>(value >> 32));
}

// A format-2 image put together by hand: the header, one entry per client, the texts, the
// checksum.
std::string Image(std::uint32_t version, const std::vector<Cells6>& rows) {
    std::string entries;
    std::string texts;
    for (const Cells6& c : rows) {
        // The first cell must be a decimal number that fits an int, or std::stoi throws and the
        // test ends there.
        entries += Le32(std::stoi(c[0]));
        for (int cell = 1; cell < 6; ++cell) {
            // One byte per length, so a cell may have at most 255 bytes here; at 256 the stored
            // length would wrap to 0 while the text still went in whole.
            entries += static_cast<char>(c[cell].size());
            texts += c[cell];
        }
        // Three zero bytes bring an entry to 4 + 5 + 3 = 12 bytes, the size the cut in the entries
        // below is worked out from.
        entries += std::string(3, '\0');
    }
    // The header is 8 + 4 + 4 + 8 + 8 = 32 bytes, and the closing Le64(0) keeps room for the
    // checksum, which is filled in last.
    std::string image = std::string("QDO\xB2\r\n\x1A\n", 8) +
                        Le32(static_cast<std::int32_t>(version)) +
                        Le32(static_cast<std::int32_t>(rows.size())) + Le64(texts.size()) +
                        Le64(0) + entries + texts + Le64(0);
    // Sealing the image after everything else is in place lets a test give it a wrong version or a
    // bad cell and still have a matching checksum, so the refusal must come from that fault.
    SetClientFile2Checksum(image);
    return image;
}

TEST(ClientFile2, StoresTheHeaderEntriesAndTextsByteByByte) {
    const std::string bytes = Stored2(kRows);
    EXPECT_EQ(bytes, Image(1, kRows));
    // The first four bytes read as the 144-byte format's count are negative.
    EXPECT_LT(GetInt32(reinterpret_cast<const unsigned char*>(bytes.data())), 0);
    // The last eight bytes are the checksum of everything before them.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(Le64(ContentChecksum(data, bytes.size() - 8)), bytes.substr(bytes.size() - 8));
}

TEST(ClientFile2, AChecksumInPiecesIsTheChecksumOfTheWhole) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        bytes += static_cast<char>(i * 7919 % 251);
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Sizes on both sides of 32 make the hasher carry a remainder from one Add to the next; 999
    // leaves a last piece of a single byte.
    for (const std::size_t piece : {1u, 5u, 31u, 32u, 33u, 64u, 999u}) {
        ContentHasher hasher(42);
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            // The last piece is usually shorter: with 33, thirty pieces cover 990 bytes and the
            // final one has 10.
            hasher.Add(data + at, std::min(piece, bytes.size() - at));
        }
        EXPECT_EQ(hasher.Result(), ContentChecksum(data, bytes.size(), 42)) << piece;
    }
    // Every size up to a few blocks, and the seed, count.
    for (std::size_t size = 0; size < 100; ++size) {
        EXPECT_NE(ContentChecksum(data, size), ContentChecksum(data, size + 1)) << size;
    }
    EXPECT_NE(ContentChecksum(data, 100, 1), ContentChecksum(data, 100, 2));
}

TEST(ClientFile2, LoadGivesBackTheSixCellsAndTheFormat) {
    ClientTable loaded;
    ASSERT_EQ(Load(Image(1, kRows), loaded), std::nullopt);
    EXPECT_EQ(loaded.Format(), ClientFormat::Two);
    EXPECT_EQ(loaded.CellCount(), 6);
    EXPECT_EQ(Cells6Of(loaded), kRows);
    // Storing again must give the same bytes, which catches a load that changes a cell in a way
    // the table's texts do not show.
    EXPECT_EQ(Stored(loaded), Image(1, kRows));
}

TEST(ClientFile2, EmptyListIsAHeaderAndAChecksum) {
    const std::string bytes = Stored2({});
    // 32 bytes of header and 8 of checksum, with no entries or texts between them.
    EXPECT_EQ(bytes.size(), 40u);
    ClientTable loaded;
    ASSERT_EQ(Load(bytes, loaded), std::nullopt);
    EXPECT_EQ(loaded.Format(), ClientFormat::Two);
    EXPECT_EQ(loaded.GetRowCount(), 0);
}

TEST(ClientFile2, ABigListRoundTripsOnSeveralThreads) {
    std::vector<Cells6> rows;
    for (int i = 0; i < 300000; ++i) {
        // The product is taken in unsigned 64 bits because 299999 * 7919 = 2375692081 is past
        // INT_MAX. Postal details run from 0 to 199 bytes, so texts start at uneven places.
        rows.push_back({std::to_string(i), "name " + std::to_string(i), std::string(i % 200, 'x'),
                        std::to_string(i * 7919ULL), i % 3 ? "2016" : "01.02.2003",
                        i % 2 ? "049805746" : ""});
    }
    ClientTable loaded;
    ASSERT_EQ(Load(Stored2(rows), loaded), std::nullopt);
    EXPECT_EQ(Cells6Of(loaded), rows);
}

// A file measured at its full size that holds only its first cut bytes by the time they are read,
// as when it shrinks under the load; read in order or by position from several threads.
class ShrinkingReader : public ClientArchive {
public:
    // The reader keeps only a view, so the bytes must outlive it, and cut must not exceed their
    // size, since ReadAhead copies up to it unchecked.
    ShrinkingReader(std::string_view bytes, std::size_t cut, bool byPosition)
        : m_bytes(bytes), m_cut(cut), m_byPosition(byPosition) {}
    std::int64_t Read(void* data, std::size_t size) override {
        // A read in order is a read at offset 0 from the current position, followed by the move;
        // both ways of reading therefore meet the same cut.
        const std::int64_t got = ReadAhead(0, data, size);
        m_pos += static_cast<std::size_t>(got);
        return got;
    }
    // Counted from the full size and not from the cut, so the load learns of the missing bytes
    // only when a read comes up short.
    std::optional<std::uint64_t> Remaining() const override { return m_bytes.size() - m_pos; }
    bool CanReadAhead() const override { return m_byPosition; }
    std::int64_t ReadAhead(std::uint64_t offset, void* data, std::size_t size) override {
        // The offset counts from the current position, which this call leaves alone, so several
        // threads may call it while none is in Read. Past the cut, the start is held at the cut,
        // the count is 0 and the caller sees the end of the file.
        const std::size_t at = std::min<std::size_t>(m_pos + offset, m_cut);
        const std::size_t count = std::min(size, m_cut - at);
        std::memcpy(data, m_bytes.data() + at, count);
        return static_cast<std::int64_t>(count);
    }

private:
    std::string_view m_bytes;
    std::size_t m_cut;
    bool m_byPosition;
    std::size_t m_pos = 0;
};

// Rounds of rows, each read by several threads while the one before is added to the checksum:
// the rows and every refusal must be those of one thread reading in order, and a refusal names
// the first fault in the file however the threads meet them.
TEST(ClientFile2, ReadByPositionOnSeveralThreadsAsInOrder) {
    std::vector<Cells6> rows;
    for (int i = 0; i < 200000; ++i) {
        rows.push_back({std::to_string(i % 7 ? i : -i), "name " + std::to_string(i),
                        std::string(i % 120, 'p'), i % 5 ? std::to_string(i * 7919ULL) : "",
                        i % 3 ? "2016" : "01.02.2003", i % 2 ? "049805746" : ""});
    }
    const std::string good = Stored2(rows);
    std::vector<Cells6> badRows = rows;
    // Two rows with an impossible date, the later one set first. The refusal must name row 150000,
    // which is client 150001 counted from one, even if another thread finds row 190000 sooner.
    badRows[190000][4] = "31.02.2016";
    badRows[150000][4] = "31.02.2016";
    const std::string flipped = [&] {
        std::string bytes = good;
        // This byte is 92 from the end of the texts, inside the last row's 79 letters of postal
        // details, so 'p' turns into 'q'. The cell stays valid and only the checksum can tell.
        bytes[bytes.size() - 100] ^= 1;
        return bytes;
    }();
    const std::size_t cut = good.size() - 1000000;
    // Five bytes into the entry of row 150000: 32 + 1800000 + 5 = 1800037 bytes held, reported as
    // 1800005 after the header.
    const std::size_t entriesCut = 32 + 12 * 150000 + 5;
    const struct {
        const char* what;
        std::string bytes;
        std::size_t held;
        std::optional<std::string> expected;
    } cases[] = {
        {"whole", good, good.size(), std::nullopt},
        {"two bad rows", Image(1, badRows), good.size(),
         "Файл клиентов повреждён: клиент 150001 записан неверно."},
        {"a text byte changed", flipped, good.size(),
         "Файл клиентов повреждён: его содержимое не сходится с контрольной суммой."},
        {"shrunk", good, cut,
         "Файл клиентов повреждён: по заголовку в нём " + std::to_string(good.size() - 32) +
             " байт после заголовка, а на деле " + std::to_string(cut - 32) + "."},
        {"shrunk in the entries", good, entriesCut,
         "Файл клиентов повреждён: по заголовку в нём " + std::to_string(good.size() - 32) +
             " байт после заголовка, а на деле " + std::to_string(entriesCut - 32) + "."},
    };
    for (const auto& c : cases) {
        for (const bool byPosition : {false, true}) {
            ShrinkingReader reader(c.bytes, c.held, byPosition);
            ClientTable table;
            // A format-1 row put in beforehand shows whether a refusal left the table alone and
            // whether a good load replaced it.
            AppendRows(table, {{"1", "a", "b", "2", "3"}});
            EXPECT_EQ(RussianOf(LoadClients(reader, table)), c.expected) << c.what << byPosition;
            if (c.expected) {
                EXPECT_EQ(table.Format(), ClientFormat::One) << c.what << byPosition;
                EXPECT_EQ(table.GetRowCount(), 1) << c.what << byPosition;
            } else {
                EXPECT_EQ(Cells6Of(table), rows) << byPosition;
            }
        }
    }
}

// Everything a refused load must leave alone.
void ExpectRefusedUntouched(const std::string& bytes, const std::string& why) {
    ClientTable table;
    AppendRows(table, {{"1", "a", "b", "2", "3"}});
    EXPECT_NE(Load(bytes, table), std::nullopt) << why;
    EXPECT_EQ(table.Format(), ClientFormat::One) << why;
    EXPECT_EQ(CellsOf(table), (std::vector<Cells>{{"1", "a", "b", "2", "3"}})) << why;
}

TEST(ClientFile2, EveryDamagedByteIsRefusedAllOrNothing) {
    const std::string good = Image(1, kRows);
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string bad = good;
        // The flip changes one bit and spares the top one, so a damaged fourth byte, 0xB2 to 0xA2,
        // still makes a negative format-1 count.
        bad[at] = static_cast<char>(bad[at] ^ 0x10);
        ExpectRefusedUntouched(bad, "byte " + std::to_string(at));
    }
    // Cuts start at four bytes because an empty file is a valid empty list.
    for (std::size_t size = 4; size < good.size(); size += 7) {
        ExpectRefusedUntouched(good.substr(0, size), "cut at " + std::to_string(size));
    }
    // Format 1 ignores bytes after its records; here even one extra byte is refused.
    ExpectRefusedUntouched(good + "x", "a byte too many");
}

TEST(ClientFile2, WithTheSignatureADamagedHeaderIsNeverReadAsFormat1) {
    // The signature's first four bytes, then a header that is not one.
    const std::string start("QDO\xB2", 4);
    ClientTable table;
    EXPECT_EQ(Load(start + std::string(200, '\0'), table),
              "Файл клиентов повреждён: его заголовок (формат 2) испорчен.");
}

TEST(ClientFile2, ValuesTheFormatCannotHoldAreRefusedEvenWithARightChecksum) {
    // Each row breaks one rule: a letter in the account, 21 digits, a day that does not exist, a
    // five-digit year, eight digits in the last cell, and a zero byte inside a name, which needs
    // the explicit length 3 to survive.
    const std::vector<Cells6> bad[] = {
        {{"1", "", "", "12a", "", ""}},        {{"1", "", "", std::string(21, '1'), "", ""}},
        {{"1", "", "", "", "31.02.2016", ""}}, {{"1", "", "", "", "02016", ""}},
        {{"1", "", "", "", "", "12345678"}},   {{"1", std::string("a\0b", 3), "", "", "", ""}},
    };
    for (const auto& rows : bad) {
        ExpectRefusedUntouched(Image(1, rows), rows[0][3] + rows[0][4] + rows[0][5]);
    }
    ClientTable table;
    // A good client stands before the bad one, so the number in the message has to be counted and
    // cannot just be 1.
    EXPECT_EQ(Load(Image(1, {kRows[0], bad[2][0]}), table),
              "Файл клиентов повреждён: клиент 2 записан неверно.");
}

TEST(ClientFile2, ALaterVersionIsRefusedByName) {
    ClientTable table;
    EXPECT_EQ(Load(Image(3, kRows), table, "клиенты.qdo"),
              "Файл «клиенты.qdo» записан более новой версией Quendo (формат 2, версия 3) и не "
              "может быть открыт этой версией.");
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST(ClientFile2, StoreRefusesARowTheFormatCannotHold) {
    ClientTable table;
    MakeFormat2(table, kRows);
    // Row 1, cell 3 is the second client's account; the space makes it unfit, and the message
    // counts from one.
    table.SetCellText(1, 3, "12 34");
    std::string writer;
    EXPECT_EQ(RussianOf(StoreClients(table, StoreInto(writer))),
              "Клиента 2 нельзя записать в формате 2.");
    // Through the durable save the file it would have replaced stays as it was.
    const std::string path = testing::TempDir() + "/refused-store.qdo";
    { std::ofstream(path, std::ios::binary) << "old"; }
    AtomicFileWriter file;
    // The refusal comes back through the save as the same message, and the old file must not have
    // been replaced by a partial one.
    EXPECT_EQ(RussianOf(SaveClientFile(file, path, table)),
              "Клиента 2 нельзя записать в формате 2.");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    std::remove(path.c_str());
}

TEST(ClientFile2, AFormat1TableStillStoresItsRecords) {
    ClientTable table;
    AppendRows(table, {{"1", "a", "b", "2", "3"}});
    // The count and one 144-byte record, with no signature or checksum: the table's format decides
    // the layout.
    EXPECT_EQ(Stored(table), Le32(1) + Record(1, "a", "b", 2, 3));
}

} // namespace
