// SPDX-License-Identifier: GPL-3.0-or-later
// The sorts straight on a file's records against the table's load, sort and save.
#include "ClientRecords.h"
#include "AtomicFile.h"
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientSort.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A field whose bytes past the text's zero are not zero, as another program may leave them.
std::string Junk(const std::string& text, std::size_t width) {
    std::string field = text + '\0';
    while (field.size() < width) {
        field += static_cast<char>('x' + field.size() % 3);
    }
    return field.substr(0, width);
}

std::string RawRecord(std::int32_t number, const std::string& name, const std::string& postal,
                      std::int32_t account, std::int32_t date) {
    return Le32(number) + name + postal + Le32(account) + Le32(date);
}

// Texts with junk past their zero, texts that fill their field without one, the extreme values,
// many equal keys in every column, and Russian names that differ only in case, ё or a hyphen.
std::vector<std::string> HostileRecords(int count) {
    const std::string russian[] = {Cp("Иванов"),  Cp("иванов"), Cp("Иванов-Петров"),
                                   Cp("ИВАНОВ "), Cp("Ёлкин"),  Cp("Елкин")};
    std::vector<std::string> records;
    std::uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const auto small = static_cast<std::int32_t>(seed >> 28) - 8;
        const std::int32_t extreme[] = {INT_MIN, INT_MAX, -1, 0};
        const std::string tag = std::to_string(i);
        const std::string name = i % 5 == 0   ? std::string(100, static_cast<char>('A' + i % 26))
                                 : i % 3 == 0 ? Junk(russian[i % 6] + tag.substr(0, 1), 100)
                                 : i % 2 == 0 ? Junk("n" + tag, 100)
                                              : Field("n" + tag, 100);
        const std::string postal = i % 7 == 0 ? std::string(32, '\xE0') : Junk("p" + tag, 32);
        records.push_back(RawRecord(i % 11 == 0 ? extreme[i % 4] : small, name, postal,
                                    small * 1000 - i % 3, i % 13 == 0 ? extreme[i % 4] : small));
    }
    return records;
}

std::string Image(const std::vector<std::string>& records, std::int32_t count) {
    std::string bytes = Le32(count);
    for (const std::string& record : records) {
        bytes += record;
    }
    return bytes;
}

// What loading the bytes into a table, sorting it and storing it gives; or the load's error.
std::string ThroughTable(const std::string& bytes, int column, std::string& error) {
    ClientTable table;
    MemoryReader reader(bytes);
    if (const ClientFileError loaded = LoadClients(reader, table)) {
        error = loaded->Russian();
        return "";
    }
    SortByColumn(table, column);
    std::string stored;
    const auto append = [&](std::string_view bytes) {
        stored.append(bytes);
        return true;
    };
    EXPECT_EQ(StoreClients(table, append), std::nullopt);
    return stored;
}

