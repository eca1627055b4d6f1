// The month graph through the scripted runner: bars, their styles in both modes, the average
// line, the dashes, the labels, the legend and the total; pages of 31 bars; the no-data screen;
// values beyond 16 and 32 bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/replay_run.h"
#include "support/scratch_test.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::ReplayRun;
using testing::runProgramHere;
using testing::writeFile;

using MonthGraph = testing::ScratchFolderTest;
using Rgb = std::vector<int>;

const Rgb kBlue{0x00, 0x00, 0xAA};
const Rgb kGrey{0xAA, 0xAA, 0xAA};
const Rgb kCyan{0x00, 0xAA, 0xAA};
const Rgb kYellow{0xFF, 0xFF, 0x55};
const Rgb kMagenta{0xFF, 0x55, 0xFF};
const Rgb kRed{0xAA, 0x00, 0x00};
const Rgb kBlack{0x00, 0x00, 0x00};
const Rgb kWhite{0xFF, 0xFF, 0xFF};

const HeadlessBackend::Options kMonoNoPointer{.color = false, .pointer = false};

// Paces 7.2, 8.4, 6.8 and 9.1 over 3, 6, 12 and 5 miles, on days 2, 5, 9 and 14 of April;
// a run of May that the graph leaves out.
const std::string kExample =
    "T, 4  2 88 3  21  36 \r\nT, 4  5 88 6  50  24 \r\nT, 5  6 88 6  50  0 \r\n"
    "T, 4  9 88 12  81  36 \r\nT, 4  14 88 5  45  30 \r\n";

// Loads the year and opens the graph; the month follows, typed or picked.
std::string toGraph(const std::string& year = "88") {
    return "key x\nkey y\nline " + year + "\nkey g\n";
}

struct Pixel {
    int x, y;
    Rgb colour;
};

void expectPixels(const ReplayRun& run, const std::string& shot, const std::vector<Pixel>& pixels) {
    const ReplayRun::Picture picture = run.picture(shot);
    for (const Pixel& p : pixels) {
        EXPECT_EQ(picture.at(p.x, p.y), p.colour) << shot << " at " << p.x << "," << p.y;
    }
}

// The texts both modes print alike for the example.
void expectExampleTexts(const ReplayRun& run, const std::string& shot) {
    const struct {
        int row;
        const char* text;
    } labels[] = {{1, " 10 "}, {6, " 9 "}, {11, " 8 "}, {17, " 7 "}, {22, " 6 "}};
    for (const auto& label : labels) {
        EXPECT_EQ(run.row(shot, label.row).substr(2, 5),
                  label.text + std::string(5 - std::string(label.text).size(), ' '))
            << shot << " row " << label.row;
    }
    EXPECT_EQ(run.row(shot, 13).substr(0, 8), "MINUTES ") << shot;
    EXPECT_EQ(run.row(shot, 14).substr(0, 6), "/MILE ") << shot;
    EXPECT_EQ(run.row(shot, 12).substr(76, 4), " AVE") << shot;
    EXPECT_EQ(run.row(shot, 2).substr(39, 26), " 26 miles run this month. ") << shot;
    // The month and year, and the days of the second and fourth runs only.
    EXPECT_EQ(run.row(shot, 23).substr(0, 20), " 4/88     5   14    ") << shot;
    EXPECT_EQ(run.row(shot, 25).substr(49, 24), "TYPE ANY KEY TO CONTINUE") << shot;
}

