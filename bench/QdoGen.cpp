// SPDX-License-Identifier: GPL-3.0-or-later
// qdo-gen N OUT.qdo [OUT.tsv]: writes N generated clients as a client file and, if asked, the
// same clients as tab-separated UTF-8 text for tools that cannot read a client file.
#include "ClientArchive.h"
#include "ClientFile.h"
#include "ClientGenerator.h"
#include "ClientTable.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

class FileWriter : public ClientArchive {
public:
    explicit FileWriter(std::FILE* file) : m_file(file) {}
    bool IsStoring() const override { return true; }
    bool Write(const void* data, std::size_t size) override {
        return std::fwrite(data, 1, size, m_file) == size;
    }
    std::int64_t Read(void*, std::size_t) override { return -1; }

private:
    std::FILE* m_file;
};

bool WriteFile(const char* path, const ClientTable& table, bool tsv) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::fprintf(stderr, "qdo-gen: не удалось создать %s: %s\n", path, std::strerror(errno));
        return false;
    }
    FileWriter writer(file);
    bool ok = tsv ? WriteClientsTsv(table, file) : !StoreClients(table, writer).has_value();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "qdo-gen: не удалось записать %s\n", path);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    int count = -1;
    if (argc == 3 || argc == 4) {
        const std::string_view text = argv[1];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (error != std::errc() || end != text.data() + text.size()) {
            count = -1;
        }
    }
    if (count < 0) {
        std::fprintf(stderr, "Использование: qdo-gen ЧИСЛО_КЛИЕНТОВ ФАЙЛ.qdo [ФАЙЛ.tsv]\n");
        return 2;
    }
    ClientTable table;
    AppendGeneratedClients(table, count);
    if (!WriteFile(argv[2], table, false)) {
        return 1;
    }
    return argc == 4 && !WriteFile(argv[3], table, true) ? 1 : 0;
}
