// The import program run as installed: its command line, and files it must refuse without
// waiting on them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/replay_run.h"

namespace sm {
namespace {

using testing::runProgram;
using testing::writeFile;

TEST(ImportProgram, aBadCommandLineIsStatusTwo) {
    const auto folder = testing::scratchFolder("import");
    writeFile(folder / "a.gpx", "x");
    for (const char* arguments :
         {"", "--dry-run", "--fast a.gpx", "--dir", "--dir missing a.gpx"}) {
        const auto run = runProgram(SM_IMPORT_PATH, arguments, folder);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_NE(run.errors, "") << arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

// --help and --version answer before anything else is looked at, the folder among them, as
// the main program's do; a fault met before them is still the answer.
TEST(ImportProgram, helpAndVersionEndAtOnceWithStatusZero) {
    const auto folder = testing::scratchFolder("import");
    const struct {
        const char* arguments;
        const char* firstLine;
    } cases[] = {
        {"--help", "Usage: stridemonitor-import [--race] [--dir FOLDER | --data] [--dry-run] FILE..."},
        {"-h", "Usage: stridemonitor-import [--race] [--dir FOLDER | --data] [--dry-run] FILE..."},
        {"--race --dir missing --help --fast", "Usage: stridemonitor-import"},
        {"--version", "STRIDEMONITOR Version 4.1"},
        {"--dir missing --version a.gpx", "STRIDEMONITOR Version 4.1"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(SM_IMPORT_PATH, c.arguments, folder);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_EQ(run.errors, "") << c.arguments;
        EXPECT_TRUE(run.out.starts_with(c.firstLine)) << c.arguments << ": " << run.out;
        EXPECT_TRUE(run.out.ends_with("\n")) << c.arguments;
    }
    EXPECT_EQ(runProgram(SM_IMPORT_PATH, "--version", folder).out, "STRIDEMONITOR Version 4.1\n");
    EXPECT_EQ(runProgram(SM_IMPORT_PATH, "--help", folder).out,
              runProgram(SM_IMPORT_PATH, "-h", folder).out);
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // Before them a fault wins; after "--" they are names of files.
    EXPECT_EQ(runProgram(SM_IMPORT_PATH, "--fast --help", folder).exitCode, 2);
    const auto named = runProgram(SM_IMPORT_PATH, "--dry-run -- --help", folder);
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.errors, "stridemonitor-import: --help: No such file or directory\n");
}

TEST(ImportProgram, refusesAFifoAndAFileOfNoKnownFormAndGoesOn) {
    const auto folder = testing::scratchFolder("import");
    std::filesystem::create_directory(folder / "years");
    writeFile(folder / "notes.txt", "not a run\n");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const auto run = runProgram(SM_IMPORT_PATH, "--dir years pipe notes.txt /dev/zero", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors,
              "stridemonitor-import: pipe: not a regular file\n"
              "stridemonitor-import: notes.txt: not GPX, TCX or FIT\n"
              "stridemonitor-import: /dev/zero: not a regular file\n");
    EXPECT_EQ(run.out, "0 added, 0 skipped, 0 passed over, 3 refused\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder / "years"));
}

}  // namespace
}  // namespace sm
