// The file-error recovery: invalid names, a drive that is not ready, a missing file, and
// every other failure of a year file on the general error screen, with the bytes on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backends/headless/headless_backend.h"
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
using testing::runProgramInRemovedFolder;
using testing::scratchFolder;
using testing::writeFile;

// Answers typed into the entry form, in the order it asks: kind, month, day, miles, minutes,
// seconds. The year is not among them, because the form takes it from the file's name. In the
// scripts "line" types its text and Enter, "key" presses one key, and "shot" keeps the screen
// under a name that run.row reads later.
const std::string kEntry = "line t\nline 1\nline 2\nline 3\nline 20\nline 0\n";
// What kEntry must become in 88.DAT, byte for byte: kind, month 1, day 2, year 88, 3 miles, 20
// minutes, 0 seconds, then CR LF. The lower-case t is stored as T. The fields stand in a different
// order from the questions, with the year in the middle.
const std::string kLine = "T, 1  2 88 3  20  0 \r\n";

using FileRecovery = testing::ScratchFolderTest;

// A name with a separator, or one made of dots, must be turned down before it becomes a path. The
// same question comes back, and the form carries on with the next answer as if the first had not
// been given.
TEST_F(FileRecovery, namesThatLeaveTheFolderAskTheYearAgain) {
    for (const char* name : {"../88", "a/b", "a\\b", ".", ".."}) {
        // The common frame of these scripts: x leaves the first screen and a picks the entry form
        // from the menu. After the answers C confirms the entry, R returns to the menu and E ends
        // the program, so exit code 0 means the whole script ran through.
        const auto run =
            runProgramHere(std::string("key x\nkey a\nline ") + name + "\nshot invalid\nline 88\n" +
                               kEntry + "key C\nkey R\nkey E\n",
                           folder);
        ASSERT_EQ(run.exitCode, 0) << name;
        EXPECT_EQ(run.row("invalid", 8).substr(0, 20), "Enter the last two d") << name;
        EXPECT_EQ(fileBytes(folder / "88.DAT"), kLine) << name;
        // Each pass has to start without the file. The form appends to a year that exists, so a
        // file left from the pass before would hold kLine twice and fail the comparison.
        std::filesystem::remove(folder / "88.DAT");
    }
    // "../88" is the one name in the list that would lead to this path if it were joined to the
    // folder unchecked.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "88.DAT"));
}

TEST_F(FileRecovery, aNameTheFileSystemRefusesShowsTheInvalidNameScreen) {
    testing::copyFixture("88.DAT", folder);
    injectFileFault({FileOp::Open, ENAMETOOLONG});
    const auto run =
        runProgramHere("key x\nkey y\nline 88\nshot question\nline 88\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.row("question", 8).substr(0, 20), "Enter the last two d");
    // No fault is injected for this run: 300 characters are more than the 255 bytes that common
    // file systems allow for a name, so the refusal is a real one.
    const std::string longName(300, '8');
    const auto refused =
        runProgramHere("key x\nkey y\nline " + longName + "\nshot again\nline 88\nkey E\n", folder);
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_EQ(refused.row("again", 8).substr(0, 20), "Enter the last two d");
    // entryCount is one more than the number of entries, so 4 stands for the three entries of
    // 88.DAT. It shows that the year was really loaded after the refusal.
    EXPECT_EQ(entryCount, 4);
}

TEST_F(FileRecovery, eachRefusedNameAndEachAbsentDriveTakesItsPath) {
    testing::copyFixture("88.DAT", folder);
    // These errors from an open blame the name itself, so the answer is to ask for another year.
    // The same EINVAL from a call on a file already open is treated differently, see
    // aCallOnAnOpenFileThatIsRefusedAsInvalidIsAnAccessError.
    for (const int error : {ENAMETOOLONG, EINVAL, EILSEQ}) {
        injectFileFault({FileOp::Open, error});
        const auto run =
            runProgramHere("key x\nkey y\nline 88\nshot question\nline 88\nkey E\n", folder);
        // Faults outlive a run unless they were used, so they are cleared before the next case to
        // keep one error code from showing up under another's name.
        clearFileFaults();
        EXPECT_EQ(run.exitCode, 0) << error;
        EXPECT_EQ(run.row("question", 8).substr(0, 20), "Enter the last two d") << error;
        EXPECT_EQ(entryCount, 4) << error;
    }
    // These errors blame the drive, not the name. The year is therefore not asked again: c on the
    // drive screen retries the open with the answer already given.
    for (const int error : {ENOMEDIUM, ENXIO, ENODEV}) {
        injectFileFault({FileOp::Open, error});
        const auto run =
            runProgramHere("key x\nkey y\nline 88\nshot drive\nkey c\nkey E\n", folder);
        clearFileFaults();
        EXPECT_EQ(run.exitCode, 0) << error;
        EXPECT_EQ(run.row("drive", 10).substr(0, 31), "** ERROR - Disk drive not ready") << error;
        EXPECT_EQ(entryCount, 4) << error;
    }
}

TEST_F(FileRecovery, aFailingStepOfARecoveryScreenTakesItsOwnPath) {
    // The new year's own open meets a refused name: the year question comes again, and the
    // entry form goes on with the new answer.
    injectFileFault({.op = FileOp::Open, .error = EINVAL, .pathContains = "66"});
    // The fault is tied to paths containing "66", so 77 goes through to a real open and is truly
    // missing. That brings up the not-found screen, n leads to the new year's question, and only
    // the answer 66 is refused there.
    const auto run =
        runProgramHere("key x\nkey y\nline 77\nkey n\nline 66\nshot question\nline 88\n" + kEntry +
                           "key C\nkey R\nkey E\n",
                       folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("question", 8).substr(0, 20), "Enter the last two d");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kLine);
    // The refused open must not leave an empty file behind under the rejected name.
    EXPECT_FALSE(std::filesystem::exists(folder / "66.DAT"));
}

