// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportExport.h"
#include "QdoMessages.h"

#include "AtomicFile.h"
#include "ClientColumns.h"
#include "ClientConvert.h"
#include "ClientFileLock.h"
#include "ClientRecord.h"
#include "ClientRecords.h"
#include "ClientTable.h"
#include "ClientWorkers.h"
#include "CsvReader.h"
#include "CsvWriter.h"
#include "ExportTarget.h"
#include "FileMapping.h"
#include "FormatCommands.h"
#include "SystemCall.h"
#include "SystemReason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
// Records an export into a file reads and turns into lines at a time, on each thread: about a
// megabyte.
constexpr std::size_t kExportBlock = 4096;
constexpr std::size_t kBlocksPerThread = 2;
constexpr char kNothingAdded[] = QT_TRANSLATE_NOOP("qdo", "Ничего не добавлено\n");
constexpr char kShrank[] = QT_TRANSLATE_NOOP(
    "qdo", "Файл CSV стал короче, пока его читали (его переписывает другая программа?).");

using Args = std::vector<std::string>;

std::optional<char> SeparatorByName(std::string_view name) {
    if (name == ";" || name == ",") {
        return name[0];
    }
    if (name == "tab" || name == "\t") {
        return '\t';
    }
    return std::nullopt;
}

// The options after the positional arguments: "--name value" pairs and bare flags.
struct Parsed {
    Args positional;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> flags;
    std::optional<Message> problem;
};

Parsed Parse(const Args& args, std::initializer_list<std::string_view> withValue,
             std::initializer_list<std::string_view> flags) {
    Parsed parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || !arg.starts_with("--")) {
            parsed.positional.push_back(arg);
        } else if (std::find(withValue.begin(), withValue.end(), arg) != withValue.end()) {
            if (i + 1 == args.size()) {
                parsed.problem = QdoText(QT_TRANSLATE_NOOP("qdo", "после %1 нужно значение"), arg);
                return parsed;
            }
            parsed.values.emplace_back(arg, args[++i]);
        } else if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            parsed.flags.push_back(arg);
        } else {
            parsed.problem = QdoText(QT_TRANSLATE_NOOP("qdo", "неизвестный параметр «%1»"), arg);
            return parsed;
        }
    }
    return parsed;
}

bool HasFlag(const Parsed& parsed, std::string_view flag) {
    return std::find(parsed.flags.begin(), parsed.flags.end(), flag) != parsed.flags.end();
}

Message BadValue(const std::string& option, const std::string& value) {
    return QdoText(QT_TRANSLATE_NOOP("qdo", "неверное значение %1 «%2»"), option, value);
}

// A file's bytes, mapped. What is not a regular file (a pipe, a process substitution) is first
// copied to an unnamed temporary file and mapped from there, so that a huge input takes disk,
// not memory.
int LoadSpooled(int fd, FileBytes& input) {
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        return input.Load(fd, false);
    }
    std::FILE* spool = std::tmpfile();
    if (spool == nullptr) {
        return errno;
    }
    char buffer[1 << 16];
    int error = 0;
    for (;;) {
        const ssize_t got = RetryInterrupted([&] { return read(fd, buffer, sizeof buffer); });
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        if (std::fwrite(buffer, 1, static_cast<std::size_t>(got), spool) !=
            static_cast<std::size_t>(got)) {
            error = errno;
            break;
        }
    }
    if (error == 0) {
        error = std::fflush(spool) != 0 ? errno : input.Load(fileno(spool), false);
    }
    // The mapping keeps the unnamed file for as long as it lasts.
    std::fclose(spool);
    return error;
}

