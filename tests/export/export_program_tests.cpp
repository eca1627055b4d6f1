// The export program run as installed: a year's rows byte for byte, every year of a folder,
// and the table read back by the importer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/replay_run.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::fileBytes;
using testing::runProgram;
using testing::writeFile;

constexpr const char* kHeader =
    "date,month,day,year,kind,miles,km,minutes,seconds,pace_per_mile,pace_per_km\r\n";
const std::string k88Rows =
    "1988-03-05,3,5,1988,T,6.20,9.98,45,30,7:20,4:34\r\n"
    "1988-10-12,10,12,1988,R,3.10,4.99,19,48,6:23,3:58\r\n"
    "1988-03-09,3,9,1988,T,5.00,8.05,39,59.7,8:00,4:58\r\n";

TEST(ExportProgram, writesTheRowsOfEachYearByteForByte) {
    const auto folder = testing::scratchFolder("export");
    const auto years = folder / "years";
    std::filesystem::create_directory(years);
    testing::copyFixture("88.DAT", years);
    // A day that no February has, one that 2024's has, a kind that needs quotes, and values
    // below 1 and with decimals as typed.
    writeFile(years / "24.dat", "T, 2  30 24 .5  4  5.5 \r\n\"R,x\", 2  29 24 3.1  19  48 \r\n");
    const auto run = runProgram(SM_EXPORT_PATH, "--dir years 88 24.DAT", folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.out, kHeader + k88Rows +
                           ",2,30,2024,T,0.50,0.80,4,5.5,8:11,5:05\r\n"
                           "2024-02-29,2,29,2024,\"R,x\",3.10,4.99,19,48,6:23,3:58\r\n");
}

// Rows twice would count twice in a spreadsheet's sums: a file goes out once, by whatever
// names it is asked for, as the report counts it once.
TEST(ExportProgram, aFileNamedTwiceGoesOutOnce) {
    const auto folder = testing::scratchFolder("export");
    testing::copyFixture("88.DAT", folder);
    const auto run = runProgram(SM_EXPORT_PATH, "88 88.DAT 88 88.dat", folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.out, kHeader + k88Rows);
}

// A file whose name gives no year has no date to write for its runs.
TEST(ExportProgram, aFileNamedThatGivesNoYearIsNamedAndLeftOut) {
    const auto folder = testing::scratchFolder("export");
    testing::copyFixture("88.DAT", folder);
    testing::copyFixture("88.DAT", folder, "88B.DAT");
    const auto run = runProgram(SM_EXPORT_PATH, "88B 88", folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.out, kHeader + k88Rows);
    EXPECT_EQ(run.errors,
              "stridemonitor-export: 88B.DAT is left out: its name gives no year, as "
              "26.DAT or 2026.DAT does.\n");
}

TEST(ExportProgram, withNoYearNamedEveryYearFileGoesOutAndEachThatDoesNotLoadIsNamed) {
    const auto folder = testing::scratchFolder("export");
    testing::copyFixture("88.DAT", folder);
    writeFile(folder / "2024.DAT", "T, 2  29 24 3.1  19  48 \r\n");
    writeFile(folder / "25.DAT", "");  // left by the entry form for a year typed by mistake
    writeFile(folder / "27.DAT", "T, 1  1 27 0  30  0 \r\n");
    writeFile(folder / "notes.txt", "not a year\r\n");
    // In the order of the years, as the report reads them.
    const std::string rows =
        kHeader + k88Rows + "2024-02-29,2,29,2024,T,3.10,4.99,19,48,6:23,3:58\r\n";
    const auto run = runProgram(SM_EXPORT_PATH, "", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, rows);
    EXPECT_EQ(run.errors,
              "stridemonitor-export: error 11 at 103, IN 27.DAT, LINE 1: Line 1 of 27.DAT is a "
              "run of 0 miles, whose pace cannot be worked out.\n");

    std::filesystem::remove(folder / "27.DAT");
    const auto good = runProgram(SM_EXPORT_PATH, "", folder);
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.errors, "");
    EXPECT_EQ(good.out, rows);
}

