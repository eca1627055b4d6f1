// What the terminal's cells cost for one frame: the month graph of 31 runs laid onto columns of
// cells (its bars found and moved), beside the floor of the cells alone, the 2000 glyphs every
// frame the terminal shows is turned into.
#include <benchmark/benchmark.h>

#include <memory>

#include "backends/headless/headless_backend.h"
#include "backends/terminal/terminal_bars.h"
#include "backends/terminal/terminal_cell.h"
#include "log/pace.h"
#include "log/training_log.h"
#include "reports/month_graph.h"
#include "screen/backend.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace {

// The frame the month graph of a June of one run a day shows, as the terminal is handed it, in
// colour or on the 2-colour canvas (outlines and hatching).
std::unique_ptr<sm::Frame> monthGraphFrame(bool twoColour = false) {
    sm::HeadlessBackend headless({.pointer = false});
    sm::installBackend(&headless);
    sm::resetScreen();
    sm::resetInput();
    sm::resetTrainingLog();
    if (twoColour) {
        sm::setDisplayMode(sm::DisplayMode::Mono);
        sm::colorMode = sm::kFalse;
    } else {
        sm::setDisplayMode(sm::DisplayMode::Color);
        sm::colorMode = sm::kTrue;
        sm::setColors(7, 1);
    }
    for (int day = 1; day <= 31; ++day) {
        sm::LogEntry& run = sm::trainingLog.slots[static_cast<std::size_t>(day)];
        run.kind.assign(1, 'T');
        run.month = 6;
        run.day = static_cast<sm::Real>(day);
        run.year = 88;
        run.miles = static_cast<sm::Real>(day % 13 + 1);
        run.minutes = static_cast<sm::Real>(run.miles * 7 + static_cast<sm::Real>(day % 5));
        run.seconds = static_cast<sm::Real>(day % 60);
        sm::derivePace(run);
    }
    sm::entryCount = 32;
    sm::yearFileName = "88.DAT";
    headless.queueText("6\r");
    headless.queueKey("x");
    sm::showMonthGraph();
    auto frame = std::make_unique<sm::Frame>(sm::currentFrame());
    sm::installBackend(nullptr);
    return frame;
}

unsigned cellsOf(const sm::Frame& frame) {
    unsigned sum = 0;
    for (int row = 1; row <= sm::kTextRows; ++row) {
        for (int column = 1; column <= sm::kTextColumns; ++column)
            sum += static_cast<unsigned>(sm::terminalCell(frame, row, column, true).glyph);
    }
    return sum;
}

// The pixels of the bars' three colours, to be sure the frame holds the graph.
double barPixels(const sm::Frame& frame) {
    int count = 0;
    for (const uint8_t pixel : frame.pixels)
        count += pixel == 3 || pixel == 13 || pixel == 14 ? 1 : 0;
    return count;
}

void monthGraphCellsAlone(benchmark::State& state) {
    const auto graph = monthGraphFrame();
    state.counters["barPixels"] = barPixels(*graph);
    auto frame = std::make_unique<sm::Frame>();
    for (auto _ : state) {
        *frame = *graph;
        benchmark::DoNotOptimize(cellsOf(*frame));
    }
}
BENCHMARK(monthGraphCellsAlone)->Unit(benchmark::kMicrosecond);

void monthGraphBarsAndCells(benchmark::State& state) {
    const auto graph = monthGraphFrame();
    state.counters["barPixels"] = barPixels(*graph);
    auto frame = std::make_unique<sm::Frame>();
    for (auto _ : state) {
        *frame = *graph;
        sm::alignBarsToCells(*frame);
        benchmark::DoNotOptimize(cellsOf(*frame));
    }
}
BENCHMARK(monthGraphBarsAndCells)->Unit(benchmark::kMicrosecond);

// On the 2-colour canvas the bars are found by their outlines; the floor is again the cells.
void monthGraphTwoColourCellsAlone(benchmark::State& state) {
    const auto graph = monthGraphFrame(true);
    auto frame = std::make_unique<sm::Frame>();
    for (auto _ : state) {
        *frame = *graph;
        benchmark::DoNotOptimize(cellsOf(*frame));
    }
}
BENCHMARK(monthGraphTwoColourCellsAlone)->Unit(benchmark::kMicrosecond);

void monthGraphTwoColourBarsAndCells(benchmark::State& state) {
    const auto graph = monthGraphFrame(true);
    auto frame = std::make_unique<sm::Frame>();
    for (auto _ : state) {
        *frame = *graph;
        sm::alignBarsToCells(*frame);
        benchmark::DoNotOptimize(cellsOf(*frame));
    }
}
BENCHMARK(monthGraphTwoColourBarsAndCells)->Unit(benchmark::kMicrosecond);

}  // namespace
