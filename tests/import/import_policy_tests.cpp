// What the import adds and what it passes over: each activity against the year's entries and
// the record's lines, and the runs of one year decided together.
#include "import/import_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/year_file.h"
#include "import/activity_entry.h"
#include "support/time_zone.h"

namespace sm {
namespace {

// The checks read a start as a local date: UTC here, so that the days are the UTC ones.
class ImportPolicy : public ::testing::Test {
    // As a member of the fixture the zone is set before each test body and lasts until it ends.
    // Under a zone more than seven hours behind UTC, kMarch5 would fall on March 4 and miss the
    // entries typed for the 5th.
    testing::TimeZoneForTest zone_{"UTC0"};
};

// UTC has no clock changes, so adding this to a start moves it to the same time on the next date.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMarch5 = 1772694000;   // 2026-03-05 07:00:00 UTC
constexpr std::int64_t kNewYear = 1767227400;  // 2026-01-01 00:30:00 UTC

// The entry is worked out here, from the activity as it stands. A later change to the activity
// does not reach it, so whoever changes one must build the entry again.
ReadActivity readOf(const Activity& activity) {
    return {activity, entryOfActivity(activity, false), "a.gpx", "a.gpx"};
}

// A run recorded by a device: 10 km in 45:30 (6.21 mi) unless told otherwise.
ReadActivity recorded(std::int64_t start = kMarch5, double seconds = 2730, double meters = 10000) {
    // The miles stay unset and come from the metres: 10000 / 1609.344 = 6.2137, which an entry
    // holds as 6.21.
    Activity activity;
    activity.startUtc = start;
    activity.seconds = seconds;
    activity.meters = meters;
    return readOf(activity);
}

// A table's row: a date, miles and time, and no start.
ReadActivity row(int month, int day, double miles, double seconds) {
    // Without a start, a row can be compared with the year's entries only by its day, miles and
    // time, not with the start of a record line.
    Activity activity;
    activity.date = CalendarDate{2026, month, day};
    activity.miles = miles;
    activity.seconds = seconds;
    return readOf(activity);
}

LogEntry entry(int month, int day, Real miles, Real minutes, Real seconds, int year = 26) {
    // The year is the two-digit one an entry holds, while yearOf takes the full year beside it.
    // The two have to be kept in step by the caller, as in entry(12, 31, ..., 25) under 2025.
    LogEntry typed;
    typed.kind = "T";
    typed.month = static_cast<Real>(month);
    typed.day = static_cast<Real>(day);
    typed.year = static_cast<Real>(year);
    typed.miles = miles;
    typed.minutes = minutes;
    typed.seconds = seconds;
    return typed;
}

YearEntries yearOf(int fullYear, const std::string& name, const std::vector<LogEntry>& entries) {
    YearEntries year;
    year.fullYear = fullYear;
    year.name = name;
    year.shownName = name;
    // The entries go in through add, one by one and in order, so two alike entries are added
    // twice; the batch test with both rows in the year counts on that.
    for (const LogEntry& each : entries)
        year.add(each);
    return year;
}

RecordLine line(std::int64_t start, const std::string& yearFile, ByHand byHand = ByHand::No,
                const std::string& sport = kRunSport) {
    // The time and distance equal the defaults of recorded(), so in the cases below only the
    // start, the sport, the file or the mark of a change by hand sets a line apart from the run.
    RecordLine recordedLine{start, 2730, 10000, yearFile, "old.fit", sport};
    recordedLine.byHand = byHand;
    return recordedLine;
}

TEST_F(ImportPolicy, runAgainstItsYearAndTheRecord) {
    // This is the entry recorded() produces: 2730 s is 45:30 and 10 km is 6.21 miles.
    const LogEntry march5 = entry(3, 5, 6.21F, 45, 30);
    // The year before, for a record line that names it: the run near midnight at the turn
    // of the year, given the 31st under a time zone behind UTC.
    const YearEntries before = yearOf(2025, "25.DAT", {entry(12, 31, 3.11F, 30, 0, 25)});
    // A year that loads with no entries is not the same as a year that does not load. The first
    // shows that the entry is gone, so the run is added again; the second shows nothing, so the
    // record line is believed.
    const YearEntries beforeEmpty = yearOf(2025, "25.DAT", {});
    struct Case {
        const char* name;
        ReadActivity run;
        std::vector<LogEntry> year;
        std::vector<RecordLine> record;
        const YearEntries* otherYear;  // 25.DAT as it loads; nothing when it does not
        Verdict verdict;
    };
    const Case cases[] = {
        {"an empty year", recorded(), {}, {}, nullptr, Verdict::Add},
        {"an entry of its day, miles and time", recorded(), {march5}, {}, nullptr, Verdict::InYear},
        {"an entry typed with more digits",
         recorded(),
         {entry(3, 5, 6.214F, 45, 29.6F)},
         {},
         nullptr,
         Verdict::InYear},
        {"the same miles and time on another day",
         recorded(),
         {entry(3, 6, 6.21F, 45, 30)},
         {},
         nullptr,
         Verdict::Add},
        {"another time on its day",
         recorded(),
         {entry(3, 5, 6.21F, 45, 31)},
         {},
         nullptr,
         Verdict::Add},
        {"recorded a minute apart, its entry there",
         recorded(),
         {march5},
         {line(kMarch5 + 60, "26.DAT")},
         nullptr,
         Verdict::Recorded},
        {"recorded under the year's full name",
         recorded(),
         {march5},
         {line(kMarch5, "2026.DAT")},
         nullptr,
         Verdict::Recorded},
        {"recorded, its entry taken out",
         recorded(),
         {},
         {line(kMarch5, "26.DAT")},
         nullptr,
         Verdict::Add},
        {"recorded, its entry changed by hand",
         recorded(),
         {},
         {line(kMarch5, "26.DAT", ByHand::Changed)},
         nullptr,
         Verdict::Recorded},
        {"recorded, its entry removed by hand",
         recorded(),
         {},
         {line(kMarch5, "26.DAT", ByHand::Removed)},
         nullptr,
         Verdict::Recorded},
        // The same loop run twice in a day: the one entry is the recorded run's, not this one.
        {"the entry alike is another recorded run's",
         recorded(kMarch5 + 121),
         {march5},
         {line(kMarch5, "26.DAT")},
         nullptr,
         Verdict::Add},
        {"the same start recorded for another sport",
         recorded(),
         {},
         {line(kMarch5, "", ByHand::No, "cycling")},
         nullptr,
         Verdict::Add},
        {"recorded in last year's file, its entry there",
         recorded(kNewYear, 1800, 5000),
         {},
         {{kNewYear, 1800, 5000, "25.DAT", "old.fit"}},
         &before,
         Verdict::Recorded},
        {"recorded in last year's file, its entry gone",
         recorded(kNewYear, 1800, 5000),
         {},
         {{kNewYear, 1800, 5000, "25.DAT", "old.fit"}},
         &beforeEmpty,
         Verdict::Add},
        {"recorded in last year's file, which does not load",
         recorded(kNewYear, 1800, 5000),
         {},
         {{kNewYear, 1800, 5000, "25.DAT", "old.fit"}},
         nullptr,
         Verdict::Recorded},
        {"recorded in a file no import writes",
         recorded(),
         {},
         {line(kMarch5, "old.txt")},
         nullptr,
         Verdict::Recorded},
        {"a table's row with an entry of its day",
         row(3, 5, 6.21, 2730),
         {march5},
         {line(kMarch5, "26.DAT")},
         nullptr,
         Verdict::InYear},
        {"a table's row on another day",
         row(3, 7, 6.21, 2730),
         {march5},
         {},
         nullptr,
         Verdict::Add},
    };
    // Each case gets its own policy, pending list and counter, so nothing one case decides can
    // reach the next.
    for (const Case& each : cases) {
        std::vector<RecordLine> pending;
        const std::vector<RecordLine> none;
        int lookedUp = 0;
        // The lookup is called for a record line that names another year's file. Its expectations
        // also guard the other cases: a lookup of the year under test would pass "26" and fail, as
        // would a lookup for a file name that is no year's.
        SameRunPolicy policy(each.record, pending, none,
                             [&](const std::string& field, int fullYear) -> const YearEntries* {
                                 ++lookedUp;
                                 EXPECT_EQ(field, "25") << each.name;
                                 EXPECT_EQ(fullYear, 2025) << each.name;
                                 return each.otherYear;
                             });
        const YearEntries year = yearOf(2026, "26.DAT", each.year);
        // check fills this in when it answers Recorded, with the line that made it do so.
        RecordLine knew;
        EXPECT_EQ(policy.check(each.run, year, knew), each.verdict) << each.name;
        if (each.verdict == Verdict::Recorded) {
            // front() needs a record that is not empty, which holds because each case that expects
            // Recorded gives exactly one line.
            EXPECT_EQ(knew.start, each.record.front().start) << each.name;
        }
        // The other year must be asked for once and not again within a check. The case where it
        // does not load is left out of this count, since its null pointer looks the same as in the
        // cases that need no lookup.
        if (each.otherYear != nullptr) {
            EXPECT_EQ(lookedUp, 1) << each.name;
        }
    }
}

TEST_F(ImportPolicy, whatIsNoRunOrNoRunToLookFor) {
    // The item is taken by value, so the change stays in the copy. The entry is built again after
    // the change; otherwise a run whose seconds were reset would still carry the entry of the full
    // 45:30.
    const auto with = [](ReadActivity item, auto change) {
        change(item.activity);
        item.imported = entryOfActivity(item.activity, false);
        return item;
    };
    // The swim is a day after kMarch5 with 2730 s and 10000 m. Its twin below starts 60 s earlier
    // with 2700 s and 9900 m, so a twin need not agree exactly.
    const std::vector<RecordLine> record = {line(kMarch5 + kDay, "", ByHand::No, "swimming")};
    // A ride of this import, read in another file.
    const std::vector<RecordLine> otherSports = {
        {kMarch5 + 2 * kDay, 0, 15000, {}, "ride.fit", "cycling"}};
    struct Case {
        const char* name;
        ReadActivity item;
        Screening screening;
        // Left empty, this also checks that a screening other than TwinOfOtherSport leaves the
        // twin's sport unset.
        const char* twinSport = "";
    };
    // The limits in numbers: 150 m is 0.093 miles, under a tenth, and 59 s is under a minute. The
    // marathon takes 7235 s over 26.22 miles, about 4:36 a mile, and passes; 25.26 miles in 5910 s
    // is about 3:54 a mile and does not. Where the source says outright that it is a run, a pace
    // too fast is refused instead of passed over, and a ride at the same time no longer makes it a
    // twin.
    const Case cases[] = {
        {"a run", recorded(), Screening::Run},
        {"a table's row", row(3, 5, 6.21, 2730), Screening::Run},
        {"the reader's fault", with(recorded(), [](Activity& a) { a.fault = "bad time"; }),
         Screening::Fault},
        {"the reader's reason", with(recorded(), [](Activity& a) { a.passOver = "a route"; }),
         Screening::PassOver},
        {"another sport", with(recorded(), [](Activity& a) { a.otherSport = "cycling"; }),
         Screening::OtherSport},
        {"a start and no distance", with(recorded(), [](Activity& a) { a.meters = 0; }),
         Screening::NoDistance},
        {"no time", with(recorded(), [](Activity& a) { a.seconds.reset(); }),
         Screening::EntryFault},
        {"under a tenth of a mile", recorded(kMarch5, 600, 150), Screening::TooShort},
        {"under a minute", recorded(kMarch5, 59, 300), Screening::TooShort},
        {"a marathon in 2:00:35", recorded(kMarch5, 7235, 42195), Screening::Run},
        {"25.26 miles in 98:30", recorded(kMarch5, 5910, 25.26 * 1609.344),
         Screening::TooFastPassedOver},
        {"10 km in 10 minutes, said to be a run",
         with(recorded(kMarch5, 600), [](Activity& a) { a.namesRun = true; }),
         Screening::TooFastRefused},
        {"the twin of a ride read in this import", recorded(kMarch5 + 2 * kDay + 60, 3600, 15100),
         Screening::TwinOfOtherSport, "cycling"},
        {"the twin of a swim in the record", recorded(kMarch5 + kDay - 60, 2700, 9900),
         Screening::TwinOfOtherSport, "swimming"},
        {"the twin of a ride, said to be a run",
         with(recorded(kMarch5 + 2 * kDay, 3600, 15000), [](Activity& a) { a.namesRun = true; }),
         Screening::Run},
    };
    for (const Case& each : cases) {
        std::vector<RecordLine> pending;
        // screen works on a const policy and is given an empty pending list. The sports it
        // compares with come from the record and from the other activities of this import.
        const SameRunPolicy policy(record, pending, otherSports,
                                   [](const std::string&, int) { return nullptr; });
        SportTwin twin;
        EXPECT_EQ(policy.screen(each.item, twin), each.screening) << each.name;
        EXPECT_EQ(twin.sport, each.twinSport) << each.name;
    }
}

TEST_F(ImportPolicy, runsOfOneYearCountTheOnesBefore) {
    // The expected verdicts stand in the order of the runs, as a verdict can depend on the runs
    // decided before it.
    struct Case {
        const char* name;
        std::vector<ReadActivity> runs;
        std::vector<LogEntry> year;
        std::optional<int> entriesInFile;
        std::vector<Verdict> verdicts;
        std::size_t entries;  // to be added
        std::size_t lines;    // to be recorded
    };
    // In the first case the second reading gives 10050 m in 2725 s, an entry of 6.24 miles in
    // 45:25 that does not match the first one's 6.21 in 45:30. Only the start, 30 s apart, ties
    // the two together, through the pending line. In the table cases each entry of the year
    // accounts for one row: with one entry the second row is added, with two neither is. Rows have
    // no start, so they leave no record line.
    const Case cases[] = {
        // One recording in two formats: the second finds the line the first is to write.
        {"a run read twice",
         {recorded(), recorded(kMarch5 + 30, 2725, 10050)},
         {},
         std::nullopt,
         {Verdict::Add, Verdict::Recorded},
         1,
         1},
        // Two loops of a day typed in a table, one of them in the year already.
        {"two alike rows, one in the year",
         {row(3, 5, 6.21, 2730), row(3, 5, 6.21, 2730)},
         {entry(3, 5, 6.21F, 45, 30)},
         std::nullopt,
         {Verdict::InYear, Verdict::Add},
         1,
         0},
        {"two alike rows, both in the year",
         {row(3, 5, 6.21, 2730), row(3, 5, 6.21, 2730)},
         {entry(3, 5, 6.21F, 45, 30), entry(3, 5, 6.21F, 45, 30)},
         std::nullopt,
         {Verdict::InYear, Verdict::InYear},
         0,
         0},
        // Skipped as in the year, a run with a start is recorded from now on.
        {"a run in the year unrecorded",
         {recorded()},
         {entry(3, 5, 6.21F, 45, 30)},
         std::nullopt,
         {Verdict::InYear},
         0,
         1},
        {"room for one more entry",
         {recorded(), recorded(kMarch5 + kDay)},
         {},
         kMostEntries - 1,
         {Verdict::Add, Verdict::Full},
         1,
         1},
    };
    for (const Case& each : cases) {
        const std::vector<RecordLine> record;
        const std::vector<RecordLine> none;
        std::vector<RecordLine> pending;
        SameRunPolicy policy(record, pending, none,
                             [](const std::string&, int) { return nullptr; });
        YearEntries year = yearOf(2026, "26.DAT", each.year);
        // decide takes pointers, so the runs must outlive the call; they point into the case
        // itself, which does not change.
        std::vector<const ReadActivity*> runs;
        for (const ReadActivity& run : each.runs)
            runs.push_back(&run);
        YearBatch batch;
        // With kMostEntries - 1 entries in the file, the first run takes the last place and the
        // second gets Full, with neither an entry nor a line.
        policy.decide(runs, year, each.entriesInFile, batch);
        EXPECT_EQ(batch.verdicts, each.verdicts) << each.name;
        EXPECT_EQ(batch.entries.size(), each.entries) << each.name;
        EXPECT_EQ(batch.lines.size(), each.lines) << each.name;
        // The pending list started empty, so it must hold just the batch's lines: that is how a
        // run of a later year or batch would find them.
        EXPECT_EQ(pending.size(), each.lines) << each.name;
    }
}

TEST_F(ImportPolicy, aWriteThatFailedLeavesTheTwinsOutToo) {
    const std::vector<RecordLine> record;
    const std::vector<RecordLine> none;
    std::vector<RecordLine> pending;
    SameRunPolicy policy(record, pending, none, [](const std::string&, int) { return nullptr; });
    // The one entry is on March 6, the day of the third run, so that run alone does not depend on
    // the write.
    const YearEntries before = yearOf(2026, "26.DAT", {entry(3, 6, 6.21F, 45, 30)});
    // A run, its twin in another format, and a run the year holds.
    const std::vector<ReadActivity> read = {recorded(), recorded(kMarch5 + 30, 2725, 10050),
                                            recorded(kMarch5 + kDay)};
    const std::vector<const ReadActivity*> runs = {&read[0], &read[1], &read[2]};
    // decide works on a copy, which leaves `before` as the year stands when nothing was written.
    YearEntries year = before;
    YearBatch batch;
    policy.decide(runs, year, std::nullopt, batch);
    // The test ends here if the verdicts differ, since the answers below follow from them: the
    // twin's Recorded rests only on the line the first run was to write.
    ASSERT_EQ(batch.verdicts,
              (std::vector<Verdict>{Verdict::Add, Verdict::Recorded, Verdict::InYear}));
    // The write failed: the year as it stands, the lines of the batch never written.
    pending.clear();
    // The added run is not in the year, and neither is its twin, whose line went with the failed
    // write. The third run's entry was there beforehand, so it is not reported.
    EXPECT_EQ(policy.notInYearAfterAll(runs, before, batch),
              (std::vector<bool>{true, true, false}));
    // A batch that never went through decide holds no verdicts, so each run counts as missing,
    // even the third, whose entry is in `before`.
    YearBatch undecided;
    EXPECT_EQ(policy.notInYearAfterAll(runs, before, undecided),
              (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace sm
