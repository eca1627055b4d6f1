// What the month reports cost: the graph of a month of 31 runs and the table of its 31 rows,
// each from the typed month to the prompt to continue, beside the same prompt and wait with
// nothing drawn between them.
#include <benchmark/benchmark.h>

#include <string>

#include "backends/headless/headless_backend.h"
#include "data/training_log.h"
#include "june_runs.h"
#include "reports/month_graph.h"
#include "reports/month_picker.h"
#include "reports/month_table.h"
#include "reports/report_frame.h"
#include "screen/backend.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace {

// A loaded year of one run a day in June, of all three mileage classes, on the colour canvas
// without a pointer, so the month is typed.
struct MonthOnHeadless {
    MonthOnHeadless() : headless({.pointer = false}) {
        sm::installBackend(&headless);
        sm::resetScreen();
        sm::resetInput();
        sm::resetTrainingLog();
        sm::setDisplayMode(sm::DisplayMode::Color);
        sm::colorMode = sm::kTrue;
        sm::setColors(7, 1);
        sm::bench::loadJuneRuns();
    }
    ~MonthOnHeadless() { sm::installBackend(nullptr); }

    // The month typed at the prompt and the key that ends the wait.
    void queueAnswers() {
        headless.queueText("6\r");
        headless.queueKey("x");
    }

    sm::HeadlessBackend headless;
};

void monthGraphOf31Runs(benchmark::State& state) {
    MonthOnHeadless month;
    for (auto _ : state) {
        month.queueAnswers();
        sm::showMonthGraph();
        benchmark::DoNotOptimize(sm::canvasPixel(64, 169));
    }
}
BENCHMARK(monthGraphOf31Runs)->Unit(benchmark::kMicrosecond);

void monthTableOf31Rows(benchmark::State& state) {
    MonthOnHeadless month;
    for (auto _ : state) {
        month.queueAnswers();
        sm::showMonthTable();
        benchmark::DoNotOptimize(sm::textCell(19, 43).code);
    }
}
BENCHMARK(monthTableOf31Rows)->Unit(benchmark::kMicrosecond);

// The floor: the same start, typed month and wait, with nothing drawn between them.
void monthPromptAndWaitOnly(benchmark::State& state) {
    MonthOnHeadless month;
    for (auto _ : state) {
        month.queueAnswers();
        sm::chooseReportMonth();
        sm::waitToContinue();
        benchmark::DoNotOptimize(sm::selectedMonth);
    }
}
BENCHMARK(monthPromptAndWaitOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
