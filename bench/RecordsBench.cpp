// SPDX-License-Identifier: GPL-3.0-or-later
// The records core at 1 000 to 1 000 000 generated clients, to show how each cost grows.
#include "ClientArchive.h"
#include "ClientCommands.h"
#include "ClientFile.h"
#include "ClientGenerator.h"
#include "ClientSort.h"
#include "ClientTable.h"
#include "Cp1251.h"

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The bytes of a client file of count clients, made once per size.
const std::string& FileBytes(int count) {
    static std::map<int, std::string> files;
    auto& bytes = files[count];
    if (bytes.empty()) {
        ClientTable table;
        AppendGeneratedClients(table, count);
        StoreClients(table, [&](std::string_view more) {
            bytes.append(more);
            return true;
        });
    }
    return bytes;
}

void Load(const std::string& bytes, ClientTable& table) {
    MemoryReader reader(bytes);
    if (LoadClients(reader, table)) {
        std::abort();
    }
}

// Keeps its buffer from one store to the next, so that only the store itself is measured.
class BufferWriter {
public:
    explicit BufferWriter(std::size_t capacity) { m_bytes.reserve(capacity); }
    ClientFileSink Sink() {
        return [this](std::string_view bytes) {
            m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
            return true;
        };
    }
    void Clear() { m_bytes.clear(); }
    const char* Data() const { return m_bytes.data(); }

private:
    std::vector<char> m_bytes;
};

void SetSizes(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
}

void BM_Load(benchmark::State& state) {
    const std::string& bytes = FileBytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ClientTable table;
        Load(bytes, table);
        benchmark::DoNotOptimize(table.GetRowCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Load)->Apply(SetSizes)->Complexity(benchmark::oN);

// Stores the table as loaded, or after a sort by name, when rows lie scattered in memory.
void Store(benchmark::State& state, int sortColumn) {
    const std::string& bytes = FileBytes(static_cast<int>(state.range(0)));
    ClientTable table;
    Load(bytes, table);
    SortByColumn(table, sortColumn);
    BufferWriter writer(bytes.size());
    const ClientFileSink sink = writer.Sink();
    for (auto _ : state) {
        writer.Clear();
        StoreClients(table, sink);
        benchmark::DoNotOptimize(writer.Data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetComplexityN(state.range(0));
}

void BM_Store(benchmark::State& state) {
    Store(state, -1);
}
BENCHMARK(BM_Store)->Apply(SetSizes)->Complexity(benchmark::oN);

void BM_StoreSorted(benchmark::State& state) {
    Store(state, 1);
}
BENCHMARK(BM_StoreSorted)->Apply(SetSizes)->Complexity(benchmark::oN);

void Sort(benchmark::State& state, int column) {
    const std::string& bytes = FileBytes(static_cast<int>(state.range(0)));
    ClientTable table;
    for (auto _ : state) {
        state.PauseTiming();
        Load(bytes, table);
        state.ResumeTiming();
        SortByColumn(table, column);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SortByNumber(benchmark::State& state) {
    Sort(state, 0);
}
BENCHMARK(BM_SortByNumber)->Apply(SetSizes)->Complexity(benchmark::oNLogN);

void BM_SortByName(benchmark::State& state) {
    Sort(state, 1);
}
BENCHMARK(BM_SortByName)->Apply(SetSizes)->Complexity(benchmark::oNLogN);

// Deletes the client in the middle of the table; the row goes back (at the end) untimed.
void BM_Delete(benchmark::State& state) {
    ClientTable table;
    Load(FileBytes(static_cast<int>(state.range(0))), table);
    for (auto _ : state) {
        state.PauseTiming();
        const int middle = table.GetRowCount() / 2;
        std::array<std::string, ClientTable::kCellCount> row;
        for (int column = 0; column < ClientTable::kCellCount; ++column) {
            row[column] = table.GetCellText(middle, column);
        }
        const std::string number = Cp1251ToUtf8(row[0]);
        state.ResumeTiming();

        const int removed = records::DeleteClient(table, number).Count();

        state.PauseTiming();
        for (int i = 0; i < removed; ++i) {
            table.AppendRow({row[0], row[1], row[2], row[3], row[4]});
        }
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Delete)->Apply(SetSizes)->Complexity(benchmark::oN);

void BM_Search(benchmark::State& state) {
    ClientTable table;
    Load(FileBytes(static_cast<int>(state.range(0))), table);
    const std::string number = Cp1251ToUtf8(table.CellView(table.GetRowCount() / 2, 0));
    std::size_t found = 0;
    for (auto _ : state) {
        found += records::SearchClient(table, number).size();
    }
    if (static_cast<benchmark::IterationCount>(found) < state.iterations()) {
        state.SkipWithError("the client was not found");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Search)->Apply(SetSizes)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
    // The heap as qdo sets it up (tools/qdo/main.cpp), so that the figures are the tool's: with
    // glibc's own sliding threshold a loop of loads would reuse or fault in memory by chance.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