TEST_F(FileRecovery, aDriveThatIsNotReadyRetriesOnCAndQuitsOnQ) {
    testing::copyFixture("88.DAT", folder);
    // The last two numbers are how many opens to let pass first and how many to fail after that: 0
    // and 2 make the first open and the first retry fail. The third open, after the second C,
    // succeeds.
    injectFileFault({FileOp::Open, ENOMEDIUM, 0, 2});
    // The x on the drive screen is neither C nor Q and must change nothing, or the later keys
    // would go to the wrong screen. The retry is asked for once with c and once with C, so both
    // cases of the letter are covered.
    auto run = runProgramHere(
        "key x\nkey y\nline 88\nshot drive\nkey x\nkey c\nshot again\nkey C\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("drive", 10).substr(0, 31), "** ERROR - Disk drive not ready");
    EXPECT_EQ(run.row("drive", 11).substr(0, 32), "Press C to continue, Q to quit: ");
    EXPECT_EQ(run.row("again", 10).substr(0, 31), "** ERROR - Disk drive not ready");
    EXPECT_EQ(entryCount, 4);

    injectFileFault({FileOp::Open, ENXIO});
    // The shot after q can never be taken if the program has ended. The replay reports it as the
    // one action not used, which is how the test knows that Q quits at once and does not return to
    // the menu.
    run = runProgramHere("key x\nkey y\nline 88\nkey q\nshot never\n", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "1 actions not used");
    EXPECT_EQ(currentFrame().mode, DisplayMode::Color) << "Q leaves the graphics mode as it is";
}

TEST_F(FileRecovery, aMissingFileListsTheYearFilesAndOOpensAnother) {
    testing::copyFixture("88.DAT", folder);
    writeFile(folder / "notes.txt", "x");
    // The x on the not-found screen is no choice there and is passed over; o then asks for a year
    // again, and 88 loads in the normal way.
    const auto run = runProgramHere(
        "key x\nkey y\nline 77\nshot notfound\nkey x\nkey o\nline 88\nshot menu\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.row("notfound", 10).substr(0, 24), "Data file was not found.");
    EXPECT_EQ(run.row("notfound", 11), std::string(80, ' '));
    EXPECT_EQ(run.row("notfound", 12).substr(0, 38), "DATA FILES AVAILABLE IN CURRENT DRIVE:");
    // The name is padded to eight columns before the extension, so "88" is followed by six spaces
    // and then ".DAT".
    EXPECT_EQ(run.row("notfound", 14).substr(0, 18), "88      .DAT      ");
    // The line with the free space follows the single listed file directly. If notes.txt were
    // listed too, it would take this row and push the free space down.
    EXPECT_NE(run.row("notfound", 15).find("Bytes free"), std::string::npos);
    EXPECT_EQ(run.row("notfound", 17).substr(0, 35), "Press N to open a new year of data.");
    EXPECT_EQ(run.row("notfound", 18).substr(0, 33), "Press O to open an existing file.");
    EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
}

// After n the question stays on row 8 with its answer, and the form's first prompt appears on row
// 9. The form must not clear the screen on this path.
TEST_F(FileRecovery, nStartsANewYearInTheEntryFormBelowTheQuestion) {
    const auto run = runProgramHere("key x\nkey y\nline 77\nkey n\nline 88\nshot kind\n" + kEntry +
                                        "key C\nkey R\nshot menu\nkey E\n",
                                    folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.row("kind", 8).substr(0, 57),
              "Enter the last two digits of the year of new data (YR) 88");
    EXPECT_EQ(run.row("kind", 9).substr(0, 41), "ENTER `T' FOR TRAINING RUN, `R' FOR RACE ");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kLine);
    // The year that was not found is given up once another is named: looking for 77.DAT must not
    // create it.
    EXPECT_FALSE(std::filesystem::exists(folder / "77.DAT"));
    // Back from the form, the menu shows the program's title and not "Ready to access data from",
    // since writing an entry does not count as having opened the year for reading.
    EXPECT_EQ(run.row("menu", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
}

// N promises a new year, but the answer may name a file that exists. It is then opened for
// appending and not emptied, so the old bytes stay in front of the new line.
TEST_F(FileRecovery, nWithAYearThatHasAFileKeepsItsEntries) {
    testing::copyFixture("88.DAT", folder);
    const std::string before = fileBytes(folder / "88.DAT");
    const auto run = runProgramHere(
        "key x\nkey y\nline 77\nkey N\nline 88\n" + kEntry + "key C\nkey R\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(fileBytes(folder / "88.DAT"), before + kLine);
}

struct WriteFault {
    const char* name;
    FileFault fault;
    // The four characters at the left edge of row 5 on the error screen, blanks included, so that
    // a longer number cannot match by its first digits.
    const char* code;
};

// An entry is either fully on disk or not there at all. Where the flush fails, the line has
// already been written, so it has to be taken out again before the error screen comes up.
TEST_F(FileRecovery, aFailedWriteLeavesTheFileAsItWasAndShowsItsCode) {
    // The code follows the error more than the call that met it: ENOSPC gives 61 from a write and
    // from a flush alike, while EIO gives 57 from the flush and from the size query.
    const WriteFault cases[] = {
        {"disk full", {FileOp::Write, ENOSPC}, " 61 "},
        {"quota", {FileOp::Write, EDQUOT}, " 61 "},
        {"too large", {FileOp::Write, EFBIG}, " 61 "},
        {"flush fails", {FileOp::Sync, EIO}, " 57 "},
        {"flush finds the disk full", {FileOp::Sync, ENOSPC}, " 61 "},
        {"size unknown", {FileOp::Size, EIO}, " 57 "},
        {"read-only", {FileOp::Write, EROFS}, " 70 "},
        // The open took the lock once already.
        {"the lock fails", {FileOp::Lock, ENOLCK, 1}, " 75 "},
    };
    for (const WriteFault& c : cases) {
        testing::copyFixture("88.DAT", folder);
        const std::string before = fileBytes(folder / "88.DAT");
        injectFileFault(c.fault);
        const auto run = runProgramHere(
            "key x\nkey a\nline 88\n" + kEntry + "key C\nshot error\nkey x\n", folder);
        clearFileFaults();
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.row("error", 5).substr(0, 4), c.code) << c.name;
        // The location stands in columns 14 to 18 of the same row. It is 204, the form's write
        // step, in each case, even where the failing call is the lock, the size query or the
        // flush.
        EXPECT_EQ(run.row("error", 5).substr(14, 5), " 204 ") << c.name;
        EXPECT_EQ(fileBytes(folder / "88.DAT"), before) << c.name;
    }
}

// The same error is met by different calls, so a case brings its own script to reach the call, and
// the location where the failure has to be reported.
struct RefusedCall {
    const char* name;
    const char* script;
    FileFault fault;
    int location;
};

// EINVAL names no file here: a file that cannot do what was asked (a year file linked to
// /dev/null cannot be flushed) is an access error, not a reason to ask the year again.
TEST_F(FileRecovery, aCallOnAnOpenFileThatIsRefusedAsInvalidIsAnAccessError) {
    // The cases keep plain pointers into these three strings, so the strings must stay alive and
    // unchanged until the loop is done.
    const std::string form = "key x\nkey a\nline 88\n" + kEntry + "key C\nshot error\nkey x\n";
    const std::string load = "key x\nkey y\nline 88\nshot error\nkey x\n";
    // 77.DAT does not exist, so opening it in the form creates it. That is what makes the form
    // flush the folder, and the failure belongs to the open step, 201, before any field is asked.
    const std::string newYear = "key x\nkey a\nline 77\nshot error\nkey x\n";
    const RefusedCall cases[] = {
        {"read while loading", load.c_str(), {FileOp::Read, EINVAL}, 102},
        {"write", form.c_str(), {FileOp::Write, EINVAL}, 204},
        {"flush", form.c_str(), {FileOp::Sync, EINVAL}, 204},
        {"cut at Ctrl-Z", form.c_str(), {FileOp::Truncate, EINVAL}, 204},
        {"folder flush", newYear.c_str(), {FileOp::SyncFolder, EINVAL}, 201},
    };
    for (const RefusedCall& c : cases) {
        // The Ctrl-Z at the end gives the form something to cut before it appends. Without it the
        // truncate case would have no call for its fault to strike.
        writeFile(folder / "88.DAT", kLine + "\x1a");
        injectFileFault(c.fault);
        const auto run = runProgramHere(c.script, folder);
        clearFileFaults();
        EXPECT_EQ(run.exitCode, 1) << c.name;
        const std::string codes = testing::errorCodesRow(75, c.location);
        EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes) << c.name;
        // The Ctrl-Z may be gone, cut before the write; no entry is added.
        EXPECT_EQ(readAllEntries(fileBytes(folder / "88.DAT")).size(), 1u) << c.name;
        // The folder-flush case fails after its file has been made. In the other cases there is
        // nothing to remove, and the call simply returns false.
        std::filesystem::remove(folder / "77.DAT");
    }
}

struct OpenFault {
    const char* name;
    int error;
    const char* code;
};

// These errors offer no choice of retry or new name: the run ends with exit code 1. The location
// is 101, the open of the year access. Refusals for lack of rights, including a read-only disk,
// share 70, and an error with no code of its own, such as ELOOP, falls to 75.
TEST_F(FileRecovery, openFailuresOtherThanTheRecoverableOnesEndOnTheErrorScreen) {
    const OpenFault cases[] = {
        {"permission", EACCES, " 70 "},    {"not permitted", EPERM, " 70 "},
        {"read-only", EROFS, " 70 "},      {"device error", EIO, " 57 "},
        {"too many", EMFILE, " 67 "},      {"too many in all", ENFILE, " 67 "},
        {"not a folder", ENOTDIR, " 76 "}, {"anything else", ELOOP, " 75 "},
    };
    for (const OpenFault& c : cases) {
        testing::copyFixture("88.DAT", folder);
        injectFileFault({FileOp::Open, c.error});
        const auto run = runProgramHere("key x\nkey y\nline 88\nshot error\nkey x\n", folder);
        clearFileFaults();
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.row("error", 5).substr(0, 4), c.code) << c.name;
        EXPECT_EQ(run.row("error", 5).substr(14, 5), " 101 ") << c.name;
    }
}

// Anything but a regular file under a year file's name is refused at the open, by the year
// access and the entry form alike: a FIFO would wait for a writer for ever, a device would
// never end.
TEST_F(FileRecovery, aYearFileThatIsNoRegularFileIsRefusedAtTheOpen) {
    // Nobody ever opens this FIFO for writing, so a plain blocking open for reading would hang the
    // test here and not just fail it.
    ASSERT_EQ(::mkfifo((folder / "90.DAT").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "91.DAT");
    std::filesystem::create_symlink("/dev/urandom", folder / "92.DAT");
    // The menu key and the location its open reports: y is the year access, a is the entry form.
    // Both have to refuse the file with the same code, 75.
    const std::pair<const char*, int> accesses[] = {{"y", 101}, {"a", 201}};
    for (const char* year : {"90", "91", "92"}) {
        for (const auto& [choice, location] : accesses) {
            const auto run = runProgramHere(
                std::string("key x\nkey ") + choice + "\nline " + year + "\nshot error\nkey x\n",
                folder);
            EXPECT_EQ(run.exitCode, 1) << year << choice;
            const std::string codes = testing::errorCodesRow(75, location);
            EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes) << year << choice;
        }
    }
    // The form creates files that are missing, so it matters that the refusal left the FIFO in
    // place and did not put a regular file there.
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "90.DAT"));
}

