// An activity as it becomes an entry: the local date, the rounding, the kind and the refusals.
#include "import/activity_entry.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>

#include <string>

namespace sm {
namespace {

// New York's rules written out, so the test needs no time zone files: UTC-5, UTC-4 from the
// second Sunday of March to the first Sunday of November.
class LocalTime : public ::testing::Test {
    // GoogleTest builds a fresh fixture for each test, so the zone is set before the body runs and
    // let go after it.
    testing::TimeZoneForTest zone_{"EST5EDT,M3.2.0,M11.1.0"};
};

// Leaves date, miles and kind unset, so the entry's date has to come from the UTC start and its
// miles from the metres.
Activity timed(std::int64_t utc, double seconds, double meters) {
    Activity activity;
    activity.startUtc = utc;
    activity.seconds = seconds;
    activity.meters = meters;
    return activity;
}

// New York is still on UTC-5 that day, so this is 09:00 on the same date there.
constexpr std::int64_t k20260305At14Utc = 1772719200;  // 2026-03-05 14:00:00 UTC

TEST_F(LocalTime, entriesTakeTheLocalDateAndRoundAsTheLineReadsBack) {
    // Has a date and miles of its own and no UTC start, so no zone can move the day. Its kind R
    // must come through although the race flag of its case is false.
    Activity typedRow;
    typedRow.date = CalendarDate{2005, 12, 31};
    typedRow.seconds = 1188;
    typedRow.miles = 3.1;
    typedRow.kind = 'R';
    // 22:00 on March 5 in New York, while UTC is already at March 6; the entry must say the 5th.
    Activity lateEvening =
        timed(k20260305At14Utc + std::int64_t{13} * 3600, 2730, 9994.03);  // 03:00 UTC
    // 59.5 s goes to 60, the even neighbour, and is then carried over: 1 minute 0 seconds.
    Activity summer = timed(1783000000, 59.5, 1609.344);  // 2026-07-02 13:46 UTC, EDT
    struct Case {
        const char* name;
        Activity activity;
        bool race;
        const char* kind;
        int year, month, day;
        const char* yearField;
        float miles, minutes, seconds;
    };
    // Hours stay in the minutes: 3 * 3600 + 61 = 10861 s is 181 minutes and 1 second. 42195 m /
    // 1609.344 = 26.219, which gives 26.22 miles.
    const Case cases[] = {
        {"plain", timed(k20260305At14Utc, 2730.4, 9994.03), false, "T", 2026, 3, 5, "26", 6.21f, 45,
         30},
        {"after local midnight in UTC", lateEvening, false, "T", 2026, 3, 5, "26", 6.21f, 45, 30},
        {"race flag", timed(k20260305At14Utc, 2729.5, 5000), true, "R", 2026, 3, 5, "26", 3.11f, 45,
         30},
        {"half a second rounds to even", summer, false, "T", 2026, 7, 2, "26", 1, 1, 0},
        {"table row keeps its date and kind", typedRow, false, "R", 2005, 12, 31, "05", 3.1f, 19,
         48},
        {"over an hour", timed(k20260305At14Utc, 3 * 3600 + 61, 42195), false, "T", 2026, 3, 5,
         "26", 26.22f, 181, 1},
    };
    for (const Case& c : cases) {
        const ImportedEntry imported = entryOfActivity(c.activity, c.race);
        // An entry that was refused has no fields worth comparing, so the test stops here at the
        // first one.
        ASSERT_EQ(imported.fault, "") << c.name;
        EXPECT_EQ(imported.entry.kind, c.kind) << c.name;
        EXPECT_EQ(imported.date.year, c.year) << c.name;
        EXPECT_EQ(imported.entry.month, static_cast<float>(c.month)) << c.name;
        EXPECT_EQ(imported.entry.day, static_cast<float>(c.day)) << c.name;
        EXPECT_EQ(imported.yearField, c.yearField) << c.name;
        // The number loses the leading zero that the text keeps: 2005 gives 5 here and "05" in
        // yearField.
        EXPECT_EQ(imported.entry.year, static_cast<float>(c.year % 100)) << c.name;
        EXPECT_EQ(imported.entry.miles, c.miles) << c.name;
        EXPECT_EQ(imported.entry.minutes, c.minutes) << c.name;
        EXPECT_EQ(imported.entry.seconds, c.seconds) << c.name;
    }
}

TEST_F(LocalTime, activitiesThatCannotBeEntriesAreRefusedWithTheirFault) {
    // Start, time and distance are all good, so the refusal can come from nothing but the fault
    // the reader left.
    Activity readFault = timed(k20260305At14Utc, 2730, 9994);
    readFault.fault = "no points";
    Activity noStart;
    noStart.seconds = 60;
    noStart.meters = 100;
    // The reset makes the time missing rather than 0; the row with 0.4 s covers a time that is
    // present but rounds to 0.
    Activity noTime = timed(k20260305At14Utc, 0, 100);
    noTime.seconds.reset();
    Activity noDistance = timed(k20260305At14Utc, 60, 0);
    noDistance.meters.reset();
    // 18:00 on 2049-12-31 in New York, the last day in range.
    Activity newYearsEveInUtc = timed(2524608000 - 3600, 60, 1000);  // 2049-12-31 23:00 UTC
    // 06:00 UTC is 01:00 in New York, so the local date too is 2050-01-01. One hour past midnight
    // UTC would still have been 2049 there.
    Activity afterTheLastYear = timed(2524608000 + std::int64_t{6} * 3600, 60, 1000);
    // A negative distance counts as missing and 0 has a fault of its own. In the last row 1e8 s
    // over one mile is a pace of more than 1.6 million minutes.
    const struct {
        Activity activity;
        const char* fault;
    } cases[] = {
        {readFault, "no points"},
        {noStart, "no start time"},
        {noTime, "no time"},
        {timed(k20260305At14Utc, 0.4, 1000), "no time"},  // rounds to no time at all
        {noDistance, "no distance"},
        {timed(k20260305At14Utc, 60, -5), "no distance"},
        {timed(k20260305At14Utc, 60, 0), "a distance of 0"},
        {timed(k20260305At14Utc, 60, 8), "a distance of 0"},           // 0.005 mi rounds to 0.00
        {timed(-631152000, 60, 1000), "a date outside 1950 to 2049"},  // 1950-01-01 UTC: 1949 here
        {afterTheLastYear, "a date outside 1950 to 2049"},
        {timed(k20260305At14Utc, 1e8, 1609.344), "a pace out of range"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entryOfActivity(c.activity, false).fault, c.fault) << c.fault;
    }
    // The last evening that a two-digit name can hold is still taken.
    EXPECT_EQ(entryOfActivity(newYearsEveInUtc, false).fault, "");
}

}  // namespace
}  // namespace sm