class ClientRecordsTest : public testing::Test {
protected:
    void SetUp() override {
        // One folder per process: CTest runs each test in a process of its own.
        m_dir = fs::path(testing::TempDir()) / ("records-test-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // What reading path's records, sorting them and saving them gives; or the read's error.
    std::string ThroughRecords(const std::string& path, int column, std::string& error) const {
        ClientRecords records;
        if (const ClientFileError read = records.Read(path, column)) {
            error = read->Russian();
            return "";
        }
        records.Sort();
        AtomicFileWriter writer;
        const std::string out = (m_dir / "out.qdo").string();
        if (const ClientFileError saved = records.Save(writer, out)) {
            error = saved->Russian();
            return "";
        }
        return ReadAll(out);
    }

    std::string FromFile(const std::string& bytes, int column, std::string& error) const {
        const std::string path = (m_dir / "in.qdo").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return ThroughRecords(path, column, error);
    }

    // The same from a pipe that already holds the bytes (no more than its buffer) and has no
    // writer left.
    std::string FromPipe(const std::string& bytes, int column, std::string& error) const {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(ends[1]);
        const std::string sorted =
            ThroughRecords("/dev/fd/" + std::to_string(ends[0]), column, error);
        close(ends[0]);
        return sorted;
    }

    fs::path m_dir;
};

TEST_F(ClientRecordsTest, KeepsEqualNumbersInOrderAndZeroesPastTheTexts) {
    const std::string bytes = Image({RawRecord(5, Junk("b", 100), Junk("p", 32), 0, 0),
                                     RawRecord(-3, Field("c", 100), std::string(32, 'q'), 0, 0),
                                     RawRecord(5, std::string(100, 'a'), Field("", 32), 0, 0)},
                                    3);
    std::string error;
    EXPECT_EQ(FromFile(bytes, 0, error),
              Image({RawRecord(-3, Field("c", 100), Field(std::string(31, 'q'), 32), 0, 0),
                     RawRecord(5, Field("b", 100), Field("p", 32), 0, 0),
                     RawRecord(5, Field(std::string(99, 'a'), 100), Field("", 32), 0, 0)},
                    3));
    EXPECT_EQ(error, "");
}

// Small and big (several reading threads and rounds of the save where there are processors);
// clients past the count and a piece of one after them are dropped, as a load drops them.
TEST_F(ClientRecordsTest, WritesWhatTheTablesSortWrites) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<std::string> few = HostileRecords(40);
    const Case cases[] = {
        {"few", Image(few, 40)},
        {"past the count", Image(few, 30) + "\x01\x02"},
        {"many", Image(HostileRecords(40000), 40000)},
        {"none", Le32(0)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        for (const int column : {0, 1, 2, 3, 4}) {
            std::string tableError;
            const std::string expected = ThroughTable(c.bytes, column, tableError);
            ASSERT_EQ(tableError, "") << c.what;
            std::string error;
            const std::string sorted = FromFile(c.bytes, column, error);
            EXPECT_EQ(error, "") << c.what;
            EXPECT_TRUE(sorted == expected) << c.what << ", column " << column;
        }
    }
}

// Only a regular file holds clients: a pipe, which a rename may put where the lock found a file,
// reads as a load reads it, as if it ended after its count.
TEST_F(ClientRecordsTest, APipeEndsAfterItsCount) {
    const std::string cases[] = {Image(HostileRecords(40), 40), Le32(-1),
                                 std::string("\x01\x00", 2), Le32(0), ""};
    for (const std::string& bytes : cases) {
        std::string expectedError;
        const std::string expected = ThroughTable(bytes.substr(0, 4), 0, expectedError);
        std::string error;
        EXPECT_EQ(FromPipe(bytes, 0, error), expected) << bytes.size();
        EXPECT_EQ(error, expectedError) << bytes.size();
    }
}

TEST_F(ClientRecordsTest, RefusesADamagedFileAsALoadDoes) {
    const std::string record = Record(1, "a", "", 0, 0);
    const std::string damaged[] = {
        std::string("\x01\x00", 2),
        Le32(-1),
        Le32(3) + record,
        Le32(2) + record + "\x01\x02",
    };
    for (const std::string& bytes : damaged) {
        std::string expected;
        ThroughTable(bytes, 0, expected);
        ASSERT_NE(expected, "");
        std::string error;
        EXPECT_EQ(FromFile(bytes, 0, error), "");
        EXPECT_EQ(error, expected);
    }
    std::string error;
    ThroughRecords((m_dir / "none.qdo").string(), 0, error);
    EXPECT_EQ(error.rfind("Не удалось открыть файл клиентов: ", 0), 0u) << error;
    ThroughRecords(m_dir.string(), 0, error);
    EXPECT_EQ(error.rfind("Не удалось прочитать файл клиентов: ", 0), 0u) << error;
}

// Read in rounds, the records are the file's, and a file cut short after its head was checked
// fails the part that meets the gap as a load of the file as it is then fails.
TEST_F(ClientRecordsTest, RoundsGiveTheFilesRecordsOrTheLoadsRefusal) {
    const std::vector<std::string> few = HostileRecords(40);
    const std::string bytes = Image(few, 40);
    const std::string path = (m_dir / "in.qdo").string();
    std::ofstream(path, std::ios::binary) << bytes;
    ClientRecords records(ClientRecords::Reading::InRounds);
    ASSERT_EQ(records.Read(path), std::nullopt);
    ASSERT_EQ(records.Count(), 40u);
    ClientFileError error;
    std::string part(10 * 144, '\0');
    auto* into = reinterpret_cast<unsigned char*>(part.data());
    for (const std::size_t first : {0u, 30u, 1u}) {
        ASSERT_TRUE(records.ReadRecords(first, 10, into, error)) << first;
        EXPECT_TRUE(part == bytes.substr(4 + first * 144, 10 * 144)) << first;
    }
    fs::resize_file(path, 4 + 35 * 144 + 7);
    std::string loadError;
    ThroughTable(bytes.substr(0, 4 + 35 * 144 + 7), 0, loadError);
    ASSERT_NE(loadError, "");
    EXPECT_FALSE(records.ReadRecords(30, 10, into, error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Russian(), loadError);
}

} // namespace