TEST_F(MonthGraph, drawsTheExampleInColour) {
    writeFile(folder / "88.DAT", kExample);
    const ReplayRun run =
        runProgramHere(toGraph() + "key 4\nshot graph\nkey x\nshot menu\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    expectExampleTexts(run, "graph");
    EXPECT_EQ(run.row("graph", 1).substr(34, 38), "( < 5 Miles)  (5-9 Miles)  (10+ Miles)");
    EXPECT_EQ(run.colourRow("graph", 1).substr(34, 38),
              std::string(14, '3') + std::string(13, 'e') + std::string(11, 'd'));
    EXPECT_EQ(run.colourRow("graph", 2).substr(39, 25), std::string(25, '6'));
    EXPECT_EQ(run.colourRow("graph", 12).substr(77, 3), "444");
    EXPECT_EQ(run.colourRow("graph", 22).substr(2, 3), "777");
    EXPECT_EQ(run.colourRow("graph", 23).substr(0, 5), "77777");
    expectPixels(run, "graph",
                 {
                     // The axes.
                     {50, 0, kGrey},
                     {50, 169, kGrey},
                     {49, 100, kBlue},
                     {45, 170, kGrey},
                     {44, 170, kBlue},
                     {620, 170, kGrey},
                     {621, 170, kBlue},
                     // The bars: 3 miles cyan to y 119, 6 yellow to 68, 12 light magenta to 136,
                     // 5 yellow to 38.25, each six pixels wide from the base line up.
                     {64, 119, kCyan},
                     {69, 169, kCyan},
                     {65, 170, kCyan},
                     {64, 118, kBlue},
                     {63, 150, kBlue},
                     {70, 150, kBlue},
                     {82, 68, kYellow},
                     {87, 169, kYellow},
                     {82, 67, kBlue},
                     {88, 150, kBlue},
                     {100, 136, kMagenta},
                     {105, 169, kMagenta},
                     {100, 135, kBlue},
                     {106, 150, kBlue},
                     {118, 38, kYellow},
                     {123, 169, kYellow},
                     {118, 37, kBlue},
                     {124, 150, kBlue},
                     // The average 7.875 at y 90, red from 50 to 610 and over the bars it crosses.
                     {300, 90, kRed},
                     {51, 90, kRed},
                     {610, 90, kRed},
                     {611, 90, kBlue},
                     {300, 89, kBlue},
                     {300, 91, kBlue},
                     {84, 90, kRed},
                     {120, 90, kRed},
                     // Dashes 11 long every 21 at 42, 85 and 128, over the bars too.
                     {45, 42, kGrey},
                     {55, 42, kGrey},
                     {56, 42, kBlue},
                     {66, 85, kGrey},
                     {87, 85, kGrey},
                     {86, 85, kYellow},
                     {66, 128, kGrey},
                     {65, 128, kCyan},
                     {118, 42, kGrey},
                     {119, 42, kYellow},
                     {622, 128, kGrey},
                     {623, 128, kBlue},
                     {300, 127, kBlue},
                     {300, 129, kBlue},
                 });
    EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
}

TEST_F(MonthGraph, drawsTheExampleInTwoColoursWithOutlinesAndHatching) {
    writeFile(folder / "88.DAT", kExample);
    const ReplayRun run =
        runProgramHere(toGraph() + "line 4\nshot graph\nkey x\nkey E\n", folder, kMonoNoPointer);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.headerLine("graph", 0), "mode mono");
    expectExampleTexts(run, "graph");
    EXPECT_EQ(run.row("graph", 1).substr(34, 44), "CROSS-HATCHED >5 MI; FILLED-IN BOXES >10 MI.");
    expectPixels(run, "graph",
                 {
                     // 3 miles: an outline only.
                     {64, 119, kWhite},
                     {69, 119, kWhite},
                     {64, 169, kWhite},
                     {69, 169, kWhite},
                     {65, 150, kBlack},
                     {68, 120, kBlack},
                     {64, 118, kBlack},
                     // 12 miles: filled.
                     {100, 136, kWhite},
                     {102, 150, kWhite},
                     {104, 169, kWhite},
                     {100, 135, kBlack},
                     // The average line in white.
                     {300, 90, kWhite},
                     {300, 89, kBlack},
                 });
    // 6 and 5 miles: outlines with strokes every 4 pixels from the top, falling 4 across the
    // bar; the last starts at or above 167. Inside the bars the strokes cross the columns just
    // right of the left edge one below their start; the average line crosses at 90.
    const ReplayRun::Picture picture = run.picture("graph");
    struct Hatched {
        int left, top, strokes;
    };
    for (const Hatched& bar : {Hatched{82, 68, 25}, Hatched{118, 38, 33}}) {
        int strokes = 0;
        for (int y = bar.top + 1; y < 170; ++y) {
            const bool stroke = (y - bar.top - 1) % 4 == 0 && y - 1 <= 167;
            EXPECT_EQ(picture.at(bar.left + 1, y), stroke || y == 90 ? kWhite : kBlack)
                << bar.left << " at y " << y;
            strokes += stroke ? 1 : 0;
        }
        EXPECT_EQ(strokes, bar.strokes) << bar.left;
        EXPECT_EQ(picture.at(bar.left, bar.top), kWhite);
        EXPECT_EQ(picture.at(bar.left + 5, bar.top + 4), kWhite);
    }
}

TEST_F(MonthGraph, aMonthOfFortyRunsIsDrawnInPagesOfThirtyOneBarsOnTheMonthsScale) {
    // 6.2 miles each, paces from 4.84 to 11.13: a scale of 4 to 12, a mean of 7.98.
    writeFile(folder / "88.DAT", testing::generatedMonth(6, 40));
    const ReplayRun run = runProgramHere(
        toGraph() + "key 6\nshot first\nkey x\nshot second\nkey x\nshot menu\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const char* shot : {"first", "second"}) {
        EXPECT_EQ(run.row(shot, 1).substr(2, 4), " 12 ") << shot;
        EXPECT_EQ(run.row(shot, 22).substr(2, 3), " 4 ") << shot;
        EXPECT_EQ(run.row(shot, 2).substr(39, 27), " 248 miles run this month. ") << shot;
        EXPECT_EQ(run.row(shot, 12).substr(76, 4), " AVE") << shot;
        EXPECT_EQ(run.row(shot, 23).substr(0, 5), " 6/88") << shot;
        EXPECT_EQ(run.row(shot, 25).substr(49, 24), "TYPE ANY KEY TO CONTINUE") << shot;
    }
    // The first page holds runs 1 to 31, the last bar at 604 to 609 inside the base line; the
    // label of run 30 (day 30) stands at column 73.
    EXPECT_EQ(run.row("first", 23).substr(5, 75),
              "     2   4    6   8    10  12   14  16   18  20   22  24   26  28   30     ");
    expectPixels(run, "first",
                 {{64, 169, kYellow},
                  {604, 169, kYellow},
                  {609, 169, kYellow},
                  {610, 169, kBlue},
                  {620, 170, kGrey},
                  {621, 170, kBlue}});
    // The second starts again at the first bar and the first label place: runs 32 to 40, on
    // days 1 to 9.
    EXPECT_EQ(run.row("second", 23).substr(5, 30), "     2   4    6   8           ");
    expectPixels(run, "second",
                 {{64, 169, kYellow},
                  {208, 169, kYellow},
                  {213, 169, kYellow},
                  {226, 169, kBlue},
                  {604, 169, kBlue},
                  {620, 170, kGrey}});
    EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
}

