// Tests of a report's start, the prompt to continue, and the paged two-column table layout.
#include "reports/report_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/training_log.h"
#include "reports/report_math.h"
#include "reports/report_row.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"
#include "support/scratch_test.h"
#include "support/year_files.h"

namespace sm {
namespace {

using ReportFrameTest = testing::HeadlessTest;
using ReportStartTest = testing::ScratchFolderTest;

constexpr std::string_view kPrompt = "TYPE ANY KEY TO CONTINUE";

// What a page showed while the report waited on it.
struct ShownPage {
    std::vector<std::string> rows;  // rows 1 to 25
    int cursorRow, cursorColumn;
};

// Answers every wait with a key, noting the page it was shown on.
void answerWaits(HeadlessBackend& headless, std::vector<ShownPage>& pages) {
    headless.onIdle = [&headless, &pages] {
        ShownPage page{{}, cursorRow(), cursorColumn()};
        for (int row = 1; row <= 25; ++row)
            page.rows.push_back(textRow(row));
        pages.push_back(page);
        headless.queueKey("x");
    };
}

// The day field of the row printed at (row, column).
std::string dayAt(int row, int column) {
    return textRow(row).substr(static_cast<std::size_t>(column) + 2, 2);
}

std::string dayText(int day) {
    return day < 10 ? " " + std::to_string(day) : std::to_string(day);
}

TEST_F(ReportFrameTest, waitToContinuePromptsAtRowTwentyFiveAndWaitsForAKey) {
    std::vector<ShownPage> pages;
    answerWaits(*headless, pages);
    waitToContinue();
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(pages[0].rows[24].substr(49, 24), kPrompt);
    EXPECT_FALSE(textCell(25, 49).printed);
    EXPECT_EQ(pages[0].cursorRow, 25);
    EXPECT_EQ(pages[0].cursorColumn, 74);  // left after the prompt
}

TEST_F(ReportFrameTest, tablesFillTheirColumnsAndPagesByTheLayout) {
    struct Case {
        const char* what;
        TableLayout layout;
        int rows;
        int pauses;               // prompts to continue between pages
        int lastRow, lastColumn;  // where the last row landed
        int divider;              // the divider's last row on the last page, 0 for none
    };
    const TableLayout month{15, kMonthRunsPerPage, 18};
    const TableLayout races{17, 34, 20};
    const Case cases[] = {
        {"month of 15", month, 15, 0, 18, 1, 0},   {"month of 16", month, 16, 0, 4, 43, 18},
        {"month of 31", month, 31, 0, 19, 43, 18}, {"month of 32", month, 32, 1, 4, 1, 0},
        {"month of 40", month, 40, 1, 12, 1, 0},   {"month of 47", month, 47, 1, 4, 43, 18},
        {"month of 62", month, 62, 1, 19, 43, 18}, {"17 races", races, 17, 0, 20, 1, 0},
        {"18 races", races, 18, 0, 4, 43, 20},     {"34 races", races, 34, 0, 20, 43, 20},
        {"35 races", races, 35, 1, 4, 1, 0},       {"52 races", races, 52, 1, 4, 43, 20},
        {"70 races", races, 70, 2, 5, 1, 0},
    };
    for (const Case& c : cases) {
        useBackend({});
        std::vector<ShownPage> pages;
        answerWaits(*headless, pages);
        printTableHeading(1);
        for (int listed = 0; listed < c.rows; ++listed) {
            placeTableRow(c.layout, static_cast<std::size_t>(listed));
            ReportRow(colorMode, 3, static_cast<Real>(listed + 1), 88, 6, 45, 30, 7, 20);
        }
        ASSERT_EQ(static_cast<int>(pages.size()), c.pauses) << c.what;
        EXPECT_EQ(dayAt(c.lastRow, c.lastColumn), dayText(c.rows)) << c.what;
        EXPECT_EQ(textRow(2).substr(0, 9), " DATE    ") << c.what;
        EXPECT_EQ(textRow(2).substr(42, 9), c.divider ? " DATE    " : std::string(9, ' '))
            << c.what;
        for (int row = 1; row <= 25; ++row) {
            const bool divided = c.divider != 0 && row >= 3 && row <= c.divider;
            EXPECT_EQ(textCell(row, 40).printed, divided) << c.what << " row " << row;
            if (divided) {
                EXPECT_EQ(textCell(row, 40).code, 179) << c.what;
            }
        }
        // Every full page ended with its last row in place and the prompt to continue.
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::size_t lastOnPage = c.layout.pageRows * (p + 1);
            const std::size_t row = 3 + c.layout.pageRows - c.layout.leftRows;
            EXPECT_EQ(pages[p].rows[row - 1].substr(45, 2), dayText(static_cast<int>(lastOnPage)))
                << c.what;
            EXPECT_EQ(pages[p].rows[24].substr(49, 24), kPrompt) << c.what;
        }
    }
}

TEST_F(ReportStartTest, loadsAYearWhenNoneIsLoadedThenClears) {
    testing::copyFixture("88.DAT", folder);
    runRoutine("88\r", [] {
        startReport();
        EXPECT_EQ(entryCount, 4);
        EXPECT_EQ(textRow(8), std::string(80, ' '));   // the year question is gone
        EXPECT_EQ(textRow(10), std::string(80, ' '));  // and so is "ACCESSING FILE: "
        EXPECT_EQ(cursorRow(), 1);
        EXPECT_EQ(cursorColumn(), 1);
        // With a year loaded the start asks nothing: no key is left to answer it.
        setCursor(5, 5);
        printText("X");
        startReport();
        EXPECT_EQ(textRow(5), std::string(80, ' '));
        EXPECT_EQ(entryCount, 4);
    });
}

}  // namespace
}  // namespace sm