// The input's bytes: a file, standard input ("-"), a pipe or a process substitution alike.
int ReadInput(const std::string& path, FileBytes& input) {
    if (path == "-") {
        return LoadSpooled(STDIN_FILENO, input);
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int error = LoadSpooled(fd, input);
    close(fd);
    return error;
}

// Appends the rows; a file with no clients takes them whole, without a copy.
void Append(ClientTable& table, ClientTable& rows) {
    if (table.GetRowCount() == 0) {
        table.ReplaceWith(rows);
        return;
    }
    table.AppendTable(rows);
}

// A format-1 file's records as CSV, each block of them read and turned into lines by one
// thread, a round of a few blocks for each thread at once, while one task hands the round before
// on in order. readError: why the records could not all be read, which stops the writing.
CsvWriteResult WriteInBlocks(const ClientRecords& records, const CsvWriteOptions& options,
                             const CsvSink& sink, ClientFileError& readError) {
    // The mark and the headings, alone.
    const auto none = [](std::size_t, ClientTable::CellScratch&) { return ClientTable::Cells{}; };
    if (const CsvWriteResult head =
            WriteCsvRows(0, ClientTable::kCellCount, none, &kClientHeadings, options, sink);
        head != CsvWriteResult::Written) {
        return head;
    }
    CsvWriteOptions lines = options;
    if (lines.encoding == CsvOutEncoding::Utf8WithMark) {
        lines.encoding = CsvOutEncoding::Utf8;
    }
    struct Block {
        std::unique_ptr<unsigned char[]> images;
        std::string text;
    };
    const std::size_t count = records.Count();
    const std::size_t blocks = (count + kExportBlock - 1) / kExportBlock;
    const std::size_t roundBlocks = kBlocksPerThread * static_cast<std::size_t>(WorkerCount());
    std::vector<Block> slots[2] = {std::vector<Block>(roundBlocks),
                                   std::vector<Block>(roundBlocks)};
    std::mutex failure;
    std::atomic<bool> unreadable = false;
    const auto writeBlock = [&](std::size_t block, Block& slot) {
        const std::size_t first = block * kExportBlock;
        const std::size_t size = std::min(kExportBlock, count - first);
        if (!slot.images) {
            slot.images =
                std::make_unique_for_overwrite<unsigned char[]>(kExportBlock * ClientRecord::kSize);
        }
        slot.text.clear();
        ClientFileError error;
        if (!records.ReadRecords(first, size, slot.images.get(), error)) {
            const std::lock_guard lock(failure);
            if (!readError) {
                readError = error;
            }
            unreadable = true;
            return;
        }
        AppendCsvLines(
            size, ClientTable::kCellCount,
            [&](std::size_t i, ClientTable::CellScratch& scratch) {
                return ImageCells(slot.images.get() + i * ClientRecord::kSize, scratch);
            },
            lines, slot.text);
    };
    const auto roundOf = [&](std::size_t first) { return std::min(roundBlocks, blocks - first); };
    bool handedOn = true;
    std::size_t done = 0; // blocks written into the slots of round at
    for (std::size_t first = 0, at = 0; first < blocks; first += roundBlocks, at ^= 1) {
        const std::size_t next = first + roundBlocks;
        const std::size_t nextBlocks = next < blocks ? roundOf(next) : 0;
        if (first == 0) {
            RunInParallel(static_cast<int>(roundOf(0)), [&](int block) {
                writeBlock(static_cast<std::size_t>(block), slots[0][block]);
            });
        }
        done = roundOf(first);
        RunInParallel(static_cast<int>(nextBlocks + 1), [&](int task) {
            if (task > 0) {
                writeBlock(next + static_cast<std::size_t>(task - 1), slots[at ^ 1][task - 1]);
                return;
            }
            for (std::size_t block = 0; block < done && handedOn && !unreadable; ++block) {
                handedOn = sink(slots[at][block].text);
            }
        });
        if (unreadable || !handedOn) {
            return CsvWriteResult::Refused;
        }
    }
    return CsvWriteResult::Written;
}

} // namespace

