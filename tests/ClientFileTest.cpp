// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientFile.h"
#include "ClientArchive.h"
#include "ClientTable.h"
#include "FileReader.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A stream that does not know its size, hands out at most a few bytes per read and, if asked,
// fails with a device error once a given number of bytes has gone.
class StreamReader : public ClientArchive {
public:
    // By default failAt is never reached, so the stream simply ends; size and position are left
    // unknown to the load.
    StreamReader(std::string bytes, std::size_t chunk, std::size_t failAt = SIZE_MAX)
        : m_bytes(std::move(bytes)), m_chunk(chunk), m_failAt(failAt) {}
    std::int64_t Read(void* data, std::size_t size) override {
        // Tested before the count is worked out, so m_failAt - m_pos below cannot wrap. With
        // chunks of 64 and a failure at 200, large reads give 64, 64, 64 and 8 bytes, then -1. At
        // the plain end of the bytes the result is 0 instead.
        if (m_pos >= m_failAt) {
            return -1;
        }
        const std::size_t count =
            std::min({size, m_chunk, m_bytes.size() - m_pos, m_failAt - m_pos});
        std::memcpy(data, m_bytes.data() + m_pos, count);
        m_pos += count;
        return static_cast<std::int64_t>(count);
    }

private:
    std::string m_bytes;
    std::size_t m_chunk;
    std::size_t m_failAt;
    std::size_t m_pos = 0;
};

// Collects what it is given until its k-th write, which fails; counts every call.
class FailingWriter {
public:
    // Writes are counted from one, so 0 never matches and gives a writer that does not fail.
    explicit FailingWriter(int failingWrite) : m_failingWrite(failingWrite) {}
    ClientFileSink Sink() {
        // The sink holds a pointer to this writer, which must outlive it.
        return [this](std::string_view bytes) {
            // The count goes up before the comparison, so the failing call is included and
            // Writes() equals k when the store stops at once.
            if (++m_writes == m_failingWrite) {
                return false;
            }
            m_bytes.append(bytes);
            return true;
        };
    }
    int Writes() const { return m_writes; }

private:
    int m_failingWrite;
    int m_writes = 0;
    std::string m_bytes;
};

// Everything a load may change.
struct State {
    // Cells and selection marks are compared together, so a refused load that kept the rows but
    // lost the selection is noticed.
    std::vector<Cells> rows;
    std::vector<bool> marks;
    bool operator==(const State&) const = default;
};

State StateOf(const ClientTable& table) {
    return State{CellsOf(table), MarksOf(table)};
}

void FillWithSomething(ClientTable& table) {
    AppendRows(table, {{"1", "a", "b", "2", "3"}, {"4", "c", "d", "5", "6"}});
    // One row is marked so that a lost or moved mark shows up in StateOf.
    table.SelectRow(1);
}

// A store's bytes, appended to bytes.
ClientFileSink AppendTo(std::string& bytes) {
    // The string is captured by reference and must stay alive as long as the sink is used.
    return [&bytes](std::string_view more) {
        bytes.append(more);
        return true;
    };
}

std::string Stored(const ClientTable& table) {
    std::string bytes;
    EXPECT_EQ(StoreClients(table, AppendTo(bytes)), std::nullopt);
    return bytes;
}

// "Иванов И.И." and "ул. Ленина 5" in Windows-1251.
const std::string kIvanov = "\xC8\xE2\xE0\xED\xEE\xE2 \xC8.\xC8.";
const std::string kLenina = "\xF3\xEB. \xCB\xE5\xED\xE8\xED\xE0 5";

TEST(ClientFile, StoringAnEmptyTableWritesFourZeroBytes) {
    ClientTable table;
    // An empty list is just its count, a 32-bit zero.
    EXPECT_EQ(Stored(table), std::string(4, '\0'));
}

