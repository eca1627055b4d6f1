// The race results table through the scripted runner: the columns and pages of races, which
// entries are races, the average racing rate, the screen without races, and the failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/replay_run.h"
#include "support/scratch_test.h"

namespace sm {
namespace {

using testing::runProgramHere;
using testing::writeFile;

using RaceTable = testing::ScratchFolderTest;

constexpr std::string_view kHeading = " DATE       MILES    E.T.   MIN/MILE ";
constexpr std::string_view kPrompt = "TYPE ANY KEY TO CONTINUE";

// A screen of 25 rows of 80 characters, built the way a test expects it.
struct Screen {
    std::vector<std::string> rows = std::vector<std::string>(25, std::string(80, ' '));
    void put(int row, int column, std::string_view text) {
        rows[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(column - 1),
                                                        text.size(), text);
    }
};

// A row of the table as the row mask prints it.
std::string tableRow(int month, int day, double miles, int minutes, int seconds, int paceMinutes,
                     int paceSeconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%2d/%2d/88    %4.1f   %3d:%2d    %2d:%2d", month, day, miles,
                  minutes, seconds, paceMinutes, paceSeconds);
    return text;
}

// Race i of a generated year: 3.1 miles in 20 minutes (6:27 a mile) on a day of its own.
std::string raceLine(int i) {
    return "R, " + std::to_string(i / 28 + 1) + "  " + std::to_string(i % 28 + 1) +
           " 88 3.1  20  0 \r\n";
}
std::string raceRow(int i) {
    return tableRow(i / 28 + 1, i % 28 + 1, 3.1, 20, 0, 6, 27);
}

// Opens the race table on the year file, shooting each of its pages (page1, page2, ...) and
// the menu it goes back to.
testing::ReplayRun showRaces(const std::filesystem::path& folder, const std::string& yearFile,
                             int pages, bool mono = false) {
    writeFile(folder / "88.DAT", yearFile);
    std::string script = "key x\nkey r\nline 88\n";
    for (int page = 1; page <= pages; ++page)
        script += "shot page" + std::to_string(page) + "\nkey x\n";
    script += "shot menu\nkey E\n";
    return runProgramHere(script, folder, {.color = !mono});
}

// The text of a shot's row, with the divider as "|" so that columns count one a character.
std::string shownRow(const testing::ReplayRun& run, const std::string& shot, int row) {
    std::string text = run.row(shot, row);
    for (std::size_t at; (at = text.find("\u2502")) != std::string::npos;)
        text.replace(at, 3, "|");
    return text;
}

void expectScreen(const testing::ReplayRun& run, const std::string& shot, const Screen& expected,
                  const std::string& what) {
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(shownRow(run, shot, row), expected.rows[static_cast<std::size_t>(row - 1)])
            << what << ", " << shot << " row " << row;
    }
}

TEST_F(RaceTable, racesFillTwoColumnsOfSeventeenAndGoOnOverPagesOfThirtyFour) {
    for (const int count : {17, 18, 34, 35, 70}) {
        std::string year;
        for (int i = 0; i < count; ++i)
            year += raceLine(i);
        const int pages = (count + 33) / 34;
        const auto run = showRaces(folder, year, pages);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.errors, "") << count;  // every page waited for its key
        for (int page = 0; page < pages; ++page) {
            const int first = 34 * page;
            const int onPage = std::min(34, count - first);
            Screen expected;
            expected.put(2, 1, kHeading);
            if (onPage > 17) {
                expected.put(2, 43, kHeading);
                for (int row = 3; row <= 20; ++row)
                    expected.put(row, 40, "|");
            }
            for (int j = 0; j < onPage; ++j)
                expected.put(4 + j % 17, j < 17 ? 1 : 43, raceRow(first + j));
            if (page == pages - 1) {
                expected.put(22, 27, " AVERAGE RACING RATE :");
                expected.put(22, 49, " 6:27");
            }
            expected.put(25, 50, kPrompt);
            expectScreen(run, "page" + std::to_string(page + 1), expected,
                         std::to_string(count) + " races");
        }
        EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
    }
}

TEST_F(RaceTable, onlyEntriesOfKindRAreRacesAndTheyComeInLogOrder) {
    const auto run = showRaces(folder,
                               "R, 3  1 88 3.1  20  0 \r\n"
                               "r, 1  2 88 1  5  0 \r\n"
                               "T, 1  3 88 1  5  0 \r\n"
                               "X, 1  4 88 1  5  0 \r\n"
                               "R, 1  5 88 6.2  46  30 \r\n",
                               1);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    Screen expected;
    expected.put(2, 1, kHeading);
    expected.put(4, 1, tableRow(3, 1, 3.1, 20, 0, 6, 27));
    expected.put(5, 1, tableRow(1, 5, 6.2, 46, 30, 7, 30));
    expected.put(22, 27, " AVERAGE RACING RATE :");
    expected.put(22, 49, " 6:59");  // (6.4516 + 7.5) / 2 = 6.9758 a mile
    expected.put(25, 50, kPrompt);
    expectScreen(run, "page1", expected, "mixed kinds");
}

