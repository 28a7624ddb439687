// SPDX-License-Identifier: GPL-3.0-or-later
// qdo-gen N OUT.qdo [OUT.tsv]: writes N generated clients as a client file and, if asked, the
// same clients as tab-separated UTF-8 text for tools that cannot read a client file.
#include "ClientFile.h"
#include "ClientGenerator.h"
#include "ClientTable.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

bool WriteFile(const char* path, const ClientTable& table, bool tsv) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::fprintf(stderr, "qdo-gen: не удалось создать %s: %s\n", path, std::strerror(errno));
        return false;
    }
    const auto write = [&](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    };
    bool ok = tsv ? WriteClientsTsv(table, file) : !StoreClients(table, write).has_value();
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