TEST(ClientFile, StoresTheCountThenOneRecordPerRowInOrder) {
    ClientTable table;
    // Numbers are stored as the leading integer of their text: "007" gives 7, "12abc" gives 12 and
    // an empty cell gives 0. The other rows cover a negative number and both ends of the 32-bit
    // range.
    AppendRows(table, {{"007", kIvanov, kLenina, "12abc", ""},
                       {"-5", "", "", "2147483647", "-2147483648"},
                       {"12", "N. N.", "Street 5", "100", "99"}});
    // A row is selected first to show that storing neither writes the mark nor clears it.
    table.SelectRow(0);
    const State before = StateOf(table);
    const std::string expected = Le32(3) + Record(7, kIvanov, kLenina, 12, 0) +
                                 Record(-5, "", "", INT_MAX, INT_MIN) +
                                 Record(12, "N. N.", "Street 5", 100, 99);
    // 4 bytes of count and 3 * 144 of records.
    ASSERT_EQ(expected.size(), 436u);
    EXPECT_EQ(Stored(table), expected);
    EXPECT_EQ(StateOf(table), before);
}

TEST(ClientFile, LoadReplacesTheTableAndIgnoresBytesAfterZerosAndRecords) {
    std::string first = Record(12, "N. N.", "Street 5", 100, 99);
    // The name starts at offset 4, after the number. "N. N." takes five bytes and its zero the
    // sixth, so junk at 4 + 6 lies past the end of the text and must not reach the cell.
    first.replace(4 + 6, 3, "zzz");                   // after the name's zero
    // The postal details start at 104, after the 100 bytes of the name; "Street 5" and its zero
    // take nine.
    first.replace(104 + 9, 4, "\xFF\xFF\xFF\xFF", 4); // after the postal details' zero
    const std::string file =
        Le32(2) + first + Record(INT_MIN, kIvanov, kLenina, -1, INT_MAX) + "trailing bytes";
    for (const bool knownSize : {true, false}) {
        ClientTable table;
        FillWithSomething(table);
        std::vector<ClientTable::ChangeKind> changes;
        // The observer is set after the table is filled, so it hears only the load, which must
        // report one Reset however many rows it brings.
        table.SetObserver(
            [&](const ClientTable::Change& change) { changes.push_back(change.kind); });
        MemoryReader memory(file);
        // At five bytes a read, a 144-byte record takes at least 29 reads, so the load has to join
        // short reads and not take one for the end of the file.
        StreamReader stream(file, 5);
        // The cast gives both arms of the conditional the base type; the two reader classes alone
        // have no common type.
        ClientArchive& archive = knownSize ? static_cast<ClientArchive&>(memory) : stream;
        ASSERT_EQ(LoadClients(archive, table), std::nullopt);
        // The old rows and the old mark are gone, and the new rows start unmarked.
        const State expected{{{"12", "N. N.", "Street 5", "100", "99"},
                              {"-2147483648", kIvanov, kLenina, "-1", "2147483647"}},
                             {false, false}};
        EXPECT_EQ(StateOf(table), expected) << knownSize;
        EXPECT_EQ(changes, std::vector<ClientTable::ChangeKind>{ClientTable::ChangeKind::Reset});
    }
}

TEST(ClientFile, ZeroLengthFileOrZeroCountLoadsAnEmptyTable) {
    // A file of no bytes counts as an empty list, though one to three bytes are refused as
    // damaged. After a zero count, any further bytes are ignored.
    for (const std::string& file : {std::string(), std::string(4, '\0'), Le32(0) + "junk"}) {
        ClientTable table;
        FillWithSomething(table);
        MemoryReader reader(file);
        ASSERT_EQ(LoadClients(reader, table), std::nullopt) << file.size();
        EXPECT_EQ(StateOf(table), (State{{}, {}})) << file.size();
    }
}