TEST_F(FileRecovery, aGoneFolderAtTheFormsOwnOpenIsPathNotFound) {
    // The form creates a year that does not exist, so for its open ENOENT cannot mean a missing
    // file. It is taken as a missing folder, code 76, and the not-found screen is not shown.
    injectFileFault({FileOp::Open, ENOENT});
    const auto run = runProgramHere("key x\nkey a\nline 88\nshot error\nkey x\n", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.row("error", 5).substr(0, 4), " 76 ");
}

// No file can be found in a folder that is gone, nor made there: the not-found screen would
// offer a list that is empty and a new year that cannot be created.
TEST_F(FileRecovery, aFolderThatIsGoneIsPathNotFoundForTheYearAccessAndTheForm) {
    for (const char* choice : {"y", "a"}) {
        const auto run = runProgramInRemovedFolder(
            std::string("key x\nkey ") + choice + "\nline 88\nshot error\nkey x\n", folder);
        EXPECT_EQ(run.exitCode, 1) << choice;
        // The code is the same for both choices, and the location tells them apart: 101 when the
        // year access met the missing folder, 201 when the form did.
        const std::string codes = testing::errorCodesRow(76, *choice == 'y' ? 101 : 201);
        EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes) << choice;
    }
}

// A file can be created and yet lose its name in a crash if its folder was not flushed. The form
// therefore treats a failed folder flush as a failed open, and the error comes before the first
// field is asked: the script holds no answers for the form.
TEST_F(FileRecovery, aNewYearFileIsFlushedIntoItsFolder) {
    injectFileFault({FileOp::SyncFolder, EIO});
    const auto run = runProgramHere("key x\nkey a\nline 88\nshot error\nkey x\n", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.row("error", 5).substr(0, 4), " 57 ");
}

