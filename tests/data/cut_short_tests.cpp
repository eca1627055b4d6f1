// A year file whose last line was never finished: which ends count as cut short, the screen
// that offers to cut them off, and what C and Q leave on the disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "base/failure.h"
#include "base/file_io.h"
#include "data/training_log.h"
#include "data/year_file.h"
#include "data/year_file_access.h"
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

// A last line that reads whole but lacks both the program's closing blank and its line end
// may have been cut inside its seconds: asked about when it is laid out as the program writes
// a line, or when the lines before it end as the program ends one; an editor's is left alone.
TEST(TornLastLine, isAskedAboutWhereTheProgramWroteTheFile) {
    const std::string editors = "T,1,1,88,3,30,0\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> asked;
    };
    const Case cases[] = {
        {"cut inside its seconds", kFirst + "T, 6  25 88 6.2  45  3", "T, 6  25 88 6.2  45  3"},
        {"alone in the file", "T, 6  25 88 6.2  45  3", "T, 6  25 88 6.2  45  3"},
        {"a negative number", kFirst + "T, 6 -25 88 6.2 -45  3", "T, 6 -25 88 6.2 -45  3"},
        {"after an editor's line", editors + "T, 6  25 88 6.2  45  3", "T, 6  25 88 6.2  45  3"},
        {"an editor's line among the program's", kFirst + "T,6,25,88,6.2,45,3",
         "T,6,25,88,6.2,45,3"},
        {"with its closing blank", kFirst + "T, 6  25 88 6.2  45  30 ", std::nullopt},
        {"with its line end", kFirst + "T, 6  25 88 6.2  45  30\r\n", std::nullopt},
        {"an editor's in an editor's file", editors + "T,6,25,88,6.2,45,30", std::nullopt},
        {"an editor's alone", "T,6,25,88,6.2,45,30", std::nullopt},
        {"before a Ctrl-Z", kFirst + "T, 6  25 88 6.2  45  3\x1a", std::nullopt},
        {"behind zeros", kFirst + "T, 6  25 88 6.2  45  3" + std::string(3, '\0'), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto torn = tornLastLine(c.bytes, 0);
        EXPECT_EQ(torn ? std::optional<std::string>(torn->bytes) : std::nullopt, c.asked) << c.name;
        if (torn) {
            EXPECT_EQ(c.bytes.substr(static_cast<std::size_t>(torn->from)), torn->bytes);
        }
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

const std::string kTornYear = kFirst + "T, 6  25 88 6.2  45  3";

// K keeps the line with the blank and the line end the program writes; C cuts it off as any
// other; an editor's file without line end loads as it always has, with nothing asked.
TEST_F(CutShortScreen, aLastLineTornInsideItsSecondsIsAskedAboutWithK) {
    writeFile(folder / "88.DAT", kTornYear);
    const auto kept = runProgramHere("key x\nkey y\nline 88\nshot torn\nkey k\nkey E\n", folder);
    ASSERT_EQ(kept.exitCode, 0) << kept.errors;
    EXPECT_EQ(kept.row("torn", 10).substr(0, 53),
              "** ERROR - The last line of 88.DAT may be cut short: ");
    EXPECT_EQ(kept.row("torn", 11).substr(0, 23), "T, 6  25 88 6.2  45  3 ");
    EXPECT_EQ(kept.row("torn", 13).substr(0, 50),
              "Press K to keep it, C to cut it off, Q to quit:   ");
    EXPECT_EQ(entryCount, 3);
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kTornYear + " \r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "88.DAT.cut"));

    writeFile(folder / "88.DAT", kTornYear);
    const auto cut = runProgramHere("key x\nkey a\nline 88\nkey c\nkey R\nkey E\n", folder);
    ASSERT_EQ(cut.exitCode, 0) << cut.errors;
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kFirst);
    EXPECT_EQ(fileBytes(folder / "88.DAT.cut"), "T, 6  25 88 6.2  45  3\r\n");

    const std::string editors = "T,1,1,88,3,30,0\r\nT,6,25,88,6.2,45,3";
    writeFile(folder / "88.DAT", editors);
    const auto editor = runProgramHere("key x\nkey y\nline 88\nkey E\n", folder);
    ASSERT_EQ(editor.exitCode, 0) << editor.errors;
    EXPECT_EQ(entryCount, 3);
    EXPECT_EQ(fileBytes(folder / "88.DAT"), editors);
}

// Zeros behind the torn line, more than 64 KiB of them: one C cuts them all, then the line
// before them is asked about as any last line is.
TEST_F(CutShortScreen, oneCCutsAnyRunOfZerosAndTheLineBeforeIsAskedAbout) {
    const std::string zeros(std::size_t{200} * 1024, '\0');
    writeFile(folder / "88.DAT", kTornYear + zeros);
    const auto run =
        runProgramHere("key x\nkey y\nline 88\nkey c\nshot torn\nkey c\nkey E\n", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.row("torn", 13).substr(0, 48),
              "Press K to keep it, C to cut it off, Q to quit: ");
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kFirst);
    // Two cuts, each a line of its own.
    EXPECT_EQ(fileBytes(folder / "88.DAT.cut"), zeros + "\r\n" + "T, 6  25 88 6.2  45  3\r\n");
}

// The .cut file is the program's own: a link at its name is refused, naming it, whether its
// target is there or not; a cut that fails leaves no empty .cut behind; the year file keeps
// its line either way.
TEST_F(CutShortScreen, aCutFileThatIsALinkOrCannotBeWrittenIsRefused) {
    writeFile(folder / "victim", "mine\n");
    for (const char* target : {"victim", "nowhere"}) {
        writeFile(folder / "88.DAT", kCutYear);
        std::filesystem::remove(folder / "88.DAT.cut");
        std::filesystem::create_symlink(target, folder / "88.DAT.cut");
        const auto run =
            runProgramHere("key x\nkey y\nline 88\nkey c\nshot error\nkey x\n", folder);
        EXPECT_EQ(run.exitCode, 1) << target;
        EXPECT_EQ(run.row("error", 9).substr(0, 34), "88.DAT.cut cannot be used: it is n")
            << target;
        EXPECT_EQ(fileBytes(folder / "88.DAT"), kCutYear) << target;
    }
    EXPECT_EQ(fileBytes(folder / "victim"), "mine\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));

    std::filesystem::remove(folder / "88.DAT.cut");
    injectFileFault({FileOp::Write, ENOSPC});
    const auto full = runProgramHere("key x\nkey y\nline 88\nkey c\nshot error\nkey x\n", folder);
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(fileBytes(folder / "88.DAT"), kCutYear);
    EXPECT_FALSE(std::filesystem::exists(folder / "88.DAT.cut"));
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "88.DAT.cut"));
}

}  // namespace
}  // namespace sm
