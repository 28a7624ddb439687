// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicate search on 1 000 000 generated clients with 1 000 planted repeats of each kind:
// the time of each lane, how many groups and rows it finds, and for the similar names how many
// planted pairs it found (recall) and how many of its groups hold no planted pair (false groups).
// Threads: as many as the process may use (run it under taskset for two).
#include "ClientDuplicates.h"
#include "ClientGenerator.h"
#include "ClientTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kClients = 1000000;
constexpr int kPlanted = 1000;

struct Clients {
    ClientTable table;
    PlantedDuplicates planted;
};

const Clients& GetClients() {
    static const std::unique_ptr<Clients> clients = [] {
        auto made = std::make_unique<Clients>();
        AppendGeneratedClients(made->table, kClients);
        made->planted = PlantDuplicates(made->table, kPlanted);
        return made;
    }();
    return *clients;
}

void BM_Lane(benchmark::State& state) {
    const auto lane = static_cast<DuplicateLane>(state.range(0));
    const Clients& clients = GetClients();
    const int rows = clients.table.GetRowCount();
    std::optional<DuplicateGroups> groups;
    for (auto _ : state) {
        groups = FindDuplicates(clients.table, lane);
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = groups->GroupCount();
    state.counters["rows"] = groups->RowCount();
    const PlantedDuplicates& planted = clients.planted;
    const PlantedDuplicates::Pairs* pairs[] = {&planted.number, &planted.name, &planted.account,
                                               &planted.similar};
    const auto& mine = *pairs[state.range(0)];
    state.counters["recall_percent"] = 100.0 * PairsFound(*groups, mine, rows) / mine.size();
    if (lane == DuplicateLane::Similar) {
        // A group holding no planted pair was never meant to be one.
        std::vector<char> plantedRow(static_cast<std::size_t>(rows), 0);
        for (const auto& [original, repeat] : mine) {
            plantedRow[static_cast<std::size_t>(original)] = 1;
            plantedRow[static_cast<std::size_t>(repeat)] = 1;
        }
        int falseGroups = 0;
        for (int group = 0; group < groups->GroupCount(); ++group) {
            const auto members = groups->Group(group);
            falseGroups += std::none_of(members.begin(), members.end(), [&](int row) {
                return plantedRow[static_cast<std::size_t>(row)] != 0;
            });
        }
        state.counters["false_groups"] = falseGroups;
        state.counters["planted"] = static_cast<double>(mine.size());
    }
}

// Every client at one address: a block of a million rows, where names are compared through their
// deletion neighbourhoods instead of pair by pair. Arg 1 makes every name distinct (a number
// after it), so that none is deduplicated before the neighbourhoods are built.
void BM_SimilarAtOneAddress(benchmark::State& state) {
    const bool distinct = state.range(0) != 0;
    ClientTable generated;
    AppendGeneratedClients(generated, kClients);
    ClientTable table;
    table.ReserveRows(kClients);
    for (int row = 0; row < kClients; ++row) {
        std::string name = generated.GetCellText(row, 1);
        if (distinct) {
            name += ' ';
            name += std::to_string(static_cast<long long>(row) * 7919 % kClients);
        }
        table.AppendRow({generated.CellView(row, 0), name, "\xCC\xEE\xF1\xEA\xE2\xE0", // "Москва"
                         generated.CellView(row, 3), generated.CellView(row, 4)});
    }
    std::optional<DuplicateGroups> groups;
    for (auto _ : state) {
        groups = FindDuplicates(table, DuplicateLane::Similar);
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = groups->GroupCount();
    state.counters["rows"] = groups->RowCount();
}

} // namespace

BENCHMARK(BM_SimilarAtOneAddress)
    ->ArgName("distinct")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_Lane)
    ->ArgName("lane")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK_MAIN();
