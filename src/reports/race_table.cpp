// The report of the year's race results: every race in log order, two columns of 17 a page,
// then the average racing rate.
//
// Location codes of this report (the general error screen shows them):
//
//   code  stretch
//   ----  -----------------------------------------------------------
//    410  listing the races, the waits between pages included
//    411  the average racing rate, or the screen that says there is no race
//    412  waiting for a key or a click to go back to the menu
#include "reports/race_table.h"

#include <cstddef>

#include "base/failure.h"
#include "data/training_log.h"
#include "reports/report_frame.h"
#include "reports/report_math.h"
#include "reports/report_row.h"
#include "screen/screen.h"

namespace sm {

namespace {

// 17 races down the left column from row 4, 17 down the right, the divider to row 20. No
// race is dropped: past 34 the table goes on over as many pages as it needs.
constexpr TableLayout kRaceLayout{17, 34, 20};

constexpr int kAverageColour = 4;
constexpr int kPlainText = 7;
constexpr int kBackground = 1;

void printNoRace() {
    setCursor(3, 1);
    printText("NO RACE DATA FOR YEAR SELECTED", Ending::NewLine);
    printText("YEAR: " + yearFileName, Ending::NewLine);
}

void printAverage(const RunTotals& totals) {
    const PaceSplit average = averagePace(totals);
    const bool colour = colorMode != kFalse;
    if (colour) setColors(kAverageColour, kBackground);
    setCursor(22, 27);
    printText(" AVERAGE RACING RATE :", Ending::NewLine);
    setCursor(22, 49);
    printMasked("##:##", {average.minutes, average.seconds}, Ending::NewLine);
    if (colour) setColors(kPlainText, kBackground);
}

}  // namespace

void showRaceTable() {
    startReport();
    failureLocation = kAtRaceList;
    printTableHeading(1);
    const RunList races = yearRaces(walkedSlots(trainingLog, entryCount));
    for (std::size_t listed = 0; listed < races.size(); ++listed) {
        placeTableRow(kRaceLayout, listed);
        ReportRow(colorMode, *races[listed]);
    }

    failureLocation = kAtRaceAverage;
    // Races logged with a time of 0 are races too: they are listed, and nothing is printed
    // over them; the message is for a year without a single race.
    if (races.empty()) {
        printNoRace();
    } else {
        printAverage(runTotals(races));
    }

    failureLocation = kAtRaceWait;
    waitToContinue();
}

}  // namespace sm
