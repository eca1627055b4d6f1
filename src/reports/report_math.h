// The reports' arithmetic, pure: which slots a report walks, the runs of a month and the
// races of the year, their sums and the plain mean of their paces, the month graph's pace
// scale and y mapping, and the year's month totals with the year graph's scales.
//
// Sums and means are stored through the checked real store and rounded values through the
// 32-bit whole store, so a value beyond either range fails with overflow (6) instead of
// reaching the screen as infinity or a wrapped number.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "base/numeric.h"
#include "data/log_entry.h"
#include "data/pace.h"
#include "data/training_log.h"

namespace sm {

// =========================================================================================
// The walk of the log
// =========================================================================================

// Slots 1 to lastSlot (a report passes entryCount), in log order: the entries of the last
// load and the cleared slot just past them. Nothing when no year is loaded (entryCount 0).
std::span<const LogEntry> walkedSlots(const TrainingLog& log, Whole lastSlot);

// Entries of a report, in log order; they point into the log, which a report never changes.
using RunList = std::vector<const LogEntry*>;

// Every slot whose month equals `month` (compared as numbers), however many a month holds.
RunList monthRuns(std::span<const LogEntry> slots, Whole month);

// Every slot whose kind is exactly "R".
RunList yearRaces(std::span<const LogEntry> slots);

// The runs of one page of a report.
using RunPage = std::span<const LogEntry* const>;
// A month's graph and table show 31 runs a page, the most a month holds at one run a day.
inline constexpr std::size_t kMonthRunsPerPage = 31;

// The list in pages of `perPage`, the last one shorter; no page for an empty list.
std::vector<RunPage> splitIntoPages(const RunList& runs, std::size_t perPage);

// =========================================================================================
// Sums and the plain mean of the paces
// =========================================================================================

struct RunTotals {
    Real totalMiles = 0;
    Real paceSum = 0;
    int count = 0;
};

// The miles and paces of the runs, added in list order with each sum stored as a real.
RunTotals runTotals(const RunList& runs);

// paceSum / count, each run counting once whatever its distance (not the total time over the
// total miles); 0 for no runs.
Real meanPace(const RunTotals& totals);

// The mean split into minutes and seconds as every pace is: seconds rounded ties to even,
// 60 carried into the minutes. No runs, or runs of time 0, give 0:0.
PaceSplit averagePace(const RunTotals& totals);

// =========================================================================================
// The month graph's pace scale
// =========================================================================================

// The pixel row of the base line; the top of the scale is at row 0.
inline constexpr int kGraphBaseY = 170;

// scaleLow and scaleHigh: one below the smallest and one above the largest of the runs'
// paces, each pace rounded to a whole minute (ties to even). No runs give -1 to 1.
struct PaceScale {
    Whole32 low = 0;
    Whole32 high = 0;
};
PaceScale monthPaceScale(const RunList& runs);

// y(pace) = 170 - 170 * (pace - scaleLow) / (scaleHigh - scaleLow), as a real.
Real paceY(Real pace, const PaceScale& scale);

// =========================================================================================
// The year's month totals and the year graph's scales
// =========================================================================================

struct MonthTotals {
    Real totalMiles = 0;
    int runCount = 0;
    Real paceSum = 0;
};

struct YearTotals {
    std::array<MonthTotals, 13> months{};  // indexed by month 1 to 12; [0] is never used
    Real yearMiles = 0;                    // every entry's miles, whatever its month
};

// Entries whose month is one of 1 to 12 count in that month; every entry counts in yearMiles.
YearTotals sumYear(std::span<const LogEntry> slots);

// paceSum / runCount; 0 for a month without runs.
Real monthAveragePace(const MonthTotals& month);

struct YearScales {
    Whole32 paceBottom = 0;
    Whole32 paceTop = 0;
    Whole32 milesBottom = 0;
    Whole32 milesTop = 0;
};

// The scan from 300 and 0 over every month with runs (a month without runs is skipped, so
// every month that is drawn lies within both scales), then the ends: the miles widened by 20
// and cut to tens (the bottom not below 0), the paces widened by one.
YearScales yearScales(const YearTotals& totals);

}  // namespace sm
