// The month table through the scripted runner: its rows in two columns and in pages, their
// colours, the totals with the plain mean of the paces, the no-data table, and the typed month.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/replay_run.h"
#include "support/scratch_test.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::ReplayRun;
using testing::runProgramHere;
using testing::writeFile;

using MonthTable = testing::ScratchFolderTest;

const HeadlessBackend::Options kNoPointer{.pointer = false};
const HeadlessBackend::Options kMonoWithPointer{.color = false};

// Loads 88.DAT and opens the table; the month is typed (no pointer) or picked by its key.
const std::string kToTable = "key x\nkey y\nline 88\nkey t\n";

const std::string kHeading = " DATE       MILES    E.T.   MIN/MILE ";

// A row of a shot with the divider shown as "|", so that columns keep their places.
std::string plainRow(const ReplayRun& run, const std::string& shot, int row) {
    std::string text = run.row(shot, row);
    for (std::size_t at; (at = text.find("\u2502")) != std::string::npos;)
        text.replace(at, 3, "|");
    return text;
}

// What a run of testing::generatedMonth(6, ...) shows up to its time: the n-th from 0.
std::string generatedRow(int n) {
    char text[40];
    std::snprintf(text, sizeof text, " 6/%2d/88     6.2   %3d: 0", n % 31 + 1, 30 + n);
    return text;
}

TEST_F(MonthTable, listsTheMonthsRunsInClassColoursThenTheTotalAndThePlainMeanOfThePaces) {
    // Paces 8, 8, 9 and 7 over 4.9, 5, 10 and 1 miles: their mean is 8:00, where the total
    // time over the total miles would be 8:26. The April run and the race of another month
    // are left out; the race of March is listed.
    writeFile(folder / "88.DAT",
              "T, 3  1 88 4.9  39  12 \r\nT, 4  2 88 5  40  0 \r\nT, 3  3 88 5  40  0 \r\n"
              "T, 3  4 88 10  90  0 \r\nR, 3  5 88 1  7  0 \r\n");
    struct Mode {
        const char* name;
        HeadlessBackend::Options display;
        const char* month;       // typed without a pointer, a key of the picker with one
        const char* colours[6];  // rows 4 to 7, the totals' rows 21 and 22
    };
    const Mode modes[] = {
        {"colour", kNoPointer, "line 3\n", {"3", "e", "d", "3", "6", "4"}},
        {"two colours", kMonoWithPointer, "key 3\n", {"1", "1", "1", "1", "1", "1"}},
    };
    for (const Mode& m : modes) {
        const ReplayRun run = runProgramHere(
            kToTable + m.month + "shot table\nkey x\nshot menu\nkey E\n", folder, m.display);
        ASSERT_EQ(run.exitCode, 0) << m.name << run.errors;
        EXPECT_EQ(run.row("table", 2), kHeading + std::string(43, ' ')) << m.name;
        const char* rows[] = {
            " 3/ 1/88     4.9    39:12     8: 0",
            " 3/ 3/88     5.0    40: 0     8: 0",
            " 3/ 4/88    10.0    90: 0     9: 0",
            " 3/ 5/88     1.0     7: 0     7: 0",
        };
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(run.row("table", 4 + i), rows[i] + std::string(46, ' ')) << m.name;
            EXPECT_EQ(run.colourRow("table", 4 + i).substr(0, 34), std::string(34, m.colours[i][0]))
                << m.name << " row " << 4 + i;
        }
        EXPECT_EQ(run.row("table", 8), std::string(80, ' ')) << m.name;
        EXPECT_EQ(run.row("table", 21).substr(26, 28), " MONTH'S TOTAL MILES : 20.9 ") << m.name;
        EXPECT_EQ(run.row("table", 22).substr(26, 28), " MONTH'S AVERAGE RATE: 8: 0 ") << m.name;
        EXPECT_EQ(run.colourRow("table", 21).substr(26, 27), std::string(27, m.colours[4][0]))
            << m.name;
        EXPECT_EQ(run.colourRow("table", 22).substr(26, 27), std::string(27, m.colours[5][0]))
            << m.name;
        // The heading and the prompt are in the colour the rows went back to.
        const char plain = m.colours[0][0] == '1' ? '1' : '7';
        EXPECT_EQ(run.colourRow("table", 2).substr(0, 37), std::string(37, plain)) << m.name;
        EXPECT_EQ(run.row("table", 25).substr(49, 24), "TYPE ANY KEY TO CONTINUE") << m.name;
        EXPECT_EQ(run.colourRow("table", 25).substr(49, 24), std::string(24, plain)) << m.name;
        EXPECT_EQ(run.headerLine("table", 1), "cursor 25 74") << m.name;
        EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
    }
}

