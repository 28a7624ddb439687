// qdo: lists, sorts, adds, deletes and finds clients in client files, for scripts.
#include "AtomicFile.h"
#include "ClientColumns.h"
#include "ClientCommands.h"
#include "ClientFile.h"
#include "ClientList.h"
#include "ClientSort.h"
#include "ClientTable.h"
#include "CommandLineHost.h"

#include <malloc.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "Использование:\n"
    "  qdo list ФАЙЛ                  вывести клиентов: строка заголовков, затем по строке на\n"
    "                                 клиента, поля через табуляцию\n"
    "  qdo sort ФАЙЛ СТОЛБЕЦ [-o КУДА]\n"
    "                                 упорядочить по столбцу 0-4 и сохранить в КУДА или в ФАЙЛ\n"
    "  qdo add ФАЙЛ НОМЕР ФИО РЕКВИЗИТЫ СЧЁТ ДАТА\n"
    "                                 добавить клиента; нет файла - он будет создан\n"
    "  qdo delete ФАЙЛ НОМЕР          удалить всех клиентов с этим номером\n"
    "  qdo find ФАЙЛ НОМЕР            показать клиентов с этим номером\n"
    "  qdo --help                     эта справка\n"
    "  qdo --version                  версия\n"
    "Коды выхода: 0 - успех; 1 - клиент не найден, данные отклонены, файл отсутствует,\n"
    "не читается, повреждён или не сохранён; 2 - неверный вызов.\n";

using Args = std::vector<std::string>;

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "qdo: %s\n%s", problem.c_str(), kUsage);
    return kExitUsage;
}

void FileError(const std::string& path, const std::string& message) {
    std::fprintf(stderr, "qdo: %s: %s\n", path.c_str(), message.c_str());
}

enum class IfMissing { Refuse, StartEmpty };

// False once the user has been told why the file gave no table.
bool LoadFile(const std::string& path, ClientTable& table, IfMissing ifMissing) {
    FileReader reader;
    if (const int error = reader.Open(path)) {
        if (error == ENOENT && ifMissing == IfMissing::StartEmpty) {
            ResetClientColumns(table, kLoadHeadings);
            return true;
        }
        FileError(path, "Не удалось открыть файл клиентов: " + SystemReason(error) + ".");
        return false;
    }
    if (const ClientFileError error = LoadClients(reader, table)) {
        FileError(path, reader.ReadError() ? "Не удалось прочитать файл клиентов: " +
                                                 SystemReason(reader.ReadError()) + "."
                                           : *error);
        return false;
    }
    return true;
}

bool SaveFile(const ClientTable& table, const std::string& path) {
    AtomicFileWriter file;
    ClientFileError error = file.Begin(path);
    if (!error) {
        if (const ClientFileError stored = StoreClients(table, file)) {
            error = file.Failure().value_or(*stored);
        } else {
            error = file.Commit();
        }
    }
    if (error) {
        FileError(path, *error);
        return false;
    }
    return true;
}

bool WriteOut(std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

int OutputFailed() {
    const int error = errno;
    std::fprintf(stderr, "qdo: не удалось вывести результат: %s.\n", SystemReason(error).c_str());
    return kExitFailed;
}

int List(const Args& args) {
    if (args.size() != 1) {
        return UsageError("нужно: qdo list ФАЙЛ");
    }
    ClientTable table;
    if (!LoadFile(args[0], table, IfMissing::Refuse)) {
        return kExitFailed;
    }
    return WriteClientList(table, stdout) ? kExitOk : OutputFailed();
}

int Sort(const Args& args) {
    if (args.size() != 2 && (args.size() != 4 || args[2] != "-o")) {
        return UsageError("нужно: qdo sort ФАЙЛ СТОЛБЕЦ [-o КУДА]");
    }
    const std::string& column = args[1];
    if (column.size() != 1 || column[0] < '0' || column[0] > '4') {
        return UsageError("столбец - это число от 0 до 4, а не «" + column + "»");
    }
    ClientTable table;
    if (!LoadFile(args[0], table, IfMissing::Refuse)) {
        return kExitFailed;
    }
    SortByColumn(table, column[0] - '0');
    return SaveFile(table, args.size() == 4 ? args[3] : args[0]) ? kExitOk : kExitFailed;
}

int Add(const Args& args) {
    if (args.size() != 6) {
        return UsageError("нужно: qdo add ФАЙЛ НОМЕР ФИО РЕКВИЗИТЫ СЧЁТ ДАТА");
    }
    ClientTable table;
    if (!LoadFile(args[0], table, IfMissing::StartEmpty)) {
        return kExitFailed;
    }
    CommandLineHost host;
    const int fields[] = {IDC_CLIENT_NUMBER, IDC_CLIENT_NAME, IDC_CLIENT_POSTAL, IDC_CLIENT_ACCOUNT,
                          IDC_CLIENT_DATE};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        host.SetEntry(fields[i], args[i + 1]);
    }
    if (!AddClient(table, host)) {
        return kExitFailed;
    }
    return SaveFile(table, args[0]) ? kExitOk : kExitFailed;
}

// Loads the file and hands the command the number entry; false when either fails.
bool RunOnNumber(const Args& args, ClientTable& table, CommandLineHost& host) {
    if (!LoadFile(args[0], table, IfMissing::Refuse)) {
        return false;
    }
    host.SetEntry(IDC_CLIENT_NUMBER, args[1]);
    return true;
}

int Delete(const Args& args) {
    if (args.size() != 2) {
        return UsageError("нужно: qdo delete ФАЙЛ НОМЕР");
    }
    ClientTable table;
    CommandLineHost host;
    if (!RunOnNumber(args, table, host) || !DeleteClient(table, host)) {
        return kExitFailed;
    }
    return SaveFile(table, args[0]) ? kExitOk : kExitFailed;
}

int Find(const Args& args) {
    if (args.size() != 2) {
        return UsageError("нужно: qdo find ФАЙЛ НОМЕР");
    }
    ClientTable table;
    CommandLineHost host;
    if (!RunOnNumber(args, table, host)) {
        return kExitFailed;
    }
    SearchClient(table, host);
    if (!host.EndedWithOk()) {
        return kExitFailed;
    }
    return WriteOut(host.Reports()) ? kExitOk : OutputFailed();
}

struct Command {
    std::string_view name;
    int (*run)(const Args& args);
};

constexpr Command kCommands[] = {
    {"list", List}, {"sort", Sort}, {"add", Add}, {"delete", Delete}, {"find", Find},
};

} // namespace

int main(int argc, char** argv) {
    // strerror then speaks the user's language.
    std::setlocale(LC_MESSAGES, "");
    // Past a file size limit a write then fails with EFBIG and the temporary file is removed,
    // where the signal would kill the tool and leave it behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // Fixed thresholds: every big temporary array (read rounds, sort keys) gets memory of its
    // own, given back when freed, and smaller ones (list blocks) reuse the heap without handing
    // it back and faulting it in again. glibc would otherwise raise its threshold after the first
    // big one and keep the later ones' memory: the peak grew by a round's buffer.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    if (argc < 2) {
        return UsageError("не указана команда");
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "--version") {
        if (argc != 2) {
            return UsageError("после " + std::string(name) + " ничего не нужно");
        }
        return WriteOut(name == "--help" ? kUsage : "qdo " QDO_VERSION "\n") ? kExitOk
                                                                             : OutputFailed();
    }
    for (const Command& command : kCommands) {
        if (command.name == name) {
            return command.run(Args(argv + 2, argv + argc));
        }
    }
    return UsageError("неизвестная команда «" + std::string(name) + "»");
}