// The new file's name may not be on the disk yet: C flushes the folder again (shown by that
// flush failing in turn), as often as the drive is not ready.
TEST_F(FileRecovery, aDriveNotReadyAtTheFolderFlushFlushesAgainOnC) {
    injectFileFault({FileOp::SyncFolder, ENOMEDIUM});
    // Both faults count the same calls: the first flush meets ENOMEDIUM, and this one lets that
    // call pass and strikes the second. Code 57 can therefore appear only if C flushed the folder
    // again, although the file was there by then.
    injectFileFault({FileOp::SyncFolder, EIO, 1});
    auto run =
        runProgramHere("key x\nkey a\nline 88\nshot drive\nkey c\nshot error\nkey x\n", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.row("drive", 10).substr(0, 31), "** ERROR - Disk drive not ready");
    EXPECT_EQ(run.row("error", 5).substr(0, 19), testing::errorCodesRow(57, 201));
    clearFileFaults();

    // The first run left 88.DAT behind. It has to go, so that this run creates the file anew and
    // needs the folder flush again.
    std::filesystem::remove(folder / "88.DAT");
    // Two failures in a row bring the drive screen up twice. The third flush passes and the form
    // goes on to ask for the entry without asking the year again.
    injectFileFault({FileOp::SyncFolder, ENOMEDIUM, 0, 2});
    run = runProgramHere(
        "key x\nkey a\nline 88\nkey c\nshot again\nkey c\n" + kEntry + "key C\nkey R\nkey E\n",
        folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("again", 10).substr(0, 31), "** ERROR - Disk drive not ready");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kLine);
}

