// A year file's lines as the editor writes them back, sorts them, and tells what changed.
#include "edit/year_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sm {
namespace {

TEST(YearLines, theWrittenFormHasTheProgramsLineEndsAndClosingBlanks) {
    const struct {
        const char* bytes;
        const char* written;
    } cases[] = {
        {"T, 3  5 26 6.2  45  30 \r\n", "T, 3  5 26 6.2  45  30 \r\n"},
        {"T, 3  5 26 6.2  45  30\n", "T, 3  5 26 6.2  45  30 \r\n"},
        {"T, 3  5 26 6.2  45  30      \r", "T, 3  5 26 6.2  45  30 \r\n"},
        {"T,3,5,26,6.2,45,30", "T,3,5,26,6.2,45,30 \r\n"},
        // Blank lines are kept, as lines of their own.
        {"\nT, 3  5 26 6.2  45  30\n\n  \n", "\r\nT, 3  5 26 6.2  45  30 \r\n\r\n\r\n"},
        // The byte-order mark stays; the Ctrl-Zs an old editor left at the end go.
        {"\xEF\xBB\xBFT,3,5,26,6.2,45,30\r\n\x1a", "\xEF\xBB\xBFT,3,5,26,6.2,45,30 \r\n"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writtenForm(c.bytes), c.written) << c.bytes;
}

TEST(YearLines, sortedByDateKeepsTheOrderOfOneDaysRuns) {
    EXPECT_EQ(sortedByDate("T, 12  1 26 1  8  0 \r\n"
                           "T, 3  5 26 2  16  0\n"
                           "\r\n"
                           "R, 3  5 26 3.1  19  48 \r\n"
                           "T, 3  4 26 4  32  0 \r\n"
                           "T, 3  5 26 5  40  0 \r\n"),
              "T, 3  4 26 4  32  0 \r\n"
              "T, 3  5 26 2  16  0 \r\n"
              "R, 3  5 26 3.1  19  48 \r\n"
              "T, 3  5 26 5  40  0 \r\n"
              "T, 12  1 26 1  8  0 \r\n");
}

TEST(YearLines, changedLinesNameWhatWentAndWhatCame) {
    const std::string before = "T, 3  5 26 6.2  45  30 \r\nT, 3  6 26 5  40  0 \r\n";
    EXPECT_EQ(changedLines(before, before + "R, 4  1 26 3.1  19  48 \r\n"),
              std::vector<std::string>{"+ line 3: R, 4  1 26 3.1  19  48"});
    EXPECT_EQ(changedLines(before, "T, 3  5 26 6.2  45  30 \r\nT, 3  6 26 5.5  40  0 \r\n"),
              (std::vector<std::string>{"- line 2: T, 3  6 26 5  40  0",
                                        "+ line 2: T, 3  6 26 5.5  40  0"}));
    // Line ends alone are no change of a line; long changes are cut short.
    EXPECT_EQ(changedLines(before, "T, 3  5 26 6.2  45  30\nT, 3  6 26 5  40  0\n"),
              std::vector<std::string>{});
    EXPECT_EQ(changedLines("", "a\nb\nc\n", 2),
              (std::vector<std::string>{"+ line 1: a", "+ line 2: b", "  and 1 more"}));
}

}  // namespace
}  // namespace sm
