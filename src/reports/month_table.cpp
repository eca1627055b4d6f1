// The report of a table of one month's runs: its rows in log order, in two columns and in
// pages of 31, the month's total miles and the plain mean of its paces.
//
// Location codes of this file (the month is chosen under those of the picker's file):
//
//   code  stretch
//   ----  -----------------------------------------------
//    310  the month's runs, their sums and the rows
//    311  the totals and the average rate
#include "reports/month_table.h"

#include <cstdint>

#include "base/failure.h"
#include "data/training_log.h"
#include "reports/month_picker.h"
#include "reports/report_frame.h"
#include "reports/report_math.h"
#include "reports/report_row.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace sm {

namespace {

// Fifteen rows on the left, sixteen on the right: 31 a page, one a day. A month of two runs
// a day goes on over further pages rather than past the totals.
constexpr TableLayout kMonthLayout{15, kMonthRunsPerPage, 18};

void printTotals(Real totalMiles, const PaceSplit& average) {
    const bool coloured = colorMode != kFalse;
    if (coloured) setColors(6, 1);
    setCursor(21, 27);
    printText(" MONTH'S TOTAL MILES :", Ending::NewLine);
    setCursor(21, 49);
    printMasked("###.#", {totalMiles}, Ending::NewLine);
    if (coloured) setColors(4, 1);
    setCursor(22, 27);
    printText(" MONTH'S AVERAGE RATE:", Ending::NewLine);
    setCursor(22, 49);
    printMasked("##:##", {average.minutes, average.seconds}, Ending::NewLine);
    if (coloured) setColors(7, 1);
}

}  // namespace

void showMonthTable() {
    chooseReportMonth();
    failureLocation = kAtTableRows;
    printTableHeading(1);
    const RunList runs = monthRuns(walkedSlots(trainingLog, entryCount), selectedMonth);
    const RunTotals totals = runTotals(runs);
    for (std::size_t listed = 0; listed < runs.size(); ++listed) {
        placeTableRow(kMonthLayout, listed);
        ReportRow(colorMode, *runs[listed]);
    }
    failureLocation = kAtTableTotals;
    // Whether a row was shown, not whether the paces add up to something: runs logged with a
    // time of 0 are listed, with an average of 0:0.
    if (runs.empty()) printText("NO DATA FOR MONTH SELECTED", Ending::NewLine);
    printTotals(totals.totalMiles, averagePace(totals));
    waitToContinue();
}

}  // namespace sm
