// The year question: the message it keeps above itself when it is asked again.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "log/training_log.h"
#include "log/year_question.h"
#include "support/scratch_test.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::runProgramHere;

using YearQuestion = testing::ScratchFolderTest;

// A refused name asks the year again; the reason stays on the screen until it is answered,
// from the menu's year access and from the entry form alike.
TEST_F(YearQuestion, keepsTheInvalidNameMessageAboveItUntilAnswered) {
    testing::copyFixture("88.DAT", folder);
    for (const char* choice : {"Y", "A"}) {
        injectFileFault({FileOp::Open, ENAMETOOLONG});
        const auto run = runProgramHere(
            std::string("key x\nkey ") + choice + "\nline 88\nshot asked\nline 88\nshot answered\n",
            folder);
        EXPECT_EQ(run.row("asked", 6).substr(0, 30), "** ERROR - Invalid file name  ") << choice;
        EXPECT_EQ(run.row("asked", 8).substr(0, 55),
                  "Enter the last two digits of the year of new data (YR) ")
            << choice;
        EXPECT_EQ(run.row("asked", 10), std::string(80, ' ')) << choice;
        EXPECT_EQ(yearQuestionNotice, "") << choice;
        clearFileFaults();
    }
}

std::vector<std::string> yearFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        if (name.find(".DAT") != std::string::npos) names.push_back(name);
    }
    return names;
}

// Escape wherever a year is asked goes back to the menu: nothing is opened or made, and the
// year loaded before (88.DAT, with its three entries) is still the one loaded.
TEST_F(YearQuestion, escapeReturnsToTheMenuWithTheYearAsItWas) {
    testing::copyFixture("88.DAT", folder);
    struct Case {
        const char* name;
        const char* keys;  // after 88.DAT is loaded
    };
    const Case cases[] = {
        {"another year", "key y\ntype 8\nkey Escape\n"},
        {"the entry form", "key a\ntype 77\nkey Escape\n"},
        {"asked again after an invalid name", "key y\nline a/b\ntype 7\nkey Escape\n"},
        {"the not-found screen", "key y\nline 77\nshot notFound\nkey Escape\n"},
        {"a new year from the not-found screen", "key y\nline 77\nkey n\nkey Escape\n"},
        {"another name from the not-found screen", "key y\nline 77\nkey o\nkey Escape\n"},
    };
    for (const Case& c : cases) {
        const auto run =
            runProgramHere(std::string("key x\nkey y\nline 88\n") + c.keys + "shot menu\nkey E\n",
                           folder, {.pointer = false});
        ASSERT_EQ(run.exitCode, 0) << c.name;
        EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT")
            << c.name;
        EXPECT_EQ(entryCount, 4) << c.name;
        EXPECT_EQ(yearText, "88") << c.name;
        EXPECT_EQ(yearFiles(folder), std::vector<std::string>{"88.DAT"}) << c.name;
    }
    // A report that asked for the year goes back to the menu too, with nothing loaded.
    const auto report = runProgramHere("key x\nkey t\ntype 88\nkey Escape\nshot menu\nkey E\n",
                                       folder, {.pointer = false});
    EXPECT_EQ(report.row("menu", 8).substr(22, 26), "STRIDEMONITOR Version 4.1 ");
    EXPECT_EQ(entryCount, 0);
    const auto run =
        runProgramHere("key x\nkey y\nline 77\nshot notFound\nkey Escape\nkey E\n", folder);
    EXPECT_EQ(run.row("notFound", 19).substr(0, 33), "Press Esc to return to the menu. ")
        << run.shot("notFound");
}

}  // namespace
}  // namespace sm