int ExportCommand(const Args& args, const ClientFileAccess& files) {
    const Parsed parsed =
        Parse(args, {"--encoding", "--separator"}, {"--no-header", "--keep-formulas"});
    if (parsed.problem) {
        return files.usageError(*parsed.problem);
    }
    if (parsed.positional.empty() || parsed.positional.size() > 2) {
        return files.usageError(
            QdoText(QT_TRANSLATE_NOOP("qdo", "нужно: qdo export ФАЙЛ [КУДА.csv] [--encoding "
                                             "utf-8-bom|utf-8|cp1251] [--separator ';'|','|tab] "
                                             "[--no-header] [--keep-formulas]")));
    }
    const bool toFile = parsed.positional.size() == 2 && parsed.positional[1] != "-";
    CsvWriteOptions options;
    // Standard output usually goes to another program, which a mark would only confuse.
    options.encoding = toFile ? CsvOutEncoding::Utf8WithMark : CsvOutEncoding::Utf8;
    options.header = !HasFlag(parsed, "--no-header");
    options.protectFormulas = !HasFlag(parsed, "--keep-formulas");
    for (const auto& [option, value] : parsed.values) {
        if (option == "--encoding") {
            if (value == "utf-8-bom") {
                options.encoding = CsvOutEncoding::Utf8WithMark;
            } else if (value == "utf-8") {
                options.encoding = CsvOutEncoding::Utf8;
            } else if (value == "cp1251") {
                options.encoding = CsvOutEncoding::Cp1251;
            } else {
                return files.usageError(BadValue(option, value));
            }
        } else if (const auto separator = SeparatorByName(value)) {
            options.separator = *separator;
        } else {
            return files.usageError(BadValue(option, value));
        }
    }
    // A format-1 file is written straight from its records: a table would only be built to be
    // read once. Into a file that the durable save replaces, they are read a block at a time on
    // each thread as they are written, under the lock: a file that changes meanwhile replaces
    // nothing.
    const std::string& path = parsed.positional[0];
    const std::string& out = toFile ? parsed.positional[1] : path;
    const bool fromRecords = FormatOfFile(path) != ClientFormat::Two;
    const bool inRounds = fromRecords && toFile && ExportTarget::IsDurable(out);
    ClientTable table;
    ClientRecords records(inRounds ? ClientRecords::Reading::InRounds
                                   : ClientRecords::Reading::Whole);
    ClientFileLock lock;
    if (fromRecords ? !files.readExisting(path, records, lock)
                    : !files.loadExisting(path, table, lock)) {
        return kExitFailed;
    }
    ClientFileError readError;
    const auto write = [&](const CsvSink& sink) {
        if (!fromRecords) {
            return WriteCsv(table, &kClientHeadings, options, sink);
        }
        if (!inRounds) {
            return WriteCsvRows(
                records.Count(), ClientTable::kCellCount,
                [&](std::size_t i, ClientTable::CellScratch& scratch) {
                    return ImageCells(records.Record(i), scratch);
                },
                &kClientHeadings, options, sink);
        }
        return WriteInBlocks(records, options, sink, readError);
    };
    if (!toFile) {
        // A file's list shows the headings it is loaded with.
        const CsvWriteResult result = write([](std::string_view bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
        });
        if (result != CsvWriteResult::Written || std::fflush(stdout) != 0) {
            Say(QdoText(QT_TRANSLATE_NOOP("qdo", "не удалось вывести результат: %1."),
                        SystemReason(errno)));
            return kExitFailed;
        }
        return kExitOk;
    }
    // The clients are in memory: a stream that waits for its reader holds up no other command.
    if (!inRounds) {
        lock.Unlock();
    }
    ExportTarget file;
    std::optional<Message> error = file.Open(out, path);
    if (!error) {
        const CsvWriteResult result =
            write([&](std::string_view bytes) { return file.Write(bytes); });
        if (readError) {
            file.Finish(false);
            SayAbout(path, *readError);
            return kExitFailed;
        }
        error = file.Finish(result == CsvWriteResult::Written);
    }
    if (error) {
        SayAbout(out, CsvFileNotWritten(out, SaveFailureDetail(*error)));
        return kExitFailed;
    }
    return kExitOk;
}

