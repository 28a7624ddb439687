// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader and writer at 1 000 to 1 000 000 generated clients.
#include "ClientColumns.h"
#include "ClientGenerator.h"
#include "ClientTable.h"
#include "CsvReader.h"
#include "CsvWriter.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Each size is generated on first request and kept until the process ends, so the read and write
// benchmarks work on the same clients.
const ClientTable& Clients(int count) {
    static std::map<int, std::unique_ptr<ClientTable>> tables;
    auto& table = tables[count];
    if (!table) {
        table = std::make_unique<ClientTable>();
        AppendGeneratedClients(*table, count);
    }
    return *table;
}

// The clients as the default export writes them: UTF-8 with a mark, ";", a header.
const std::string& CsvBytes(int count) {
    static std::map<int, std::string> files;
    auto& bytes = files[count];
    if (bytes.empty()) {
        WriteCsv(Clients(count), &kClientHeadings, {}, [&](std::string_view block) {
            bytes += block;
            return true;
        });
    }
    return bytes;
}

// The bytes are made before the loop and stay out of the timing. The table is declared inside it,
// so every round reads into an empty one, and destroying that table is timed as well.
void BM_ReadCsv(benchmark::State& state) {
    const std::string& bytes = CsvBytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ClientTable rows;
        const CsvReport report = ReadCsv(bytes, {}, rows);
        benchmark::DoNotOptimize(report.badRowCount);
    }
    // Total bytes over all rounds, from which the library works out a rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
// The sizes run 1000, 10000, 100000 and 1000000.
BENCHMARK(BM_ReadCsv)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// The sink only adds up block sizes, so the cost of growing an output buffer stays out of the
// figure.
void BM_WriteCsv(benchmark::State& state) {
    const ClientTable& table = Clients(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t written = 0;
        WriteCsv(table, &kClientHeadings, {}, [&](std::string_view block) {
            written += block.size();
            return true;
        });
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_WriteCsv)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
