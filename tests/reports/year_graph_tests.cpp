// The year graph through the scripted runner: scales and their labels, the total, the legend
// of both modes, the bars and where they stand, the year on row 23, and its failures.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/replay_run.h"
#include "support/scratch_test.h"

namespace sm {
namespace {

using testing::runProgramHere;
using testing::writeFile;

using YearGraph = testing::ScratchFolderTest;

constexpr int kRed = 4;
constexpr int kBrown = 6;
constexpr int kGrey = 7;
constexpr int kBlue = 1;  // colour 0 shows in the background colour on the 16-colour canvas
constexpr int kBlack = 0;
constexpr int kWhite = 15;

// A shot's picture as colour numbers of the palette (-1 for a colour outside it).
class Picture {
  public:
    explicit Picture(const std::string& path) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return;
        image.format = PNG_FORMAT_RGB;
        rgb_.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgb_.data(), 0, nullptr)) rgb_.clear();
    }

    bool loaded() const { return rgb_.size() == std::size_t{640} * 200 * 3; }

    int at(int x, int y) const {
        static constexpr std::array<uint32_t, 16> kRgb = {
            0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
            0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
        const int offset = (y * 640 + x) * 3;
        const auto i = static_cast<std::size_t>(offset);
        const uint32_t value =
            (uint32_t{rgb_[i]} << 16) | (uint32_t{rgb_[i + 1]} << 8) | uint32_t{rgb_[i + 2]};
        for (std::size_t c = 0; c < kRgb.size(); ++c) {
            if (kRgb[c] == value) return static_cast<int>(c);
        }
        return -1;
    }

    // The top of the run of `colour` that rises from the base line at x; -1 when the base
    // line there is not of that colour.
    int riseFromBase(int x, int colour) const {
        if (at(x, 170) != colour) return -1;
        int y = 170;
        while (y > 0 && at(x, y - 1) == colour)
            --y;
        return y;
    }

  private:
    std::vector<png_byte> rgb_;
};

struct Shown {
    testing::ReplayRun run;
    Picture picture;
    std::string row(int r) const { return run.row("graph", r); }
    std::string colours(int r) const { return run.colourRow("graph", r); }
};

// Writes the year file, opens the year graph from the menu, answers the year question with
// `yearText`, and shoots the graph and the menu it goes back to.
Shown showGraph(const std::filesystem::path& folder, const std::string& yearFile, bool mono,
                const std::string& yearText = "88") {
    writeFile(folder / (yearText + ".DAT"), yearFile);
    auto run =
        runProgramHere("key x\nkey m\nline " + yearText + "\nshot graph\nkey x\nshot menu\nkey E\n",
                       folder, {.color = !mono});
    Picture picture((folder / "graph.png").string());
    return {std::move(run), std::move(picture)};
}

// The five labels of a scale at rows 1, 6, 11, 17 and 22 of a column.
std::vector<std::string> labelsAt(const Shown& shown, std::size_t column, std::size_t width) {
    std::vector<std::string> labels;
    for (const int r : {1, 6, 11, 17, 22})
        labels.push_back(shown.row(r).substr(column - 1, width));
    return labels;
}

using Labels = std::vector<std::string>;

// January 100 miles at an average of 8.0, February 120 at 7.2.
const std::string kWorkedExample =
    "T, 1  5 88 60  480  0 \r\n"
    "T, 2  5 88 120  864  0 \r\n"
    "T, 1  9 88 40  320  0 \r\n";

