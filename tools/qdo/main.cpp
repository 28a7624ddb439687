// SPDX-License-Identifier: GPL-3.0-or-later
// qdo: lists, sorts, adds, deletes and finds clients in client files, for scripts.
#include "AtomicFile.h"
#include "ClientCommands.h"
#include "ClientFile.h"
#include "ClientList.h"
#include "ClientMatch.h"
#include "ClientRecords.h"
#include "ClientRecords2.h"
#include "ClientSort.h"
#include "ClientTable.h"
#include "CommandLock.h"
#include "Duplicates.h"
#include "FileReader.h"
#include "Filter.h"
#include "FormatCommands.h"
#include "ImportExport.h"
#include "QdoMessages.h"
#include "SystemReason.h"

#include <malloc.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Each command's lines of the help, in the order the help gives them; `qdo COMMAND --help`
// prints the command's own.
struct CommandHelp {
    std::string_view name;
    const char* lines;
};

// clang-format off: the help as it prints, a line of it to a line here.
constexpr CommandHelp kCommandHelp[] = {
    {"list",
     QT_TRANSLATE_NOOP("qdo", "  qdo list ФАЙЛ                  вывести клиентов: строка "
                              "заголовков, затем по строке на\n"
                              "                                 клиента, поля через табуляцию\n")},
    {"sort",
     QT_TRANSLATE_NOOP(
         "qdo",
         "  qdo sort ФАЙЛ СТОЛБЕЦ [-o КУДА]\n"
         "                                 упорядочить по столбцу 0-4 (5 - БИК, в формате 2) и\n"
         "                                 сохранить в КУДА или в ФАЙЛ\n")},
    {"add", QT_TRANSLATE_NOOP(
                "qdo", "  qdo add ФАЙЛ НОМЕР ФИО РЕКВИЗИТЫ СЧЁТ ДАТА [БИК]\n"
                       "                                 добавить клиента; нет файла - он будет "
                       "создан (в формате 2,\n"
                       "                                 если клиент не помещается в формат 1)\n")},
    {"convert", QT_TRANSLATE_NOOP("qdo", "  qdo convert ФАЙЛ 1|2 [-o КУДА]\n"
                                         "                                 перевести список в "
                                         "формат 1 (144 байта на клиента) или 2\n"
                                         "                                 (счёт из 20 цифр, БИК, "
                                         "длинные тексты, даты) и сохранить\n"
                                         "                                 в КУДА или в ФАЙЛ; не "
                                         "помещается хоть один клиент - ничего\n"
                                         "                                 не меняется\n")},
    {"delete",
     QT_TRANSLATE_NOOP("qdo",
                       "  qdo delete ФАЙЛ НОМЕР          удалить всех клиентов с этим номером\n")},
    {"find", QT_TRANSLATE_NOOP(
                 "qdo", "  qdo find ФАЙЛ НОМЕР            показать клиентов с этим номером\n")},
    {"filter",
     QT_TRANSLATE_NOOP(
         "qdo",
         "  qdo filter ФАЙЛ ТЕКСТ...       вывести, как list, клиентов, у которых каждое слово\n"
         "                                 текста есть в одном из полей (регистр и ё/е не "
         "важны)\n")},
    {"duplicates",
     QT_TRANSLATE_NOOP(
         "qdo",
         "  qdo duplicates ФАЙЛ [--by number|name|account|similar]\n"
         "                                 вывести, как list, группы клиентов, которые могут быть\n"
         "                                 записаны дважды, через пустую строку: с тем же "
         "номером,\n"
         "                                 той же ФИО (по умолчанию; слова в любом порядке), тем "
         "же\n"
         "                                 счётом или похожей ФИО (одна опечатка, инициалы) при "
         "тех же\n"
         "                                 реквизитах или счёте; число групп - на stderr\n")},
    {"merge-identical", QT_TRANSLATE_NOOP("qdo", "  qdo merge-identical ФАЙЛ       оставить из "
                                                 "клиентов, одинаковых во всех полях, первого\n")},
    {"--wait", QT_TRANSLATE_NOOP("qdo", "  qdo --wait СЕКУНДЫ КОМАНДА ...\n"
                                        "                                 ждать занятый файл не "
                                        "дольше СЕКУНД (без --wait - 10 с,\n"
                                        "                                 0 - не ждать)\n")},
    {"export", QT_TRANSLATE_NOOP(
                   "qdo", "  qdo export ФАЙЛ [КУДА.csv] [--encoding utf-8-bom|utf-8|cp1251] "
                          "[--separator ';'|','|tab]\n"
                          "             [--no-header] [--keep-formulas]\n"
                          "                                 сохранить клиентов в CSV (без КУДА - "
                          "на стандартный вывод,\n"
                          "                                 тогда по умолчанию utf-8 без метки; "
                          "иначе utf-8-bom и ';');\n"
                          "                                 ФИО и реквизиты, начатые с = + - @ ' "
                          "или табуляции, идут\n"
                          "                                 с апострофом впереди, чтобы таблица не "
                          "сочла их формулой;\n"
                          "                                 --keep-formulas - без апострофа\n")},
    {"import",
     QT_TRANSLATE_NOOP(
         "qdo",
         "  qdo import ФАЙЛ ОТКУДА.csv [--encoding auto|utf-8|utf-16|cp1251|koi8-r|cp866]\n"
         "             [--separator auto|';'|','|tab] [--header auto|yes|no] [--skip-bad]\n"
         "                                 добавить клиентов из CSV («-» - стандартный ввод); "
         "одна\n"
         "                                 неверная строка отменяет всё, с --skip-bad "
         "пропускается;\n"
         "                                 пустые строки пропускаются; апостроф, поставленный\n"
         "                                 экспортом перед формулой, снимается; столбец «БИК» "
         "(bik)\n"
         "                                 или шестое поле - БИК (формат 2)\n")},
    {"--help", QT_TRANSLATE_NOOP("qdo", "  qdo --help                     эта справка\n"
                                        "  qdo КОМАНДА --help             справка о команде\n")},
    {"--version", QT_TRANSLATE_NOOP("qdo", "  qdo --version                  версия\n")},
};
// clang-format on

