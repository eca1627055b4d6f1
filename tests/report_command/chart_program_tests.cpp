// The report program's charts run as installed, over the year files of its own tests: the
// chart in the width and characters its environment asks for, records kept as a table, the
// picture to a file or to standard output, and what cannot be drawn or written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/replay_run.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::runProgram;

std::filesystem::path threeYears() {
    auto folder = testing::scratchFolder("chart");
    for (const char* year : {"24", "25", "26"})
        testing::copyFixture(std::string("report_") + year + ".DAT", folder,
                             std::string(year) + ".DAT");
    return folder;
}

// In characters: UTF-8's continuation bytes are not counted.
std::size_t longestLine(const std::string& text) {
    std::size_t longest = 0;
    std::size_t line = 0;
    for (const char ch : text) {
        if (ch == '\n') {
            longest = std::max(longest, line);
            line = 0;
        } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
            ++line;
        }
    }
    return longest;
}

bool allAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

// Each test is a process of its own, so the environment set here is this test's alone.
class ChartProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("COLUMNS");
        unsetenv("NO_COLOR");
        setenv("LC_ALL", "C.UTF-8", 1);
    }
};

TEST_F(ChartProgram, theChartTakesTheWidthAndTheCharactersItsEnvironmentGives) {
    const auto folder = threeYears();
    // Not a terminal: 100 columns, and no colours.
    // The months spread over the width they are given.
    const auto plain = runProgram(SM_REPORT_PATH, "--chart months 26", folder);
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_TRUE(plain.out.starts_with("months: 2026, miles a month and so far\nmiles"))
        << plain.out;
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
    EXPECT_NE(plain.out.find("█"), std::string::npos);
    EXPECT_GT(longestLine(plain.out), 80u);
    EXPECT_LE(longestLine(plain.out), 100u);
    setenv("COLUMNS", "132", 1);
    const auto wide = runProgram(SM_REPORT_PATH, "--chart months 26", folder);
    EXPECT_GT(longestLine(wide.out), 100u) << wide.out;
    EXPECT_LE(longestLine(wide.out), 132u) << wide.out;
    setenv("LC_ALL", "C", 1);
    const auto ascii = runProgram(SM_REPORT_PATH, "--chart months 26", folder);
    EXPECT_TRUE(allAscii(ascii.out)) << ascii.out;
    EXPECT_NE(ascii.out.find('#'), std::string::npos);
    // The same rows, mark for mark, only the characters differ: as many lines.
    EXPECT_EQ(std::count(ascii.out.begin(), ascii.out.end(), '\n'),
              std::count(wide.out.begin(), wide.out.end(), '\n'));
}

TEST_F(ChartProgram, eachReportDrawsItsYearAndRecordsKeepsItsTable) {
    const auto folder = threeYears();
    const struct {
        const char* arguments;
        const char* title;
    } cases[] = {
        {"--chart weeks", "weeks: 2026 beside 2025, miles a week\n"},
        {"--chart weeks 26 24", "weeks: 2024, miles a week\n"},
        {"--chart --km weeks 25", "weeks: 2025 beside 2024, km a week\n"},
        {"--chart --goal 100 months 26",
         "months: 2026, miles a month and so far, goal 100 miles\n"},
        {"--chart load 26", "load: 2026, miles a week and the four-week average\n"},
        {"--chart days 26", "days: 2026, miles a day\n"},
        {"--chart eddington 26", "eddington: 2026, days of at least each number of miles\n"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(SM_REPORT_PATH, c.arguments, folder);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_TRUE(run.out.starts_with(c.title)) << c.arguments << ":\n" << run.out;
    }
    const auto table = runProgram(SM_REPORT_PATH, "records", folder);
    const auto charted = runProgram(SM_REPORT_PATH, "--chart records", folder);
    EXPECT_EQ(charted.exitCode, 0);
    EXPECT_EQ(charted.out, table.out);
    // An empty folder has no year to draw, which is no fault.
    const auto empty = runProgram(SM_REPORT_PATH, "--chart weeks", testing::scratchFolder("chart"));
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.errors, "stridemonitor-report: no year to draw\n");
}

TEST_F(ChartProgram, thePictureGoesToItsFileOrToStandardOutput) {
    const auto folder = threeYears();
    const auto file = runProgram(SM_REPORT_PATH, "--svg 'the weeks.svg' weeks 26", folder);
    EXPECT_EQ(file.exitCode, 0);
    EXPECT_EQ(file.out, "");
    const std::string picture = testing::fileBytes(folder / "the weeks.svg");
    EXPECT_TRUE(picture.starts_with("<?xml")) << picture.substr(0, 100);
    EXPECT_NE(picture.find("<title>weeks: 2026 beside 2025, miles a week</title>"),
              std::string::npos);
    // To standard output, the same picture; beside the table's CSV, the table as ever.
    const auto out = runProgram(SM_REPORT_PATH, "--svg - weeks 26", folder);
    EXPECT_EQ(out.out, picture);
    const auto csv = runProgram(SM_REPORT_PATH, "--csv --svg=days.svg days 26", folder);
    EXPECT_EQ(csv.out, runProgram(SM_REPORT_PATH, "--csv days 26", folder).out);
    EXPECT_NE(testing::fileBytes(folder / "days.svg").find("<title>days: 2026"), std::string::npos);
    // Both at once: the chart on standard output, the picture in its file.
    const auto both = runProgram(SM_REPORT_PATH, "--chart --svg load.svg load 26", folder);
    EXPECT_TRUE(both.out.starts_with("load: 2026")) << both.out;
    EXPECT_TRUE(testing::fileBytes(folder / "load.svg").starts_with("<?xml"));
    // The picture's name is the command line's, from the folder the program started in, not
    // from the year files' folder.
    std::filesystem::create_directory(folder / "out");
    const auto there =
        runProgram(SM_REPORT_PATH, "--dir .. --svg here.svg weeks 26", folder / "out");
    EXPECT_EQ(there.exitCode, 0) << there.errors;
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "here.svg"));
    EXPECT_FALSE(std::filesystem::exists(folder / "here.svg"));
    // A picture that cannot be written is said, with the system's reason, and is status 1.
    const auto missing = runProgram(SM_REPORT_PATH, "--svg missing/weeks.svg weeks 26", folder);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.errors,
              "stridemonitor-report: line 11 of 26.DAT is left out: its month and day make no "
              "date.\nstridemonitor-report: cannot write the chart to missing/weeks.svg: No "
              "such file or directory\n");
}

}  // namespace
}  // namespace sm
