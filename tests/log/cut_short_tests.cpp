// A year file whose last line was never finished: which ends count as cut short, the screen
// that offers to cut them off, and what C and Q leave on the disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "base/failure.h"
#include "base/file_io.h"
#include "log/training_log.h"
#include "log/year_file.h"
#include "log/year_file_access.h"
#include "support/replay_run.h"
#include "support/scratch_test.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::fileBytes;
using testing::runProgramHere;
using testing::writeFile;

const std::string kFirst = "T, 1  1 88 3  30  0 \r\n";

// What the end of `bytes` would lose to the cut, as the reader's failure finds it; nothing
// when the bytes read whole or fail in a way that no cut mends.
std::optional<std::string> cutOf(const std::string& bytes) {
    std::string_view rest = bytes;
    YearFileReader reader([&rest](char* buffer, std::size_t capacity) {
        const std::size_t count = std::min(capacity, rest.size());
        std::copy_n(rest.data(), count, buffer);
        rest.remove_prefix(count);
        return count;
    });
    try {
        LogEntry entry;
        while (reader.dataLeft())
            reader.readEntry(entry);
        return std::nullopt;
    } catch (const Failure&) {
        const auto tail = cutShortTail(bytes, 0, reader.entryOffset());
        if (!tail) return std::nullopt;
        EXPECT_EQ(bytes.substr(static_cast<std::size_t>(tail->from)), tail->bytes);
        return tail->bytes;
    }
}

TEST(CutShortTail, isTheLastEntryAloneOnALineWithoutItsLineEndOrTheZerosAtTheEnd) {
    const std::string zeros(12, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> cut;
    };
    const Case cases[] = {
        {"numbers missing", kFirst + "T, 3", "T, 3"},
        {"miles cut to a point", kFirst + "T, 3  5 88 .", "T, 3  5 88 ."},
        {"with the blanks before it", kFirst + "  T, 3  5", "  T, 3  5"},
        {"after blank lines, which stay", kFirst + "\r\n  \r\nT, 3", "T, 3"},
        {"a second entry on the line", kFirst + "T,1,1,88,3,30,0 T, 3", "T, 3"},
        {"a typo in a last line without its line end", "T, 3 5 88 x 45 30", "T, 3 5 88 x 45 30"},
        {"before Ctrl-Zs", kFirst + "T, 3\x1a\x1a", "T, 3\x1a\x1a"},
        {"after a byte-order mark", "\xEF\xBB\xBFT, 3", "T, 3"},
        {"zeros alone", zeros, zeros},
        {"zeros after the last line end", kFirst + zeros, zeros},
        {"zeros after part of a line", kFirst + "T, 3  5 8" + zeros, "T, 3  5 8" + zeros},
        {"zeros behind a whole line without its line end", "T,3,5,88,6.2,45,30" + zeros, zeros},
        {"zeros after an entry cut at a line end", kFirst + "T, 3  5\r\n" + zeros, zeros},
        {"a whole last line without its line end", kFirst + "T, 3  5 88 6.2  45  3", std::nullopt},
        {"cut short at a line end", kFirst + "T, 3\r\n", std::nullopt},
        {"an entry across lines", kFirst + "R, 1  5\r\n88 3", std::nullopt},
        {"a bad number before the end", "T, 3 x 88 6 45 30\r\n" + kFirst, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cutOf(c.bytes), c.cut) << c.name;
    }
}

using CutShortScreen = testing::ScratchFolderTest;

const std::string kCutYear = kFirst + "R, 3  2 88 3.1  19  48 \r\nT, 3  5 88 .";

