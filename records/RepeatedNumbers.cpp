// SPDX-License-Identifier: GPL-3.0-or-later
#include "RepeatedNumbers.h"

#include "ClientTable.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// A number as a file or a check writes it ("0", "-12", "4000"), as an integer; any other text
// (a leading zero, a sign alone, letters) stays a text. Integers sort many times faster.
std::optional<std::int64_t> AsInteger(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 18 || (digits.front() == '0' && digits.size() > 1) ||
        (negative && digits == "0")) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    return negative ? -value : value;
}

struct Numbers {
    std::vector<std::int64_t> integers;
    std::vector<std::string_view> texts;

    explicit Numbers(const ClientTable& table) {
        integers.reserve(static_cast<std::size_t>(table.GetRowCount()));
        for (int row = 0; row < table.GetRowCount(); ++row) {
            const std::string_view number = table.CellView(row, 0);
            if (const auto integer = AsInteger(number)) {
                integers.push_back(*integer);
            } else {
                texts.push_back(number);
            }
        }
        std::sort(integers.begin(), integers.end());
        std::sort(texts.begin(), texts.end());
    }
};

// The arriving values that come more than once or that the list holds; both sorted, walked
// side by side once.
template <typename T>
std::size_t Repeated(const std::vector<T>& arriving, const std::vector<T>& held) {
    std::size_t repeated = 0;
    auto list = held.begin();
    for (auto run = arriving.begin(); run != arriving.end();) {
        auto end = run + 1;
        while (end != arriving.end() && *end == *run) {
            ++end;
        }
        while (list != held.end() && *list < *run) {
            ++list;
        }
        const auto count = static_cast<std::size_t>(end - run);
        if (count > 1 || (list != held.end() && *list == *run)) {
            repeated += count;
        }
        run = end;
    }
    return repeated;
}

} // namespace

std::size_t CountRepeatedNumbers(const ClientTable& list, const ClientTable& rows) {
    if (rows.GetRowCount() == 0) {
        return 0;
    }
    // The two tables' numbers gathered and sorted side by side: a million of each take a
    // noticeable part of an import's preview.
    std::optional<Numbers> held;
    std::thread other([&] { held.emplace(list); });
    const Numbers arriving(rows);
    other.join();
    return Repeated(arriving.integers, held->integers) + Repeated(arriving.texts, held->texts);
}
