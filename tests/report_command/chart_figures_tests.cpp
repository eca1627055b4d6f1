// The figures a chart draws agree with the report's own tables over the same year files: 2026
// with its first week in 2025 and its year before, the load's bands, the streak and E.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "command_line/companion_programs.h"
#include "report_command/chart_figures.h"
#include "support/replay_run.h"
#include "support/year_files.h"

namespace sm {
namespace {

// Puts three years in the scratch folder as 24.DAT, 25.DAT and 26.DAT whatever the fixture set is
// called, so a test that names only 26 still has the year before on disk to be found.
RunLog logOf(const std::vector<std::string>& named, const std::string& fixtureSet = "report_") {
    const auto folder = testing::scratchFolder("chart");
    for (const char* year : {"24", "25", "26"})
        testing::copyFixture(fixtureSet + year + ".DAT", folder, std::string(year) + ".DAT");
    // Must outlive the call below: the return value is built before locals are destroyed, so the
    // year files are read while this is still in force.
    const InFolder inFolder(folder.string());
    return readRunLog(named);
}

// Each row of a table's column by the text of its first cell.
std::map<std::string, Cell> columnByRow(const ReportTable& table, const std::string& key) {
    // The key has to be one of the table's column keys, since nothing else ends this search.
    std::size_t index = 0;
    while (table.columns[index].key != key)
        ++index;
    // Sections are merged into one map, so a later row with the same first cell replaces an
    // earlier one.
    std::map<std::string, Cell> cells;
    for (const ReportSection& section : table.sections)
        for (const auto& row : section.rows)
            cells[row[0].text] = row[index];
    return cells;
}

// The tables and the chart get the same log and options, once in miles and once in km, so a unit
// converted on one side only shows as a difference.
TEST(ChartFigures, weeksAndTheLoadAgreeWithTheirTables) {
    const RunLog log = logOf({"26"});
    for (const bool km : {false, true}) {
        const ReportOptions options{km, std::nullopt, {2026, 6, 1}};
        const ChartFigures figures = chartFigures(ReportKind::Weeks, log, options, 2026);
        // January 1st 2026 is a Thursday, so ISO week 1 starts on Monday 2025-12-29 and the year
        // has 53 weeks.
        ASSERT_EQ(figures.weeks.size(), 53u);
        EXPECT_EQ(figures.yearBefore, 2025);
        EXPECT_EQ(figures.unit, km ? "km" : "miles");
        const auto weeks = buildReport(ReportKind::Weeks, log, options);
        const auto distance = columnByRow(weeks, "distance");
        const auto before = columnByRow(weeks, "distance_year_before");
        const auto load = buildReport(ReportKind::Load, log, options);
        const auto average = columnByRow(load, "four_week_average");
        const auto mark = columnByRow(load, "mark");
        for (int week = 1; week <= 53; ++week) {
            const std::string name = weekText({2026, week});
            // Weeks count from 1 and the figures from 0: week 53 is at index 52.
            const auto i = static_cast<std::size_t>(week - 1);
            // The table leaves out the weeks without a run; the chart draws them at nothing.
            const auto found = distance.find(name);
            EXPECT_NEAR(figures.weeks[i], found == distance.end() ? 0 : found->second.number, 1e-9)
                << name;
            if (found != distance.end()) {
                ASSERT_TRUE(figures.weeksBefore[i].has_value()) << name;
                EXPECT_NEAR(*figures.weeksBefore[i], before.at(name).number, 1e-9) << name;
            }
            // A week without a row in the load table has nothing to compare its average, mark or
            // band with.
            if (!average.contains(name)) continue;
            const Cell& averageCell = average.at(name);
            EXPECT_EQ(figures.averages[i].has_value(), averageCell.kind != CellKind::Empty) << name;
            if (figures.averages[i]) {
                EXPECT_NEAR(*figures.averages[i], averageCell.number, 1e-9);
            }
            const std::string said = mark.at(name).text;
            const LoadBand band = figures.bands[i];
            // Steady and Unknown both leave the mark empty, so this check can't tell them apart;
            // the next one pins Unknown down.
            EXPECT_EQ(said, band == LoadBand::Ramp     ? "ramp"
                            : band == LoadBand::Easier ? "easier"
                                                       : "")
                << name;
            // An average of 0 gives no band either, just like a missing one.
            EXPECT_EQ(band == LoadBand::Unknown,
                      !figures.averages[i] || !(*figures.averages[i] > 0))
                << name;
        }
    }
}

TEST(ChartFigures, daysStreakAndEddingtonOfTheYear) {
    const RunLog log = logOf({"26"});
    const ReportOptions options{false, 100.0, {2026, 3, 31}};
    const ChartFigures figures = chartFigures(ReportKind::Days, log, options, 2026);
    ASSERT_EQ(figures.days.size(), 365u);
    EXPECT_EQ(std::count(figures.ran.begin(), figures.ran.end(), true), 10);
    // January 30th and 31st, then February 1st and 2nd: the streak runs on over the month's end.
    EXPECT_EQ(figures.longest.length, 4);
    EXPECT_EQ(dateText(figures.longest.first), "2026-01-30");
    EXPECT_EQ(dateText(figures.longest.last), "2026-02-02");
    // Today counts as gone: March 31st is day 90.
    EXPECT_EQ(figures.daysGone, 31 + 28 + 31);
    EXPECT_EQ(figures.goal, 100.0);
    // The table's E over the one year named is the chart's.
    const auto table = buildReport(ReportKind::Eddington, log, options);
    EXPECT_EQ(figures.eddington, static_cast<int>(table.sections[0].rows[0][0].number));
    // Entry n - 1 counts the days of at least n miles: 10 days reach 1 and 2 miles, 9 reach 3 and
    // 4 reach 4, which makes E 4.
    EXPECT_EQ(figures.eddingtonCounts, (std::vector<int>{10, 10, 9, 4}));
    // A year to come has none of its days gone; one that is over all of them.
    EXPECT_EQ(chartFigures(ReportKind::Months, log, {false, {}, {2025, 5, 1}}, 2026).daysGone, 0);
    EXPECT_EQ(chartFigures(ReportKind::Months, log, {false, {}, {2027, 1, 1}}, 2026).daysGone, 365);
}

// The order of the names decides, not the years: 26 then 24 draws 2024. With no name the log's
// latest year is taken, and a year may be given as 26, 2025 or 25.DAT.
TEST(ChartFigures, theYearDrawnIsTheLastNamedElseTheLatest) {
    const struct {
        std::vector<std::string> named;
        std::optional<int> year;
    } cases[] = {
        {{}, 2026},
        {{"26", "24"}, 2024},
        {{"2025"}, 2025},
        {{"25.DAT", "26"}, 2026},
    };
    for (const auto& c : cases) {
        const RunLog log = logOf(c.named);
        EXPECT_EQ(chartYear(c.named, log), c.year) << (c.named.empty() ? "" : c.named.back());
    }
    // Neither a name nor a year in the log leaves no year to draw.
    EXPECT_EQ(chartYear({}, RunLog{}), std::nullopt);
}

}  // namespace
}  // namespace sm
