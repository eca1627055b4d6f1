// Opening a year from the menu: loading, paces, the menu's title line, and the failures that
// end on the general error screen.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "base/failure.h"
#include "base/file_io.h"
#include "data/training_log.h"
#include "data/year_file.h"
#include "log_screens/year_access.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "shell/startup.h"
#include "support/replay_run.h"
#include "support/scratch_test.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::fileBytes;
using testing::runProgramHere;
using testing::scratchFolder;
using testing::writeFile;

using YearAccess = testing::ScratchFolderTest;

// A load fills the slots from 1 upwards and works out a pace for each entry. The menu then shows
// the file in place of its title, with the century added: 88.DAT appears as 1988.DAT.
TEST_F(YearAccess, loadsEveryEntryWithItsPaceAndNamesTheFileOnTheMenu) {
    testing::copyFixture("88.DAT", folder);
    const auto run =
        runProgramHere("key x\nkey y\nshot question\nline 88\nshot menu\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("question", 8).substr(0, 55),
              "Enter the last two digits of the year of new data (YR) ");
    EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
    // entryCount is the index of the first free slot, so 4 means entries in slots 1 to 3. The
    // checks of the slots below make sense only if this holds, which is why it stops the test.
    ASSERT_EQ(entryCount, 4);
    const LogEntry& first = trainingLog.slots[1];
    EXPECT_EQ(first.kind, "T");
    EXPECT_EQ(first.month, 3);
    EXPECT_EQ(first.day, 5);
    EXPECT_EQ(first.year, 88);
    // Miles are held in single precision. The literal needs its F, since 6.2 as a double is a
    // different number and the comparison is exact.
    EXPECT_EQ(first.miles, 6.2F);
    EXPECT_EQ(first.paceMinutes, 7);
    EXPECT_EQ(first.paceSeconds, 20);
    EXPECT_EQ(trainingLog.slots[2].kind, "R");
    // The 23 seconds of this race turn up again in
    // aShorterYearLeavesStalePaceFieldsInTheClearedSlots.
    EXPECT_EQ(trainingLog.slots[2].paceSeconds, 23);
    // 59.94 seconds round to 60 and carry into the minutes.
    EXPECT_EQ(trainingLog.slots[3].paceMinutes, 8);
    EXPECT_EQ(trainingLog.slots[3].paceSeconds, 0);
    // The slot after the last entry has been cleared: an empty kind and month 0 mark it as unused.
    EXPECT_EQ(trainingLog.slots[4].kind, "");
    EXPECT_EQ(trainingLog.slots[4].month, 0);
}