struct LoadFault {
    const char* name;
    std::vector<FileFault> faults;
    int screens;  // how often the drive screen comes up
};

// A read or the close that fails while a year loads: after C the load runs again from the
// open, from a cleared log.
TEST_F(FileRecovery, aDriveNotReadyWhileLoadingLoadsAgainFromTheOpen) {
    // The read that succeeds in the second case has already delivered the entries before the next
    // one fails. A retry that kept them would count three entries twice and end with entryCount 7,
    // not 4.
    const LoadFault cases[] = {
        {"first read", {{FileOp::Read, ENOMEDIUM}}, 1},
        {"read at the end, the entries taken", {{FileOp::Read, ENXIO, 1}}, 1},
        {"close", {{FileOp::Close, ENODEV}}, 1},
        // The close that follows the failed read passes; the fault falls on the next load's close.
        {"read, then close", {{FileOp::Read, ENOMEDIUM}, {FileOp::Close, ENOMEDIUM, 1}}, 2},
    };
    for (const LoadFault& c : cases) {
        testing::copyFixture("88.DAT", folder);
        for (const FileFault& fault : c.faults)
            injectFileFault(fault);
        std::string script = "key x\nkey y\nline 88\nshot drive\n";
        // One C for each expected drive screen; only the first of those screens is kept as
        // "drive".
        for (int i = 0; i < c.screens; ++i)
            script += "key c\n";
        const auto run = runProgramHere(script + "shot menu\nkey E\n", folder);
        clearFileFaults();
        ASSERT_EQ(run.exitCode, 0) << c.name << run.errors;
        EXPECT_EQ(run.row("drive", 10).substr(0, 31), "** ERROR - Disk drive not ready") << c.name;
        EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT")
            << c.name;
        EXPECT_EQ(entryCount, 4) << c.name;
        // The slot after the last entry must be empty, so nothing of the abandoned load is left
        // beyond the end of the new one.
        EXPECT_EQ(trainingLog.slots[4].kind, "") << c.name;
    }
    // The retry starts at the open: an open that fails then names the open.
    testing::copyFixture("88.DAT", folder);
    injectFileFault({FileOp::Read, ENOMEDIUM});
    // Lets the first open pass and fails the one made by the retry. The report must say 101, the
    // open, and not 102, the read that brought up the drive screen.
    injectFileFault({FileOp::Open, EIO, 1});
    const auto run = runProgramHere("key x\nkey y\nline 88\nkey c\nshot error\nkey x\n", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.row("error", 5).substr(0, 19), testing::errorCodesRow(57, 101));
}