TEST_F(RaceTable, theAverageIsThePlainMeanOfThePacesInBothModes) {
    struct Case {
        const char* what;
        std::string year;
        const char* average;
    };
    const Case cases[] = {
        // Not 6.9, the time over the miles.
        {"paces of 6.0 and 7.0", "R, 4  1 88 1  6  0 \r\nR, 4  8 88 9  63  0 \r\n", " 6:30"},
        // 7.995: 59.7 seconds, rounded to 60 and carried.
        {"a mean of 7.995", "R, 4  1 88 1  7  59.4 \r\nR, 4  8 88 1  8  0 \r\n", " 8: 0"},
        // Races logged with a time of 0 are listed, under an average of 0:0.
        {"races of time 0", "R, 4  1 88 3.1  0  0 \r\nR, 4  8 88 6.2  0  0 \r\n", " 0: 0"},
    };
    for (const bool mono : {false, true}) {
        for (const Case& c : cases) {
            const auto run = showRaces(folder, c.year, 1, mono);
            ASSERT_EQ(run.exitCode, 0) << run.errors;
            EXPECT_EQ(run.row("page1", 3), std::string(80, ' ')) << c.what;
            EXPECT_EQ(run.row("page1", 4).substr(0, 8), " 4/ 1/88") << c.what;
            EXPECT_EQ(run.row("page1", 5).substr(0, 8), " 4/ 8/88") << c.what;
            EXPECT_EQ(run.row("page1", 22).substr(26, 27),
                      std::string(" AVERAGE RACING RATE :") + c.average)
                << c.what;
            if (mono) {
                // No colour is set: every text keeps the one of the heading.
                const char plain = run.colourRow("page1", 2)[0];
                EXPECT_EQ(run.colourRow("page1", 22).substr(26, 27), std::string(27, plain));
                EXPECT_EQ(run.colourRow("page1", 4).substr(0, 34), std::string(34, plain));
            } else {
                EXPECT_EQ(run.colourRow("page1", 22).substr(26, 27), std::string(27, '4'));
                EXPECT_EQ(run.colourRow("page1", 25).substr(49, 24), std::string(24, '7'));
            }
        }
    }
    // In colour the rows take the colours of their mileage classes.
    const auto run = showRaces(folder, "R, 4  1 88 4.9  30  0 \r\nR, 4  8 88 10  70  0 \r\n", 1);
    EXPECT_EQ(run.colourRow("page1", 4).substr(0, 34), std::string(34, '3'));
    EXPECT_EQ(run.colourRow("page1", 5).substr(0, 34), std::string(34, 'd'));
}

TEST_F(RaceTable, aYearWithoutRacesSaysSoAndNamesTheFile) {
    for (const std::string year : {"", "T, 1  3 88 3.1  20  0 \r\nr, 1  4 88 3.1  20  0 \r\n"}) {
        const auto run = showRaces(folder, year, 1);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        Screen expected;
        expected.put(2, 1, kHeading);
        expected.put(3, 1, "NO RACE DATA FOR YEAR SELECTED");
        expected.put(4, 1, "YEAR: 88.DAT");
        expected.put(25, 50, kPrompt);
        expectScreen(run, "page1", expected, "no races");
    }
}

TEST_F(RaceTable, opensByAClickOnItsMenuRowAndGoesBackOnAClickInBothModes) {
    writeFile(folder / "88.DAT", raceLine(0) + raceLine(1));
    for (const bool mono : {false, true}) {
        // The button still down from the menu's click does not end the wait at once.
        const auto run = runProgramHere(
            "key x\nkey y\nline 88\nclick 300 115\nshot races\nclick 300 10\nshot menu\nkey E\n",
            folder, {.color = !mono});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.row("races", 5).substr(0, 34), raceRow(1)) << mono;
        EXPECT_EQ(run.row("races", 22).substr(26, 27), " AVERAGE RACING RATE : 6:27") << mono;
        EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
    }
}

TEST_F(RaceTable, pacesBeyondTheSingleRangeEndOnTheErrorScreen) {
    writeFile(folder / "88.DAT", "R, 1  1 88 1  3E38  0 \r\nR, 1  2 88 1  3E38  0 \r\n");
    const auto run = runProgramHere("key x\nkey r\nline 88\nshot error\nkey x\n", folder);
    EXPECT_EQ(run.exitCode, 1);
    const std::string codes = testing::errorCodesRow(6, 411);
    EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes);
}

}  // namespace
}  // namespace sm
