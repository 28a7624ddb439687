// SPDX-License-Identifier: GPL-3.0-or-later
#include "Filter.h"

#include "ClientColumns.h"
#include "ClientFile.h"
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

constexpr char kShrank[] = "Файл клиентов стал короче, пока его читали.";

// The client file's bytes, or why not, in Russian.
ClientFileError ReadClientBytes(const std::string& path, FileBytes& file) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return "Не удалось открыть файл клиентов: " + SystemReason(errno) + ".";
    }
    const int error = file.Load(fd, true);
    close(fd);
    if (error != 0) {
        return "Не удалось прочитать файл клиентов: " + SystemReason(error) + ".";
    }
    return std::nullopt;
}

// Past a cut only zeros are read: none of them is ever listed.
bool Cut(const FileBytes& file, std::string& message) {
    if (file.Shrank()) {
        message = kShrank;
        return true;
    }
    return false;
}

} // namespace

std::optional<std::string> FilterText(const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& part : texts) {
        if (!IsUtf8(part)) {
            return std::nullopt;
        }
        text += part;
        text += ' ';
    }
    return text;
}

FilterOutcome ListMatchingClients(const std::string& path, const ClientMatch& match, std::FILE* out,
                                  std::string& message) {
    FileBytes file;
    const unsigned char* records = nullptr;
    std::size_t count = 0;
    ClientFileError error = ReadClientBytes(path, file);
    if (!error) {
        error = ViewClientImage(file.Bytes(), records, count);
    }
    if (error) {
        message = *error;
        return FilterOutcome::FileFailed;
    }
    ClientListWriter writer(out);
    bool matched = false;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* image = records + i * ClientRecord::kSize;
        if (!match.MatchesRecord(image)) {
            continue;
        }
        ClientTable::CellScratch numbers;
        const ClientListWriter::Cells cells = ImageCells(image, numbers);
        if (Cut(file, message)) {
            return FilterOutcome::FileFailed;
        }
        if (!matched) {
            ClientListWriter::Cells headings;
            std::array<std::string, ClientTable::kCellCount> texts;
            for (std::size_t column = 0; column < texts.size(); ++column) {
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
    if (Cut(file, message)) {
        return FilterOutcome::FileFailed;
    }
    if (!matched) {
        return FilterOutcome::NoneMatched;
    }
    return writer.Finish() ? FilterOutcome::Matched : FilterOutcome::OutputFailed;
}