// The form's close is retried on C: the file is opened and flushed again before it is closed,
// so a drive still not ready shows the screen again and another failure ends on its code.
TEST_F(FileRecovery, aDriveNotReadyAtTheFormsCloseClosesAgainOnC) {
    testing::copyFixture("88.DAT", folder);
    const std::string before = fileBytes(folder / "88.DAT");
    const std::string toClose = "key x\nkey a\nline 88\n" + kEntry + "key C\nkey R\n";
    injectFileFault({FileOp::Close, ENOMEDIUM});
    // The first flush is the one that secures the entry at C, and it has to pass. The second
    // belongs to the retried close, so the first drive screen comes from the close and the second
    // from this flush.
    injectFileFault({FileOp::Sync, ENOMEDIUM, 1});
    auto run = runProgramHere(toClose + "shot drive\nkey c\nshot again\nkey c\nshot menu\nkey E\n",
                              folder);
    clearFileFaults();
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("drive", 10).substr(0, 31), "** ERROR - Disk drive not ready");
    EXPECT_EQ(run.row("again", 10).substr(0, 31), "** ERROR - Disk drive not ready");
    EXPECT_EQ(run.row("menu", 8).substr(22, 25), "STRIDEMONITOR Version 4.1");
    // One new line and no more: retrying the close opens and flushes the file but does not write
    // the entry a second time.
    EXPECT_EQ(fileBytes(folder / "88.DAT"), before + kLine);

    // The file is not reset between the two runs, so this one appends to what the first run left.
    injectFileFault({FileOp::Close, ENOMEDIUM});
    injectFileFault({FileOp::Close, EIO, 1});
    run = runProgramHere(toClose + "key c\nshot error\nkey x\n", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.row("error", 5).substr(0, 19), testing::errorCodesRow(57, 206));
    // The entry stays although the run ends with an error, because it was written and flushed when
    // C confirmed it, before the close was tried. The two lines are one from each run.
    EXPECT_EQ(fileBytes(folder / "88.DAT"), before + kLine + kLine);
}

// Part of a line may have reached the file when a write fails, so the file is cut back to its
// former length before the line is written again. Otherwise the retry could leave a fragment or a
// second copy.
TEST_F(FileRecovery, aDriveNotReadyAtAWriteCutsBackAndReopensBeforeTheRetry) {
    testing::copyFixture("88.DAT", folder);
    const std::string before = fileBytes(folder / "88.DAT");
    injectFileFault({FileOp::Write, ENOMEDIUM});
    const auto run = runProgramHere(
        "key x\nkey a\nline 88\n" + kEntry + "key C\nshot drive\nkey c\nshot next\nkey R\nkey E\n",
        folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("drive", 10).substr(0, 31), "** ERROR - Disk drive not ready");
    // After c the form is already at its next step: the confirmed entry is written from memory and
    // its fields are not asked again.
    EXPECT_EQ(run.row("next", 15).substr(21, 21), "TO ADD ANOTHER ENTRY,");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), before + kLine);
}

