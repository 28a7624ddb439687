// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientMatch.h"

#include "ClientPrefetch.h"
#include "ClientRecord.h"
#include "ClientTable.h"
#include "ClientWorkers.h"
#include "Cp1251.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Word = ClientMatch::Word;

constexpr std::size_t kNone = std::string_view::npos;
// Below this many rows per thread, starting a thread costs more than it saves.
constexpr std::size_t kRowsPerThread = 1 << 16;
// A table big enough for every worker is scanned in chunks of at least this many rows, several
// for each worker, which take them as they come free: a worker the system holds back for a
// while then delays the whole scan by a small chunk, not by its share of the table.
constexpr std::size_t kRowsPerChunk = 1 << 14;
constexpr std::size_t kChunksPerWorker = 4;
// Up to this many words, a word inside another one is dropped.
constexpr std::size_t kWordsToCompare = 64;
// How many rows ahead a scan asks for the texts it is about to read.
constexpr int kScanAhead = 32;

char32_t Lower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0x0410 && c <= 0x042F)) {
        return c + 0x20;
    }
    if (c >= 0x0400 && c <= 0x040F) { // Ђ Ѓ Ё Є Ѕ І Ї Ј Љ Њ Ћ Ќ Ў Џ
        return c + 0x50;
    }
    return c == 0x0490 ? 0x0491 : c; // Ґ
}

// From the codec, so that the folding cannot disagree with what the bytes stand for.
const std::array<unsigned char, 256> kFold = [] {
    std::array<unsigned char, 256> fold{};
    for (int byte = 0; byte < 256; ++byte) {
        char32_t c = Lower(Cp1251Char(static_cast<unsigned char>(byte)));
        if (c == 0x0451) { // ё
            c = 0x0435;
        }
        fold[byte] = Cp1251Byte(c).value_or(static_cast<unsigned char>(byte));
    }
    return fold;
}();

Word::Ends BytesFoldingTo(unsigned char folded) {
    Word::Ends ends{};
    std::size_t found = 0;
    for (int byte = 0; byte < 256 && found < ends.size(); ++byte) {
        if (kFold[byte] == folded) {
            ends[found++].fill(static_cast<unsigned char>(byte));
        }
    }
    std::fill(ends.begin() + static_cast<std::ptrdiff_t>(found), ends.end(), ends[found - 1]);
    return ends;
}

bool SameFolded(const unsigned char* text, const Word& word) {
    for (std::size_t i = 1; i + 1 < word.folded.size(); ++i) {
        if (kFold[text[i]] != static_cast<unsigned char>(word.folded[i])) {
            return false;
        }
    }
    return true;
}

#if defined(__SSE2__)
// 0xFF where a byte is one of the end's bytes.
__m128i IsOneOf(__m128i bytes, const Word::Ends& end) {
    const auto of = [&](std::size_t i) {
        return _mm_cmpeq_epi8(bytes,
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(end[i].data())));
    };
    return _mm_or_si128(_mm_or_si128(of(0), of(1)), _mm_or_si128(of(2), of(3)));
}
#endif

// Where word first starts in text at or after from, folded; kNone if nowhere. Sixteen places at
// a time are tested for the word's first and last byte, and only where both fit is the rest
// compared: most rows are ruled out without a single byte looked up.
std::size_t FindFolded(const unsigned char* text, std::size_t size, std::size_t from,
                       const Word& word) {
    const std::size_t length = word.folded.size();
    if (size < length) {
        return kNone;
    }
    const std::size_t starts = size - length + 1;
    std::size_t at = from;
#if defined(__SSE2__)
    if (starts >= 16) {
        while (at < starts) {
            // The last block overlaps the one before it rather than reading past the text.
            const std::size_t block = std::min(at, starts - 16);
            const auto* head = reinterpret_cast<const __m128i*>(text + block);
            const auto* tail = reinterpret_cast<const __m128i*>(text + block + length - 1);
            unsigned candidates = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(IsOneOf(_mm_loadu_si128(head), word.first),
                                                IsOneOf(_mm_loadu_si128(tail), word.last))));
            candidates &= ~0u << (at - block);
            while (candidates != 0) {
                const std::size_t start =
                    block + static_cast<std::size_t>(__builtin_ctz(candidates));
                if (SameFolded(text + start, word)) {
                    return start;
                }
                candidates &= candidates - 1;
            }
            at = block + 16;
        }
        return kNone;
    }
