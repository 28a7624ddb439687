// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes at all, read as a client file: the loader gives a table or a refusal, never anything
// else, and a table it gives stores back to bytes that load to the same table (but for texts that
// filled their whole field) and store again to the same bytes. An input in the second format gets
// the checksum its content gives before it is loaded, so that the fuzzer reaches the parser
// behind the checksum; the input as it came must then load only where its checksum was right.
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientFile2.h"
#include "ClientRecord.h"
#include "ClientTable.h"
#include "SameRows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A stream that does not say how much it holds and hands out a few bytes at a time, as a pipe
// does; the loader must reach the same verdict as with the whole file in memory.
class TrickleReader : public ClientArchive {
public:
    explicit TrickleReader(std::string_view bytes) : m_bytes(bytes) {}
    std::int64_t Read(void* data, std::size_t size) override {
        const std::size_t count = std::min({size, std::size_t{7}, m_bytes.size() - m_pos});
        if (count > 0) {
            std::memcpy(data, m_bytes.data() + m_pos, count);
            m_pos += count;
        }
        return static_cast<std::int64_t>(count);
    }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "client file fuzz: %s\n", what);
    std::abort();
}

// A field without a zero byte loads as its whole width, one byte more than a store can keep; so
// after a store such a text comes back cut at the field's limit, and every other cell unchanged.
bool SameRowsAfterStore(const ClientTable& loaded, const ClientTable& reloaded) {
    if (loaded.GetRowCount() != reloaded.GetRowCount()) {
        return false;
    }
    const std::size_t limits[] = {
        SIZE_MAX, ClientRecord::kNameSize - 1, ClientRecord::kPostalSize - 1, SIZE_MAX, SIZE_MAX,
        SIZE_MAX};
    for (int row = 0; row < loaded.GetRowCount(); ++row) {
        for (int column = 0; column < ClientTable::kMaxCellCount; ++column) {
            const std::string_view text = loaded.CellView(row, column);
            if (text.substr(0, limits[column]) != reloaded.CellView(row, column)) {
                return false;
            }
        }
    }
    return true;
}

std::string Store(const ClientTable& table) {
    std::string bytes;
    if (StoreClients(table, [&](std::string_view more) {
            bytes.append(more);
            return true;
        })) {
        Fail("storing a loaded table failed");
    }
    return bytes;
}

bool IsFormat2(std::string_view bytes) {
    return bytes.size() >= 4 &&
           IsClientFile2Start(reinterpret_cast<const unsigned char*>(bytes.data()));
}

// The number of clients a file that loaded promised.
std::int64_t PromisedCount(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (IsFormat2(bytes)) {
        return static_cast<std::uint32_t>(GetInt32(data + 12));
    }
    return bytes.size() >= 4 ? GetInt32(data) : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string checked(input);
    if (IsFormat2(input)) {
        SetClientFile2Checksum(checked);
        if (checked != input) {
            ClientTable wrong;
            MemoryReader reader(input);
            if (!LoadClients(reader, wrong)) {
                Fail("a file whose checksum is wrong loaded");
            }
        }
    }
    const std::string_view bytes = checked;
    const bool two = IsFormat2(bytes);

    ClientTable table;
    table.AppendRow({"sentinel", "", "", "", ""});
    MemoryReader reader(bytes);
    const ClientFileError error = LoadClients(reader, table);
    if (error) {
        if (error->Russian().empty() || table.GetRowCount() != 1 ||
            table.CellView(0, 0) != "sentinel") {
            Fail("a refused load changed the table");
        }
    } else {
        if (table.GetRowCount() != PromisedCount(bytes) ||
            table.Format() != (two ? ClientFormat::Two : ClientFormat::One)) {
            Fail("a load did not give the table the file holds");
        }
    }

    ClientTable streamed;
    TrickleReader trickle(bytes);
    const ClientFileError streamError = LoadClients(trickle, streamed);
    if (error.has_value() != streamError.has_value() || (!error && !SameRows(table, streamed))) {
        Fail("a stream of unknown size loads differently");
    }
    if (error) {
        return 0;
    }

    const std::string stored = Store(table);
    if (two ? stored != bytes
            : stored.size() !=
                  4 + ClientRecord::kSize * static_cast<std::size_t>(table.GetRowCount())) {
        Fail("the stored file has the wrong size or bytes");
    }
    ClientTable again;
    MemoryReader back(stored);
    if (LoadClients(back, again) || !SameRowsAfterStore(table, again) || Store(again) != stored) {
        Fail("a stored table loads differently");
    }
    return 0;
}
