// The export and the report name a year file that does not load, or a folder they cannot use,
// in the program's own words, the same line from both, and write nothing on standard output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/replay_run.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::runProgram;
using testing::writeFile;

std::filesystem::path faultyYears() {
    auto folder = testing::scratchFolder("companion-errors");
    testing::copyFixture("88.DAT", folder);
    writeFile(folder / "25.DAT", "T, 1  1 25 3  30  0 \r\nT, 3\r\n");
    writeFile(folder / "26.DAT",
              "T, 1  1 26 3  30  0 \r\nT, 2  2 26 4  30  0 \r\nT, 3  5 26 O  30  0 \r\n");
    writeFile(folder / "27.DAT", "T, 1  1 27 0  30  0 \r\n");
    // A last line cut short: the program offers to cut it off; a companion only names it.
    writeFile(folder / "29.DAT", "T, 1  1 29 3  30  0 \r\nT, 3  5 29 .");
    std::filesystem::create_directory(folder / "30.DAT");
    writeFile(folder / "31.DAT", "T, 1  1 31 3  30  0 \r\n");
    std::filesystem::permissions(folder / "31.DAT", std::filesystem::perms::none);
    writeFile(folder / "not-a-folder", "");
    return folder;
}

TEST(CompanionErrors, eachIsTheProgramsSentence) {
    const auto folder = faultyYears();
    const struct {
        const char* options;  // before the report's name
        const char* years;
        const char* error;  // after "PROGRAM: "
        int status;
        bool asRoot = true;  // root reads any file
    } cases[] = {
        // The program asks again for these, with no codes: so do the companions.
        {"", "88 1999", "1999.DAT was not found.", 1},
        {"", "88 ../88", "../88.DAT cannot be the name of a file in this folder.", 1},
        // Its error screen in one line: codes, place, sentence.
        {"", "88 26",
         "error 5 at 102, IN 26.DAT, LINE 3: A number in line 3 of 26.DAT cannot be read.", 1},
        {"", "25 88",
         "error 62 at 102, IN 25.DAT, LINE 2: Line 2 of 25.DAT ends before its entry does: "
         "each entry is a kind, a comma and six numbers.",
         1},
        {"", "27",
         "error 11 at 103, IN 27.DAT, LINE 1: Line 1 of 27.DAT is a run of 0 miles, whose pace "
         "cannot be worked out.",
         1},
        {"", "29",
         "error 5 at 102, IN 29.DAT, LINE 2: A number in line 2 of 29.DAT cannot be read.", 1},
        {"", "30",
         "error 75 at 101: 30.DAT cannot be used: it is no plain file, or it holds data behind "
         "a Ctrl-Z.",
         1},
        {"", "31", "error 70 at 101: 31.DAT cannot be read: this user may not read it.", 1, false},
        // A folder: the system's reason.
        {"--dir missing", "88", "cannot use the folder missing: No such file or directory", 2},
        {"--dir not-a-folder", "88", "cannot use the folder not-a-folder: Not a directory", 2},
    };
    for (const auto& c : cases) {
        if (!c.asRoot && ::geteuid() == 0) continue;
        const std::string options = c.options;
        for (const auto& [program, name, arguments] :
             {std::tuple{SM_EXPORT_PATH, "stridemonitor-export", options + " " + c.years},
              std::tuple{SM_REPORT_PATH, "stridemonitor-report", options + " weeks " + c.years}}) {
            const auto run = runProgram(program, arguments, folder);
            EXPECT_EQ(run.exitCode, c.status) << name << " " << arguments;
            EXPECT_EQ(run.errors, std::string(name) + ": " + c.error + "\n")
                << name << " " << arguments;
            EXPECT_EQ(run.out, "") << name << " " << arguments;
        }
    }
}

// The importer names a folder it cannot use in the same words; it writes there too.
TEST(CompanionErrors, theImporterGivesTheFoldersReason) {
    const auto folder = faultyYears();
    for (const auto& [options, error] :
         {std::pair{"--dir missing", "cannot use the folder missing: No such file or directory"},
          std::pair{"--dir not-a-folder", "cannot use the folder not-a-folder: Not a directory"}}) {
        const auto run = runProgram(SM_IMPORT_PATH, std::string(options) + " x.gpx", folder);
        EXPECT_EQ(run.exitCode, 2) << options;
        EXPECT_EQ(run.errors, std::string("stridemonitor-import: ") + error + "\n") << options;
        EXPECT_EQ(run.out, "") << options;
    }
}

// Standard output on a full disk: the status says it failed, and the line says why.
TEST(CompanionErrors, anOutputThatCannotBeWrittenGivesTheSystemsReason) {
    const auto folder = faultyYears();
    const std::filesystem::path err = folder / ".err.txt";
    for (const auto& [program, name, arguments] :
         {std::tuple{SM_EXPORT_PATH, "stridemonitor-export", "88"},
          std::tuple{SM_REPORT_PATH, "stridemonitor-report", "weeks 88"}}) {
        const std::string command = "cd '" + folder.string() + "' && '" + program + "' " +
                                    arguments + " > /dev/full 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << name;
        const std::string what = std::string(name) == "stridemonitor-export" ? "table" : "report";
        EXPECT_EQ(testing::fileBytes(err),
                  std::string(name) + ": cannot write the " + what + ": No space left on device\n");
    }
}

}  // namespace
}  // namespace sm
