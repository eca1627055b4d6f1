// Tests of the century given to a year text.
#include "data/full_year.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

TEST(FullYear, givesTheCenturyOfTwoDigitsAndKeepsFourDigits) {
    struct Case {
        const char* yearText;
        const char* expected;
    };
    // The century turns between 49 and 50: 49 gives 2049, 50 gives 1950. Text that is neither two
    // nor four digits gets 19 put in front unchecked, so 8X gives 198X and 19a8 gives 1919a8.
    const Case cases[] = {
        {"00", "2000"}, {"26", "2026"},   {"49", "2049"},   {"50", "1950"},     {"88", "1988"},
        {"99", "1999"}, {"1988", "1988"}, {"2026", "2026"}, {"8", "198"},       {"8X", "198X"},
        {"", "19"},     {"123", "19123"}, {"-1", "19-1"},   {"19a8", "1919a8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fullYear(c.yearText), c.expected) << c.yearText;
}

}  // namespace
}  // namespace sm
