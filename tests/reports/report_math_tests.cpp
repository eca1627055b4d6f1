// Tests of the reports' arithmetic: the walk, the runs of a month and the races, the plain
// mean of the paces, the month graph's scale and y mapping, the year's totals and scales.
#include "reports/report_math.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/numeric.h"
#include "support/failure_of.h"

namespace sm {
namespace {

using testing::failureOf;

// Builds a run from the values the tests vary. The day and year stay fixed, so entries differ only
// by month, miles, pace and kind, and the pace is given directly instead of being worked out from
// a time.
LogEntry entry(Real month, Real miles, Real pace, std::string kind = "T") {
    LogEntry e;
    e.kind = std::move(kind);
    e.month = month;
    e.day = 1;
    e.year = 88;
    e.miles = miles;
    e.pace = pace;
    return e;
}

// A log as a load leaves it: slot 0 unused, the entries, then cleared slots.
TrainingLog logOf(const std::vector<LogEntry>& entries) {
    // Slots 0 to 365 exist at the least. A longer log gets two slots more than it has entries, one
    // for the unused slot 0 and one left cleared behind the last entry: 700 entries make 702
    // slots.
    TrainingLog log{std::vector<LogEntry>(std::max<std::size_t>(366, entries.size() + 2))};
    for (std::size_t i = 0; i < entries.size(); ++i)
        log.slots[i + 1] = entries[i];
    return log;
}

// The entry count that goes with logOf: the number of the first free slot, one more than the
// entries. An empty list therefore gives 1, not 0, and 0 is left to mean that no year is loaded.
Whole countOf(const std::vector<LogEntry>& entries) {
    return static_cast<Whole>(entries.size() + 1);
}

// The list holds pointers into the caller's vector and copies no entry. The vector has to outlive
// the list and must not grow meanwhile, which is why the tests keep their entries in a named
// variable.
RunList listOf(const std::vector<LogEntry>& entries) {
    RunList runs;
    for (const LogEntry& e : entries)
        runs.push_back(&e);
    return runs;
}

// Turns a run list into plain numbers, so that one comparison checks which runs were taken and in
// what order.
std::vector<Real> pacesOf(const RunList& runs) {
    std::vector<Real> paces;
    for (const LogEntry* run : runs)
        paces.push_back(run->pace);
    return paces;
}

// ------------------------------------------------------------------------------------------
// The walk
// ------------------------------------------------------------------------------------------

TEST(WalkedSlots, runFromSlotOneToEntryCountAndPastSlot365) {
    std::vector<LogEntry> entries(700, entry(12, 3, 8));
    const TrainingLog log = logOf(entries);
    EXPECT_EQ(walkedSlots(log, countOf(entries)).size(), 701U);  // the cleared slot included
    EXPECT_EQ(walkedSlots(log, countOf(entries)).data(), &log.slots[1]);
    // The count alone sets the length, whatever the slots behind it hold: 4 gives slots 1 to 4 of
    // a log with 700 entries.
    EXPECT_EQ(walkedSlots(log, 4).size(), 4U);
    EXPECT_TRUE(walkedSlots(log, 0).empty());  // no year loaded: nothing to report
    // A count past the table never walks off it.
    EXPECT_EQ(walkedSlots(logOf({}), 32767).size(), 365U);
}

TEST(MonthRuns, takeEveryRunOfTheMonthInLogOrder) {
    // Two entries a day: 60 runs in March, every one past slot 365.
    std::vector<LogEntry> entries;
    // Days 340 to 399 are the 60 runs of March. Each day fills two slots, so day 340 stands in
    // slot 681. The day number doubles as the pace, which lets the checks below tell the first and
    // last run apart.
    for (int day = 0; day < 400; ++day) {
        entries.push_back(entry(day < 340 ? 1 : 3, 5, static_cast<Real>(day)));
        entries.push_back(entry(3.5F, 5, 0));  // compared as numbers: no month
    }
    const TrainingLog log = logOf(entries);
    // Cutting 3.5 down to a whole month would bring 400 more entries into March and make 460
    // instead of 60.
    const RunList march = monthRuns(walkedSlots(log, countOf(entries)), 3);
    ASSERT_EQ(march.size(), 60U);
    EXPECT_EQ(march.front()->pace, 340);
    EXPECT_EQ(march.back()->pace, 399);
    EXPECT_TRUE(monthRuns(walkedSlots(log, countOf(entries)), 2).empty());
    // Only the entries up to entryCount: a shorter load after a longer one.
    EXPECT_TRUE(monthRuns(walkedSlots(log, 600), 3).empty());
}

TEST(YearRaces, areTheEntriesOfKindExactlyR) {
    // The month plays no part in what counts as a race, so the R entry of month 0 is expected. The
    // lower-case letter and the R with a space behind it are not.
    const std::vector<LogEntry> entries = {entry(1, 3, 6, "R"), entry(1, 3, 7, "r"),
                                           entry(2, 3, 8, "T"), entry(0, 3, 9, "R"),
                                           entry(2, 3, 5, "R ")};
    const TrainingLog log = logOf(entries);
    EXPECT_EQ(pacesOf(yearRaces(walkedSlots(log, countOf(entries)))), (std::vector<Real>{6, 9}));
}

TEST(SplitIntoPages, givesFullPagesAndAShorterLast) {
    const std::vector<LogEntry> entries(70, entry(1, 1, 1));
    const RunList all = listOf(entries);
    struct Case {
        std::size_t runs, perPage;
        std::vector<std::size_t> sizes;
    };
    // Without runs there is no page at all, not one empty page, and an exact multiple such as 62
    // by 31 leaves no empty page at the end.
    const Case cases[] = {
        {0, 31, {}},       {1, 31, {1}},       {31, 31, {31}},     {32, 31, {31, 1}},
        {40, 31, {31, 9}}, {62, 31, {31, 31}}, {68, 34, {34, 34}}, {70, 34, {34, 34, 2}},
    };
    for (const Case& c : cases) {
        const RunList runs(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.runs));
        std::vector<std::size_t> sizes;
        // Pages are views into the run list, so addresses can be compared. The pointer moves on by
        // each page's size: with 40 runs by 31, the second page has to start at element 31.
        const LogEntry* const* next = runs.data();
        for (const RunPage page : splitIntoPages(runs, c.perPage)) {
            EXPECT_EQ(page.data(), next) << c.runs;  // in order, none skipped
            next += page.size();
            sizes.push_back(page.size());
        }
        EXPECT_EQ(sizes, c.sizes) << c.runs << " by " << c.perPage;
    }
}

// ------------------------------------------------------------------------------------------
// Sums and the mean of the paces
// ------------------------------------------------------------------------------------------

TEST(AveragePace, isThePlainMeanSplitWithTiesToEvenAndTheCarry) {
    struct Case {
        std::vector<LogEntry> runs;
        Real minutes, seconds;
    };
    // The empty list has to come out as 0:00, so the mean cannot be a bare division by the count.
    const Case cases[] = {
        {{}, 0, 0},
        {{entry(3, 1, 7), entry(3, 10, 9)}, 8, 0},  // not 8.82, the time over the miles
        {{entry(3, 3, 6), entry(3, 3, 7)}, 6, 30},
        {{entry(3, 3, 7.99F), entry(3, 3, 8)}, 8, 0},  // 7.995: 59.7 seconds carried
        {{entry(3, 3, static_cast<Real>(7.0 + 5.0 / 60))}, 7, 5},
        {{entry(3, 3, 8), entry(3, 3, 8.25F)}, 8, 8},      // 8.125: 7.5 seconds go to 8
        {{entry(3, 3, 8.25F), entry(3, 3, 8.5F)}, 8, 22},  // 8.375: 22.5 seconds go to 22
        {{entry(3, 3, 0), entry(3, 3, 0)}, 0, 0},          // runs logged with a time of 0
    };
    for (const Case& c : cases) {
        const RunTotals totals = runTotals(listOf(c.runs));
        EXPECT_EQ(totals.count, static_cast<int>(c.runs.size()));
        const PaceSplit split = averagePace(totals);
        EXPECT_EQ(split.minutes, c.minutes) << meanPace(totals);
        EXPECT_EQ(split.seconds, c.seconds) << meanPace(totals);
    }
}

TEST(RunTotals, addTheMilesAndPacesAsRealsAndFailBeyondTheSingleRange) {
    const std::vector<LogEntry> runs = {entry(3, 2.25F, 7.2F), entry(3, 50000, 40000.5F),
                                        entry(3, 0.5F, 8)};
    // The expected sums are added in the order of the list, since rounding in single precision can
    // depend on the order. Whole-number sums would lose the fractions, and both sums go beyond 16
    // bits.
    const RunTotals totals = runTotals(listOf(runs));
    EXPECT_EQ(totals.totalMiles, 2.25F + 50000.0F + 0.5F);
    EXPECT_EQ(totals.paceSum, 7.2F + 40000.5F + 8.0F);
    // Each value fits a single, whose limit is about 3.4E38, but the sum of 6E38 does not. The
    // first check overflows the miles and the second the paces, each with small values in the
    // other field.
    EXPECT_EQ(failureOf([] {
                  const std::vector<LogEntry> far = {entry(3, 3e38F, 8), entry(3, 3e38F, 8)};
                  runTotals(listOf(far));
              }),
              kOverflow);
    EXPECT_EQ(failureOf([] {
                  const std::vector<LogEntry> far = {entry(3, 3, 3e38F), entry(3, 3, 3e38F)};
                  runTotals(listOf(far));
              }),
              kOverflow);
}

// ------------------------------------------------------------------------------------------
// The month graph's scale
// ------------------------------------------------------------------------------------------

std::vector<LogEntry> runsAt(const std::vector<Real>& paces) {
    std::vector<LogEntry> runs;
    runs.reserve(paces.size());
    for (const Real pace : paces)
        runs.push_back(entry(3, 3, pace));
    return runs;
}

TEST(MonthPaceScale, spansTheRoundedPacesWithOneToSpare) {
    struct Case {
        std::vector<Real> paces;
        Whole32 low, high;
    };
    // Each end is rounded first and then moved by one: 6.8 goes to 7 and gives 6, 9.1 goes to 9
    // and gives 10. Even a single run, or none, leaves the ends 2 apart, so the scale has a height
    // to divide by.
    const Case cases[] = {
        {{7.2F, 8.4F, 6.8F, 9.1F}, 6, 10},
        {{9.1F, 7.2F}, 6, 10},  // the slowest run wherever it stands
        {{7.2F, 9.1F}, 6, 10},
        {{8}, 7, 9},
        {{8.5F}, 7, 9},  // 8.5 rounds to 8
        {{7.5F}, 7, 9},  // 7.5 rounds to 8
        {{8.5F, 7.5F, 8.4F}, 7, 9},
        {{40000.4F}, 39999, 40001},  // beyond 16 bits, kept in 32
        {{-40000}, -40001, -39999},
        {{}, -1, 1},
    };
    for (const Case& c : cases) {
        const std::vector<LogEntry> runs = runsAt(c.paces);
        const PaceScale scale = monthPaceScale(listOf(runs));
        EXPECT_EQ(scale.low, c.low) << c.paces.size();
        EXPECT_EQ(scale.high, c.high) << c.paces.size();
    }
}

TEST(MonthPaceScale, failsWithOverflowBeyondThirtyTwoBits) {
    // The paces of 3E9 are already beyond the limit of 2147483647 when rounded, on either side of
    // zero. An ordinary run of 7 stands first, so one bad pace among good ones is enough to fail.
    for (const Real pace : {3e9F, -3e9F, -2147483648.0F}) {  // the last fits, its scale does not
        EXPECT_EQ(failureOf([&] {
                      const std::vector<LogEntry> runs = runsAt({7, pace});
                      monthPaceScale(listOf(runs));
                  }),
                  kOverflow)
            << pace;
    }
}

TEST(PaceY, mapsTheScaleOntoTheGraphAsTheBarsAndTheAverageDrawIt) {
    const std::vector<LogEntry> runs = runsAt({7.2F, 8.4F, 6.8F, 9.1F});
    const PaceScale scale = monthPaceScale(listOf(runs));
    struct Case {
        Real pace;
        double pixel;
    };
    // The scale runs from 6 to 10 over 170 pixels, 42.5 a minute, with the high end at the top:
    // 7.2 lies 2.8 below 10, and 2.8 * 42.5 = 119.
    const Case cases[] = {
        {7.2F, 119},  {8.4F, 68}, {6.8F, 136}, {9.1F, 38},  // 38.25
        {7.875F, 90},                                       // the mean of the four
        {6, 170},     {10, 0},    {7, 128},                 // 127.5 goes to the even pixel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(paceY(c.pace, scale)), c.pixel) << c.pace;
    }
    // The result keeps its fraction, and rounding is left to the caller: (10 - 7.875) * 42.5 =
    // 90.3125.
    EXPECT_EQ(paceY(7.875F, scale), 90.3125F);
    EXPECT_EQ(paceY(8, {7, 9}), 85);
    EXPECT_EQ(roundHalfEven(paceY(40000.4F, {39999, 40001})), 51);
}

// ------------------------------------------------------------------------------------------
// The year's totals and the year graph's scales
// ------------------------------------------------------------------------------------------

YearScales scalesOf(const std::vector<LogEntry>& entries) {
    // Takes entries through the whole chain of log, walk, sums and scales. A failure in either the
    // sums or the scales reaches the caller, so the overflow tests below can use it for both.
    const TrainingLog log = logOf(entries);
    return yearScales(sumYear(walkedSlots(log, countOf(entries))));
}

TEST(SumYear, addsEachMonthAndTheWholeYear) {
    const std::vector<LogEntry> entries = {entry(1, 50, 8), entry(2, 120, 7.2F), entry(1, 50, 8),
                                           entry(0, 7, 9),  entry(13, 3, 9),     entry(3.5F, 2, 9)};
    const TrainingLog log = logOf(entries);
    const YearTotals totals = sumYear(walkedSlots(log, countOf(entries)));
    EXPECT_EQ(totals.yearMiles, 232);  // months 0, 13 and 3.5 count here only
    EXPECT_EQ(totals.months[1].totalMiles, 100);
    EXPECT_EQ(totals.months[1].runCount, 2);
    EXPECT_EQ(totals.months[1].paceSum, 16);
    EXPECT_EQ(monthAveragePace(totals.months[1]), 8);
    EXPECT_EQ(monthAveragePace(totals.months[2]), 7.2F);
    // Month 3.5 must land in neither March nor April, and a month without runs has an average of 0
    // instead of a division by zero.
    for (std::size_t month = 3; month <= 12; ++month) {
        EXPECT_EQ(totals.months[month].runCount, 0) << month;
        EXPECT_EQ(monthAveragePace(totals.months[month]), 0) << month;
    }
}

TEST(SumYear, failsWhenASumLeavesTheSingleRange) {
    // Miles of month 0 go into the year's sum alone, so this overflow comes from there. The next
    // check overflows the pace sum of April while its miles stay small.
    EXPECT_EQ(failureOf([] { scalesOf({entry(0, 3e38F, 8), entry(0, 3e38F, 8)}); }), kOverflow);
    EXPECT_EQ(failureOf([] { scalesOf({entry(4, 3, 3e38F), entry(4, 3, 3e38F)}); }), kOverflow);
}

TEST(YearScales, scanEveryMonthWithRunsThenWidenTheEnds) {
    struct Case {
        const char* what;
        std::vector<LogEntry> entries;
        YearScales scales;  // paceBottom, paceTop, milesBottom, milesTop
    };
    // The search for the smallest starts at 300 and for the greatest at 0. Paces then widen by 1
    // and miles by 20, which gives 299, 1, 280 and 20 without runs. For 100 and 120 miles the ends
    // are 80 and 140. The lower end of the miles stops at 0, as 15 - 20 shows. Months without runs
    // are passed over, or February's 0 would pull the bottom down.
    const Case cases[] = {
        {"January 100 at 8.0, February 120 at 7.2",
         {entry(1, 60, 8), entry(2, 120, 7.2F), entry(1, 40, 8)},
         {6, 9, 80, 140}},
        {"the same year starting in March",
         {entry(3, 60, 8), entry(4, 120, 7.2F), entry(3, 40, 8)},
         {6, 9, 80, 140}},
        {"an injured February", {entry(1, 100, 8), entry(3, 120, 7.2F)}, {6, 9, 80, 140}},
        {"no runs", {}, {299, 1, 280, 20}},
        {"only months outside 1 to 12", {entry(0, 50, 8), entry(13, 50, 8)}, {299, 1, 280, 20}},
        {"a smallest total of 15", {entry(5, 15, 8), entry(6, 40, 8)}, {7, 9, 0, 60}},
        {"a smallest total of 5", {entry(5, 5, 8), entry(6, 40, 8)}, {7, 9, 0, 60}},
        {"a smallest average of 7.5", {entry(5, 30, 7.5F), entry(6, 40, 9)}, {7, 10, 10, 60}},
        {"a smallest average of 6.5", {entry(5, 30, 6.5F), entry(6, 40, 9)}, {5, 10, 10, 60}},
        {"every month above the start values",
         {entry(7, 400, 320), entry(8, 500, 310)},
         {299, 321, 280, 520}},
        {"a month beyond 16 bits", {entry(7, 40000, 8), entry(8, 30, 8)}, {7, 9, 10, 40020}},
    };
    for (const Case& c : cases) {
        const YearScales s = scalesOf(c.entries);
        EXPECT_EQ(s.paceBottom, c.scales.paceBottom) << c.what;
        EXPECT_EQ(s.paceTop, c.scales.paceTop) << c.what;
        EXPECT_EQ(s.milesBottom, c.scales.milesBottom) << c.what;
        EXPECT_EQ(s.milesTop, c.scales.milesTop) << c.what;
    }
}

TEST(YearScales, failWithOverflowForAMonthBeyondThirtyTwoBits) {
    // One run of 3E9 is well within a single, so the sums succeed and the failure comes from
    // turning them into 32-bit scale ends. The checks cover miles, a slow pace and a negative
    // pace.
    EXPECT_EQ(failureOf([] { scalesOf({entry(2, 3e9F, 8)}); }), kOverflow);
    EXPECT_EQ(failureOf([] { scalesOf({entry(2, 30, 3e9F)}); }), kOverflow);
    EXPECT_EQ(failureOf([] { scalesOf({entry(2, 30, -3e9F)}); }), kOverflow);
}

}  // namespace
}  // namespace sm