constexpr char kExitCodes[] = QT_TRANSLATE_NOOP(
    "qdo",
    "Коды выхода: 0 - успех; 1 - клиент или двойники не найдены, данные отклонены, файл\n"
    "отсутствует, не читается, повреждён, занят другой программой или не сохранён; 2 - неверный\n"
    "вызов.\n");

std::string Usage() {
    std::string usage = Shown(QdoText(QT_TRANSLATE_NOOP("qdo", "Использование:\n")));
    for (const CommandHelp& help : kCommandHelp) {
        usage += Shown(QdoText(help.lines));
    }
    return usage += Shown(QdoText(kExitCodes));
}

std::string HelpOf(std::string_view command) {
    for (const CommandHelp& help : kCommandHelp) {
        if (help.name == command) {
            return Shown(QdoText(help.lines));
        }
    }
    return {};
}

using Args = std::vector<std::string>;

int UsageError(const Message& problem) {
    std::fprintf(stderr, "qdo: %s\n%s", Shown(problem).c_str(), Usage().c_str());
    return kExitUsage;
}

// Loads the file, whose lock is held; false once the user has been told why it gave no table.
bool LoadLocked(const std::string& path, ClientTable& table) {
    FileReader reader;
    if (const int error = reader.Open(path)) {
        SayAbout(path, QdoText(QT_TRANSLATE_NOOP("qdo", "Не удалось открыть файл клиентов: %1."),
                               SystemReason(error)));
        return false;
    }
    if (const ClientFileError error = LoadClients(reader, table, nullptr, path)) {
        SayAbout(path,
                 reader.ReadError()
                     ? QdoText(QT_TRANSLATE_NOOP("qdo", "Не удалось прочитать файл клиентов: %1."),
                               SystemReason(reader.ReadError()))
                     : *error);
        return false;
    }
    return true;
}