TEST(ClientFile, DamagedFilesAreRefusedAndChangeNothing) {
    const std::string record = Record(1, "x", "y", 2, 3);
    // The last case promises 2147483647 records, about 309 GB, and holds four bytes of them. It is
    // refused from a stream too, where no known size contradicts the count at the start.
    const std::pair<const char*, std::string> files[] = {
        {"one byte", std::string(1, '\0')},
        {"two bytes", std::string(2, '\0')},
        {"three bytes", std::string(3, '\0')},
        {"negative count", Le32(-1)},
        {"most negative count", Le32(INT_MIN) + record},
        {"count alone", Le32(1)},
        {"truncated record", Le32(1) + record.substr(0, 143)},
        {"fewer records than promised", Le32(3) + record + record + record.substr(0, 1)},
        {"huge count in eight bytes", Le32(0x7FFFFFFF) + "abcd"},
    };
    for (const auto& [what, file] : files) {
        for (const bool knownSize : {true, false}) {
            ClientTable table;
            FillWithSomething(table);
            int changes = 0;
            // A refusal must also be silent: a change reported and then undone would leave the
            // state equal but still count here.
            table.SetObserver([&](const ClientTable::Change&) { ++changes; });
            const State before = StateOf(table);
            MemoryReader memory(file);
            StreamReader stream(file, 100);
            ClientArchive& archive = knownSize ? static_cast<ClientArchive&>(memory) : stream;
            const ClientFileError error = LoadClients(archive, table);
            ASSERT_TRUE(error.has_value()) << what;
            EXPECT_FALSE(error->Russian().empty()) << what;
            EXPECT_EQ(StateOf(table), before) << what << " known size " << knownSize;
            EXPECT_EQ(changes, 0) << what;
        }
    }
}

TEST(ClientFile, RefusalSaysHowManyClientsWerePromisedAndHeld) {
    const std::string record = Record(1, "x", "y", 2, 3);
    // Three whole records and two stray bytes; the stray bytes do not make a fourth record, so the
    // message has 10 promised and 3 held.
    const std::string file = Le32(10) + record + record + record + "12";
    for (const bool knownSize : {true, false}) {
        ClientTable table;
        MemoryReader memory(file);
        StreamReader stream(file, 1000);
        const ClientFileError error =
            LoadClients(knownSize ? static_cast<ClientArchive&>(memory) : stream, table);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->Russian().find("10"), std::string::npos) << *error;
        EXPECT_NE(error->Russian().find("3"), std::string::npos) << *error;
    }
}