TEST_F(CutShortScreen, cutsTheLineIntoACutFileAndLoadsTheYear) {
    writeFile(folder / "88.DAT", kCutYear);
    const auto run =
        runProgramHere("key x\nkey y\nline 88\nshot cut\nkey x\nkey c\nshot menu\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("cut", 10).substr(0, 49),
              "** ERROR - The last line of 88.DAT is cut short: ");
    EXPECT_EQ(run.row("cut", 11).substr(0, 13), "T, 3  5 88 . ");
    EXPECT_EQ(run.row("cut", 12), std::string(80, ' '));
    EXPECT_EQ(run.row("cut", 13).substr(0, 35), "Press C to cut it off, Q to quit:  ");
    EXPECT_EQ(run.row("menu", 8).substr(22, 34), "Ready to access data from 1988.DAT");
    EXPECT_EQ(entryCount, 3);
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kFirst + "R, 3  2 88 3.1  19  48 \r\n");
    EXPECT_EQ(fileBytes(folder / "88.DAT.cut"), "T, 3  5 88 .\r\n");
}

TEST_F(CutShortScreen, qEndsTheProgramAndLeavesTheFileAsItIs) {
    writeFile(folder / "88.DAT", kCutYear);
    const auto run = runProgramHere("key x\nkey y\nline 88\nkey q\n", folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kCutYear);
    EXPECT_FALSE(std::filesystem::exists(folder / "88.DAT.cut"));
}

// The month table asked for the year: after the cut it goes on with the year as it loads now.
TEST_F(CutShortScreen, aReportGoesOnAfterTheCut) {
    writeFile(folder / "88.DAT", kCutYear);
    const auto run =
        runProgramHere("key x\nkey t\nline 88\nkey c\nline 3\nshot table\nkey x\nkey E\n", folder,
                       {.pointer = false});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.shot("table").find(" 3/ 2/88"), std::string::npos) << run.shot("table");
    EXPECT_EQ(run.shot("table").find(" 3/ 5/88"), std::string::npos);
}

// The form's open finds the line before anything is asked: no entry goes in behind it, and a
// .cut file from before keeps what it held.
TEST_F(CutShortScreen, theFormCutsBeforeItsFirstEntry) {
    const std::string zeros(9, '\0');
    writeFile(folder / "88.DAT", kFirst + zeros);
    writeFile(folder / "88.DAT.cut", "T, 2");
    const auto run = runProgramHere(
        "key x\nkey a\nline 88\nshot cut\nkey C\nshot kind\nline t\nline 1\nline 2\nline 3\n"
        "line 20\nline 0\nkey C\nkey R\nkey E\n",
        folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Bytes of 0 show as code 0 does: a blank.
    EXPECT_EQ(run.row("cut", 11), std::string(80, ' '));
    EXPECT_EQ(run.row("kind", 8).substr(0, 20), "ENTER `T' FOR TRAINI");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kFirst + "T, 1  2 88 3  20  0 \r\n");
    // Each cut a line of its own, behind a line end the old file lacked.
    EXPECT_EQ(fileBytes(folder / "88.DAT.cut"), "T, 2\r\n" + zeros + "\r\n");
}

TEST_F(CutShortScreen, showsControlCharactersAsTheirPicturesAndAtMostOneRow) {
    writeFile(folder / "88.DAT", kFirst + "T\x07" + std::string(100, '1'));
    const auto run = runProgramHere("key x\nkey y\nline 88\nshot cut\nkey q\n", folder);
    EXPECT_EQ(run.row("cut", 11), "T\u2022" + std::string(78, '1'));
    EXPECT_EQ(run.row("cut", 12), std::string(80, ' '));
}

// The cut is a step on files like any other: a .cut file that cannot be made ends on the
// general error screen, which names it, and the year file keeps its line.
TEST_F(CutShortScreen, aCutThatFailsLeavesTheYearFileAsItWas) {
    writeFile(folder / "88.DAT", kCutYear);
    injectFileFault({FileOp::Open, EACCES, 0, 1, ".cut"});
    const auto run = runProgramHere("key x\nkey a\nline 88\nkey c\nshot error\nkey x\n", folder);
    EXPECT_EQ(run.exitCode, 1);
    const std::string codes = testing::errorCodesRow(70, 207);
    EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes);
    EXPECT_EQ(run.row("error", 9).substr(0, 75),
              "88.DAT.cut cannot be written: this user may not change it or its folder.   ");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kCutYear);
}

}  // namespace
}  // namespace sm
