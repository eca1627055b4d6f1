// What the year reports cost on the headless backend: the year graph of a full year and the
// race table of 68 races (two full pages), each beside floors over the same data.
#include <benchmark/benchmark.h>

#include <string>

#include "backends/headless/headless_backend.h"
#include "data/pace.h"
#include "data/training_log.h"
#include "reports/race_table.h"
#include "reports/report_frame.h"
#include "reports/year_graph.h"
#include "screen/backend.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace {

// A loaded year of `entries` entries, one a day through the months, the first `races` of
// them races; on the 16-colour canvas with a pointer, as the menu leaves it.
struct LoadedYear {
    LoadedYear(int entries, int races) : headless({}) {
        sm::installBackend(&headless);
        sm::resetScreen();
        sm::resetInput();
        sm::resetTrainingLog();
        sm::setDisplayMode(sm::DisplayMode::Color);
        sm::colorMode = sm::kTrue;
        sm::mousePresent = sm::kTrue;
        sm::setColors(7, 1);
        sm::yearFileName = "88.DAT";
        sm::yearText = "88";
        for (int i = 0; i < entries; ++i) {
            sm::LogEntry& entry = sm::trainingLog.slots[static_cast<std::size_t>(i) + 1];
            entry.kind.assign(1, i < races ? 'R' : 'T');
            const int month = i * 12 / entries + 1;  // the year's runs spread over its months
            entry.month = static_cast<sm::Real>(month);
            entry.day = static_cast<sm::Real>(i % 28 + 1);
            entry.year = 88;
            entry.miles = static_cast<sm::Real>(i % 130 + 1) / 10;
            entry.minutes = static_cast<sm::Real>(i % 90 + 10);
            entry.seconds = static_cast<sm::Real>(i % 120) / 2;
            sm::derivePace(entry);
        }
        sm::entryCount = static_cast<sm::Whole>(entries + 1);
    }
    ~LoadedYear() { sm::installBackend(nullptr); }
    sm::HeadlessBackend headless;
};

void yearGraphFullYear(benchmark::State& state) {
    LoadedYear year(365, 52);
    for (auto _ : state) {
        year.headless.queueKey("x");
        sm::showYearGraph();
        benchmark::DoNotOptimize(sm::canvasPixel(75, 100));
    }
}
BENCHMARK(yearGraphFullYear)->Unit(benchmark::kMicrosecond);

void raceTable68Races(benchmark::State& state) {
    LoadedYear year(365, 68);
    for (auto _ : state) {
        year.headless.queueKey("x");  // the page break after the 34th race
        year.headless.queueKey("x");
        sm::showRaceTable();
        benchmark::DoNotOptimize(sm::canvasPixel(8, 24));
    }
}
BENCHMARK(raceTable68Races)->Unit(benchmark::kMicrosecond);

// Floor: what any report does around its drawing, a cleared screen and the prompt to continue
// with its wait (which shows the frame once).
void floorClearAndWait(benchmark::State& state) {
    LoadedYear year(365, 68);
    for (auto _ : state) {
        year.headless.queueKey("x");
        sm::clearScreen();
        sm::waitToContinue();
        benchmark::DoNotOptimize(sm::canvasPixel(8, 24));
    }
}
BENCHMARK(floorClearAndWait)->Unit(benchmark::kMicrosecond);

// Floor: the 68 rows of the race table, formatted beforehand, printed as plain texts at their
// places over two cleared pages: the glyphs alone, without masks, colours or layout.
void floorPlainRows68(benchmark::State& state) {
    LoadedYear year(365, 68);
    const std::string row = " 1/ 5/88     3.1    20: 0     6:27";
    for (auto _ : state) {
        for (int page = 0; page < 2; ++page) {
            sm::clearScreen();
            for (int i = 0; i < 34; ++i) {
                sm::setCursor(4 + i % 17, i < 17 ? 1 : 43);
                sm::printText(row, sm::Ending::NewLine);
            }
        }
        benchmark::DoNotOptimize(sm::canvasPixel(8, 24));
    }
}
BENCHMARK(floorPlainRows68)->Unit(benchmark::kMicrosecond);

// Floor: a plain loop over the same 365 slots, adding miles and paces by month.
void floorPlainLoopOverTheYear(benchmark::State& state) {
    LoadedYear year(365, 68);
    for (auto _ : state) {
        float miles[13] = {};
        float paces[13] = {};
        for (std::size_t slot = 1; slot <= 365; ++slot) {
            const sm::LogEntry& entry = sm::trainingLog.slots[slot];
            const auto month = static_cast<std::size_t>(entry.month);
            miles[month] += entry.miles;
            paces[month] += entry.pace;
        }
        benchmark::DoNotOptimize(miles);
        benchmark::DoNotOptimize(paces);
    }
}
BENCHMARK(floorPlainLoopOverTheYear)->Unit(benchmark::kMicrosecond);

}  // namespace
