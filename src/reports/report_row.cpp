// The row printer, the mileage classes with their colours, and the table heading.
#include "reports/report_row.h"

#include "screen/screen.h"

namespace sm {

namespace {

// Prints table rows through one mask, each coloured by the class its miles fall in, and the
// heading above them.
constexpr std::string_view kRowMask = "##/##/##    ##.#   ###:##    ##:##";
constexpr int kRowBackground = 1;
constexpr int kPlainText = 7;

}  // namespace

// Tested from the top down, so 12 stops at the first test and 7.5 at the second; swapping the
// tests would make 12 Medium.
MileageBand mileageBand(Real miles) {
    if (miles >= 10) return MileageBand::Long;
    if (miles >= 5) return MileageBand::Medium;
    return MileageBand::Short;
}

int mileageColour(MileageBand band) {
    switch (band) {
        case MileageBand::Long:
            return 13;
        case MileageBand::Medium:
            return 14;
        case MileageBand::Short:
            break;
    }
    return 3;
}

void ReportRow(Flag useColour, Real month, Real day, Real year, Real miles, Real minutes,
               Real seconds, Real paceMinutes, Real paceSeconds) {
    // The class comes from the miles as stored, so 9.96 takes Medium's 14 whatever the mask's one
    // decimal shows.
    if (useColour != 0) setColors(mileageColour(mileageBand(miles)), kRowBackground);
    printMasked(kRowMask, {month, day, year, miles, minutes, seconds, paceMinutes, paceSeconds},
                Ending::NewLine);
    // Sets a fixed pair, not the colours in force before the row; without it, later text would
    // keep the row's colour.
    if (useColour != 0) setColors(kPlainText, kRowBackground);
}

void ReportRow(Flag useColour, const LogEntry& entry) {
    ReportRow(useColour, entry.month, entry.day, entry.year, entry.miles, entry.minutes,
              entry.seconds, entry.paceMinutes, entry.paceSeconds);
}

void printTableHeading(int column) {
    setCursor(2, column);
    printText(kTableHeading, Ending::NewLine);
    printText("", Ending::NewLine);
}

}  // namespace sm