struct FailureAfterRetry {
    const char* name;
    const char* script;
    std::vector<FileFault> faults;
    int location;
};

// A recovery screen is no step of its own: what fails after its retry names the step retried.
TEST_F(FileRecovery, aFailureAfterARetryNamesTheFailedStep) {
    const std::string entry = kEntry + "key C\n";
    const std::string formAgain = "key x\nkey a\nline 88\nline 88\nshot error\nkey x\n";
    const std::string formWrite = "key x\nkey a\nline 88\n" + entry + "key c\nshot error\nkey x\n";
    // Each case pairs a recoverable first failure with EIO on a later open. In the last one the
    // form's own open passes, the write fails, and the reopening for the retry meets EIO. The
    // report still says 204, the write, and not 201, the open.
    const FailureAfterRetry cases[] = {
        {"year access open, C",
         "key x\nkey y\nline 88\nkey c\nshot error\nkey x\n",
         {{FileOp::Open, ENOMEDIUM}, {FileOp::Open, EIO, 1}},
         101},
        {"year access open, another name",
         "key x\nkey y\nline 88\nline 88\nshot error\nkey x\n",
         {{FileOp::Open, EINVAL}, {FileOp::Open, EIO, 1}},
         101},
        {"form open, another name",
         formAgain.c_str(),
         {{FileOp::Open, EINVAL}, {FileOp::Open, EIO, 1}},
         201},
        {"form write, C",
         formWrite.c_str(),
         {{FileOp::Write, ENOMEDIUM}, {FileOp::Open, EIO, 1}},
         204},
    };
    for (const FailureAfterRetry& c : cases) {
        testing::copyFixture("88.DAT", folder);
        for (const FileFault& fault : c.faults)
            injectFileFault(fault);
        const auto run = runProgramHere(c.script, folder);
        clearFileFaults();
        EXPECT_EQ(run.exitCode, 1) << c.name;
        const std::string codes = testing::errorCodesRow(57, c.location);
        EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes) << c.name;
    }
}

// The program is killed the moment the next-step screen stands after a confirmed entry:
// the line is on the disk already.
TEST_F(FileRecovery, aKillRightAfterAConfirmedEntryLosesNothing) {
    // SIGKILL cannot be caught and would take the whole test program with it, so the run happens
    // in a child process. The change of folder stays in the child as well.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::filesystem::current_path(folder);
        HeadlessBackend headless({});
        installBackend(&headless);
        // The same answers as kEntry, key by key, after x, a and the year. The last key, C,
        // confirms the entry.
        const char* keys[] = {"x",  "a", "8",  "8", "\r", "t",  "\r", "1",  "\r", "2",
                              "\r", "3", "\r", "2", "0",  "\r", "0",  "\r", "C"};
        std::size_t next = 0;
        // Called when the program waits with no input left, so it hands out one key per wait. The
        // first wait after C means that C has been dealt with, and the kill comes there, before
        // any close or normal exit could save the line.
        headless.onIdle = [&] {
            if (next < std::size(keys)) {
                headless.queueKey(keys[next++]);
            } else {
                ::kill(::getpid(), SIGKILL);
            }
        };
        runProgram();
        // Reached only if the program ends by itself. _exit keeps the child from running on into
        // the parent's remaining tests, and the parent then sees a normal exit and fails at
        // WIFSIGNALED.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kLine);
}

TEST_F(FileRecovery, aReportsNewYearIsLoadedWithoutAskingAgain) {
    // The keys in turn: 77 is not found, N asks for a new year, 88 names it, six answers fill in
    // the entry, C confirms it and R leaves the form. No key is left to answer another year
    // question, so the load has to take 88 from the form.
    runRoutine("77\rN88\rt\r1\r2\r3\r20\r0\rCR", ensureYearLoaded);
    EXPECT_EQ(yearFileName, "88.DAT");
    // One entry plus one: the year was read back from the file after the form had written it.
    EXPECT_EQ(entryCount, 2);
    EXPECT_EQ(trainingLog.slots[1].kind, "T");
}

}  // namespace
}  // namespace sm
