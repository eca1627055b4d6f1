// The reports' arithmetic: the walk, the sums and means, and the scales of both graphs.
#include "reports/report_math.h"

#include <algorithm>
#include <cmath>

namespace sm {

namespace {

// A sum stored into a real variable: beyond the single range it fails with 6.
Real addReal(Real sum, Real value) {
    return toReal(static_cast<double>(sum) + static_cast<double>(value));
}

// The year graph's scales start from these and keep them while no month passes them.
constexpr Whole32 kScanBottom = 300;
constexpr Whole32 kScanTop = 0;

}  // namespace

std::span<const LogEntry> walkedSlots(const TrainingLog& log, Whole lastSlot) {
    if (lastSlot <= 0 || log.slots.size() < 2) return {};
    const std::size_t last = std::min(static_cast<std::size_t>(lastSlot), log.slots.size() - 1);
    return std::span<const LogEntry>(log.slots).subspan(1, last);
}

RunList monthRuns(std::span<const LogEntry> slots, Whole month) {
    RunList runs;
    for (const LogEntry& slot : slots) {
        if (slot.month == static_cast<Real>(month)) runs.push_back(&slot);
    }
    return runs;
}

RunList yearRaces(std::span<const LogEntry> slots) {
    RunList races;
    for (const LogEntry& slot : slots) {
        if (slot.kind == "R") races.push_back(&slot);
    }
    return races;
}

std::vector<RunPage> splitIntoPages(const RunList& runs, std::size_t perPage) {
    std::vector<RunPage> pages;
    const RunPage all(runs);
    for (std::size_t first = 0; first < all.size(); first += perPage) {
        pages.push_back(all.subspan(first, std::min(perPage, all.size() - first)));
    }
    return pages;
}

RunTotals runTotals(const RunList& runs) {
    RunTotals totals;
    for (const LogEntry* run : runs) {
        totals.totalMiles = addReal(totals.totalMiles, run->miles);
        totals.paceSum = addReal(totals.paceSum, run->pace);
        ++totals.count;
    }
    return totals;
}

Real meanPace(const RunTotals& totals) {
    if (totals.count == 0) return 0;
    return divide(totals.paceSum, totals.count);
}

PaceSplit averagePace(const RunTotals& totals) {
    return splitPace(meanPace(totals));
}

PaceScale monthPaceScale(const RunList& runs) {
    Whole32 lowest = 0;
    Whole32 highest = 0;
    bool first = true;
    for (const LogEntry* run : runs) {
        // Each test compares the run's real pace with the whole number held so far.
        const double pace = run->pace;
        if (first) {
            lowest = toWhole32(pace);
            highest = lowest;
            first = false;
        }
        if (pace < lowest) lowest = toWhole32(pace);
        if (pace > highest) highest = toWhole32(pace);
    }
    return {toWhole32(static_cast<double>(lowest) - 1),
            toWhole32(static_cast<double>(highest) + 1)};
}

Real paceY(Real pace, const PaceScale& scale) {
    const double span = static_cast<double>(scale.high) - static_cast<double>(scale.low);
    return toReal(kGraphBaseY - kGraphBaseY *
                                    (static_cast<double>(pace) - static_cast<double>(scale.low)) /
                                    span);
}

YearTotals sumYear(std::span<const LogEntry> slots) {
    YearTotals totals;
    for (const LogEntry& slot : slots) {
        totals.yearMiles = addReal(totals.yearMiles, slot.miles);
        // Months compare as numbers: 3.5, 0 and 13 belong to no month.
        if (!(slot.month >= 1 && slot.month <= 12) || slot.month != std::floor(slot.month)) {
            continue;
        }
        MonthTotals& sums = totals.months[static_cast<std::size_t>(slot.month)];
        sums.totalMiles = addReal(sums.totalMiles, slot.miles);
        sums.paceSum = addReal(sums.paceSum, slot.pace);
        ++sums.runCount;
    }
    return totals;
}

Real monthAveragePace(const MonthTotals& month) {
    if (month.runCount == 0) return 0;
    return divide(month.paceSum, month.runCount);
}

YearScales yearScales(const YearTotals& totals) {
    YearScales scales{kScanBottom, kScanTop, kScanBottom, kScanTop};
    for (std::size_t month = 1; month <= 12; ++month) {
        const MonthTotals& sums = totals.months[month];
        // A month without runs is skipped, not the end of the scan: a year that starts in March
        // or misses a month would otherwise draw its later months against scales they never
        // entered, past the plot.
        if (sums.runCount == 0) continue;
        const double miles = sums.totalMiles;
        const double average = monthAveragePace(sums);
        if (miles >= scales.milesTop) scales.milesTop = toWhole32(miles);
        if (miles <= scales.milesBottom) scales.milesBottom = toWhole32(miles);
        if (average >= scales.paceTop) scales.paceTop = toWhole32(average);
        if (average <= scales.paceBottom) scales.paceBottom = toWhole32(average);
    }
    scales.milesTop = toWhole32(std::trunc((scales.milesTop + 20.0) / 10) * 10);
    scales.milesBottom = toWhole32(std::trunc((scales.milesBottom - 20.0) / 10) * 10);
    if (scales.milesBottom < 0) scales.milesBottom = 0;
    scales.paceBottom = toWhole32(scales.paceBottom - 0.51);
    scales.paceTop = toWhole32(scales.paceTop + 0.51);
    return scales;
}

}  // namespace sm