TEST_F(MonthGraph, aMonthWithoutRunsShowsTheNoDataScreen) {
    writeFile(folder / "88.DAT", kExample);
    struct Mode {
        const char* name;
        HeadlessBackend::Options display;
        const char* month;
        Rgb background;
    };
    const Mode modes[] = {{"colour", {}, "key 7\n", kBlue},
                          {"two colours", kMonoNoPointer, "line 7\n", kBlack}};
    for (const Mode& m : modes) {
        const ReplayRun run =
            runProgramHere(toGraph() + m.month + "shot empty\nkey x\nkey E\n", folder, m.display);
        ASSERT_EQ(run.exitCode, 0) << m.name << run.errors;
        for (int row = 1; row <= 25; ++row) {
            std::string expected(80, ' ');
            if (row == 8) expected.replace(28, 26, "MONTH:  7     YEAR: 88.DAT");
            if (row == 9) expected.replace(24, 35, "NO DATA FOR MONTH AND YEAR SELECTED");
            if (row == 25) expected.replace(49, 24, "TYPE ANY KEY TO CONTINUE");
            EXPECT_EQ(run.row("empty", row), expected) << m.name << " row " << row;
        }
        expectPixels(run, "empty", {{50, 100, m.background}, {300, 170, m.background}});
    }
}

TEST_F(MonthGraph, anAverageAtTheTopOfTheScaleIsLabelledOnRowOne) {
    // Thirty runs at 100.4 minutes a mile and one at 0.4: a scale of -1 to 101 and the average
    // line at y 6, whose label row 6 / 7 would be row 0.
    std::string year;
    for (int day = 1; day <= 30; ++day)
        year += "T, 2  " + std::to_string(day) + " 88 1  100  24 \r\n";
    year += "T, 2  31 88 1  0  24 \r\n";
    writeFile(folder / "88.DAT", year);
    const ReplayRun run = runProgramHere(toGraph() + "key 2\nshot graph\nkey x\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("graph", 1).substr(77, 3), "AVE");
    EXPECT_EQ(run.colourRow("graph", 1).substr(77, 3), "444");
    expectPixels(run, "graph", {{600, 6, kRed}, {600, 5, kBlue}, {600, 7, kBlue}});
}

TEST_F(MonthGraph, wholeNumbersBeyondSixteenBitsAreShown) {
    // A mistyped 40000 miles, and a pace of 40000 minutes a mile.
    writeFile(folder / "88.DAT", "T, 9  1 88 40000  300  0 \r\nT, 9  2 88 1  40000  0 \r\n");
    const ReplayRun run = runProgramHere(toGraph() + "key 9\nshot graph\nkey x\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("graph", 1).substr(2, 7), " 40001 ");
    EXPECT_EQ(run.row("graph", 11).substr(2, 7), " 20000 ");
    EXPECT_EQ(run.row("graph", 22).substr(2, 4), "-1  ");
    EXPECT_EQ(run.row("graph", 2).substr(39, 29), " 40001 miles run this month. ");
}

TEST_F(MonthGraph, wholeNumbersBeyondThirtyTwoBitsEndOnTheErrorScreen) {
    const char* years[] = {
        "T, 9  1 88 1  3E+09  0 \r\n",  // a pace of 3 000 000 000 minutes a mile
        "T, 9  1 88 3E+09  1  0 \r\n",  // a total of 3 000 000 000 miles
        "T, 9  1 88 3E+38  1  0 \r\nT, 9  2 88 3E+38  1  0 \r\n",  // beyond the single range
    };
    for (const char* year : years) {
        writeFile(folder / "88.DAT", year);
        const ReplayRun run = runProgramHere(toGraph() + "key 9\nshot error\nkey x\n", folder);
        EXPECT_EQ(run.exitCode, 1) << year;
        const std::string codes = testing::errorCodesRow(6, 320);
        EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes) << year;
    }
}

TEST_F(MonthGraph, theLabelGivesTheLastTwoDigitsOfAFourDigitYear) {
    writeFile(folder / "1988.DAT", "T, 3  5 88 6.2  45  30 \r\n");
    const ReplayRun run =
        runProgramHere(toGraph("1988") + "key 3\nshot graph\nkey x\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("graph", 23).substr(0, 6), " 3/88 ");
}

}  // namespace
}  // namespace sm