// Asked what went wrong, a load tells a file cut short, whose whole records it then loads, from
// a file that is no client file at all (a text's first bytes read as a count) and from a device
// error, which change nothing.
TEST(ClientFile, ACutShortFileLoadsItsWholeRecordsWhenAsked) {
    const std::string one = Record(1, "x", "y", 2, 3);
    const std::string two = Record(4, "z", "w", 5, 6);
    const std::vector<Cells> both = {{"1", "x", "y", "2", "3"}, {"4", "z", "w", "5", "6"}};
    const std::vector<Cells> kept = {{"1", "a", "b", "2", "3"}, {"4", "c", "d", "5", "6"}};
    using Kind = LoadFailure::Kind;
    struct Case {
        const char* what;
        std::string file;
        Kind kind;
        std::int64_t promised;
        std::int64_t held;
    };
    // "Name" read as a little-endian count is 0x656D614E = 1701667150, and the 306 bytes after it
    // would make two whole records. The Cyrillic text's fourth byte is 0xB2, so its count is
    // negative and promised stays 0. A count with no whole record after it is not taken for a file
    // cut short, since there is nothing to rescue.
    const Case cases[] = {
        {"last record partly written", Le32(9) + one + two + one.substr(0, 100), Kind::CutShort, 9,
         2},
        {"records missing", Le32(3) + one + two, Kind::CutShort, 3, 2},
        {"count alone", Le32(5), Kind::NotClientFile, 5, 0},
        {"a text", "Name;City\n" + std::string(300, 'x'), Kind::NotClientFile, 1701667150, 2},
        {"a Cyrillic text", "Иванов Иван;Москва\n" + std::string(300, 'x'), Kind::NotClientFile, 0,
         0},
        {"negative count", Le32(-3) + one, Kind::NotClientFile, 0, 0},
        {"shorter than a count", "ab", Kind::NotClientFile, 0, 0},
    };
    for (const Case& c : cases) {
        for (const bool knownSize : {true, false}) {
            ClientTable table;
            FillWithSomething(table);
            MemoryReader memory(c.file);
            StreamReader stream(c.file, 100);
            LoadFailure failure;
            // Passing failure changes what the load does: a file cut short still returns its
            // error, but the table now receives the whole records. Callers that pass it must look
            // at the kind before they treat the table as unchanged.
            const ClientFileError error = LoadClients(
                knownSize ? static_cast<ClientArchive&>(memory) : stream, table, &failure);
            ASSERT_TRUE(error.has_value()) << c.what;
            // rfind from position 0 can match only at the start, so this checks that the message
            // begins with the prefix.
            EXPECT_EQ(error->Russian().rfind(kDamagedFilePrefix, 0), 0u) << *error;
            // The detail alone, for a message that says in its own words what is damaged.
            const std::optional<Message> detail = DamagedFileDetail(*error);
            ASSERT_TRUE(detail.has_value()) << *error;
            EXPECT_EQ(std::string(kDamagedFilePrefix) + detail->Russian(), error->Russian());
            EXPECT_EQ(failure.kind, c.kind) << c.what << " known size " << knownSize;
            EXPECT_EQ(failure.promised, c.promised) << c.what;
            EXPECT_EQ(failure.held, c.held) << c.what;
            if (c.kind == Kind::CutShort) {
                // The old rows are replaced, not added to, and the partly written third record is
                // dropped.
                EXPECT_EQ(CellsOf(table), both) << c.what;
            } else {
                EXPECT_EQ(CellsOf(table), kept) << c.what;
            }
        }
    }
    ClientTable table;
    FillWithSomething(table);
    // The device fails at byte 200, after the count, the first record and 52 bytes of the second.
    // One whole record has been read, yet a device error loads nothing, unlike a file cut short.
    StreamReader failing(Le32(3) + one + two, 64, 200);
    LoadFailure failure;
    EXPECT_TRUE(LoadClients(failing, table, &failure).has_value());
    EXPECT_EQ(failure.kind, Kind::ReadFailed);
    EXPECT_EQ(CellsOf(table), kept);
}

TEST(ClientFile, DeviceErrorWhileReadingChangesNothing) {
    const std::string record = Record(1, "x", "y", 2, 3);
    const std::string file = Le32(3) + record + record + record;
    // The failures fall before the first byte, inside the count, right after it, inside the second
    // record and one byte before the end. The first must not pass for an empty file, which would
    // load as an empty list.
    for (const std::size_t failAt :
         {std::size_t{0}, std::size_t{2}, std::size_t{4}, std::size_t{200}, file.size() - 1}) {
        ClientTable table;
        FillWithSomething(table);
        const State before = StateOf(table);
        StreamReader reader(file, 64, failAt);
        EXPECT_TRUE(LoadClients(reader, table).has_value()) << failAt;
        EXPECT_EQ(StateOf(table), before) << failAt;
    }
}

TEST(ClientFile, StoreThenLoadKeepsFittingTextsAndNormalisesNumbers) {
    ClientTable table;
    // The first row has the longest texts that fit, 99 and 31 bytes, each leaving one byte of its
    // field for the zero. The second row is longer and comes back cut to those lengths, while "
    // 5", "-0" and "+8" come back as 5, 0 and 8.
    AppendRows(table, {{"007", std::string(99, 'n'), std::string(31, 'p'), "12abc", ""},
                       {" 5", std::string(120, 'N'), std::string(40, 'P'), "-0", "+8"}});
    const std::string bytes = Stored(table);
    MemoryReader reader(bytes);
    ClientTable loaded;
    ASSERT_EQ(LoadClients(reader, loaded), std::nullopt);
    EXPECT_EQ(CellsOf(loaded),
              (std::vector<Cells>{{"7", std::string(99, 'n'), std::string(31, 'p'), "12", "0"},
                                  {"5", std::string(99, 'N'), std::string(31, 'P'), "0", "8"}}));
}

