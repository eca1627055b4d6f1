// What FIT files built to make a reader work cost it, beside the floor of the file's CRC in the
// same run: 1,000 sessions (the most a file may hold) that take their distances from the
// records between them, with 10 and 100 times the records, where the time is to grow with the
// records alone; and the two files that a reader which kept every session or scanned every
// record for each of them would choke on, which are refused.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "import/fit_reader.h"
#include "import/fit_samples.h"

namespace {

template <class Step>
double secondsOf(Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration reads the file once and runs the floor once over it, taking turns at going
// first. The time shown is the read's; floor_ms is the floor's, ratio the one over the other.
void readBesideCrc(benchmark::State& state, const std::vector<uint8_t>& bytes,
                   std::size_t activities) {
    double readSeconds = 0;
    double floorSeconds = 0;
    uint16_t crc = 0;
    bool floorFirst = false;
    sm::ActivityFile file;
    for (auto _ : state) {
        floorFirst = !floorFirst;
        if (floorFirst) floorSeconds += secondsOf([&] { crc = sm::fitCrc(bytes); });
        const double read = secondsOf([&] { file = sm::readFit(bytes); });
        if (!floorFirst) floorSeconds += secondsOf([&] { crc = sm::fitCrc(bytes); });
        benchmark::DoNotOptimize(crc);
        readSeconds += read;
        state.SetIterationTime(read);
    }
    if (file.activities.size() != activities) {
        state.SkipWithError("the file did not read as it should");
        return;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
    state.counters["ratio"] = readSeconds / floorSeconds;
}

void readFitAtTheSessionCap(benchmark::State& state) {
    const auto records = static_cast<uint32_t>(state.range(0));
    readBesideCrc(state, sm::testing::recordsThenSessionsFit(records, 1000), 1000);
    state.counters["ns_per_record"] = benchmark::Counter(
        static_cast<double>(records),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(readFitAtTheSessionCap)
    ->Arg(20000)
    ->Arg(200000)
    ->Arg(2000000)
    ->ArgName("records")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void readFitRecordsAndSessions(benchmark::State& state) {
    readBesideCrc(state, sm::testing::recordsThenSessionsFit(200000, 200000), 0);
}
BENCHMARK(readFitRecordsAndSessions)->UseManualTime()->Unit(benchmark::kMillisecond);

void readFitEmptySessions(benchmark::State& state) {
    readBesideCrc(state, sm::testing::emptySessionsFit(6000000), 0);
}
BENCHMARK(readFitEmptySessions)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
