// Coaching advice: the time and distance questions, the pace table, and the advice screen
// with its split times.
//
// Location codes of this screen (the coaching advice's 5xx range):
//
//   code  stretch
//   ----  -----------------------------------------------------------
//    500  the time prompt
//    501  the distance choice
//    502  working out the row and the split times
//    503  the advice screen and its wait
#include "coaching/coaching_advice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/failure.h"
#include "base/numeric.h"
#include "log_screens/year_question.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace sm {

namespace {

// One row of the pace table: the paces per mile for the whole-minute 10K time it stands for.
struct PaceRow {
    Whole tenKMinutes;
    Whole intervalMinutes;
    Whole intervalSeconds;
    Whole evenMinutes;  // the steady run's pace, and the fastest one for the easy runs
    Whole evenSeconds;
    Whole easyMinutes;  // the slowest pace for the easy runs
    Whole easySeconds;
};

// One row for every whole minute from 27 to 60. Used as listed: the 53-minute row's even pace
// of 8:34 is faster than the 52-minute row's 8:45, and stays so. The table keeps its given name,
// against the naming rule for constants.
// clang-format off
// NOLINTNEXTLINE(readability-identifier-naming)
constexpr std::array<PaceRow, 34> PaceTable{{
    {27, 4, 8, 4, 41, 5, 50},
    {28, 4, 16, 4, 51, 6, 3},
    {29, 4, 25, 5, 2, 6, 15},
    {30, 4, 33, 5, 12, 6, 27},
    {31, 4, 42, 5, 22, 6, 40},
    {32, 4, 50, 5, 31, 6, 52},
    {33, 4, 58, 5, 41, 7, 4},
    {34, 5, 7, 5, 51, 7, 17},
    {35, 5, 16, 6, 1, 7, 29},
    {36, 5, 25, 6, 11, 7, 41},
    {37, 5, 33, 6, 21, 7, 53},
    {38, 5, 41, 6, 31, 8, 5},
    {39, 5, 50, 6, 40, 8, 17},
    {40, 5, 59, 6, 50, 8, 29},
    {41, 6, 8, 7, 0, 8, 41},
    {42, 6, 16, 7, 10, 8, 53},
    {43, 6, 25, 7, 19, 9, 4},
    {44, 6, 33, 7, 29, 9, 16},
    {45, 6, 42, 7, 38, 9, 28},
    {46, 6, 50, 7, 48, 9, 39},
    {47, 6, 58, 7, 58, 9, 51},
    {48, 7, 7, 8, 7, 10, 2},
    {49, 7, 15, 8, 16, 10, 14},
    {50, 7, 24, 8, 26, 10, 25},
    {51, 7, 32, 8, 35, 10, 36},
    {52, 7, 41, 8, 45, 10, 48},
    {53, 7, 49, 8, 34, 10, 59},
    {54, 7, 57, 9, 4, 11, 10},
    {55, 8, 6, 9, 13, 11, 21},
    {56, 8, 14, 9, 22, 11, 32},
    {57, 8, 22, 9, 32, 11, 43},
    {58, 8, 31, 9, 41, 11, 54},
    {59, 8, 39, 9, 50, 12, 5},
    {60, 8, 47, 10, 0, 12, 6},
}};
// clang-format on

constexpr double kFirstTenK = PaceTable.front().tenKMinutes;
constexpr double kLastTenK = PaceTable.back().tenKMinutes;

struct Split {
    Whole minutes;
    Whole seconds;
};

// The prompt has no question mark; a time of 0 or below is no race time, and is asked again
// as a bad number is. Escape goes back to the menu.
Real askRaceTime() {
    failureLocation = kAtCoachingTime;
    clearScreen();
    setCursor(8, 1);
    for (;;) {
        Real time = 0;
        if (!askLineOrEscape("ENTER YOUR LATEST 5K OR 10K TIME IN MINUTES (CAN INCLUDE DECIMALS) ",
                             false, time))
            throw ReturnToMenu{};
        if (time > 0) return time;
        printText("Redo from start", Ending::NewLine);
    }
}

void askForAOrB(std::string_view /*key*/) {
    setCursor(14, 1);
    printText("           SELECT A OR B", Ending::NewLine);
}

// True for a 5K; Escape goes back to the menu. With a pointer the bar stands on the 5K line while
// the pointer is above pixel row 120 and on the 10K line from there down, so a click anywhere
// chooses one of them.
bool askFiveK() {
    failureLocation = kAtCoachingDistance;
    clearScreen();
    setCursor(15, 20);
    printText("IF TIME IS FOR A 5K,            TYPE `A'", Ending::NewLine);
    setCursor(16, 20);
    printText("IF TIME IS FOR A 10K,           TYPE `B'", Ending::NewLine);
    const auto chosen =
        pollBarChoices(std::array<BarChoice, 2>{{{"A", 112}, {"B", 120}}}, askForAOrB);
    if (!chosen) throw ReturnToMenu{};
    return *chosen == 0;
}

// The whole-minute 10K time: 2 x time + 1 for a 5K, rounded by adding 0.5 and taking the
// floor (halves go up), then held to the table's 27 to 60. The sum is worked in double and
// clamped while still a real, so neither a 5K of 2E38 (past the single range once doubled)
// nor one of 20000 (past the whole range) can overflow; times below 27 get the fastest row,
// which the table would otherwise lack.
Whole tenKEquivalent(Real time, bool fiveK) {
    const double tenK = fiveK ? 2.0 * static_cast<double>(time) + 1.0 : time;
    return toWhole(std::clamp(std::floor(tenK + 0.5), kFirstTenK, kLastTenK));
}

const PaceRow& paceRowFor(Whole tenKMinutes) {
    // The clamp of tenKEquivalent keeps every lookup within the table.
    return *std::find_if(PaceTable.begin(), PaceTable.end(), [tenKMinutes](const PaceRow& row) {
        return row.tenKMinutes == tenKMinutes;
    });
}

// A share of the whole-minute interval pace (half for the 880, a quarter for the 440). Worked
// from the rounded pace on purpose: a 4:08 pace gives 2:0 and 1:0, not 2:04 and 1:02.
Split splitTime(Whole wholeMinutePace, int shares) {
    const double share = wholeMinutePace / static_cast<double>(shares);
    const double minutes = std::floor(share);
    return {toWhole(minutes), toWhole((share - minutes) * 60)};
}

void printAt(int row, int column, std::string_view text) {
    setCursor(row, column);
    printText(text, Ending::NewLine);
}

// Minutes and seconds in the whole-number form, unpadded: 7:00 shows as ' 7 : 0 '.
void printTimeAt(int row, int column, Whole minutes, Whole seconds, std::string_view after) {
    setCursor(row, column);
    printWhole(minutes);
    printText(":");
    printWhole(seconds);
    printText(after, Ending::NewLine);
}

void showAdvice(const PaceRow& paces, Split eightEighty, Split fourForty) {
    failureLocation = kAtCoachingAdvice;
    clearScreen();
    if (colorMode != kFalse) setColors(2, 1);
    // Doubled outlines frame the left and right columns; the middle one has none.
    drawBox(10, 10, 210, 180);
    drawBox(12, 10, 212, 180);
    drawBox(424, 10, 629, 180);
    drawBox(426, 10, 631, 180);
    if (colorMode != kFalse) setColors(7, 1);

    printAt(4, 5, "3-4 TIMES PER WEEK");
    printAt(7, 3, "Run three miles or more");
    printAt(8, 3, "at a pace no slower than");
    printTimeAt(9, 5, paces.easyMinutes, paces.easySeconds, " per mile");
    printAt(10, 5, "but not as fast as");
    printTimeAt(11, 5, paces.evenMinutes, paces.evenSeconds, "per mile.");

    printAt(4, 33, "1 TIME PER WEEK");
    printAt(7, 32, "Run 3 to 5 miles");
    printAt(8, 31, "at an even pace of");
    printTimeAt(9, 31, paces.evenMinutes, paces.evenSeconds, " per mile");

    printAt(4, 60, "1 TIME PER WEEK");
    printAt(7, 57, "Run 3 to 6, 880 yard");
    printAt(8, 58, "(1/2 mi.) intervals");
    printAt(9, 66, "or");
    printAt(10, 57, "run 8 to 12, 440 yard");
    printAt(11, 58, "(1/4 mi.) intervals");
    printAt(12, 61, "at a pace of");
    printTimeAt(13, 58, paces.intervalMinutes, paces.intervalSeconds, " per mile");
    printAt(14, 59, "and jog or walk");
    printAt(15, 56, "to recover your breath");
    printAt(16, 58, "between intervals.");
    printAt(18, 56, "(Run the 880's in:");
    printTimeAt(19, 68, eightEighty.minutes, eightEighty.seconds, ")");
    printAt(20, 56, "(Run the 440's in:");
    printTimeAt(21, 68, fourForty.minutes, fourForty.seconds, ")");

    setCursor(25, 50);
    printText("TYPE ANY KEY TO CONTINUE");
    waitForKeyOrClick();
}

}  // namespace

void showCoachingAdvice() {
    const Real time = askRaceTime();
    const bool fiveK = askFiveK();

    failureLocation = kAtCoachingWorkings;
    const PaceRow& paces = paceRowFor(tenKEquivalent(time, fiveK));
    // No row holds an interval pace of exactly m:30, so the rounding meets no tie.
    const Whole wholeMinutePace =
        toWhole((paces.intervalMinutes * 60 + paces.intervalSeconds) / 60.0);
    showAdvice(paces, splitTime(wholeMinutePace, 2), splitTime(wholeMinutePace, 4));
}

}  // namespace sm
