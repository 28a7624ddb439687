// SPDX-License-Identifier: GPL-3.0-or-later
#include "RussianCollation.h"

#include <utility>

#include "RussianCollationTable.inc"

namespace {

// Reads a text's weights of one level in order, as byte-sized weights packed up to two to an
// entry; 0 once the text has no more.
template <typename Advance> class WeightReader {
public:
    WeightReader(std::string_view text, Advance advance) : m_text(text), m_advance(advance) {}

    unsigned Next() {
        if (m_pending != 0) {
            return std::exchange(m_pending, 0u);
        }
        while (m_at < m_text.size()) {
            const unsigned weights = m_advance(m_text, m_at);
            if (weights != 0) {
                m_pending = weights >> 8;
                return weights & 0xFF;
            }
        }
        return 0;
    }

private:
    std::string_view m_text;
    Advance m_advance;
    std::size_t m_at = 0;
    unsigned m_pending = 0;
};

// The element at text[at], moving at past it: a byte, or a letter l or L with the middle dot
// that follows it.
std::size_t NextElement(std::string_view text, std::size_t& at) {
    const auto byte = static_cast<unsigned char>(text[at++]);
    if ((byte == 'l' || byte == 'L') && at < text.size() &&
        static_cast<unsigned char>(text[at]) == 0xB7) {
        ++at;
        return byte == 'l' ? 256 : 257;
    }
    return byte;
}

template <typename Advance>
int CompareLevel(std::string_view a, std::string_view b, Advance advance) {
    WeightReader<Advance> x(a, advance);
    WeightReader<Advance> y(b, advance);
    for (;;) {
        const unsigned u = x.Next();
        const unsigned v = y.Next();
        if (u != v) {
            return u < v ? -1 : 1;
        }
        if (u == 0) {
            return 0;
        }
    }
}

int ComparePrimary(std::string_view a, std::string_view b) {
    return CompareLevel(a, b, [](std::string_view text, std::size_t& at) -> unsigned {
        return kRussianWeights[static_cast<unsigned char>(text[at++])].primary;
    });
}

// Level 2 reads the runs of backward elements as glibc does: when a forward element follows a
// run, the run's last element but one does not count. (The run's own order does not matter:
// its weights are all alike.)
int CompareSecondary(std::string_view a, std::string_view b) {
    return CompareLevel(a, b, [](std::string_view text, std::size_t& at) -> unsigned {
        const std::size_t element = NextElement(text, at);
        if (kRussianWeights[element].backward && at < text.size()) {
            std::size_t next = at;
            if (kRussianWeights[NextElement(text, next)].backward && next < text.size() &&
                !kRussianWeights[NextElement(text, next)].backward) {
                return 0;
            }
        }
        return kRussianWeights[element].secondary;
    });
}

int CompareTertiary(std::string_view a, std::string_view b) {
    return CompareLevel(a, b, [](std::string_view text, std::size_t& at) -> unsigned {
        return kRussianWeights[NextElement(text, at)].tertiary;
    });
}

// Every element has one weight here, so the texts compare as the sequences of their weights.
int CompareQuaternary(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned u = kRussianWeights[NextElement(a, i)].quaternary;
        const unsigned v = kRussianWeights[NextElement(b, j)].quaternary;
        if (u != v) {
            return u < v ? -1 : 1;
        }
    }
    return (i < a.size()) - (j < b.size());
}

} // namespace

int CompareRussian(std::string_view a, std::string_view b) {
    const int primary = ComparePrimary(a, b);
    return primary != 0 ? primary : CompareRussianBeyondPrimary(a, b);
}

int CompareRussianBeyondPrimary(std::string_view a, std::string_view b) {
    if (a == b) {
        return 0;
    }
    if (const int secondary = CompareSecondary(a, b)) {
        return secondary;
    }
    if (const int tertiary = CompareTertiary(a, b)) {
        return tertiary;
    }
    return CompareQuaternary(a, b);
}
