// SPDX-License-Identifier: GPL-3.0-or-later
#include "Filter.h"

#include "ClientColumns.h"
#include "ClientFile.h"
#include "ClientList.h"
#include "ClientMatch.h"
#include "ClientRecord.h"
#include "Cp1251.h"
#include "SystemReason.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

// A whole file's bytes: a regular file mapped, anything else (a pipe, say) read into memory.
// Every save replaces a client file by renaming a new one over it, so a mapped file never
// shrinks under the reader.
class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes() {
        const int error = errno; // the caller may still report a failed write
        if (m_mapped != MAP_FAILED) {
            munmap(m_mapped, m_size);
        }
        if (m_fd >= 0) {
            close(m_fd);
        }
        errno = error;
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Empty when the bytes are there; otherwise why not, in Russian.
    ClientFileError Open(const std::string& path) {
        m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) {
            return "Не удалось открыть файл клиентов: " + SystemReason(errno) + ".";
        }
        struct stat info {};
        if (fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            m_size = static_cast<std::size_t>(info.st_size);
            m_mapped = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, 0);
            if (m_mapped != MAP_FAILED) {
                return std::nullopt;
            }
        }
        return ReadAll();
    }

    std::string_view Bytes() const {
        if (m_mapped != MAP_FAILED) {
            return {static_cast<const char*>(m_mapped), m_size};
        }
        return m_copy;
    }

private:
    ClientFileError ReadAll() {
        for (;;) {
            const std::size_t held = m_copy.size();
            m_copy.resize(held + kReadChunk);
            const ssize_t got = read(m_fd, m_copy.data() + held, kReadChunk);
            if (got < 0 && errno == EINTR) {
                m_copy.resize(held);
                continue;
            }
            if (got < 0) {
                return "Не удалось прочитать файл клиентов: " + SystemReason(errno) + ".";
            }
            m_copy.resize(held + static_cast<std::size_t>(got));
            if (got == 0) {
                return std::nullopt;
            }
        }
    }

    int m_fd = -1;
    void* m_mapped = MAP_FAILED;
    std::size_t m_size = 0;
    std::string m_copy;
};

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
    ClientFileError error = file.Open(path);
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
        if (!matched) {
            ClientListWriter::Cells headings;
            std::array<std::string, ClientTable::kCellCount> texts;
            for (std::size_t column = 0; column < texts.size(); ++column) {
                texts[column] = Utf8ToCp1251(kLoadHeadings[column]).value_or("");
                headings[column] = texts[column];
            }
            if (!writer.AddLine(headings)) {
                return FilterOutcome::OutputFailed;
            }
            matched = true;
        }
        ClientTable::CellScratch numbers;
        if (!writer.AddLine(ImageCells(image, numbers))) {
            return FilterOutcome::OutputFailed;
        }
    }
    if (!matched) {
        return FilterOutcome::NoneMatched;
    }
    return writer.Finish() ? FilterOutcome::Matched : FilterOutcome::OutputFailed;
}