int ImportCommand(const Args& args, const ClientFileAccess& files) {
    const Parsed parsed = Parse(args, {"--encoding", "--separator", "--header"}, {"--skip-bad"});
    if (parsed.problem) {
        return files.usageError(*parsed.problem);
    }
    if (parsed.positional.size() != 2) {
        return files.usageError(QdoText(QT_TRANSLATE_NOOP(
            "qdo", "нужно: qdo import ФАЙЛ ОТКУДА.csv [--encoding "
                   "auto|utf-8|utf-16|cp1251|koi8-r|cp866] [--separator auto|';'|','|tab] "
                   "[--header auto|yes|no] [--skip-bad]")));
    }
    CsvReadOptions options;
    for (const auto& [option, value] : parsed.values) {
        if (option == "--encoding" && EncodingByName(value)) {
            options.encoding = *EncodingByName(value);
        } else if (option == "--separator" && (value == "auto" || SeparatorByName(value))) {
            options.separator = value == "auto" ? 0 : *SeparatorByName(value);
        } else if (option == "--header" && (value == "auto" || value == "yes" || value == "no")) {
            options.header = value == "yes"  ? CsvHeader::Yes
                             : value == "no" ? CsvHeader::No
                                             : CsvHeader::Auto;
        } else {
            return files.usageError(BadValue(option, value));
        }
    }
    const bool skipBad = HasFlag(parsed, "--skip-bad");
    const std::string& path = parsed.positional[0];
    const std::string& source = parsed.positional[1];

    // The whole input is read and checked before the client file is opened, with the checks of
    // the format the file is in; a missing file is created in format 2 when a row needs it.
    ClientTable rows;
    std::uint64_t blankRows = 0;
    {
        FileBytes input;
        if (const int error = ReadInput(source, input)) {
            SayAbout(source, QdoText(QT_TRANSLATE_NOOP("qdo", "Не удалось прочитать файл CSV: %1."),
                                     SystemReason(error)));
            return kExitFailed;
        }
        const std::optional<ClientFormat> format = FormatOfFile(path);
        options.format = format.value_or(ClientFormat::One);
        // A trial read in format 1 without a bad row is the read itself: nothing would have
        // been reported, so the file is not read twice.
        std::optional<CsvReport> trial;
        if (!format) {
            trial = ReadCsv(input.Bytes(), options, rows);
            if (trial->format2RowCount > 0) {
                options.format = ClientFormat::Two;
            }
            if (trial->badRowCount > 0) {
                trial.reset();
                rows.DeleteAllRows();
            }
        }
        options.badRow = [&](const CsvBadRow& row) {
            if (input.Shrank()) {
                return; // zeros, not the file's rows
            }
            std::fprintf(stderr, "%s:%llu: %s%s\n", source.c_str(),
                         static_cast<unsigned long long>(row.line), Shown(row.reason).c_str(),
                         row.needsFormat2 ? (" (qdo convert " + path + " 2)").c_str() : "");
        };
        options.warning = [&](const CsvBadRow& row) {
            if (input.Shrank()) {
                return;
            }
            SayAbout(source + ":" + std::to_string(row.line),
                     QdoText(QT_TRANSLATE_NOOP("qdo", "предупреждение: %1"), row.reason));
        };
        const CsvReport report = trial ? *trial : ReadCsv(input.Bytes(), options, rows);
        if (input.Shrank()) {
            SayAbout(source, QdoText(kShrank));
            std::fputs(Shown(QdoText(kNothingAdded)).c_str(), stderr);
            return kExitFailed;
        }
        if (report.note) {
            Say(*report.note);
        }
        if (report.error) {
            SayAbout(source, *report.error);
            return kExitFailed;
        }
        blankRows = report.blankRowCount;
        if (rows.GetRowCount() == 0 || (report.badRowCount > 0 && !skipBad)) {
            std::fputs(Shown(QdoText(kNothingAdded)).c_str(), stderr);
            return kExitFailed;
        }
    }
    const int added = rows.GetRowCount();
    ClientTable table;
    ClientFileLock lock;
    if (!files.loadOrStartEmpty(path, table, lock)) {
        return kExitFailed;
    }
    if (lock.CreatedFile()) {
        table.SetFormat(rows.Format());
    }
    // Another program may have converted the file since it was looked at.
    if (const auto refusal = ConvertClients(rows, table.Format())) {
        SayAbout(path + ": " + std::to_string(refusal->row), refusal->reason);
        return kExitFailed;
    }
    Append(table, rows);
    if (!files.save(table, path)) {
        return kExitFailed;
    }
    if (blankRows > 0) {
        std::fprintf(
            stderr, "%s\n",
            Shown(QdoText(QT_TRANSLATE_NOOP("qdo", "Пропущено пустых строк: %1"), blankRows))
                .c_str());
    }
    std::fprintf(stderr, "%s\n",
                 Shown(QdoText(QT_TRANSLATE_NOOP("qdo", "Добавлено клиентов: %1"), added)).c_str());
    return kExitOk;
}