#endif
    const auto first = static_cast<unsigned char>(word.folded.front());
    const auto last = static_cast<unsigned char>(word.folded.back());
    for (; at < starts; ++at) {
        if (kFold[text[at]] == first && kFold[text[at + length - 1]] == last &&
            SameFolded(text + at, word)) {
            return at;
        }
    }
    return kNone;
}

// Asks for every cache line of the row's texts.
void PrefetchTexts(const ClientTable& table, int row) {
    const std::string_view text = table.RowText(row);
    if (text.empty()) {
        return;
    }
    for (std::size_t at = 0; at < text.size(); at += 64) {
        Prefetch(text.data() + at);
    }
    Prefetch(text.data() + text.size() - 1);
}

bool Contains(std::string_view text, const Word& word) {
    return FindFolded(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 0, word) !=
           kNone;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// Runs scan over the rows in chunks on the program's workers, and packs what they kept. scan(begin,
// end, out) writes the kept rows of [begin, end) to out[begin...] in order and returns how many;
// nothing it writes can overtake what it has yet to read when both are one vector.
template <typename Scan>
void ScanInChunks(std::size_t rows, int threads, std::vector<int>& out, Scan scan) {
    std::size_t chunks = static_cast<std::size_t>(threads);
    if (threads <= 0) {
        const auto workers = static_cast<std::size_t>(WorkerCount());
        chunks = std::min(workers, rows / kRowsPerThread);
        if (chunks == workers) {
            chunks = std::max(chunks, std::min(workers * kChunksPerWorker, rows / kRowsPerChunk));
        }
    }
    chunks = std::clamp<std::size_t>(std::min(chunks, rows), 1, std::max<std::size_t>(rows, 1));
    std::vector<std::size_t> kept(chunks);
    // The same split as ForEachPart's, which the packing below relies on.
    ForEachPart(rows, static_cast<int>(chunks), [&](int chunk, std::size_t begin, std::size_t end) {
        kept[static_cast<std::size_t>(chunk)] = scan(begin, end, out.data());
    });
    std::size_t packed = kept[0];
    for (std::size_t chunk = 1; chunk < chunks; ++chunk) {
        std::memmove(out.data() + packed, out.data() + rows * chunk / chunks,
                     kept[chunk] * sizeof(int));
        packed += kept[chunk];
    }
    out.resize(packed);
}

} // namespace

unsigned char FoldCp1251(unsigned char byte) {
    return kFold[byte];
}

ClientMatch::ClientMatch(std::string_view text) {
    std::vector<std::string> words;
    for (const std::string_view utf8 : SplitWords(text)) {
        auto word = Utf8ToCp1251(utf8);
        if (!word) {
            m_nothing = true;
            return;
        }
        for (char& byte : *word) {
            byte = static_cast<char>(kFold[static_cast<unsigned char>(byte)]);
        }
        words.push_back(std::move(*word));
    }
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    words.erase(std::unique(words.begin(), words.end()), words.end());
    for (auto& folded : words) {
        // Comparing every pair would make a long pasted text slow; past a few words, a word
        // inside another only costs a search that cannot fail.
        const bool inside = words.size() <= kWordsToCompare &&
                            std::any_of(m_words.begin(), m_words.end(), [&](const Word& longer) {
                                return longer.folded.find(folded) != std::string::npos;
                            });
        if (inside) {
            continue;
        }
        Word word;
        word.first = BytesFoldingTo(static_cast<unsigned char>(folded.front()));
        word.last = BytesFoldingTo(static_cast<unsigned char>(folded.back()));
        word.canBeNumber = folded.find_first_not_of("0123456789-") == std::string::npos;
        word.folded = std::move(folded);
        m_words.push_back(std::move(word));
    }
}

