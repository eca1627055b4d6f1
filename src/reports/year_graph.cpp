// The report of the year's monthly averages as a graph: a pace bar and a miles bar for each
// month, a pace scale on the left, a miles scale on the right and the year's total miles.
//
// Location codes of this report (the general error screen shows them):
//
//   code  stretch
//   ----  -----------------------------------------------------------
//    400  summing the year month by month, under "COMPILING ..."
//    401  the two scales, from the months with runs
//    402  drawing the graph: frame, labels, legend, total and bars
//    403  waiting for a key or a click to go back to the menu
#include "reports/year_graph.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "base/failure.h"
#include "data/full_year.h"
#include "data/training_log.h"
#include "data/year_file_name.h"
#include "reports/graph_axes.h"
#include "reports/report_frame.h"
#include "reports/report_math.h"
#include "screen/screen.h"

namespace sm {

namespace {

constexpr int kRightAxisX = 550;
constexpr int kPaceLabelColumn = 2;
constexpr int kMilesLabelColumn = 71;
constexpr std::string_view kMonthRow = "JAN  FEB  MAR  APR  MAY  JUN  JUL  AUG  SEP  OCT  NOV  DEC";

constexpr int kPaceColour = 4;
constexpr int kMilesColour = 6;
constexpr int kPlainText = 7;
constexpr int kBackground = 1;

// The y of a bar's top: the value's height above the base line on a scale from `bottom` at
// y = 170 to `top` at y = 0, stored as a real. A bar taller than the screen, or one that
// reaches below the base line, is clipped at the screen's edge; its height is held just past
// the edges first, which draws the same pixels and keeps the coordinate a small whole number
// however far off the scale the value lies.
double barTop(double value, Whole32 bottom, Whole32 top) {
    // The ends are never equal once they have been widened.
    const double span = static_cast<double>(top) - static_cast<double>(bottom);
    const double height = (value - static_cast<double>(bottom)) / span * kGraphBaseY;
    const Real stored = static_cast<Real>(std::clamp(height, -100.0, 300.0));
    return kGraphBaseY - static_cast<double>(stored);
}

void drawFrame() {
    clearScreen();
    drawGraphAxes(kRightAxisX);
    drawLine(kRightAxisX, 0, kRightAxisX, kGraphBaseY);
}

void drawMilesTicks() {
    for (int y = 10; y <= 160; y += 10) {
        drawLine(kRightAxisX, y, kRightAxisX + 5, y);
    }
}

void printMonthRow() {
    setCursor(23, 1);
    printText(fullYear(yearTextOf(yearFileName)));
    setCursor(23, 10);
    printText(kMonthRow);
}

// The pace unit on the left and the total on the right; in the 2-colour mode, where both bars
// share one colour, the note that the miles bars are the empty ones.
void printLegend(Whole32 roundedMiles) {
    const bool colour = colorMode != kFalse;
    if (colour) setColors(kPaceColour, kBackground);
    printPaceUnit();
    if (colour) setColors(kMilesColour, kBackground);
    setCursor(12, 75);
    printText("TOTAL");
    setCursor(13, 75);
    printText("MILES");
    setCursor(14, 74);
    printWhole(roundedMiles);
    if (colour) {
        setColors(kPlainText, kBackground);
        return;
    }
    setCursor(15, 74);
    printText("(EMPTY");
    setCursor(16, 75);
    printText("BOXES)");
}

// Month k's pace bar spans x = 30 + 40k to 40 + 40k, its miles bar the next 10 pixels; the
// miles bar is drawn second and shares the pace bar's right edge.
void drawMonthBars(int month, const MonthTotals& sums, const YearScales& scales) {
    const double left = 30 + 40 * month;
    const double paceTop = barTop(monthAveragePace(sums), scales.paceBottom, scales.paceTop);
    const double milesTop = barTop(sums.totalMiles, scales.milesBottom, scales.milesTop);
    if (colorMode != kFalse) {
        fillBox(left, kGraphBaseY, left + 10, paceTop, kPaceColour);
        fillBox(left + 10, kGraphBaseY, left + 20, milesTop, kMilesColour);
    } else {
        fillBox(left, kGraphBaseY, left + 10, paceTop);
        drawBox(left + 10, kGraphBaseY, left + 20, milesTop);
    }
}

}  // namespace

void showYearGraph() {
    startReport();
    failureLocation = kAtYearGraphSums;
    setCursor(10, 1);
    printText("COMPILING ...");
    const YearTotals totals = sumYear(walkedSlots(trainingLog, entryCount));

    failureLocation = kAtYearGraphScales;
    const YearScales scales = yearScales(totals);

    failureLocation = kAtYearGraphDrawing;
    drawFrame();
    printScaleLabels(kPaceLabelColumn, scales.paceBottom, scales.paceTop);
    drawMilesTicks();
    printScaleLabels(kMilesLabelColumn, scales.milesBottom, scales.milesTop);
    drawQuarterDashes(45, 545, 10, 5);
    printMonthRow();
    printLegend(toWhole32(totals.yearMiles));
    // Every month with runs has its bars, even one whose runs were all logged with a time of
    // 0 (a pace sum of 0).
    for (int month = 1; month <= 12; ++month) {
        const MonthTotals& sums = totals.months[static_cast<std::size_t>(month)];
        if (sums.runCount > 0) drawMonthBars(month, sums, scales);
    }

    failureLocation = kAtYearGraphWait;
    waitToContinue();
}

}  // namespace sm