TEST_F(MonthTable, fillsTheLeftColumnWithFifteenRowsThenTheRightOne) {
    struct Case {
        int runs;
        int lastRow, lastColumn;  // where the last run stands
        bool divided;
    };
    for (const Case& c : {Case{15, 18, 1, false}, Case{16, 4, 43, true}, Case{31, 19, 43, true}}) {
        writeFile(folder / "88.DAT", testing::generatedMonth(6, c.runs));
        const ReplayRun run =
            runProgramHere(kToTable + "line 6\nshot table\nkey x\nkey E\n", folder, kNoPointer);
        ASSERT_EQ(run.exitCode, 0) << c.runs << run.errors;
        for (int n = 0; n < c.runs; ++n) {
            const int row = n < 15 ? 4 + n : 4 + n - 15;
            const auto column = static_cast<std::size_t>(n < 15 ? 0 : 42);
            EXPECT_EQ(plainRow(run, "table", row).substr(column, 25), generatedRow(n))
                << c.runs << " runs, run " << n;
        }
        EXPECT_EQ(plainRow(run, "table", c.lastRow + 1)
                      .substr(static_cast<std::size_t>(c.lastColumn - 1), 25),
                  std::string(25, ' '))
            << c.runs;
        const std::string rightHeading = plainRow(run, "table", 2).substr(42, 37);
        EXPECT_EQ(rightHeading, c.divided ? kHeading : std::string(37, ' ')) << c.runs;
        for (int row = 1; row <= 20; ++row) {  // the totals below cross column 40
            const bool divider = c.divided && row >= 3 && row <= 18;
            EXPECT_EQ(plainRow(run, "table", row)[39], divider ? '|' : ' ')
                << c.runs << " row " << row;
        }
        char total[8];
        std::snprintf(total, sizeof total, "%5.1f", 6.2 * c.runs);
        EXPECT_EQ(run.row("table", 21).substr(48, 5), total) << c.runs;
    }
}

TEST_F(MonthTable, aMonthOfFortyRunsGoesOnOverASecondPageWithTheTotalsOnTheLast) {
    writeFile(folder / "88.DAT", testing::generatedMonth(6, 40));
    const ReplayRun run = runProgramHere(
        kToTable + "line 6\nshot first\nkey x\nshot second\nkey x\nshot menu\nkey E\n", folder,
        kNoPointer);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(plainRow(run, "first", 4).substr(0, 25), generatedRow(0));
    EXPECT_EQ(plainRow(run, "first", 18).substr(0, 25), generatedRow(14));
    EXPECT_EQ(plainRow(run, "first", 19).substr(42, 25), generatedRow(30));
    EXPECT_EQ(plainRow(run, "first", 20), std::string(80, ' '));
    EXPECT_EQ(plainRow(run, "first", 21), std::string(80, ' '));
    EXPECT_EQ(plainRow(run, "first", 22), std::string(80, ' '));
    EXPECT_EQ(run.row("first", 25).substr(49, 24), "TYPE ANY KEY TO CONTINUE");
    // The second page starts like the first, with its heading and the left column.
    EXPECT_EQ(run.row("second", 2), kHeading + std::string(43, ' '));
    for (int n = 31; n < 40; ++n) {
        EXPECT_EQ(run.row("second", 4 + n - 31).substr(0, 25), generatedRow(n)) << n;
    }
    EXPECT_EQ(run.row("second", 13), std::string(80, ' '));
    EXPECT_EQ(run.row("second", 5)[39], ' ');
    // The totals are the whole month's: 40 runs of 6.2 miles at a mean pace of 7.98 minutes.
    EXPECT_EQ(run.row("second", 21).substr(26, 28), " MONTH'S TOTAL MILES :248.0 ");
    EXPECT_EQ(run.row("second", 22).substr(26, 28), " MONTH'S AVERAGE RATE: 7:59 ");
    EXPECT_EQ(run.row("second", 25).substr(49, 24), "TYPE ANY KEY TO CONTINUE");
    EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
}

