// The general error screen in words: one sentence for each condition, naming the file and
// line where the failure has them, on the screen and in the README's table of codes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/failure.h"
#include "base/file_io.h"
#include "data/year_file.h"
#include "support/replay_run.h"
#include "support/scratch_test.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::runProgramHere;
using testing::writeFile;

// The sentence a runner reads for a failure in line 12 of 26.DAT, as the README gives it.
std::string exampleSentence(int16_t condition) {
    return failureSentence(Failure{condition, kAtFormWrite, "", "26.DAT", 12});
}

TEST(ConditionSentences, theReadmeTableGivesEachCodeItsSentence) {
    // If README.md cannot be opened, the text stays empty and every search below fails, so a wrong
    // SM_SOURCE_DIR cannot pass unnoticed.
    std::ifstream readme(std::filesystem::path(SM_SOURCE_DIR) / "README.md");
    std::stringstream text;
    text << readme.rdbuf();
    const std::string all = text.str();
    // The check runs from the program's table to the README: a condition added to
    // conditionSentences() needs its row there too.
    for (const ConditionSentence& row : conditionSentences()) {
        const std::string line =
            "| " + std::to_string(row.condition) + " | " + exampleSentence(row.condition) + " |";
        // The match is exact, so one blank on each side of a bar is part of what the README must
        // keep.
        EXPECT_NE(all.find(line), std::string::npos) << line;
    }
}

TEST(ConditionSentences, nameTheFileAndLineOnlyWhereTheFailureHasThem) {
    EXPECT_EQ(failureSentence(Failure{kInputPastEnd, kAtYearRead, "", "95.DAT", 12}),
              "Line 12 of 95.DAT ends before its entry does: each entry is a kind, a comma and "
              "six numbers.");
    EXPECT_EQ(failureSentence(Failure{kIllegalValue, kAtYearRead, "", "89.DAT", 3}),
              "A number in line 3 of 89.DAT cannot be read.");
    EXPECT_EQ(failureSentence(Failure{kOverflow, kAtMenuLoop}), "A number is too large to show.");
    // This failure and the next share condition and file; the location alone decides between the
    // wording for writing and the one for reading.
    EXPECT_EQ(failureSentence(Failure{kPermissionDenied, kAtFormOpen, "", "26.DAT"}),
              "26.DAT cannot be written: this user may not change it or its folder.");
    EXPECT_EQ(failureSentence(Failure{kPermissionDenied, kAtYearOpen, "", "26.DAT"}),
              "26.DAT cannot be read: this user may not read it.");
    EXPECT_EQ(failureSentence(Failure{kDiskFull, kAtFormWrite, "", "26.DAT"}), "The disk is full.");
    // A condition without a sentence of its own still gets a general one, not an empty string.
    EXPECT_EQ(failureSentence(Failure{9, kAtMenuLoop}),
              "The step failed for a reason that has no words here.");
}

using ErrorSentenceScreen = testing::ScratchFolderTest;

struct SentenceCase {
    const char* name;
    std::string bytes;  // of 88.DAT
    // An error of 0 means that nothing is injected and the bytes alone cause the failure.
    FileFault fault;
    const char* script;
    int condition;
    int location;
    const char* sentence;  // from row 9, column 1 on, rows joined
};

const char* const kLoad = "key x\nkey y\nline 88\nshot error\nkey x\n";
// The answers make up a whole run (kind, month, day, miles, minutes, seconds), because the year
// file is written only once C confirms it. A write fault cannot show before that.
const char* const kForm =
    "key x\nkey a\nline 88\nline t\nline 1\nline 2\nline 3\nline 20\nline 0\n"
    "key C\nshot error\nkey x\n";
const char* const kFormOpen = "key x\nkey a\nline 88\nshot error\nkey x\n";
const FileFault kNoFault{FileOp::Open, 0, 0, 0};
const std::string kLine = "T, 3  5 88 6.2  45  30 \r\n";

TEST_F(ErrorSentenceScreen, saysWhatWentWrongForEachCode) {
    const SentenceCase cases[] = {
        {"no number", kLine + "R, 3 x 88 3 20 0\r\n", kNoFault, kLoad, 5, 102,
         "A number in line 2 of 88.DAT cannot be read."},
        {"too large", "T, 3 5 88 1e39 45 30\r\n", kNoFault, kLoad, 6, 102,
         "A number in line 1 of 88.DAT is too large to show."},
        {"too many", testing::generatedYear(kMostEntries + 1), kNoFault, kLoad, 7, 102,
         "Line 32767 of 88.DAT is one entry more than a year file may hold (32766)."},
        {"0 miles", "T, 3  5 88 0  45  30 \r\n", kNoFault, kLoad, 11, 103,
         "Line 1 of 88.DAT is a run of 0 miles, whose pace cannot be worked out."},
        {"device",
         kLine,
         {FileOp::Read, EIO},
         kLoad,
         57,
         102,
         "The device holding 88.DAT reported an input or output error."},
        {"disk full", kLine, {FileOp::Write, ENOSPC}, kForm, 61, 204, "The disk is full."},
        {"ends in an entry", kLine + "T, 3  5\r\n", kNoFault, kLoad, 62, 102,
         "Line 2 of 88.DAT ends before its entry does: each entry is a kind, a comma and six "
         "numbers."},
        {"too many files",
         kLine,
         {FileOp::Open, EMFILE},
         kLoad,
         67,
         101,
         "Too many files are open."},
        {"may not read",
         kLine,
         {FileOp::Open, EACCES},
         kLoad,
         70,
         101,
         "88.DAT cannot be read: this user may not read it."},
        {"may not write",
         kLine,
         {FileOp::Open, EACCES},
         kFormOpen,
         70,
         201,
         "88.DAT cannot be written: this user may not change it or its folder."},
        {"hidden data", kLine + "\x1a" + kLine, kNoFault, kFormOpen, 75, 201,
         "88.DAT cannot be used: it is no plain file, or it holds data behind a Ctrl-Z."},
        {"folder gone",
         kLine,
         {FileOp::Open, ENOTDIR},
         kLoad,
         76,
         101,
         "The folder of 88.DAT is gone."},
    };
    for (const SentenceCase& c : cases) {
        writeFile(folder / "88.DAT", c.bytes);
        // The fault is set only for this run and cleared straight after it, so that it cannot
        // reach the next case.
        if (c.fault.error != 0) injectFileFault(c.fault);
        const auto run = runProgramHere(c.script, folder);
        clearFileFaults();
        EXPECT_EQ(run.exitCode, 1) << c.name;
        const std::string codes = testing::errorCodesRow(c.condition, c.location);
        EXPECT_EQ(run.row("error", 5).substr(0, codes.size()), codes) << c.name;
        // Broken at a blank where it would pass the screen's edge.
        std::string shown;
        // A sentence takes one or two rows. With one, the loop stops at the blank row 10; with
        // two, it runs out at 11. The prompt is expected on row 11 either way.
        int row = 9;
        for (; row <= 10; ++row) {
            std::string text = run.row("error", row);
            // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
            // row is erased and the loop ends.
            text.erase(text.find_last_not_of(' ') + 1);
            if (text.empty()) break;
            // The blank put between two rows stands for the one at which the screen broke the
            // sentence.
            shown += (shown.empty() ? "" : " ") + text;
        }
        EXPECT_EQ(shown, c.sentence) << c.name;
        EXPECT_EQ(run.row("error", std::max(row, 11)).substr(0, 34),
                  "Press any key to end the program. ")
            << c.name;
    }
}

}  // namespace
}  // namespace sm