bool ClientMatch::Matches(const ClientTable& table, int row) const {
    if (m_nothing) {
        return false;
    }
    const std::string_view text = table.RowText(row);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (const Word& word : m_words) {
        // The row's cells lie back to back: search them all at once, then see that the place
        // found lies inside one cell. Any later start in the same cell would cross its end too.
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = FindFolded(bytes, text.size(), from, word);
            if (at == kNone) {
                return false;
            }
            int cell = 0;
            while (table.CellEnd(row, cell) <= at) {
                ++cell;
            }
            const std::size_t end = table.CellEnd(row, cell);
            if (at + word.folded.size() <= end) {
                break;
            }
            from = end;
        }
    }
    return true;
}

bool ClientMatch::MatchesRecord(const unsigned char* image) const {
    if (m_nothing) {
        return false;
    }
    const auto* text = reinterpret_cast<const char*>(image);
    const std::string_view name =
        FieldText(text + ClientRecord::kNameOffset, ClientRecord::kNameSize);
    const std::string_view postal =
        FieldText(text + ClientRecord::kPostalOffset, ClientRecord::kPostalSize);
    // Most words hold a letter, which no number's text does: the numbers are written out only
    // for a word that could lie in one.
    ClientTable::CellScratch buffers;
    ClientTable::Cells cells;
    bool numbersWritten = false;
    for (const Word& word : m_words) {
        if (Contains(name, word) || Contains(postal, word)) {
            continue;
        }
        if (!word.canBeNumber) {
            return false;
        }
        if (!numbersWritten) {
            cells = ImageCells(image, buffers);
            numbersWritten = true;
        }
        if (!Contains(cells[0], word) && !Contains(cells[3], word) && !Contains(cells[4], word)) {
            return false;
        }
    }
    return true;
}

bool ClientMatch::Narrows(const ClientMatch& wider) const {
    if (m_nothing) {
        return true;
    }
    if (wider.m_nothing) {
        return false;
    }
    // Wherever a word of this one lies, every word inside it lies as well. Typing on changes
    // one word or adds some: most old words are among the new ones as they were.
    std::unordered_set<std::string_view> words;
    for (const Word& word : m_words) {
        words.insert(word.folded);
    }
    return std::all_of(wider.m_words.begin(), wider.m_words.end(), [&](const Word& old) {
        return words.count(old.folded) != 0 ||
               std::any_of(m_words.begin(), m_words.end(), [&](const Word& word) {
                   return word.folded.find(old.folded) != std::string::npos;
               });
    });
}

std::vector<int> MatchingRows(const ClientTable& table, const ClientMatch& match, int threads) {
    const auto rows = static_cast<std::size_t>(table.GetRowCount());
    std::vector<int> out(rows);
    ScanInChunks(rows, threads, out, [&](std::size_t begin, std::size_t end, int* kept) {
        std::size_t count = 0;
        for (std::size_t row = begin; row < end; ++row) {
            if (row + kScanAhead < end) {
                PrefetchTexts(table, static_cast<int>(row + kScanAhead));
            }
            if (match.Matches(table, static_cast<int>(row))) {
                kept[begin + count++] = static_cast<int>(row);
            }
        }
        return count;
    });
    return out;
}

void KeepMatchingRows(const ClientTable& table, const ClientMatch& match, std::vector<int>& rows,
                      int threads) {
    ScanInChunks(rows.size(), threads, rows, [&](std::size_t begin, std::size_t end, int* kept) {
        std::size_t count = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (i + kScanAhead < end) {
                PrefetchTexts(table, kept[i + kScanAhead]);
            }
            const int row = kept[i];
            if (match.Matches(table, row)) {
                kept[begin + count++] = row;
            }
        }
        return count;
    });
}

bool Extends(std::string_view oldText, std::string_view newText) {
    return ClientMatch(newText).Narrows(ClientMatch(oldText));
}
