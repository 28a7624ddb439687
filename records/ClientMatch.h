// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

class ClientTable;

// A Windows-1251 byte as matching sees it: every capital letter the code page holds (Latin,
// Russian, Ukrainian, Belarusian, Serbian, Macedonian) as its small letter, and "ё" and "Ё" as
// "е"; every other byte as it is.
unsigned char FoldCp1251(unsigned char byte);

// What the user typed to pick clients: words separated by spaces and tabs. A client matches when
// every word occurs inside one of its five cells as the list shows them (a word never spans two
// cells; a number as its decimal text), whatever the case, with "ё" the same as "е".
class ClientMatch {
public:
    // UTF-8, as typed. A word with a character Windows-1251 has no byte for, or that is not
    // UTF-8, matches nothing.
    explicit ClientMatch(std::string_view text);

    // No words at all (an empty text, or only spaces and tabs): every client matches.
    bool MatchesAll() const { return m_words.empty() && !m_nothing; }
    bool MatchesNothing() const { return m_nothing; }

    // The row must exist.
    bool Matches(const ClientTable& table, int row) const;
    // A 144-byte client record, its numbers read as their "%d" texts.
    bool MatchesRecord(const unsigned char* image) const;
    // True when every client that matches this also matches wider, whatever the clients.
    bool Narrows(const ClientMatch& wider) const;

    struct Word {
        std::string folded; // Windows-1251, each byte folded
        // Sixteen copies of each byte that folds to the first folded byte (the last one again to
        // make four), and the same for the last folded byte: a scan tests sixteen places at a
        // time for both ends before it compares the middle anywhere.
        using Ends = std::array<std::array<unsigned char, 16>, 4>;
        Ends first{};
        Ends last{};
        bool canBeNumber = false; // digits and minus signs only, as a "%d" text can hold
    };

private:
    // Longest first, each once, and (for a text of a few words) none inside another: a longer
    // word rules out more rows, and a word inside another one is found wherever that one is.
    std::vector<Word> m_words;
    bool m_nothing = false;
};

// The positions of the rows that match, in table order. threads: how many threads scan the rows
// (0 picks by the table's size and the machine); the result is the same for every number.
std::vector<int> MatchingRows(const ClientTable& table, const ClientMatch& match, int threads = 0);
// Narrows rows (positions in table) in place to those that match, keeping their order.
void KeepMatchingRows(const ClientTable& table, const ClientMatch& match, std::vector<int>& rows,
                      int threads = 0);

// True when every client that matches newText also matches oldText, whatever the clients: then
// the rows shown for oldText may be narrowed instead of scanning the whole table. So it is when
// each old word lies inside some new word (typing on, adding words), and when newText matches
// nothing anyway.
bool Extends(std::string_view oldText, std::string_view newText);