// Enough records for a load to take them in rounds decoded by several threads (where there are
// several processors), with a round cut short at the end; the rows must be those of the records,
// in order, whether the size is known or not.
TEST(ClientFile, ABigFileLoadsInOrderAndStoresBackTheSameBytes) {
    constexpr int kCount = 20011;
    std::string file = Le32(kCount);
    std::vector<Cells> expected;
    for (int i = 0; i < kCount; ++i) {
        // Every seventh number starts from INT32_MIN and the rest stay far below the limit, at
        // most 20010 * 7919 = 158459190, so neither sum nor product overflows.
        const std::int32_t number = i % 7 == 0 ? INT32_MIN + i : i * 7919;
        // The name never outgrows its field: i = 10079 gives ten characters and 89 more, exactly
        // 99. Every fifth name is empty.
        const std::string name =
            i % 5 == 0 ? "" : "name " + std::to_string(i) + std::string(i % 90, 'x');
        const std::string postal = "p" + std::to_string(i % 1000);
        file += Record(number, name, postal, -i, i % 3);
        expected.push_back(
            {std::to_string(number), name, postal, std::to_string(-i), std::to_string(i % 3)});
    }
    for (const bool knownSize : {true, false}) {
        ClientTable table;
        MemoryReader memory(file);
        // 100000 is not a multiple of 144, so a chunk may end in the middle of a record and its
        // rest must be joined to the next read.
        StreamReader stream(file, 100000);
        ASSERT_EQ(LoadClients(knownSize ? static_cast<ClientArchive&>(memory) : stream, table),
                  std::nullopt);
        ASSERT_EQ(CellsOf(table), expected) << knownSize;
        EXPECT_EQ(Stored(table), file);
    }
    ClientTable table;
    // Without its last byte the file holds 20010 whole records, the number the refusal must give.
    MemoryReader cut(std::string_view(file).substr(0, file.size() - 1));
    const ClientFileError error = LoadClients(cut, table);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->Russian().find(std::to_string(kCount - 1)), std::string::npos) << *error;
}

TEST(ClientFile, StoreFailsWheneverAWriteFails) {
    ClientTable table;
    for (int i = 0; i < 10000; ++i) {
        table.AppendRow({std::to_string(i), "name", "postal", "1", "2"});
    }
    const std::string whole = Stored(table);
    // A first run that cannot fail counts how many writes this table takes; the loop then makes
    // each of them fail in turn, without depending on the size of the store's blocks.
    FailingWriter counter(0);
    ASSERT_EQ(StoreClients(table, counter.Sink()), std::nullopt);
    const int writes = counter.Writes();
    ASSERT_GE(writes, 1);
    for (int k = 1; k <= writes; ++k) {
        FailingWriter writer(k);
        const ClientFileError error = StoreClients(table, writer.Sink());
        ASSERT_TRUE(error.has_value()) << k;
        EXPECT_FALSE(error->Russian().empty()) << k;
        EXPECT_EQ(writer.Writes(), k) << "nothing is written after the failing write";
    }
    EXPECT_EQ(table.GetRowCount(), 10000);
    // Storing again after all the failures must give the same bytes, so a failed store leaves
    // nothing behind in the table.
    EXPECT_EQ(Stored(table), whole);
}

} // namespace

