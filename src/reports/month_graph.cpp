// The report of a graph of one month's runs: a bar per run, as tall as its pace and styled
// by its mileage class, with the month's average line, the day of every second run, the
// legend and total, and the month/year label; pages of 31 bars for a month of more runs.
//
// Location codes of this file (the month is chosen under those of the picker's file):
//
//   code  stretch
//   ----  -----------------------------------------------
//    320  the month's runs, the pace scale, the sums and the average
//    321  the bars and their day labels
//    322  the average line, the dashes, the legend and total, the scale and the labels
//    323  the screen of a month without runs
#include "reports/month_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "data/training_log.h"
#include "data/year_file_name.h"
#include "reports/graph_axes.h"
#include "reports/month_picker.h"
#include "reports/report_frame.h"
#include "reports/report_math.h"
#include "reports/report_row.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace sm {

namespace {

constexpr int kBaseLineEndX = 620;
constexpr Real kFirstBarX = 64;
constexpr Real kBarStep = 18;
constexpr int kBarWidth = 5;  // from barX to barX + 5: six pixels
constexpr int kLabelRow = 23;
constexpr int kAverageColour = 4;

// What every page of the month shows alike: the scale, the average and the total are the
// whole month's.
struct MonthFigures {
    PaceScale scale;
    Real averageY;
    Whole32 roundedMiles;
};

// Diagonal strokes 4 pixels apart down a medium bar on the 2-colour canvas. The first is
// always drawn; the bound holds the loop however far the top lies from the base line.
void hatchBar(Real barX, Real top) {
    Real strokeY = top;
    int strokes = 0;
    do {
        drawLine(barX, strokeY, barX + kBarWidth, strokeY + 4);
        strokeY += 4;
        ++strokes;
    } while (strokeY <= 167 && strokes < 50);
}

void drawBar(Real barX, Real top, MileageBand band) {
    const Real right = barX + kBarWidth;
    if (colorMode != kFalse) {
        fillBox(barX, kGraphBaseY, right, top, mileageColour(band));
        return;
    }
    switch (band) {
        case MileageBand::Long:
            fillBox(barX, kGraphBaseY, right, top);
            break;
        case MileageBand::Medium:
            drawBox(barX, kGraphBaseY, right, top);
            hatchBar(barX, top);
            break;
        case MileageBand::Short:
            drawBox(barX, kGraphBaseY, right, top);
            break;
    }
}

// The bars of one page, from the first bar position; every second run gets its day under
// the base line, the columns kept in step with the bars (four bars, 72 pixels, nine columns).
void drawBars(RunPage page, const PaceScale& scale) {
    failureLocation = kAtGraphBars;
    Real barX = kFirstBarX;
    int labelColumn = 8;
    int labelPhase = 0;
    for (const LogEntry* run : page) {
        drawBar(barX, paceY(run->pace, scale), mileageBand(run->miles));
        switch (labelPhase) {
            case 1:
                setCursor(kLabelRow, labelColumn);
                labelPhase = 2;
                labelColumn += 2;
                printReal(run->day);
                break;
            case 3:
                setCursor(kLabelRow, labelColumn);
                printReal(run->day);
                labelColumn += 3;
                labelPhase = 0;
                break;
            default:
                labelColumn += 2;
                ++labelPhase;
                break;
        }
        barX += kBarStep;
    }
}

// The row of "AVE" is averageY / 7, not / 8, so the label sits near its line. An average at
// the very top of the scale would give row 0, which is no screen row: it goes on row 1.
void drawAverage(Real averageY) {
    const int row = std::max(static_cast<int>(std::floor(averageY / 7)), 1);
    const bool coloured = colorMode != kFalse;
    drawLine(50, averageY, 610, averageY, coloured ? kAverageColour : kForeground);
    setCursor(row, 78);
    if (coloured) setColors(kAverageColour, 1);
    printText("AVE");
    if (coloured) setColors(7, 1);
}

void printLegendAndTotal(Whole32 roundedMiles) {
    setCursor(1, 35);
    if (colorMode != kFalse) {
        setColors(mileageColour(MileageBand::Short), 1);
        printText("( < 5 Miles)  ");
        setColors(mileageColour(MileageBand::Medium), 1);
        printText("(5-9 Miles)  ");
        setColors(mileageColour(MileageBand::Long), 1);
        printText("(10+ Miles)", Ending::NewLine);
        setColors(6, 1);
    } else {
        printText("CROSS-HATCHED >5 MI; FILLED-IN BOXES >10 MI.", Ending::NewLine);
    }
    setCursor(2, 40);
    printWhole(roundedMiles);
    printText("miles run this month.", Ending::NewLine);
    if (colorMode != kFalse) setColors(7, 1);
}

void drawPage(RunPage page, const MonthFigures& month) {
    drawGraphAxes(kBaseLineEndX);
    drawBars(page, month.scale);
    failureLocation = kAtGraphTexts;
    drawAverage(month.averageY);
    drawQuarterDashes(45, 612, 21, 10);
    printLegendAndTotal(month.roundedMiles);
    printScaleLabels(3, month.scale.low, month.scale.high);
    printPaceUnit();
    setCursor(23, 1);
    // The label's two places show the year field: "1988.DAT" reads 88, not 19.
    printMasked("##/\\\\", {static_cast<Real>(selectedMonth), yearFieldOf(yearFileName)},
                Ending::NewLine);
}

void showNoData() {
    failureLocation = kAtGraphNoData;
    clearScreen();
    setCursor(8, 29);
    printText("MONTH: ");
    printWhole(selectedMonth, Ending::NextZone);
    printText("YEAR: " + yearFileName, Ending::NewLine);
    setCursor(9, 25);
    printText("NO DATA FOR MONTH AND YEAR SELECTED", Ending::NewLine);
}

}  // namespace

void showMonthGraph() {
    chooseReportMonth();
    failureLocation = kAtGraphScale;
    const RunList runs = monthRuns(walkedSlots(trainingLog, entryCount), selectedMonth);
    if (runs.empty()) {
        showNoData();
        waitToContinue();
        return;
    }
    const PaceScale scale = monthPaceScale(runs);
    const RunTotals totals = runTotals(runs);
    const MonthFigures month{scale, paceY(meanPace(totals), scale), toWhole32(totals.totalMiles)};
    const auto pages = splitIntoPages(runs, kMonthRunsPerPage);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            waitToContinue();
            clearScreen();
        }
        drawPage(pages[p], month);
    }
    waitToContinue();
}

}  // namespace sm
