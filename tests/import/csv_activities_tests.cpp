// Tests of the CSV table reader over fixture tables and single rows.
#include "import/csv_activities.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "support/fixture_files.h"

namespace sm {
namespace {

using testing::fixtureBytes;

// Runs the CSV reader over fixture files and short literal tables, and compares the rows or faults
// it returns with expected values. Faults come at two levels: one on the file, when its header
// cannot be used, and one on a row, which leaves the other rows readable. Fixture tests go through
// a shared helper that checks the file's fault and row count before it looks at rows. Tests over
// literals loop through case tables and print the failing input. The last test covers recognising
// a table, apart from reading it.
constexpr double kKilometersPerMile = 1.609344;

// What one row should read as; a fault leaves the rest unchecked.
struct RowCase {
    std::string where;
    // Empty means the row must read without a fault.
    std::string fault;
    CalendarDate date;
    double miles = 0;
    double seconds = 0;
    // Empty expects the reader to give no kind, which is checked just as a letter is.
    std::optional<char> kind;
};

// Date, miles and seconds keep their defaults here; expectRows skips them once a fault is
// expected.
RowCase badRow(std::string where, std::string fault) {
    RowCase row;
    row.where = std::move(where);
    row.fault = std::move(fault);
    return row;
}

// Rows are matched by position, so bad rows must be listed in their place among the good ones. A
// failed ASSERT leaves this helper but not the test that called it.
void expectRows(const std::string& fixture, const std::vector<RowCase>& rows) {
    const ActivityFile file = readCsv(fixtureBytes(fixture));
    ASSERT_EQ(file.fault, "") << fixture;
    // Must hold before the loop, which indexes the file's rows by the expected count.
    ASSERT_EQ(file.activities.size(), rows.size()) << fixture;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Activity& got = file.activities[i];
        const RowCase& want = rows[i];
        EXPECT_EQ(got.where, want.where) << fixture;
        EXPECT_EQ(got.fault, want.fault) << fixture << " " << want.where;
        if (!want.fault.empty()) continue;
        // The checks below dereference all three, so a missing one has to stop here.
        ASSERT_TRUE(got.date && got.miles && got.seconds) << fixture << " " << want.where;
        EXPECT_EQ(got.date->year, want.date.year) << want.where;
        EXPECT_EQ(got.date->month, want.date.month) << want.where;
        EXPECT_EQ(got.date->day, want.date.day) << want.where;
        // Equal within a few units in the last place, which leaves room for rounding when
        // kilometers are turned into miles.
        EXPECT_DOUBLE_EQ(*got.miles, want.miles) << fixture << " " << want.where;
        EXPECT_DOUBLE_EQ(*got.seconds, want.seconds) << fixture << " " << want.where;
        EXPECT_EQ(got.kind, want.kind) << fixture << " " << want.where;
        // A table row gives its distance as miles and its day as a date; these two must stay
        // unset.
        EXPECT_FALSE(got.meters);
        EXPECT_FALSE(got.startUtc);
    }
}

TEST(CsvReader, readsTheExportsOwnTable) {
    // Miles win over km; a row the export wrote with no date (no such day) cannot be read.
    expectRows("export_table.csv", {{"line 2", "", {2026, 3, 5}, 6.21, 2730, 'T'},
                                    {"line 3", "", {2026, 3, 7}, 3.10, 1199, 'R'},
                                    badRow("line 4", "line 4: no date")});
}

// The first row's 10.5 km is about 6.52 miles, and its 3150 seconds are 52:30. The second row's
// 1450.5 keeps the half second of 24:10.5.
TEST(CsvReader, readsKmAndClockTimesWithDecimalCommasUnderSemicolons) {
    expectRows("km_semicolons.csv",
               {{"line 2", "", {2026, 3, 5}, 10.5 / kKilometersPerMile, 3150, std::nullopt},
                {"line 3", "", {2026, 3, 6}, 5 / kKilometersPerMile, 1450.5, std::nullopt}});
}

// A mark left on the first header name, or a carriage return left on the last cell, would spoil
// the match of a name or a value. The times are 45:30 and 1:02:03.
TEST(CsvReader, readsAByteOrderMarkAndCrLf) {
    expectRows("bom_crlf.csv",
               {{"line 2", "", {2026, 3, 5}, 10 / kKilometersPerMile, 2730, std::nullopt},
                {"line 3", "", {2026, 3, 6}, 5 / kKilometersPerMile, 3723, std::nullopt}});
}

TEST(CsvReader, countsThePhysicalLinesOfQuotedFields) {
    expectRows("quoted.csv", {{"line 2", "", {2026, 3, 5}, 6.21, 2730, std::nullopt},
                              {"line 4", "", {2026, 3, 6}, 3.5, 1200, std::nullopt}});
}

TEST(CsvReader, namesBadRowsAndReadsTheRest) {
    // Line 8 holds only separators, as spreadsheets write a blank row: passed over.
    expectRows("bad_row.csv", {{"line 2", "", {2026, 3, 5}, 6.21, 2730, 'T'},
                               badRow("line 3", "line 3: bad date"),
                               badRow("line 4", "line 4: bad miles"),
                               badRow("line 5", "line 5: no time"),
                               badRow("line 6", "line 6: bad seconds"),
                               badRow("line 7", "line 7: bad kind"),
                               {"line 9", "", {2026, 3, 12}, 4, 1805, 'R'}});
}

// An empty fault means the header is accepted.
struct FileFaultCase {
    std::string_view bytes;
    std::string_view fault;
};

// The refused headers that are not empty lack one needed column apiece, so the message can name
// it. Minutes without seconds do not make a time. A header with no rows under it is no fault, with
// or without a final line break, and names match in any case and with spaces around them.
TEST(CsvReader, refusesATableWithoutTheColumnsItNeeds) {
    const FileFaultCase cases[] = {
        {"", "empty table"},
        {"miles,minutes,seconds\n2026-03-05,1,2,3\n", "no date column"},
        {"date,minutes,seconds\n", "no miles or km column"},
        {"date,miles,minutes\n", "no time column (minutes and seconds, or time)"},
        {"date;km;seconds", "no time column (minutes and seconds, or time)"},
        {"date,km,time", ""},
        {"DATE , Miles ,Minutes,SECONDS\n", ""},
    };
    for (const FileFaultCase& c : cases) {
        EXPECT_EQ(readCsv(c.bytes).fault, c.fault) << c.bytes;
    }
}

// One row under a header, read alone: its time, distance or fault.
struct CellCase {
    std::string_view table;
    // Empty in the cases that expect a fault, where the loop never reads it.
    std::optional<double> miles;
    std::optional<double> seconds;
    std::string_view fault;
};

// In a clock time the leading part has no limit of 59 when it is hours: 101:00:00 is 101 * 3600 =
// 363600 seconds. The parts after the first need two digits below 60, so 45:3, 45:60 and 1:60:00
// are bad. A decimal comma is read under semicolons, but is bad in a comma table even inside
// quotes. One empty cell of minutes and seconds counts as zero: "45," gives 2700 and ",30" gives
// 30.
TEST(CsvReader, readsTheTimeAndDistanceForms) {
    const CellCase cases[] = {
        {"date,miles,time\n2026-03-05,1,45:30", 1, 2730, ""},
        {"date,miles,time\n2026-03-05,1,1:02:03", 1, 3723, ""},
        {"date,miles,time\n2026-03-05,1,101:00:00", 1, 363600, ""},
        {"date,miles,time\n2026-03-05,1,45:30.5", 1, 2730.5, ""},
        {"date;miles;time\n2026-03-05;1;45:30,5", 1, 2730.5, ""},
        {"date,miles,time\n2026-03-05,1,45", {}, {}, "line 2: bad time"},
        {"date,miles,time\n2026-03-05,1,45:3", {}, {}, "line 2: bad time"},
        {"date,miles,time\n2026-03-05,1,45:60", {}, {}, "line 2: bad time"},
        {"date,miles,time\n2026-03-05,1,1:60:00", {}, {}, "line 2: bad time"},
        {"date,miles,time\n2026-03-05,1,-5:00", {}, {}, "line 2: bad time"},
        {"date,miles,time\n2026-03-05,1,1:02:03:04", {}, {}, "line 2: bad time"},
        {"date,miles,time\n2026-03-05,1,\"45:30,5\"", {}, {}, "line 2: bad time"},
        {"date,miles,minutes,seconds\n2026-03-05,1,45,", 1, 2700, ""},
        {"date,miles,minutes,seconds\n2026-03-05,1,,30", 1, 30, ""},
        {"date,miles,minutes,seconds\n2026-03-05,1,45,59.5", 1, 2759.5, ""},
        {"date,miles,minutes,seconds\n2026-03-05,1,x,5", {}, {}, "line 2: bad minutes"},
        // Both time forms: minutes and seconds are read, the time column is not.
        {"date,miles,minutes,seconds,time\n2026-03-05,1,45,0,junk", 1, 2700, ""},
        {"date;miles;minutes;seconds\n2026-03-05;6,21;45;30", 6.21, 2730, ""},
        {"date,miles,minutes,seconds\n2026-03-05,\"6,21\",45,30", {}, {}, "line 2: bad miles"},
        {"date,miles,minutes,seconds\n2026-03-05,-1,45,30", {}, {}, "line 2: bad miles"},
        {"date,miles,km,minutes,seconds\n2026-03-05,,16.09344,45,30", 10, 2730, ""},
        {"date,miles,km,minutes,seconds\n2026-03-05,,,45,30", {}, {}, "line 2: no distance"},
        {"date,km,minutes,seconds\n2026-03-05,1e,45,30", {}, {}, "line 2: bad km"},
        {"date,miles,time\n2026-03-05,1,\"45:30", {}, {}, "line 2: quote not closed"},
        {"date,miles,time\n  2026-03-05 ,1, 45:30 \n", 1, 2730, ""},
    };
    for (const CellCase& c : cases) {
        const ActivityFile file = readCsv(c.table);
        // Even a quote that never closes is a fault of its row, not of the file.
        ASSERT_EQ(file.fault, "") << c.table;
        ASSERT_EQ(file.activities.size(), 1u) << c.table;
        const Activity& row = file.activities[0];
        EXPECT_EQ(row.fault, c.fault) << c.table;
        if (!c.fault.empty()) continue;
        // The fallback of -1 matches no expected value, so a missing distance or time fails the
        // check instead of dereferencing an empty optional.
        EXPECT_DOUBLE_EQ(row.miles.value_or(-1), *c.miles) << c.table;
        EXPECT_DOUBLE_EQ(row.seconds.value_or(-1), *c.seconds) << c.table;
    }
}

// A unit in the header wherever it stands; "Distance" alone takes the unit given, and without
// one the table is refused, saying to give it. A name with another word is no distance.
TEST(CsvReader, readsTheUnitOfTheDistanceFromItsHeader) {
    const struct {
        std::string_view table;
        // Stands for the --km or --miles option; empty when neither is given.
        std::optional<DistanceUnit> unit;
        // Left at 0 where a fault is expected, and then not compared.
        double miles;
        std::string_view fault;
    } cases[] = {
        {"date,Distance (km),time\n2026-03-05,16.09344,45:30", {}, 10, ""},
        {"date,distance_km,time\n2026-03-05,16.09344,45:30", {}, 10, ""},
        {"date,Distance [mi],time\n2026-03-05,6.21,45:30", {}, 6.21, ""},
        {"date,Miles,time\n2026-03-05,6.21,45:30", {}, 6.21, ""},
        {"date,Distance (m),time\n2026-03-05,16093.44,45:30", {}, 10, ""},
        {"date,Distance,time\n2026-03-05,16.09344,45:30", DistanceUnit::Km, 10, ""},
        {"date,Distance,time\n2026-03-05,6.21,45:30", DistanceUnit::Miles, 6.21, ""},
        {"date,Distance,time\n2026-03-05,6.21,45:30",
         {},
         0,
         "column \"Distance\" has no unit: give --km or --miles"},
        // A named unit wins over the bare column, and needs no option.
        {"date,Distance,Distance (km),time\n2026-03-05,99,16.09344,45:30", {}, 10, ""},
        {"date,Max Speed (km/h),time\n2026-03-05,12,45:30", {}, 0, "no miles or km column"},
        {"date,m,time\n2026-03-05,12,45:30", {}, 0, "no miles or km column"},
    };
    for (const auto& c : cases) {
        // The unit is passed for all cases, empty or not, so the same call covers headers with a
        // unit and those without.
        const ActivityFile file = readCsv(c.table, ReadOptions{c.unit});
        EXPECT_EQ(file.fault, c.fault) << c.table;
        if (!c.fault.empty()) continue;
        ASSERT_EQ(file.activities.size(), 1u) << c.table;
        // The expected 10 is reached by conversion, from 16.09344 km or from 16093.44 m, so a
        // small tolerance takes up the rounding.
        EXPECT_NEAR(file.activities[0].miles.value_or(-1), c.miles, 1e-9) << c.table;
    }
}

// A row is a run when its sport holds "run" in any case, or is empty; another is named.
TEST(CsvReader, aSportColumnPassesOverTheRowsOfOtherSports) {
    // Four header names must all be taken as the sport column, whatever their case, and each is
    // tried with the same five rows.
    for (const std::string_view name : {"Activity Type", "type", "Sport", "Kind of activity"}) {
        const std::string table = "date,miles,time," + std::string(name) +
                                  "\n2026-03-05,1,9:00,Trail Run\n2026-03-05,1,9:00,RUNNING\n"
                                  "2026-03-05,1,9:00,\n2026-03-05,20,60:00,Cycling\n"
                                  "2026-03-05,x,9:00,Strength\n";
        const ActivityFile file = readCsv(table);
        // Rows of other sports stay in the result, marked with their sport, so the caller can
        // still count or name them.
        ASSERT_EQ(file.activities.size(), 5u) << name;
        EXPECT_EQ(file.activities[0].otherSport, "") << name;
        EXPECT_EQ(file.activities[1].otherSport, "") << name;
        EXPECT_EQ(file.activities[2].otherSport, "") << name;
        EXPECT_EQ(file.activities[3].otherSport, "Cycling") << name;
        // Another sport is not a fault: this row reads well and is told apart by otherSport alone.
        EXPECT_EQ(file.activities[3].fault, "") << name;
        // Passed over by its sport, whatever else the row lacks.
        EXPECT_EQ(file.activities[4].otherSport, "Strength") << name;
    }
}

// Owns its bytes, since samples come from fixture files and one is built with zero bytes inside.
struct LooksCase {
    std::string bytes;
    bool csv;
};

// Recognition asks less than reading: a header with a date column is enough, even if the table is
// then refused. The name must match whole, so "dates" does not count, and the header must be the
// first line, so a table under a title line is not recognised. The binary sample holds the word
// "date" and still must not pass; its length of 14 is given because a plain literal would end at
// its first zero byte.
TEST(CsvReader, recognisesATableByItsHeaderRow) {
    const LooksCase cases[] = {
        {fixtureBytes("export_table.csv"), true},
        {fixtureBytes("km_semicolons.csv"), true},
        {fixtureBytes("bom_crlf.csv"), true},
        {fixtureBytes("quoted.csv"), true},
        {"date,notes\n", true},  // read, and refused for the columns it lacks
        {"dates,miles,time\n", false},
        {"run\ndate,miles,time\n", false},
        {fixtureBytes("two_segments.gpx"), false},
        {std::string("\x0e\x10\x00\x00.FIT\"date\"", 14), false},
        {"", false},
    };
    for (const LooksCase& c : cases)
        EXPECT_EQ(looksLikeCsv(c.bytes), c.csv) << c.bytes;
}

}  // namespace
}  // namespace sm