TEST_F(YearGraph, theWorkedExampleInBothModes) {
    for (const bool mono : {false, true}) {
        const Shown shown = showGraph(folder, kWorkedExample, mono);
        ASSERT_EQ(shown.run.exitCode, 0) << shown.run.errors;
        ASSERT_TRUE(shown.picture.loaded());
        EXPECT_EQ(labelsAt(shown, 2, 7),
                  (Labels{" 9     ", " 8.25  ", " 7.5   ", " 6.75  ", " 6     "}))
            << mono;
        EXPECT_EQ(labelsAt(shown, 71, 6),
                  (Labels{" 140  ", " 125  ", " 110  ", " 95   ", " 80   "}))
            << mono;
        EXPECT_EQ(shown.row(12).substr(74, 6), "TOTAL ");
        EXPECT_EQ(shown.row(13).substr(74, 6), "MILES ");
        EXPECT_EQ(shown.row(14).substr(73, 7), " 220   ");
        EXPECT_EQ(shown.row(13).substr(0, 8), "MINUTES ");
        EXPECT_EQ(shown.row(14).substr(0, 6), "/MILE ");
        EXPECT_EQ(shown.row(23),
                  "1988     JAN  FEB  MAR  APR  MAY  JUN  JUL  AUG  SEP  OCT  NOV  DEC" +
                      std::string(13, ' '));
        EXPECT_EQ(shown.row(25).substr(49, 24), "TYPE ANY KEY TO CONTINUE");
        EXPECT_EQ(shown.run.headerLine("graph", 1), "cursor 25 74");

        const Picture& p = shown.picture;
        const int pace = mono ? kWhite : kRed;
        const int miles = mono ? kWhite : kBrown;
        const int lines = mono ? kWhite : kGrey;
        const int ground = mono ? kBlack : kBlue;
        // The pace bars, filled in both modes: January to y = 57, February to 102.
        EXPECT_EQ(p.riseFromBase(75, pace), 57) << mono;
        EXPECT_EQ(p.riseFromBase(115, pace), 102) << mono;
        EXPECT_EQ(p.riseFromBase(70, pace), 57) << mono;  // the left edge
        EXPECT_EQ(p.at(69, 100), ground) << mono;
        // The miles bars: January to y = 113, February to 57, their right edges at 90 and 130.
        EXPECT_EQ(p.riseFromBase(90, miles), 113) << mono;
        EXPECT_EQ(p.riseFromBase(130, miles), 57) << mono;
        EXPECT_EQ(p.at(91, 150), ground) << mono;
        if (mono) {
            // Empty boxes: the edges and the top, nothing inside.
            EXPECT_EQ(p.at(125, 57), kWhite);
            EXPECT_EQ(p.at(125, 100), kBlack);
            EXPECT_EQ(p.at(85, 150), kBlack);
            EXPECT_EQ(p.at(85, 113), kWhite);
        } else {
            EXPECT_EQ(p.riseFromBase(125, kBrown), 57);
            EXPECT_EQ(p.riseFromBase(85, kBrown), 113);
            EXPECT_EQ(p.at(80, 100), kRed);  // the pace bar's right edge, above the miles bar
            EXPECT_EQ(p.at(80, 113), kBrown);
        }
        // No bar for the months without runs.
        EXPECT_EQ(p.at(155, 169), ground) << mono;
        EXPECT_EQ(p.at(165, 169), ground) << mono;
        // The frame, the ticks of the miles scale and a dash of each quarter line.
        // The left axis runs from the top, but for the cells of the labels printed over it.
        for (const int y : {0, 39, 48, 110, 127, 136, 170})
            EXPECT_EQ(p.at(50, y), lines) << mono << " " << y;
        EXPECT_EQ(p.at(50, 130), ground) << mono;
        EXPECT_EQ(p.riseFromBase(550, lines), 0) << mono;
        EXPECT_EQ(p.at(45, 170), lines) << mono;
        EXPECT_EQ(p.at(44, 170), ground) << mono;
        EXPECT_EQ(p.at(551, 170), ground) << mono;
        for (int y = 10; y <= 160; y += 10) {
            EXPECT_EQ(p.at(555, y), lines) << y;
            EXPECT_EQ(p.at(556, y), ground) << y;
        }
        EXPECT_EQ(p.at(553, 15), ground);
        for (const int y : {42, 85, 128}) {
            EXPECT_EQ(p.at(545, y), lines) << y;
            EXPECT_EQ(p.at(544, y), ground) << y;
        }

        // The legend: red and brown words in colour, the note on the empty boxes in mono.
        if (mono) {
            EXPECT_EQ(shown.row(15).substr(73, 7), "(EMPTY ");
            EXPECT_EQ(shown.row(16).substr(74, 6), "BOXES)");
        } else {
            EXPECT_EQ(shown.row(15).substr(73, 7), std::string(7, ' '));
            EXPECT_EQ(shown.row(16).substr(74, 6), std::string(6, ' '));
            EXPECT_EQ(shown.colours(13).substr(0, 7), "4444444");
            EXPECT_EQ(shown.colours(14).substr(0, 5), "44444");
            EXPECT_EQ(shown.colours(12).substr(74, 5), "66666");
            EXPECT_EQ(shown.colours(14).substr(73, 5), "66666");
            EXPECT_EQ(shown.colours(23).substr(0, 4), "7777");  // back to 7 after the legend
            EXPECT_EQ(shown.colours(25).substr(49, 24), std::string(24, '7'));
        }
        // A key goes back to a fresh menu with the year loaded.
        EXPECT_EQ(shown.run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
    }
}

// A month without runs does not end the scan: the months after it are drawn against scales
// that include them, not past the plot.
TEST_F(YearGraph, monthsAfterAMonthWithoutRunsStandWithinTheScales) {
    struct Case {
        const char* what;
        std::string year;
        int firstMonth, secondMonth;
    };
    const Case cases[] = {
        {"a year that starts in March",
         "T, 3  5 88 60  480  0 \r\nT, 4  5 88 120  864  0 \r\nT, 3  9 88 40  320  0 \r\n", 3, 4},
        {"an injured February", "T, 1  5 88 100  800  0 \r\nT, 3  5 88 120  864  0 \r\n", 1, 3},
    };
    for (const Case& c : cases) {
        const Shown shown = showGraph(folder, c.year, false);
        ASSERT_EQ(shown.run.exitCode, 0) << shown.run.errors;
        EXPECT_EQ(labelsAt(shown, 2, 4), (Labels{" 9  ", " 8.2", " 7.5", " 6.7", " 6  "}))
            << c.what;
        EXPECT_EQ(labelsAt(shown, 71, 5), (Labels{" 140 ", " 125 ", " 110 ", " 95  ", " 80  "}))
            << c.what;
        const int first = 40 * c.firstMonth;
        const int second = 40 * c.secondMonth;
        EXPECT_EQ(shown.picture.riseFromBase(first + 35, kRed), 57) << c.what;
        EXPECT_EQ(shown.picture.riseFromBase(first + 45, kBrown), 113) << c.what;
        EXPECT_EQ(shown.picture.riseFromBase(second + 35, kRed), 102) << c.what;
        EXPECT_EQ(shown.picture.riseFromBase(second + 45, kBrown), 57) << c.what;
    }
}

TEST_F(YearGraph, scaleEndsFromTheSmallestAndLargestMonths) {
    struct Case {
        const char* what;
        std::string year;
        Labels pace;   // column 2
        Labels miles;  // column 71
        const char* total;
    };
    const Case cases[] = {
        {"no runs",
         "",
         {" 1 ", " 75.5 ", " 150 ", " 224.5 ", " 299 "},
         {" 20 ", " 85 ", " 150 ", " 215 ", " 280 "},
         " 0 "},
        {"only months outside 1 to 12",
         "T, 0  5 88 6  48  0 \r\nT, 13  5 88 6.5  52  0 \r\n",
         {" 1 ", " 75.5 ", " 150 ", " 224.5 ", " 299 "},
         {" 20 ", " 85 ", " 150 ", " 215 ", " 280 "},
         " 12 "},  // 12.5 rounds to even
        {"a smallest total of 15 and an average of 7.5",
         "T, 5  1 88 15  112  30 \r\nT, 6  1 88 40  360  0 \r\n",
         {" 10 ", " 9.25 ", " 8.5 ", " 7.75 ", " 7 "},
         {" 60 ", " 45 ", " 30 ", " 15 ", " 0 "},
         " 55 "},
        {"a smallest total of 5 and an average of 6.5",
         "T, 5  1 88 5  32  30 \r\nT, 6  1 88 40  360  0 \r\n",
         {" 10 ", " 8.75 ", " 7.5 ", " 6.25 ", " 5 "},
         {" 60 ", " 45 ", " 30 ", " 15 ", " 0 "},
         " 45 "},
        // Beyond 16 bits the scale and the total are whole numbers all the same.
        {"a month of 40000 miles",
         "T, 1  1 88 40000  320000  0 \r\nT, 2  1 88 30  240  0 \r\n",
         {" 9 ", " 8.5 ", " 8 ", " 7.5 ", " 7 "},
         {" 40020 ", " 30017.5 ", " 20015 ", " 10012.5 ", " 10 "},
         " 40030 "},
    };
    for (const bool mono : {false, true}) {
        for (const Case& c : cases) {
            const Shown shown = showGraph(folder, c.year, mono);
            ASSERT_EQ(shown.run.exitCode, 0) << c.what << shown.run.errors;
            for (std::size_t i = 0; i < 5; ++i) {
                const int r = std::array{1, 6, 11, 17, 22}[i];
                EXPECT_EQ(shown.row(r).substr(1, c.pace[i].size() + 1), c.pace[i] + " ")
                    << c.what << " row " << r;
                EXPECT_EQ(shown.row(r).substr(70, c.miles[i].size()), c.miles[i])
                    << c.what << " row " << r;
            }
            const std::string total = c.total;
            EXPECT_EQ(shown.row(14).substr(73, total.size()), total) << c.what;
        }
    }
}

TEST_F(YearGraph, barsForEveryMonthWithRunsAndNoneForTheOthers) {
    // No runs, or runs only in months outside 1 to 12: no bar anywhere.
    for (const std::string year : {"", "T, 0  5 88 6  48  0 \r\nT, 13  5 88 6  52  0 \r\n"}) {
        const Shown shown = showGraph(folder, year, false);
        ASSERT_EQ(shown.run.exitCode, 0) << shown.run.errors;
        for (int month = 1; month <= 12; ++month) {
            EXPECT_EQ(shown.picture.at(40 * month + 35, 169), kBlue) << month;
            EXPECT_EQ(shown.picture.at(40 * month + 45, 169), kBlue) << month;
        }
    }
    // January's runs were logged with a time of 0: a pace sum of 0, still a month with runs.
    // Paces 0 and 8 give the pace scale -1 to 9; miles of 10 and 20, 0 to 40.
    const Shown shown =
        showGraph(folder, "R, 1  5 88 10  0  0 \r\nT, 2  5 88 20  160  0 \r\n", false);
    ASSERT_EQ(shown.run.exitCode, 0) << shown.run.errors;
    EXPECT_EQ(shown.row(22).substr(1, 3), "-1 ");
    EXPECT_EQ(shown.picture.riseFromBase(75, kRed), 153);    // 170 - 17
    EXPECT_EQ(shown.picture.riseFromBase(85, kBrown), 128);  // 127.5 goes to the even pixel
    EXPECT_EQ(shown.picture.riseFromBase(115, kRed), 17);    // 170 - 153
    EXPECT_EQ(shown.picture.riseFromBase(125, kBrown), 85);
}

TEST_F(YearGraph, aBarBelowTheBaseLineIsClippedAtTheScreensEdge) {
    // A month of negative miles (typed by hand) reaches below the base line, past the screen.
    for (const char* miles : {"-10", "-1000000"}) {
        const Shown shown = showGraph(
            folder, std::string("T, 1  5 88 ") + miles + "  80  0 \r\nT, 2  5 88 10  80  0 \r\n",
            false);
        ASSERT_EQ(shown.run.exitCode, 0) << miles << shown.run.errors;
        for (const int y : {171, 199})
            EXPECT_EQ(shown.picture.at(85, y), kBrown) << miles << " " << y;
        EXPECT_EQ(shown.picture.at(85, 169), kBlue) << miles;
        EXPECT_EQ(shown.picture.at(125, 171), kBlue) << miles;
    }
}

TEST_F(YearGraph, rowTwentyThreeGivesTheYearItsCentury) {
    struct Case {
        const char* yearText;
        const char* shown;
    };
    for (const Case& c : {Case{"26", "2026 "}, Case{"88", "1988 "}, Case{"1988", "1988 "}}) {
        // One year, one file: 88.DAT beside 1988.DAT would be refused.
        std::filesystem::remove(folder / "88.DAT");
        const Shown shown = showGraph(folder, kWorkedExample, false, c.yearText);
        ASSERT_EQ(shown.run.exitCode, 0) << shown.run.errors;
        EXPECT_EQ(shown.row(23).substr(0, 5), c.shown) << c.yearText;
    }
}

TEST_F(YearGraph, opensByAClickOnItsMenuRowAndGoesBackOnAClickInBothModes) {
    writeFile(folder / "88.DAT", kWorkedExample);
    for (const bool mono : {false, true}) {
        // The button still down from the menu's click does not end the wait at once.
        const auto run = runProgramHere(
            "key x\nkey y\nline 88\nclick 300 107\nshot graph\nclick 300 10\nshot menu\nkey E\n",
            folder, {.color = !mono});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.row("graph", 23).substr(0, 13), "1988     JAN ") << mono;
        EXPECT_EQ(run.row("graph", 14).substr(73, 5), " 220 ") << mono;
        EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
    }
}

TEST_F(YearGraph, valuesBeyondTheirStoresEndOnTheErrorScreen) {
    struct Case {
        const char* what;
        std::string year;
        int location;
    };
    const Case cases[] = {
        {"the year's miles beyond the single range",
         "T, 0  5 88 3E38  8  0 \r\n"
         "T, 0  6 88 3E38  8  0 \r\n",
         400},
        {"a month beyond 32 bits", "T, 4  5 88 3E9  8  0 \r\n", 401},
        {"the total beyond 32 bits", "T, 0  5 88 3E9  8  0 \r\n", 402},
    };
    for (const Case& c : cases) {
        writeFile(folder / "88.DAT", c.year);
        const auto run = runProgramHere("key x\nkey m\nline 88\nshot error\nkey x\n", folder);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        const std::string codes = testing::errorCodesRow(6, c.location);
        EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes) << c.what;
    }
}

}  // namespace
}  // namespace sm
