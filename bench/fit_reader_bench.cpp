// What reading a FIT file costs, beside its floor in the same run: the file's CRC alone, the
// one pass over every byte that any reading of the file must make, a byte at a time through a
// table of 256 as ../shared/bench/fit_crc_floor.c does (the reader's own goes eight bytes a
// step). The ratio is the figure to watch; the machine is shared, so the two times alone move
// from run to run.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "import/fit_encoder.h"
#include "import/fit_reader.h"

namespace {

// A watch's file of one record a second: a full timestamp every 30 s and compressed ones
// between, distance, heart rate and cadence, and a developer field; then the session.
std::vector<uint8_t> runFit(uint32_t seconds) {
    using sm::testing::FitField;
    const uint32_t start = sm::testing::fitTime(1772695800);
    sm::testing::FitEncoder fit;
    fit.define(0, 0, {{0, 1, 0x00}, {4}});
    fit.data(0, {4, start});
    fit.define(1, 20, {{253}, {5}, {3, 1, sm::testing::kFitUint8}, {4, 1, sm::testing::kFitUint8}},
               false, {2});
    fit.define(2, 20, {{5}, {3, 1, sm::testing::kFitUint8}, {4, 1, sm::testing::kFitUint8}}, false,
               {2});
    for (uint64_t second = 0; second < seconds; ++second) {
        const uint64_t time = start + second;
        const uint64_t centimetres = 280 * second;
        if (second % 30 == 0) {
            fit.data(1, {time, centimetres, 150, 88});
        } else {
            fit.compressed(2, static_cast<uint8_t>(time & 0x1FU), {centimetres, 150, 88});
        }
    }
    fit.define(3, 18, {{253}, {2}, {8}, {9}});
    fit.data(3, {start + seconds, start, uint64_t{seconds} * 1000, sm::testing::kFitInvalid32});
    return fit.finish();
}

uint16_t floorCrc(const std::vector<uint8_t>& bytes) {
    static const std::array<uint16_t, 256> kTable = [] {
        std::array<uint16_t, 256> table{};
        for (unsigned i = 0; i < table.size(); ++i) {
            unsigned crc = i;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1U) != 0 ? (crc >> 1U) ^ 0xA001U : crc >> 1U;
            table[i] = static_cast<uint16_t>(crc);
        }
        return table;
    }();
    uint16_t crc = 0;
    for (const uint8_t byte : bytes)
        crc = static_cast<uint16_t>((crc >> 8U) ^ kTable[(crc ^ byte) & 0xFFU]);
    return crc;
}

template <class Step>
double secondsOf(Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration reads the file once and runs the floor once over it, taking turns at going
// first. The time shown is the read's; floor_us is the floor's, ratio the one over the other.
void readFitBesideCrc(benchmark::State& state) {
    const std::vector<uint8_t> bytes = runFit(static_cast<uint32_t>(state.range(0)));
    double readSeconds = 0;
    double floorSeconds = 0;
    uint16_t crc = 0;
    bool floorFirst = false;
    sm::ActivityFile file;
    for (auto _ : state) {
        floorFirst = !floorFirst;
        if (floorFirst) floorSeconds += secondsOf([&] { crc = floorCrc(bytes); });
        const double read = secondsOf([&] { file = sm::readFit(bytes); });
        if (!floorFirst) floorSeconds += secondsOf([&] { crc = floorCrc(bytes); });
        benchmark::DoNotOptimize(crc);
        readSeconds += read;
        state.SetIterationTime(read);
    }
    if (!file.fault.empty() || file.activities.size() != 1 || !file.activities[0].meters) {
        state.SkipWithError("the file did not read as one run");
        return;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["KiB"] = static_cast<double>(bytes.size()) / 1024;
    state.counters["floor_us"] = floorSeconds / iterations * 1e6;
    state.counters["ratio"] = readSeconds / floorSeconds;
}
BENCHMARK(readFitBesideCrc)
    ->Arg(3600)
    ->Arg(86400)
    ->ArgName("records")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
