// What drawing costs: the main menu from scratch, one bar move, and a text row.
#include <benchmark/benchmark.h>

#include "backends/headless/headless_backend.h"
#include "screen/backend.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "shell/main_menu.h"

namespace {

// Holds the backend it installs, so the object must outlive all drawing; the destructor uninstalls
// the backend before the member itself is destroyed.
struct OnHeadless {
    explicit OnHeadless(bool pointer) : headless({.pointer = pointer}) {
        sm::installBackend(&headless);
        sm::resetScreen();
        sm::resetInput();
        sm::setDisplayMode(sm::DisplayMode::Color);
        sm::mousePresent = pointer ? sm::kTrue : sm::kFalse;
    }
    ~OnHeadless() { sm::installBackend(nullptr); }
    sm::HeadlessBackend headless;
};

// Runs once without a pointer and once with one; setup stays outside the timed loop, and reading a
// pixel back keeps the drawing's result in use.
void drawMenu(benchmark::State& state) {
    OnHeadless screen(state.range(0) != 0);
    for (auto _ : state) {
        sm::drawMainMenu();
        benchmark::DoNotOptimize(sm::canvasPixel(300, 80));
    }
}
BENCHMARK(drawMenu)->Arg(0)->Arg(1)->ArgName("pointer");

void moveBar(benchmark::State& state) {
    OnHeadless screen(true);
    sm::drawMainMenu();
    for (auto _ : state) {
        // One iteration is four calls, two at 80 and two at 88, so the reported time covers all
        // four.
        sm::putSelectionBar(80);
        sm::putSelectionBar(88);
        sm::putSelectionBar(88);
        sm::putSelectionBar(80);
    }
}
BENCHMARK(moveBar);

void printRow(benchmark::State& state) {
    OnHeadless screen(false);
    for (auto _ : state) {
        // Set again on every pass so that each print starts at the same place instead of wherever
        // the last one ended.
        sm::setCursor(12, 1);
        sm::printText("For a graph of a specific month's training,   type `G'");
    }
}
BENCHMARK(printRow);

}  // namespace