TEST_F(MonthTable, aMonthWithoutRunsSaysSoWithZeroTotals) {
    writeFile(folder / "88.DAT", testing::generatedMonth(6, 3));
    const ReplayRun run =
        runProgramHere(kToTable + "key 5\nshot table\nkey x\nkey E\n", folder, kMonoWithPointer);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("table", 2).substr(0, 37), kHeading);
    EXPECT_EQ(run.row("table", 4), "NO DATA FOR MONTH SELECTED" + std::string(54, ' '));
    EXPECT_EQ(run.row("table", 5), std::string(80, ' '));
    EXPECT_EQ(run.row("table", 21).substr(26, 28), " MONTH'S TOTAL MILES :  0.0 ");
    EXPECT_EQ(run.row("table", 22).substr(26, 28), " MONTH'S AVERAGE RATE: 0: 0 ");
}

TEST_F(MonthTable, runsLoggedWithATimeOfZeroAreListedWithTheirTotals) {
    writeFile(folder / "88.DAT", "T, 7  1 88 3  0  0 \r\nT, 7  2 88 4.5  0  0 \r\n");
    const ReplayRun run =
        runProgramHere(kToTable + "line 7\nshot table\nkey x\nkey E\n", folder, kNoPointer);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("table", 4).substr(0, 35), " 7/ 1/88     3.0     0: 0     0: 0 ");
    EXPECT_EQ(run.row("table", 5).substr(0, 35), " 7/ 2/88     4.5     0: 0     0: 0 ");
    EXPECT_EQ(run.row("table", 6), std::string(80, ' '));
    EXPECT_EQ(run.row("table", 21).substr(26, 28), " MONTH'S TOTAL MILES :  7.5 ");
    EXPECT_EQ(run.row("table", 22).substr(26, 28), " MONTH'S AVERAGE RATE: 0: 0 ");
}

TEST_F(MonthTable, aSumOfPacesBeyondTheSingleRangeEndsOnTheErrorScreen) {
    writeFile(folder / "88.DAT", "T, 8  1 88 1  3E+38  0 \r\nT, 8  2 88 1  3E+38  0 \r\n");
    const ReplayRun run =
        runProgramHere(kToTable + "line 8\nshot error\nkey x\n", folder, kNoPointer);
    EXPECT_EQ(run.exitCode, 1);
    const std::string codes = testing::errorCodesRow(6, 310);
    EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes);
}

TEST_F(MonthTable, withoutAPointerAMonthOutOfRangeClearsTheScreenAndAsksAgain) {
    writeFile(folder / "88.DAT", testing::generatedMonth(6, 1));
    const std::string prompt = "ENTER THE MONTH TO BE GRAPHED (MO) ";
    const ReplayRun run = runProgramHere(
        kToTable + "shot asked\nline 13\nshot again\nline 0\nline 6\nshot table\nkey x\nkey E\n",
        folder, kNoPointer);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const char* shot : {"asked", "again"}) {
        EXPECT_EQ(run.row(shot, 8), prompt + std::string(80 - prompt.size(), ' ')) << shot;
        EXPECT_EQ(run.row(shot, 9), std::string(80, ' ')) << shot;
        EXPECT_EQ(run.row(shot, 10), std::string(80, ' ')) << shot;  // no year question now
    }
    EXPECT_EQ(run.row("table", 4).substr(0, 25), generatedRow(0));
}

TEST_F(MonthTable, afterANewYearTheTableGoesOnWithTheFileTheEntryFormWrote) {
    // 77.DAT is missing: N starts the year 88 in the entry form, which writes one run of
    // January; the table then loads that file without asking for a year.
    const ReplayRun run = runProgramHere(
        "key x\nkey t\nline 77\nkey n\nline 88\nline t\nline 1\nline 2\nline 3\nline 20\n"
        "line 0\nkey C\nkey R\nshot month\nline 1\nshot table\nkey x\nshot menu\nkey E\n",
        folder, kNoPointer);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("month", 8).substr(0, 35), "ENTER THE MONTH TO BE GRAPHED (MO) ");
    EXPECT_EQ(run.row("table", 4).substr(0, 35), " 1/ 2/88     3.0    20: 0     6:40 ");
    EXPECT_EQ(run.row("table", 21).substr(26, 28), " MONTH'S TOTAL MILES :  3.0 ");
    EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
}

}  // namespace
}  // namespace sm
