// The year question: the message it keeps above itself when it is asked again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "data/training_log.h"
#include "log_screens/year_question.h"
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

// A year has one file: 2026 opens 26.DAT and 88 opens 1988.DAT, for the year access and for
// the form, which never makes a second file for a year that has one. The menu's title line
// gives the year in full either way.
TEST_F(YearQuestion, eitherNameOfAYearOpensItsOneFile) {
    testing::writeFile(folder / "26.DAT", "T, 1  5 26 3  24  0 \r\n");
    testing::writeFile(folder / "1988.DAT", "T, 1  5 88 3  24  0 \r\n");
    struct Case {
        const char* typed;
        const char* file;
        const char* title;
    };
    for (const Case& c : {Case{"2026", "26.DAT", "Ready to access data from 2026.DAT"},
                          Case{"88", "1988.DAT", "Ready to access data from 1988.DAT"}}) {
        const auto run = runProgramHere(
            std::string("key x\nkey y\nline ") + c.typed + "\nshot menu\nkey a\nline " + c.typed +
                "\nline t\nline 1\nline 6\nline 3\nline 24\nline 0\nkey C\nkey R\nkey E\n",
            folder, {.pointer = false});
        ASSERT_EQ(run.exitCode, 0) << c.typed << run.errors;
        EXPECT_EQ(run.row("menu", 8).substr(22, 34), c.title) << c.typed;
        EXPECT_EQ(testing::fileBytes(folder / c.file).substr(22, 4), "T, 1") << c.typed;
    }
    std::vector<std::string> names = yearFiles(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1988.DAT", "26.DAT"}));
}

// Both files of a year, made before a year had one: refused at the question with the line
// that says how to join them, and asked again; nothing is opened or made.
TEST_F(YearQuestion, aYearInTwoFilesIsRefusedUntilJoined) {
    testing::writeFile(folder / "26.DAT", "T, 1  5 26 3  24  0 \r\n");
    testing::writeFile(folder / "2026.DAT", "T, 1  6 26 3  24  0 \r\n");
    for (const char* choice : {"y", "a"}) {
        const auto run = runProgramHere(
            std::string("key x\nkey ") + choice + "\nline 2026\nshot asked\nkey Escape\nkey E\n",
            folder, {.pointer = false});
        ASSERT_EQ(run.exitCode, 0) << choice << run.errors;
        // Broken between words, not at the screen's edge.
        EXPECT_EQ(run.row("asked", 6),
                  "26.DAT and 2026.DAT hold one year: join them (cat 2026.DAT >> 26.DAT), then"
                  "     ")
            << choice;
        EXPECT_EQ(run.row("asked", 7).substr(0, 16), "remove 2026.DAT ") << choice;
        EXPECT_EQ(run.row("asked", 8).substr(0, 55),
                  "Enter the last two digits of the year of new data (YR) ")
            << choice;
        EXPECT_EQ(testing::fileBytes(folder / "26.DAT"), "T, 1  5 26 3  24  0 \r\n");
        EXPECT_EQ(testing::fileBytes(folder / "2026.DAT"), "T, 1  6 26 3  24  0 \r\n");
    }
}

}  // namespace
}  // namespace sm