// Locks the file, then loads it; false once the user has been told why the file gave no table.
bool LoadFile(const std::string& path, ClientTable& table, ClientFileLock& lock, LockMode mode,
              ClientFileLock::IfMissing ifMissing = ClientFileLock::IfMissing::Refuse) {
    return LockForCommand(lock, path, mode, ifMissing) && LoadLocked(path, table);
}

// The same for commands that need only the file's records, not a table.
bool ReadRecords(const std::string& path, ClientRecords& records, ClientFileLock& lock,
                 LockMode mode, std::optional<int> sortColumn = std::nullopt) {
    if (!LockForCommand(lock, path, mode)) {
        return false;
    }
    if (const ClientFileError error = records.Read(path, sortColumn)) {
        SayAbout(path, *error);
        return false;
    }
    return true;
}

bool SaveFile(const ClientTable& table, const std::string& path) {
    AtomicFileWriter file;
    if (const ClientFileError error = SaveClientFile(file, path, table)) {
        SayAbout(path, *error);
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
    Say(QdoText(QT_TRANSLATE_NOOP("qdo", "не удалось вывести результат: %1."),
                SystemReason(error)));
    return kExitFailed;
}

int List(const Args& args) {
    if (args.size() != 1) {
        return UsageError(QdoText(QT_TRANSLATE_NOOP("qdo", "нужно: qdo list ФАЙЛ")));
    }
    ClientFileLock lock;
    // A format-2 file's clients are texts already: they are listed from the table it loads.
    if (FormatOfFile(args[0]) == ClientFormat::Two) {
        ClientTable table;
        if (!LoadFile(args[0], table, lock, LockMode::Shared)) {
            return kExitFailed;
        }
        return WriteClientList(table, stdout) ? kExitOk : OutputFailed();
    }
    // Listed straight from the records: a table would only be built to be read once.
    ClientRecords records;
    if (!ReadRecords(args[0], records, lock, LockMode::Shared)) {
        return kExitFailed;
    }
    return WriteRecordList(records, stdout) ? kExitOk : OutputFailed();
}

int Sort(const Args& args) {
    if (args.size() != 2 && (args.size() != 4 || args[2] != "-o")) {
        return UsageError(
            QdoText(QT_TRANSLATE_NOOP("qdo", "нужно: qdo sort ФАЙЛ СТОЛБЕЦ [-o КУДА]")));
    }
    const std::string& column = args[1];
    if (column.size() != 1 || column[0] < '0' || column[0] > '5') {
        return UsageError(
            QdoText(QT_TRANSLATE_NOOP("qdo", "столбец - это число от 0 до 5, а не «%1»"), column));
    }
    const std::string& out = args.size() == 4 ? args[3] : args[0];
    // Sorting a file onto itself changes it, so it is read under the lock that the save needs.
    const bool inPlace = out == args[0] || NameSameFile(args[0], out);
    const LockMode mode = inPlace ? LockMode::Exclusive : LockMode::Shared;
    const int by = column[0] - '0';
    ClientFileLock lock;
    // A format-1 file needs no table: its records are ordered as the file holds them; nor does
    // any column of a format-2 file but the texts, whose entries and texts are. Anything else,
    // and a format-2 file that will not sort that way (a load says why), is sorted in the table
    // it loads.
    const bool two = FormatOfFile(args[0]) == ClientFormat::Two;
    const bool records1 = by < ClientTable::kCellCount && !two;
    ClientRecords records;
    ClientRecords2 records2;
    bool sorted2 = false;
    ClientTable table;
    if (records1) {
        if (!ReadRecords(args[0], records, lock, mode, by)) {
            return kExitFailed;
        }
        records.Sort();
    } else {
        if (!LockForCommand(lock, args[0], mode)) {
            return kExitFailed;
        }
        sorted2 = two && ClientRecords2::Sorts(by) && records2.ReadSorted(args[0], by);
        if (!sorted2) {
            if (!LoadLocked(args[0], table)) {
                return kExitFailed;
            }
            if (by >= table.CellCount()) {
                SayAbout(args[0],
                         QdoText(QT_TRANSLATE_NOOP("qdo", "столбец 5 есть только в формате 2")));
                return kExitUsage;
            }
            SortByColumn(table, by);
        }
    }
    // The source's lock goes before the output's is taken, so two sorts each way round cannot
    // wait for each other.
    if (!inPlace && !LockForCommand(lock, out, LockMode::Exclusive,
                                    ClientFileLock::IfMissing::Create, FileUse::Save)) {
        return kExitFailed;
    }
    if (!records1 && !sorted2) {
        return SaveFile(table, out) ? kExitOk : kExitFailed;
    }
    AtomicFileWriter file;
    if (const ClientFileError error =
            sorted2 ? records2.Save(file, out) : records.Save(file, out)) {
        SayAbout(out, *error);
        return kExitFailed;
    }
    return kExitOk;
}

// A refusal as the program's box shows it, "CAPTION: TEXT" on standard error.
void Refuse(const char* message) {
    std::fprintf(stderr, "%s: %s\n", Shown(RecordsText(records::kErrorCaption)).c_str(),
                 Shown(RecordsText(message)).c_str());
}

int Delete(const Args& args) {
    if (args.size() != 2) {
        return UsageError(QdoText(QT_TRANSLATE_NOOP("qdo", "нужно: qdo delete ФАЙЛ НОМЕР")));
    }
    ClientTable table;
    ClientFileLock lock;
    if (!LoadFile(args[0], table, lock, LockMode::Exclusive)) {
        return kExitFailed;
    }
    if (records::DeleteClient(table, args[1]).Empty()) {
        Refuse(records::kNotFound);
        return kExitFailed;
    }
    return SaveFile(table, args[0]) ? kExitOk : kExitFailed;
}

int Find(const Args& args) {
    if (args.size() != 2) {
        return UsageError(QdoText(QT_TRANSLATE_NOOP("qdo", "нужно: qdo find ФАЙЛ НОМЕР")));
    }
    ClientTable table;
    ClientFileLock lock;
    if (!LoadFile(args[0], table, lock, LockMode::Shared)) {
        return kExitFailed;
    }
    const std::vector<records::FoundClient> found = records::SearchClient(table, args[1]);
    if (found.empty()) {
        Refuse(records::kNotFound);
        return kExitFailed;
    }
    // Each report ends with a line feed, an empty line between two.
    std::string reports;
    for (const records::FoundClient& client : found) {
        if (!reports.empty()) {
            reports += '\n';
        }
        reports.append(client.report).append("\n");
    }
    return WriteOut(reports) ? kExitOk : OutputFailed();
}

int Filter(const Args& args) {
    if (args.size() < 2) {
        return UsageError(QdoText(QT_TRANSLATE_NOOP("qdo", "нужно: qdo filter ФАЙЛ ТЕКСТ...")));
    }
    const auto text = FilterText(Args(args.begin() + 1, args.end()));
    if (!text) {
        return UsageError(QdoText(QT_TRANSLATE_NOOP("qdo", "текст отбора не в кодировке UTF-8")));
    }
    ClientFileLock lock;
    if (!LockForCommand(lock, args[0], LockMode::Shared)) {
        return kExitFailed;
    }
    Message message;
    switch (ListMatchingClients(args[0], ClientMatch(*text), stdout, message)) {
    case FilterOutcome::Matched:
        return kExitOk;
    case FilterOutcome::NoneMatched:
        return kExitFailed;
    case FilterOutcome::FileFailed:
        SayAbout(args[0], message);
        return kExitFailed;
    case FilterOutcome::OutputFailed:
        break;
    }
    return OutputFailed();
}

const ClientFileAccess kFileAccess = {
    [](const std::string& path, ClientTable& table, ClientFileLock& lock) {
        return LoadFile(path, table, lock, LockMode::Exclusive, ClientFileLock::IfMissing::Create);
    },
    [](const std::string& path, ClientTable& table, ClientFileLock& lock) {
        return LoadFile(path, table, lock, LockMode::Shared);
    },
    [](const std::string& path, ClientRecords& records, ClientFileLock& lock) {
        return ReadRecords(path, records, lock, LockMode::Shared);
    },
    [](const std::string& path, ClientTable& table, ClientFileLock& lock) {
        return LoadFile(path, table, lock, LockMode::Exclusive);
    },
    SaveFile,
    UsageError,
};

int Export(const Args& args) {
    return ExportCommand(args, kFileAccess);
}

int Import(const Args& args) {
    return ImportCommand(args, kFileAccess);
}

int Add(const Args& args) {
    return AddCommand(args, kFileAccess);
}

int Convert(const Args& args) {
    return ConvertCommand(args, kFileAccess);
}

int Duplicates(const Args& args) {
    return DuplicatesCommand(args, kFileAccess);
}

int MergeIdentical(const Args& args) {
    return MergeIdenticalCommand(args, kFileAccess);
}

struct Command {
    std::string_view name;
    int (*run)(const Args& args);
};

constexpr Command kCommands[] = {
    {"list", List},
    {"sort", Sort},
    {"add", Add},
    {"delete", Delete},
    {"find", Find},
    {"filter", Filter},
    {"export", Export},
    {"import", Import},
    {"duplicates", Duplicates},
    {"merge-identical", MergeIdentical},
    {"convert", Convert},
};

} // namespace

