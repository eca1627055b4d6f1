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
    EXPECT_EQ(run.out, "0 added, 0 skipped, 3 refused\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder / "years"));
}

}  // namespace
}  // namespace sm
