// What loading a year file costs: every entry read from bytes in memory and its pace worked out.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "log/log_entry.h"
#include "log/pace.h"
#include "log/year_file.h"

namespace {

// A year of lines with varied kinds and numbers, as the entry form writes them.
std::string generatedYearFile(int lines) {
    std::string bytes;
    for (int i = 0; i < lines; ++i) {
        sm::LogEntry entry;
        entry.kind.assign(1, i % 7 == 0 ? 'R' : 'T');
        entry.month = static_cast<sm::Real>(i % 12 + 1);
        entry.day = static_cast<sm::Real>(i % 28 + 1);
        entry.miles = static_cast<sm::Real>(i % 130 + 1) / 10;
        entry.minutes = static_cast<sm::Real>(i % 90 + 10);
        entry.seconds = static_cast<sm::Real>(i % 120) / 2;
        bytes += sm::entryLine(entry, "88");
    }
    return bytes;
}

void loadYearFile(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    const std::string bytes = generatedYearFile(lines);
    for (auto _ : state) {
        std::vector<sm::LogEntry> entries = sm::readAllEntries(bytes);
        for (sm::LogEntry& entry : entries) {
            sm::derivePace(entry);
        }
        benchmark::DoNotOptimize(entries.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(loadYearFile)->Arg(365)->Arg(32766)->ArgName("lines")->Unit(benchmark::kMicrosecond);

}  // namespace
