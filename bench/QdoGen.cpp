// SPDX-License-Identifier: GPL-3.0-or-later
// qdo-gen [--plant K] N OUT.qdo [OUT.tsv]: writes N generated clients as a client file and, if
// asked, the same clients as tab-separated UTF-8 text for tools that cannot read a client file.
// --plant K appends K repeats of each kind that the duplicate search looks for.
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

// A count of zero or more; -1 when the text is not one.
int CountOf(std::string_view text) {
    int count = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    return error == std::errc() && end == text.data() + text.size() && count >= 0 ? count : -1;
}

} // namespace

int main(int argc, char** argv) {
    int planted = 0;
    if (argc > 2 && std::string_view(argv[1]) == "--plant") {
        planted = CountOf(argv[2]);
        argv += 2;
        argc -= 2;
    }
    const int count = argc == 3 || argc == 4 ? CountOf(argv[1]) : -1;
    if (count < 0 || planted < 0) {
        std::fprintf(
            stderr, "Использование: qdo-gen [--plant ПОВТОРОВ] ЧИСЛО_КЛИЕНТОВ ФАЙЛ.qdo [ФАЙЛ.tsv]\n"
                    "  --plant: добавить столько повторов каждого рода (тот же номер, та же ФИО,\n"
                    "  тот же счёт, похожая ФИО с теми же реквизитами или счётом)\n");
        return 2;
    }
    ClientTable table;
    AppendGeneratedClients(table, count);
    PlantDuplicates(table, planted);
    if (!WriteFile(argv[2], table, false)) {
        return 1;
    }
    return argc == 4 && !WriteFile(argv[3], table, true) ? 1 : 0;
}
