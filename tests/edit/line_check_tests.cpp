// The check of a year file's lines: each reason in words, on the line it names.
#include "edit/line_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sm {
namespace {

std::vector<std::string> texts(std::string_view bytes, std::string_view name = "26.DAT") {
    std::vector<std::string> said;
    for (const LineProblem& problem : checkYearLines(bytes, name))
        said.push_back(problemText(problem));
    return said;
}

TEST(LineCheck, namesEachBadLineWithItsReason) {
    const struct {
        const char* bytes;
        std::vector<std::string> said;
    } cases[] = {
        {"T, 3  5 26 6.2  45  30 \r\n", {}},
        {"T,3,5,26,6.2,45,30", {}},  // commas, and no line end
        {"T, 2  30 26 6.2  45  30 \r\n", {"line 1: February has no 30th"}},
        {"T, 4  31 26 6.2  45  30 \r\n", {"line 1: April has no 31st"}},
        {"T, 2  29 26 6.2  45  30 \r\n", {"line 1: February 2026 has no 29th"}},
        {"T, 13  1 26 6.2  45  30 \r\n", {"line 1: there is no month 13"}},
        {"T, 2.5  1 26 6.2  45  30 \r\n", {"line 1: there is no month 2.5"}},
        {"T, 3  0 26 6.2  45  30 \r\n", {"line 1: there is no day 0"}},
        {"T, 3  5 26 0  45  30 \r\n", {"line 1: a run of 0 miles has no pace"}},
        {"T, 3  5 26 1E-30  45  30 \r\n",
         {"line 1: its pace (the minutes over the miles) is too large"}},
        // Fields are not taken from the next line, as the load would: each line is one entry.
        {"T, 3  5 26 6.2\r\n45 30\r\n",
         {"line 1: the line ends before its entry does: an entry is a kind, a comma and six "
          "numbers",
          "line 2: the line ends before its entry does: an entry is a kind, a comma and six "
          "numbers"}},
        {"T, 3  5 26 6.2  45  30 R\r\n", {"line 1: more follows the six numbers of its entry"}},
        {"T, 3  5 26 6.2  4x5  30\r\n",
         {"line 1: a number cannot be read (or a field is longer than 255 characters)"}},
        {"T, 3  5 26 1E39  45  30\r\n", {"line 1: a number is too large"}},
        // Blank lines count, and hold nothing to check.
        {"\r\n   \r\nT, 3  32 26 6.2  45  30 \r\n", {"line 3: there is no day 32"}},
        // The load takes these, as the form writes them: warnings.
        {"race, 3  5 26 6.2  45  30 \r\n",
         {"line 1: warning: the kind \"race\" is neither T (a training run) nor R (a race)"}},
        {"T, 3  5 25 6.2  45  30 \r\n", {"line 1: warning: its year 25 is not this file's (26)"}},
        {"T, 3  5 26 -6.2  45  75 \r\n",
         {"line 1: warning: its miles are below 0", "line 1: warning: its seconds are 60 or more"}},
        // What a Ctrl-Z hides from the reader is a fault; Ctrl-Zs alone at the end are not.
        {"T, 3  5 26 6.2  45  30 \r\n\x1a\x1a", {}},
        {"T, 3  5 26 6.2  45  30 \r\n\x1aT, 3  5 26 6.2  45  30 \r\n",
         {"line 2: a Ctrl-Z (byte 26) ends the data here, and the lines after it would never be "
          "read"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(c.bytes), c.said) << c.bytes;
}

TEST(LineCheck, theYearOfTheFilesNameDecidesFebruary29th) {
    EXPECT_EQ(texts("T, 2  29 24 5  40  0 \r\n", "2024.DAT"), std::vector<std::string>{});
    EXPECT_EQ(texts("T, 2  29 24 5  40  0 \r\n", "24.DAT"), std::vector<std::string>{});
    EXPECT_EQ(texts("T, 2  29 00 5  40  0 \r\n", "1900.DAT"),
              (std::vector<std::string>{"line 1: February 1900 has no 29th"}));
}

TEST(LineCheck, warningsAloneAreNoFault) {
    EXPECT_FALSE(anyFault(checkYearLines("X, 3  5 26 6.2  45  30 \r\n", "26.DAT")));
    EXPECT_TRUE(anyFault(checkYearLines("X, 3  5 26 0  45  30 \r\n", "26.DAT")));
}

}  // namespace
}  // namespace sm
