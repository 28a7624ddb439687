// SPDX-License-Identifier: GPL-3.0-or-later
// Filtering as the user types, on 1 000 000 generated clients: the first letter scans the whole
// table, a further letter narrows the rows the first one left, and a text that every client
// holds keeps them all. Each with 1 thread, 2 threads and the number the scan picks itself,
// on the table as generated and after a sort by name, when the rows' texts lie scattered.
#include "ClientGenerator.h"
#include "ClientMatch.h"
#include "ClientSort.h"
#include "ClientTable.h"
#include "Cp1251.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kClients = 1000000;

// "и" in Windows-1251 is in nine clients out of ten, "ив" in one out of twelve, and every
// client's postal details hold a comma.
const ClientTable& Clients(bool sorted) {
    static std::unique_ptr<ClientTable> tables[2];
    auto& table = tables[sorted ? 1 : 0];
    if (!table) {
        table = std::make_unique<ClientTable>();
        AppendGeneratedClients(*table, kClients);
        if (sorted) {
            SortByColumn(*table, 1);
        }
    }
    return *table;
}

void Scan(benchmark::State& state, const char* text) {
    const ClientTable& table = Clients(state.range(1) != 0);
    const ClientMatch match(text);
    std::size_t shown = 0;
    for (auto _ : state) {
        shown = MatchingRows(table, match, static_cast<int>(state.range(0))).size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = static_cast<double>(shown);
}

void BM_FirstLetter(benchmark::State& state) {
    Scan(state, "и");
}

void BM_EveryClient(benchmark::State& state) {
    Scan(state, ",");
}

void BM_FurtherLetter(benchmark::State& state) {
    const ClientTable& table = Clients(state.range(1) != 0);
    const std::vector<int> before = MatchingRows(table, ClientMatch("и"));
    const ClientMatch match("ив");
    std::vector<int> rows;
    for (auto _ : state) {
        state.PauseTiming();
        rows = before;
        state.ResumeTiming();
        KeepMatchingRows(table, match, rows, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["scanned"] = static_cast<double>(before.size());
    state.counters["shown"] = static_cast<double>(rows.size());
}

// A text of 10 000 characters pasted, the table's own words, then one more letter typed: whether
// it narrows, the words, and the scan, as the list's filter does them.
void BM_LongPaste(benchmark::State& state) {
    const ClientTable& table = Clients(false);
    std::string before;
    for (int row = 0; before.size() < 10000; ++row) {
        before += Cp1251ToUtf8(table.CellView(row, row % ClientTable::kCellCount)) + " ";
    }
    before += "ивано";
    const std::string text = before + "в";
    std::size_t shown = 0;
    for (auto _ : state) {
        const bool narrows = Extends(before, text);
        shown = MatchingRows(table, ClientMatch(text), 2).size();
        benchmark::DoNotOptimize(narrows);
    }
    state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_LongPaste)->Unit(benchmark::kMillisecond)->UseRealTime();

void Threads(benchmark::internal::Benchmark* b) {
    b->ArgNames({"threads", "sorted"})->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const int sorted : {0, 1}) {
        for (const int threads : {1, 2, 0}) {
            b->Args({threads, sorted});
        }
    }
}

BENCHMARK(BM_FirstLetter)->Apply(Threads);
BENCHMARK(BM_FurtherLetter)->Apply(Threads);
BENCHMARK(BM_EveryClient)->Apply(Threads);

} // namespace

BENCHMARK_MAIN();