// qdo reads a mapped file's records in place: it must accept and refuse what a load does, with
// the same words, and see the same records.
// A file big enough for the load to read by position on several threads gives the rows a load
// in order gives; one cut short gives the same refusal; a device that is no regular file holds
// nothing and is not read by position.
TEST(FileReader, ReadsAFileAsALoadInOrderDoes) {
    ClientTable rows;
    for (int i = 0; i < 40000; ++i) {
        rows.AppendRow({std::to_string(i), "Клиент " + std::to_string(i), "p", "1", "2"});
    }
    std::string bytes;
    ASSERT_EQ(StoreClients(rows, AppendTo(bytes)), std::nullopt);
    // mkstemp writes the final name over the X's, so the path must be a writable array. It also
    // creates and opens the file; the descriptor is closed because the file is rewritten by name.
    char path[] = "/tmp/file-reader-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // Opening with "wb" empties the file, so the second, shorter size leaves no tail of the first.
    // A failed ASSERT in here leaves only the lambda.
    const auto write = [&](std::size_t size) {
        std::FILE* file = std::fopen(path, "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::fwrite(bytes.data(), 1, size, file), size);
        std::fclose(file);
    };
    // The whole file is 5760004 bytes. The shorter one is 2879997, which is the count, 19999 whole
    // records and 137 bytes of the next.
    for (const std::size_t size : {bytes.size(), bytes.size() - 144 * 20000 - 7}) {
        write(size);
        ClientTable inOrder;
        MemoryReader memory(std::string_view(bytes).substr(0, size));
        const ClientFileError expected = LoadClients(memory, inOrder);
        ClientTable read;
        FileReader reader;
        ASSERT_EQ(reader.Open(path), 0);
        EXPECT_TRUE(reader.CanReadAhead());
        EXPECT_EQ(reader.Remaining(), size);
        // For the whole file both results are empty; for the short one the messages must be equal,
        // and both tables stay empty because no failure details were asked for.
        EXPECT_EQ(LoadClients(reader, read), expected) << size;
        EXPECT_EQ(CellsOf(read), CellsOf(inOrder)) << size;
        // A file that ends too soon is damaged, not unreadable, so no read error may be recorded
        // for it.
        EXPECT_EQ(reader.ReadError(), 0);
    }
    std::remove(path);

    FileReader device;
    ASSERT_EQ(device.Open("/dev/null"), 0);
    EXPECT_FALSE(device.CanReadAhead());
    // The device reports no bytes left, so it loads as an empty list, just as a file of zero
    // length does.
    EXPECT_EQ(device.Remaining(), 0u);
    ClientTable table;
    EXPECT_EQ(LoadClients(device, table), std::nullopt);
    EXPECT_EQ(table.GetRowCount(), 0);
    FileReader missing;
    // Open returns the system's error number, with 0 for success.
    EXPECT_EQ(missing.Open("/nonexistent/client.qdo"), ENOENT);
}

TEST(ClientFile, AViewOfTheBytesAgreesWithALoad) {
    const std::string one = Record(1, "a", "b", 2, 3);
    const std::string files[] = {
        "",
        "\x01\x00",
        Le32(0),
        Le32(-1) + one,
        Le32(1) + one,
        Le32(2) + one + one + "xy",
        Le32(3) + one + one,
        Le32(1) + one.substr(0, 100),
    };
    for (const std::string& file : files) {
        MemoryReader reader(file);
        ClientTable table;
        const ClientFileError loaded = LoadClients(reader, table);
        const unsigned char* records = nullptr;
        // A value no case can produce, so that an accepted empty file must really set the count to
        // 0.
        std::size_t count = 99;
        // Both calls must accept, or both refuse with an equal error; after a refusal there are no
        // records to compare.
        EXPECT_EQ(ViewClientImage(file, records, count), loaded) << file.size();
        if (loaded) {
            continue;
        }
        ASSERT_EQ(count, static_cast<std::size_t>(table.GetRowCount())) << file.size();
        for (std::size_t i = 0; i < count; ++i) {
            // The view must begin just after the four-byte count and step by 144, so record i is
            // the file's bytes from 4 + i * 144. The "xy" after two records is not counted.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(records) + i * 144, 144),
                      file.substr(4 + i * 144, 144));
        }
    }
}

TEST(ClientFile, OnlyADamagedFileHasADamageDetail) {
    EXPECT_FALSE(DamagedFileDetail(RecordsText("Не удалось прочитать файл клиентов.")));
    // The same opening words in a verbatim message give no detail, so a text that merely looks
    // like the damage message is not taken for one.
    EXPECT_FALSE(DamagedFileDetail(Message::Verbatim(std::string(kDamagedFilePrefix) + "x")));
}
