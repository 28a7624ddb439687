// SPDX-License-Identifier: GPL-3.0-or-later
#include "Filter.h"
#include "QdoMessages.h"

#include "ClientArchive.h"
#include "ClientColumns.h"
#include "ClientFile.h"
#include "ClientFile2.h"
#include "ClientList.h"
#include "ClientMatch.h"
#include "ClientRecord.h"
#include "Cp1251.h"
#include "FileMapping.h"
#include "SystemReason.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace {

constexpr char kShrank[] = QT_TRANSLATE_NOOP("qdo", "Файл клиентов стал короче, пока его читали.");

// The client file's bytes, or why not, in Russian.
ClientFileError ReadClientBytes(const std::string& path, FileBytes& file) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return QdoText(QT_TRANSLATE_NOOP("qdo", "Не удалось открыть файл клиентов: %1."),
                       SystemReason(errno));
    }
    // The error is held in a variable, so closing the descriptor cannot change what is reported.
    const int error = file.Load(fd, true);
    close(fd);
    if (error != 0) {
        return QdoText(QT_TRANSLATE_NOOP("qdo", "Не удалось прочитать файл клиентов: %1."),
                       SystemReason(error));
    }
    return std::nullopt;
}

// Past a cut only zeros are read: none of them is ever listed.
bool Cut(const FileBytes& file, Message& message) {
    if (file.Shrank()) {
        message = QdoText(kShrank);
        return true;
    }
    return false;
}

// A format-2 file's clients are texts already: it is loaded as a whole and its rows looked
// through as the program's filter looks through them.
FilterOutcome ListMatchingRows(std::string_view bytes, const ClientMatch& match, std::FILE* out,
                               Message& message) {
    MemoryReader reader(bytes);
    ClientTable table;
    if (const ClientFileError error = LoadClients(reader, table)) {
        message = *error;
        return FilterOutcome::FileFailed;
    }
    // All matches are found before the writer is made, so a search without any leaves the output
    // empty, without even headings.
    const std::vector<int> rows = MatchingRows(table, match);
    if (rows.empty()) {
        return FilterOutcome::NoneMatched;
    }
    ClientListWriter writer(out, table.CellCount());
    const auto texts = ListHeadings(table.Format());
    bool written = writer.AddLine({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]});
    // The first failed line ends the loop, and Finish is then skipped as well, so no later call by
    // this function hides the failure.
    for (std::size_t i = 0; i < rows.size() && written; ++i) {
        written = writer.AddLine(table.RowCells(rows[i]));
    }
    return written && writer.Finish() ? FilterOutcome::Matched : FilterOutcome::OutputFailed;
}

} // namespace

std::optional<std::string> FilterText(const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& part : texts) {
        // One text that is not UTF-8 voids the whole result. No texts at all give an empty string,
        // which is a value and not a refusal.
        if (!IsUtf8(part)) {
            return std::nullopt;
        }
        text += part;
        // The space keeps words of neighbouring texts apart: "ab" and "c d" become "ab c d " and
        // not "abc d".
        text += ' ';
    }
    return text;
}

FilterOutcome ListMatchingClients(const std::string& path, const ClientMatch& match, std::FILE* out,
                                  Message& message) {
    FileBytes file;
    const unsigned char* records = nullptr;
    std::size_t count = 0;
    ClientFileError error = ReadClientBytes(path, file);
    // The size is tested first because the start is judged by its first four bytes. A shorter file
    // goes on to ViewClientImage, which decides whether it is acceptable.
    if (!error && file.Bytes().size() >= 4 &&
        IsClientFile2Start(reinterpret_cast<const unsigned char*>(file.Bytes().data()))) {
        return ListMatchingRows(file.Bytes(), match, out, message);
    }
    if (!error) {
        // records points into the bytes held by file, so file must stay alive until the last
        // record is written.
        error = ViewClientImage(file.Bytes(), records, count);
    }
    if (error) {
        message = *error;
        return FilterOutcome::FileFailed;
    }
    ClientListWriter writer(out);
    bool matched = false;
    for (std::size_t i = 0; i < count; ++i) {
        // Records lie back to back without separators, so the third one, i = 2, starts at 2 *
        // kSize.
        const unsigned char* image = records + i * ClientRecord::kSize;
        // The test runs on the raw record, so the cells are built only for clients that will be
        // listed.
        if (!match.MatchesRecord(image)) {
            continue;
        }
        ClientTable::CellScratch numbers;
        const ClientListWriter::Cells cells = ImageCells(image, numbers);
        // Looked at after the cells are taken and before they are written. Checked any earlier,
        // the file could shrink in between and a client made of zeros would be listed.
        if (Cut(file, message)) {
            return FilterOutcome::FileFailed;
        }
        // The headings wait for the first match, which is how a search that finds nothing writes
        // nothing.
        if (!matched) {
            ClientListWriter::Cells headings;
            std::array<std::string, ClientTable::kCellCount> texts;
            for (std::size_t column = 0; column < texts.size(); ++column) {
                // The headings are kept in UTF-8 but go out in CP1251. One that cannot be
                // converted becomes an empty cell and does not stop the listing.
                texts[column] = Utf8ToCp1251(kClientHeadings[column]).value_or("");
                headings[column] = texts[column];
            }
            if (!writer.AddLine(headings)) {
                return FilterOutcome::OutputFailed;
            }
            matched = true;
        }
        if (!writer.AddLine(cells)) {
            return FilterOutcome::OutputFailed;
        }
    }
    // The check in the loop sees only matching records. Records lost to a cut read as zeros and
    // may simply not match, so without this check a shortened file could pass for one with no
    // matches, or for a complete list.
    if (Cut(file, message)) {
        return FilterOutcome::FileFailed;
    }
    if (!matched) {
        return FilterOutcome::NoneMatched;
    }
    return writer.Finish() ? FilterOutcome::Matched : FilterOutcome::OutputFailed;
}