int main(int argc, char** argv) {
    // A failure SystemReason has no Russian words for is then told in the user's language.
    std::setlocale(LC_MESSAGES, "");
    // Russian is the texts' own language and loads nothing.
    LoadQdoTranslation();
    // Past a file size limit a write then fails with EFBIG and the temporary file is removed,
    // where the signal would kill the tool and leave it behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // Fixed thresholds: every big temporary array (read rounds, sort keys) gets memory of its
    // own, given back when freed, and smaller ones (list blocks) reuse the heap without handing
    // it back and faulting it in again. glibc would otherwise raise its threshold after the first
    // big one and keep the later ones' memory: the peak grew by a round's buffer.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    int first = 1;
    if (argc > 1 && std::string_view(argv[1]) == "--wait") {
        const auto wait = argc > 2 ? ParseLockWait(argv[2]) : std::nullopt;
        if (!wait) {
            return UsageError(
                QdoText(QT_TRANSLATE_NOOP("qdo", "после --wait нужно число секунд от 0 до 86400")));
        }
        g_lockWait = *wait;
        first = 3;
    }
    if (argc <= first) {
        return UsageError(QdoText(QT_TRANSLATE_NOOP("qdo", "не указана команда")));
    }
    const std::string_view name = argv[first];
    if (name == "--help" || name == "--version") {
        if (argc != first + 1) {
            return UsageError(QdoText(QT_TRANSLATE_NOOP("qdo", "после %1 ничего не нужно"), name));
        }
        return WriteOut(name == "--help" ? Usage() : "qdo " QUENDO_VERSION "\n") ? kExitOk
                                                                                 : OutputFailed();
    }
    for (const Command& command : kCommands) {
        if (command.name != name) {
            continue;
        }
        Args args(argv + first + 1, argv + argc);
        if (args.size() == 1 && args[0] == "--help") {
            return WriteOut(HelpOf(name)) ? kExitOk : OutputFailed();
        }
        return command.run(args);
    }
    return UsageError(QdoText(QT_TRANSLATE_NOOP("qdo", "неизвестная команда «%1»"), name));
}