TEST_F(YearAccess, commasLfLineEndsAndAMissingLastLineEndLoadAlike) {
    testing::copyFixture("89.DAT", folder);
    const auto run = runProgramHere("key x\nkey y\nline 89\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Two entries: a last line without a line end still counts as an entry and is not dropped as
    // unfinished.
    ASSERT_EQ(entryCount, 3);
    EXPECT_EQ(trainingLog.slots[1].minutes, 45);
    EXPECT_EQ(trainingLog.slots[2].kind, "R");
    EXPECT_EQ(trainingLog.slots[2].seconds, 48);
}

// Editors leave empty lines behind, at the end and between lines; they hold no entry.
TEST_F(YearAccess, blankLinesAnywhereHoldNoEntry) {
    // The first file ends with an empty line. The second also has one at the start, some between
    // the entries, one of them made of spaces, and ends in spaces with no line end, which must not
    // be taken for an entry cut short.
    const std::string cases[] = {
        "T,3,5,92,6.2,45,30\nR,3,12,92,3.1,19,48\n\n",
        "\r\nT,3,5,92,6.2,45,30\r\n   \r\n\r\nR,3,12,92,3.1,19,48\r\n  ",
    };
    for (const std::string& bytes : cases) {
        writeFile(folder / "92.DAT", bytes);
        const auto run = runProgramHere("key x\nkey y\nline 92\nshot menu\nkey E\n", folder);
        ASSERT_EQ(run.exitCode, 0) << bytes;
        EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1992.DAT");
        ASSERT_EQ(entryCount, 3) << bytes;
        EXPECT_EQ(trainingLog.slots[1].kind, "T");
        // Day 12 belongs to the second entry, so the blank lines before it did not use up a slot.
        EXPECT_EQ(trainingLog.slots[2].day, 12);
    }
}

// A year file with no bytes is a valid year without entries. It is neither a missing file nor one
// that ends inside an entry, and the count of 1 points to the first slot as the free one.
TEST_F(YearAccess, anEmptyFileLoadsWithEntryCountOne) {
    writeFile(folder / "90.DAT", "");
    const auto run = runProgramHere("key x\nkey y\nline 90\nshot menu\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(entryCount, 1);
    EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1990.DAT");
}

TEST_F(YearAccess, anEmptyAnswerAsksAgainOnTheNextLine) {
    testing::copyFixture("88.DAT", folder);
    // An answer of nothing and one of three spaces are treated alike. Each moves the question down
    // a row, so after the two of them it stands on rows 8, 9 and 10, and the 88 is typed on row
    // 10.
    const auto run =
        runProgramHere("key x\nkey y\nline\nline   \nshot again\nline 88\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.row("again", 9).substr(0, 55),
              "Enter the last two digits of the year of new data (YR) ");
    EXPECT_EQ(run.row("again", 10).substr(0, 55),
              "Enter the last two digits of the year of new data (YR) ");
    EXPECT_EQ(entryCount, 4);
}

// Loading clears the kind and the date of old slots but leaves their pace fields alone. Code that
// reads a slot at or beyond entryCount can therefore find the pace of a year loaded earlier.
TEST_F(YearAccess, aShorterYearLeavesStalePaceFieldsInTheClearedSlots) {
    testing::copyFixture("88.DAT", folder);
    writeFile(folder / "91.DAT", "T, 1  1 91 10  80  0 \r\n");
    const auto run = runProgramHere("key x\nkey y\nline 88\nkey y\nline 91\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(entryCount, 2);
    // 80 minutes over 10 miles make 8 minutes a mile, so slot 1 holds the pace of the new year and
    // not that of the old one.
    EXPECT_EQ(trainingLog.slots[1].pace, 8);
    EXPECT_EQ(trainingLog.slots[2].kind, "");
    EXPECT_EQ(trainingLog.slots[2].month, 0);
    EXPECT_EQ(trainingLog.slots[2].paceSeconds, 23);  // the race of 88.DAT
}

// The limit is 32766 entries, as the line numbers in
// aFileThatCannotLoadEndsOnTheGeneralErrorScreen show. A full year thus puts entryCount at 32767,
// the largest signed 16-bit number.
TEST_F(YearAccess, longYearsKeepEveryEntryUpToTheLimit) {
    writeFile(folder / "92.DAT", testing::generatedYear(400));
    writeFile(folder / "93.DAT", testing::generatedYear(kMostEntries));
    const auto run = runProgramHere("key x\nkey y\nline 92\nkey y\nline 93\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(entryCount, kMostEntries + 1);
    EXPECT_EQ(trainingLog.slots[kMostEntries].kind, "T");
    // Even a full year has an empty slot after its last entry, so the slots must reach index
    // kMostEntries + 1.
    EXPECT_EQ(trainingLog.slots[kMostEntries + 1].kind, "");
}

// The runner mends the file the screen names, so it is named as it is on disk.
TEST_F(YearAccess, theErrorScreenNamesTheFileAsItIsOnDisk) {
    // The second line has an x where the day belongs, so the load fails there and the error screen
    // has a file and a line to name.
    const std::string broken = "T, 3  5 88 6.2  45  30 \r\nR, 3 x 88 3 20 0\r\n";
    struct Case {
        const char* onDisk;
        const char* typed;
        const char* where;
    };
    // The program looks for the typed year with .DAT, yet the files on disk have other spellings
    // of the extension. The screen has to repeat the spelling on disk, also for a name with a
    // letter outside ASCII.
    const Case cases[] = {
        {"88.dat", "88", "IN 88.dat, LINE 2"},
        {"88\u00e4.Dat", "88\u00e4", "IN 88\u00e4.Dat, LINE 2"},
    };
    for (const Case& c : cases) {
        writeFile(folder / c.onDisk, broken);
        const auto run = runProgramHere(
            std::string("key x\nkey y\nline ") + c.typed + "\nshot error\nkey x\n", folder);
        std::filesystem::remove(folder / c.onDisk);
        EXPECT_EQ(run.exitCode, 1) << c.onDisk;
        EXPECT_EQ(run.row("error", 7).substr(0, std::string(c.where).size()), c.where) << c.onDisk;
    }
}

TEST_F(YearAccess, aSameNameOfOtherCaseIsOpened) {
    // The last argument is the name the copy gets. On a file system that tells cases apart, 88.DAT
    // does not exist here, so the open has to find the file by comparing names without regard to
    // case.
    testing::copyFixture("88.DAT", folder, "88.dat");
    const auto run = runProgramHere("key x\nkey y\nline 88\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(entryCount, 4);
}

struct BrokenFile {
    const char* name;
    std::string bytes;
    // What went wrong, while location says at which step: 102 for reading the fields and 103 for
    // working out a pace.
    int condition;
    int location;
    const char* where;
};

TEST_F(YearAccess, aFileThatCannotLoadEndsOnTheGeneralErrorScreen) {
    const std::string twentyLines = testing::generatedYear(20);
    // A pace is time divided by miles, so 0 miles is a division by zero. The fields themselves are
    // valid numbers, and the failure belongs to the pace step, 103.
    const std::string zeroMiles = "T, 3  5 88 0  45  30 \r\n";
    const std::string noNumber = "R, 3 x 88 3 20 0\r\n";
    const BrokenFile cases[] = {
        {"ends inside an entry", "T, 3  5 88 6.2  45  30 \r\nT, 3  5 88 6.2\r\n\r\n", 62, 102,
         "IN 88.DAT, LINE 2"},
        {"no number", "T, 3  5 88 6.2  45  30 \r\nR, 3 x 88 3 20 0\r\n", 5, 102,
         "IN 88.DAT, LINE 2"},
        {"no number after a blank line", "\r\nR, 3 x 88 3 20 0\r\n", 5, 102, "IN 88.DAT, LINE 2"},
        {"0 miles", "T, 3  5 88 0  45  30 \r\n", 11, 103, "IN 88.DAT, LINE 1"},
        {"a field too long", "T, " + std::string(300, '1') + " 5 88 6 45 30\r\n", 5, 102,
         "IN 88.DAT, LINE 1"},
        {"too many entries", testing::generatedYear(kMostEntries + 1), 7, 102,
         "IN 88.DAT, LINE 32767"},
        // Paces are worked out several entries at a time: the first failure in file order
        // still wins, on its own line, whichever of a pace and a field it is.
        {"0 miles, then a field that is no number", twentyLines + zeroMiles + noNumber, 11, 103,
         "IN 88.DAT, LINE 21"},
        {"a field that is no number, then 0 miles", twentyLines + noNumber + zeroMiles, 5, 102,
         "IN 88.DAT, LINE 21"},
        {"0 miles on the last line", twentyLines + zeroMiles, 11, 103, "IN 88.DAT, LINE 21"},
        {"0 miles, then an entry cut short", twentyLines + zeroMiles + "T, 3  5 88 6.2", 11, 103,
         "IN 88.DAT, LINE 21"},
        {"a pace beyond the single range", twentyLines + "T, 3  5 88 .1  3E38  0 \r\n", 6, 103,
         "IN 88.DAT, LINE 21"},
        {"0 miles after the most entries", testing::generatedYear(kMostEntries - 1) + zeroMiles, 11,
         103, "IN 88.DAT, LINE 32766"},
    };
    for (const BrokenFile& c : cases) {
        writeFile(folder / "88.DAT", c.bytes);
        const auto run = runProgramHere("key x\nkey y\nline 88\nshot error\nkey x\n", folder);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        const std::string codes = testing::errorCodesRow(c.condition, c.location);
        // The codes are compared over their full width, so condition and location are checked
        // together.
        EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes) << c.name;
        EXPECT_EQ(run.row("error", 6).substr(0, 31), "ERROR IN OPERATION, READ MANUAL") << c.name;
        EXPECT_EQ(run.row("error", 7).substr(0, std::string(c.where).size()), c.where) << c.name;
    }
}

// A failed read must not pass for the end of the file, which would load a shortened year without a
// word. A folder under a year's name must not pass for an empty year either.
TEST_F(YearAccess, readErrorsAndFoldersAreNotTheEndOfTheFile) {
    testing::copyFixture("88.DAT", folder);
    injectFileFault({FileOp::Read, EIO});
    auto run = runProgramHere("key x\nkey y\nline 88\nshot error\nkey x\n", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.row("error", 5).substr(0, 4), " 57 ");
    clearFileFaults();
    // The name fits a year file but the thing is a folder, so it ends on 75, the access error, and
    // not on the not-found screen.
    std::filesystem::create_directory(folder / "94.DAT");
    run = runProgramHere("key x\nkey y\nline 94\nshot error\nkey x\n", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.row("error", 5).substr(0, 4), " 75 ");
}

TEST_F(YearAccess, aClickAndAKeyInOnePassTakeTheFirstChoiceInOrder) {
    // R comes last in the order A, C, E, Y, G, T, M, R; the click on row 16 (Y) wins.
    testing::copyFixture("88.DAT", folder);
    // With text rows 8 pixels high, y 124 has 15 full rows above it (120 pixels) and so falls in
    // row 16.
    const auto run =
        runProgramHere("key x\nmove 300 124\nshot bar\nbuttons 1\nshot question\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.row("question", 8).substr(0, 20), "Enter the last two d");
}

TEST_F(YearAccess, theAccessNamesTheFileBelowTheQuestion) {
    testing::copyFixture("88.DAT", folder);
    // Runs the access by itself, without the menu, so its own screen is still there to be read
    // afterwards.
    runRoutine("88\r", accessYear);
    EXPECT_EQ(textRow(8).substr(0, 57),
              "Enter the last two digits of the year of new data (YR) 88");
    EXPECT_EQ(textRow(10).substr(19, 22), "ACCESSING FILE: 88.DAT");
    EXPECT_EQ(entryCount, 4);
}

// A drive that is not ready while the year loads goes to the access's own screen and is tried
// again on C; the same condition raised once the access is over (here while the menu waits)
// goes to the general error screen, which ends the run.
TEST_F(YearAccess, aFailureGoesToTheFileRecoveryOnlyWhileTheAccessRuns) {
    testing::copyFixture("88.DAT", folder);
    injectFileFault({FileOp::Read, ENOMEDIUM});
    // Keys up to the loaded year: x leaves the first screen, y picks the access, 8, 8 and Enter
    // answer it, and C retries on the drive screen that the failed read brings up.
    const std::vector<std::string> keys{"x", "y", "8", "8", "\r", "C"};
    HeadlessBackend headless({});
    installBackend(&headless);
    std::size_t next = 0;
    std::vector<std::string> shown;  // rows 5, 6, 8 and 10 of each screen that waited
    // Runs at each wait for input and notes the screen before it acts, so shown[i] is the screen
    // that was waiting when keys[i] was sent.
    headless.onIdle = [&] {
        shown.push_back(textRow(5) + textRow(6) + textRow(8) + textRow(10));
        if (next < keys.size()) {
            // The first wait after the last key is the menu with the year loaded. The increment in
            // the condition takes effect before fail is called, so the failure is raised once and
            // the next wait, on the error screen, goes to the last branch.
            headless.queueKey(keys[next++]);
        } else if (next++ == keys.size()) {
            EXPECT_EQ(entryCount, 4);
            fail(kDriveNotReady);
        } else {
            // Answers the general error screen, which lets the run end.
            headless.queueKey("x");
        }
    };
    // The program works on the current folder, which belongs to the whole test process. It is put
    // back so that later tests start from where they expect to be.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const int status = runProgram();
    std::filesystem::current_path(previous);
    // The backend is a local object. Its pointer has to be taken out before the object goes away
    // at the end of the test.
    installBackend(nullptr);
    EXPECT_EQ(status, 1);
    // Six waits for the keys, one at the menu and one on the error screen make eight. The checks
    // below index up to shown[7], so a shorter list must stop the test here.
    ASSERT_EQ(shown.size(), keys.size() + 2);
    // The four noted rows are 80 columns each: row 5 starts at 0, row 6 at 80, row 8 at 160 and
    // row 10 at 240. So 240 is the start of row 10, and 182 in the next check is column 22 of row
    // 8.
    EXPECT_EQ(shown[5].substr(240, 31), "** ERROR - Disk drive not ready");
    EXPECT_EQ(shown[6].substr(182, 34), "Ready to access data from 1988.DAT");
    // The condition is the one that led to the drive screen before, but the location is now the
    // menu loop: the access is over, and its recovery no longer applies.
    const std::string codes = testing::errorCodesRow(kDriveNotReady, kAtMenuLoop);
    EXPECT_EQ(shown[7].substr(0, codes.size()), codes);
    EXPECT_EQ(shown[7].substr(80, 31), "ERROR IN OPERATION, READ MANUAL");
}

}  // namespace
}  // namespace sm
