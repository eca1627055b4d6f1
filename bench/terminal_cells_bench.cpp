// What the terminal's cells cost for one frame: the month graph of 31 runs laid onto columns of
// cells (its bars found and moved), beside the floor of the cells alone, the 2000 glyphs every
// frame the terminal shows is turned into; and what writing those cells out as a terminal's
// rows costs beside them.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "backends/headless/headless_backend.h"
#include "backends/terminal/terminal_bars.h"
#include "backends/terminal/terminal_cell.h"
#include "backends/terminal/terminal_colours.h"
#include "backends/terminal/terminal_rows.h"
#include "data/training_log.h"
#include "june_runs.h"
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
    sm::bench::loadJuneRuns();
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

// xterm's codes for 256 colours, written out as the terminal's description gives them.
sm::TerminalCodes xtermCodes() {
    sm::TerminalCodes codes;
    const auto number = [](const char* before, int n, const char* after) {
        return before + std::to_string(n) + after;
    };
    codes.moveTo = [](int row, int column) {
        return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    };
    codes.moveToColumn = [number](int column) { return number("\033[", column + 1, "G"); };
    codes.moveRight = [number](int count) { return number("\033[", count, "C"); };
    codes.foreground = [number](int colour) { return number("\033[38;5;", colour, "m"); };
    codes.background = [number](int colour) { return number("\033[48;5;", colour, "m"); };
    codes.bold = "\033[1m";
    codes.normal = "\033[m";
    codes.eraseCharacters = [number](int count) { return number("\033[", count, "X"); };
    codes.eraseLine = "\033[K";
    codes.glyph = [](std::string& out, char32_t glyph) {
        if (glyph < 0x80) {
            out.push_back(static_cast<char>(glyph));
        } else {
            out.append({static_cast<char>(0xe0 | (glyph >> 12)),
                        static_cast<char>(0x80 | ((glyph >> 6) & 0x3f)),
                        static_cast<char>(0x80 | (glyph & 0x3f))});
        }
    };
    return codes;
}

// The cells as the terminal's rows, written over a cleared screen: what a new screen costs.
void monthGraphCellsWrittenOut(benchmark::State& state) {
    const auto graph = monthGraphFrame();
    const sm::TerminalCodes codes = xtermCodes();
    auto frame = std::make_unique<sm::Frame>();
    const std::array<sm::ShownCell, sm::kTextColumns> cleared{};
    std::array<sm::ShownCell, sm::kTextColumns> row{};
    std::string out;
    for (auto _ : state) {
        *frame = *graph;
        sm::alignBarsToCells(*frame);
        out.clear();
        sm::Pen pen;
        for (int y = 1; y <= sm::kTextRows; ++y) {
            for (int x = 1; x <= sm::kTextColumns; ++x) {
                const sm::TerminalCell cell = sm::terminalCell(*frame, y, x, true);
                row[static_cast<std::size_t>(x - 1)] = {
                    cell.glyph, sm::nearestOf256(sm::kPalette[cell.foreground & 15u]),
                    sm::nearestOf256(sm::kPalette[cell.background & 15u]), false};
            }
            sm::writeRow(out, y - 1, 0, cleared, row, true, codes, pen);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(monthGraphCellsWrittenOut)->Unit(benchmark::kMicrosecond);

}  // namespace