TEST(ExportProgram, aBadCommandLineIsStatusTwo) {
    const auto folder = testing::scratchFolder("export");
    const struct {
        const char* arguments;
        const char* error;  // the first line, after "stridemonitor-export: "
    } cases[] = {
        {"--dir", "--dir needs a folder"},
        {"--sort 88", "unknown option --sort"},
        {"--dir missing 88", "cannot use the folder missing: No such file or directory"},
        // Two folders are refused, whichever is given last.
        {"--dir a --dir b 26", "--dir a and --dir b both choose the folder; give one"},
        {"--dir . --data 26", "--dir and --data both choose the folder; give one"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(SM_EXPORT_PATH, c.arguments, folder);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_TRUE(run.errors.starts_with(std::string("stridemonitor-export: ") + c.error + "\n"))
            << c.arguments << ": " << run.errors;
    }
    // The same folder twice is one folder.
    const auto twice = runProgram(SM_EXPORT_PATH, "--dir . --dir=. 26", folder);
    EXPECT_EQ(twice.errors, "stridemonitor-export: 26.DAT was not found.\n");
}

// --help and --version answer before anything else is looked at, the folder and the years
// among them, as the main program's do; a fault met before them is still the answer.
TEST(ExportProgram, helpAndVersionEndAtOnceWithStatusZero) {
    const auto folder = testing::scratchFolder("export");
    const struct {
        const char* arguments;
        const char* firstLine;
    } cases[] = {
        {"--help", "Usage: stridemonitor-export [--dir FOLDER | --data] [YEAR...]"},
        {"-h", "Usage: stridemonitor-export [--dir FOLDER | --data] [YEAR...]"},
        {"--dir missing 88 --help --sort", "Usage: stridemonitor-export"},
        {"--version", "STRIDEMONITOR Version 4.1"},
        {"99 --version", "STRIDEMONITOR Version 4.1"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(SM_EXPORT_PATH, c.arguments, folder);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_EQ(run.errors, "") << c.arguments;
        EXPECT_TRUE(run.out.starts_with(c.firstLine)) << c.arguments << ": " << run.out;
        EXPECT_TRUE(run.out.ends_with("\n")) << c.arguments;
    }
    EXPECT_EQ(runProgram(SM_EXPORT_PATH, "--version", folder).out, "STRIDEMONITOR Version 4.1\n");
    EXPECT_EQ(runProgram(SM_EXPORT_PATH, "--help", folder).out,
              runProgram(SM_EXPORT_PATH, "-h", folder).out);

    // Before them a fault wins; after "--" they are years, here a file that is missing.
    EXPECT_EQ(runProgram(SM_EXPORT_PATH, "--sort --help", folder).exitCode, 2);
    const auto named = runProgram(SM_EXPORT_PATH, "-- --version", folder);
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.errors, "stridemonitor-export: --version.DAT was not found.\n");
}

// The export's own table imports again, and adds nothing to the year it came from.
TEST(ExportProgram, exportingThenImportingAddsNothing) {
#if __has_include("import/csv_activities.h")
    const auto folder = testing::scratchFolder("export");
    testing::copyFixture("88.DAT", folder);
    const auto exported = runProgram(SM_EXPORT_PATH, "88", folder);
    ASSERT_EQ(exported.exitCode, 0) << exported.errors;
    writeFile(folder / "88.csv", exported.out);
    const auto imported = runProgram(SM_IMPORT_PATH, "88.csv", folder);
    EXPECT_EQ(imported.exitCode, 0) << imported.errors;
    EXPECT_EQ(imported.out.substr(imported.out.rfind("0 added")),
              "0 added, 3 skipped, 0 passed over, 0 refused\n");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), fileBytes(SM_SOURCE_DIR "/tests/files/88.DAT"));
#else
    GTEST_SKIP() << "the importer reads no CSV tables in this build";
#endif
}

}  // namespace
}  // namespace sm
