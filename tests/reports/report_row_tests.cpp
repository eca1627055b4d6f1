// Tests of the row printer, the mileage classes and their colours, and the table heading.
#include "reports/report_row.h"

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "support/headless_fixture.h"

namespace sm {
namespace {

using ReportRowTest = testing::HeadlessTest;

// Both lower limits belong to the higher class: 10 is already Long and 5 already Medium, while
// 9.99 and 4.9 stay one class down. A negative mileage falls in with 0 as Short.
TEST(MileageBand, isLongFromTenMilesAndMediumFromFive) {
    struct Case {
        Real miles;
        MileageBand band;
        int colour;
    };
    const Case cases[] = {
        {10, MileageBand::Long, 13},      {40000, MileageBand::Long, 13},
        {9.99F, MileageBand::Medium, 14}, {5, MileageBand::Medium, 14},
        {4.9F, MileageBand::Short, 3},    {0, MileageBand::Short, 3},
        {-12, MileageBand::Short, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mileageBand(c.miles), c.band) << c.miles;
        EXPECT_EQ(mileageColour(mileageBand(c.miles)), c.colour) << c.miles;
    }
}

TEST_F(ReportRowTest, printsTheRunThroughTheRowMaskAndEndsTheLine) {
    setCursor(4, 43);
    ReportRow(colorMode, 3, 5, 88, 6.2F, 45, 30, 7, 20);
    // textRow gives a string counted from 0, so screen column 43 is index 42. The row is 34
    // characters wide, and the 35th checked here is the blank after it.
    EXPECT_EQ(textRow(4).substr(42, 35), " 3/ 5/88     6.2    45:30     7:20 ");
    EXPECT_EQ(cursorRow(), 5);
    EXPECT_EQ(cursorColumn(), 1);
    // A log slot prints its fields in the same order.
    LogEntry slot;
    slot.month = 12;
    slot.day = 31;
    slot.year = 88;
    slot.miles = 26.2F;
    slot.minutes = 185;
    slot.seconds = 7;
    slot.paceMinutes = 7;
    slot.paceSeconds = 4;
    // No cursor is set for this row: it lands at row 5, column 1 because the row before ended its
    // line.
    ReportRow(colorMode, slot);
    EXPECT_EQ(textRow(5).substr(0, 34), "12/31/88    26.2   185: 7     7: 4");
}

TEST_F(ReportRowTest, colouredRowsTakeTheirClassColourThenGoBackToSeven) {
    struct Case {
        Real miles;
        int colour;
    };
    const Case cases[] = {{4.9F, 3}, {5, 14}, {9.9F, 14}, {10, 13}};
    int row = 4;
    for (const Case& c : cases) {
        setCursor(row, 1);
        ReportRow(kTrue, 3, 5, 88, c.miles, 45, 30, 7, 20);
        EXPECT_EQ(textCell(row, 1).colour, c.colour) << c.miles;
        // Column 34 is the last of a row begun at column 1, so the class colour must hold from end
        // to end.
        EXPECT_EQ(textCell(row, 34).colour, c.colour) << c.miles;
        EXPECT_EQ(foregroundColour(), 7) << c.miles;
        ++row;
    }
}

TEST_F(ReportRowTest, withoutColourNoColourIsSet) {
    setColors(2, 1);
    setCursor(4, 1);
    // 12 miles would be colour 13 with colour on; here the 2 set beforehand must survive.
    ReportRow(kFalse, 3, 5, 88, 12, 90, 0, 7, 30);
    EXPECT_EQ(textCell(4, 1).colour, 2);
    EXPECT_EQ(foregroundColour(), 2);
}

TEST_F(ReportRowTest, theHeadingStandsAtRowTwoAndLeavesTheCursorAtRowFour) {
    printTableHeading(43);
    EXPECT_EQ(textRow(2).substr(42, 38), " DATE       MILES    E.T.   MIN/MILE  ");
    // Column 42 is just left of the heading's start, which must stay untouched.
    EXPECT_FALSE(textCell(2, 42).printed);
    EXPECT_EQ(cursorRow(), 4);
    EXPECT_EQ(cursorColumn(), 1);
}

}  // namespace
}  // namespace sm
