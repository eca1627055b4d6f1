// Tests of the year file's name rule: a year text to its name and back, the year field, which
// names are year files, the two names of one year, and the names that stay in the folder.
#include "data/year_file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "base/file_pattern.h"

namespace sm {
namespace {

TEST(YearFileName, isTheYearTextAndTheExtensionBothWays) {
    const struct {
        const char* yearText;
        const char* name;
    } cases[] = {
        {"26", "26.DAT"}, {"1988", "1988.DAT"},     {"8", "8.DAT"},
        {"8X", "8X.DAT"}, {"26.DAT", "26.DAT.DAT"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(yearFileNameOf(c.yearText), c.name);
        EXPECT_EQ(yearTextOf(c.name), c.yearText) << c.name;
    }
    // A companion's name may have the extension in any case; a name without one is its text.
    const struct {
        const char* name;
        const char* yearText;
        bool extension;
    } names[] = {
        {"26.dat", "26", true}, {"2026.Dat", "2026", true}, {"26", "26", false},
        {".DAT", "", true},     {"DAT", "DAT", false},      {"26.DATA", "26.DATA", false},
    };
    for (const auto& c : names) {
        EXPECT_EQ(yearTextOf(c.name), c.yearText) << c.name;
        EXPECT_EQ(hasYearFileExtension(c.name), c.extension) << c.name;
    }
}

TEST(YearField, isTheFirstTwoCharactersOrTheLastTwoDigitsOfAFullYear) {
    struct Case {
        const char* name;
        const char* field;
    };
    const Case cases[] = {
        {"88.DAT", "88"},   {"8.DAT", "8."},     {"X", "X"},          {"", ""},
        {"2026.DAT", "26"}, {"1988.DAT", "88"},  {"12345.DAT", "12"}, {"20X6.DAT", "20"},
        {"2026", "26"},     {"2026B.DAT", "20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(yearFieldOf(c.name), c.field) << c.name;
    }
}

// The name on disk an import's record keeps may be lower case: its lines are still of 2026.
TEST(YearField, takesTheExtensionInAnyCase) {
    EXPECT_EQ(yearFieldOf("2026.dat"), "26");
    EXPECT_EQ(yearFieldOf("1988.Dat"), "88");
    EXPECT_EQ(yearFieldOf("88.dat"), "88");
}

TEST(YearFileName, aFolderListsTheNamesOfTwoOrFourDigitsAsYears) {
    const struct {
        const char* name;
        std::optional<int> year;
    } cases[] = {
        {"26.DAT", 2026},
        {"88.DAT", 1988},
        {"2026.dat", 2026},
        {"1988.Dat", 1988},
        {"1926.DAT", 1926},
        {"0026.DAT", 26},  // four digits are the year as they stand
        {"8.DAT", std::nullopt},
        {"123.DAT", std::nullopt},
        {"12345.DAT", std::nullopt},
        {"2X.DAT", std::nullopt},
        {"26.TXT", std::nullopt},
        {"26", std::nullopt},
        {".DAT", std::nullopt},
        {"26.DAT.cut", std::nullopt},  // the bytes a recovery cut off
    };
    for (const auto& c : cases) {
        EXPECT_EQ(yearOfFileName(c.name), c.year) << c.name;
        // The not-found screen lists every year file, and more.
        if (c.year) {
            EXPECT_TRUE(matchesPattern(c.name, kYearFilePattern)) << c.name;
        }
    }
}

TEST(YearFileName, aYearHasATwoDigitAndAFourDigitName) {
    const struct {
        const char* name;
        const char* other;
    } cases[] = {
        {"26.DAT", "2026.DAT"},
        {"2026.DAT", "26.DAT"},
        {"88.DAT", "1988.DAT"},
        {"1988.DAT", "88.DAT"},
        {"2049.DAT", "49.DAT"},
        {"1950.DAT", "50.DAT"},
        {"26.dat", "2026.dat"},
        {"2026.Dat", "26.Dat"},
        {"1926.DAT", ""},
        {"2050.DAT", ""},
        {"8X.DAT", ""},
        {"8.DAT", ""},
        {"26", ""},
        {"123.DAT", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(otherYearFileName(c.name), c.other) << c.name;
    }
    const struct {
        const char* a;
        const char* b;
        bool same;
    } pairs[] = {
        {"26.DAT", "2026.dat", true},  {"2026.DAT", "26.DAT", true}, {"26.dat", "26.DAT", true},
        {"26.DAT", "1926.DAT", false}, {"26.DAT", "27.DAT", false},  {"8X.DAT", "8x.dat", true},
    };
    for (const auto& c : pairs) {
        EXPECT_EQ(namesSameYear(c.a, c.b), c.same) << c.a << " " << c.b;
    }
}

TEST(YearFileName, aNameOutsideTheFolderOrOfNoYearIsABadName) {
    const struct {
        std::string name;
        bool bad;
    } cases[] = {
        {"26.DAT", false},   {"26", false},
        {"..x.DAT", false},  {"8X.dat", false},
        {".DAT", true},      {".dat", true},
        {"..DAT", true},     {"...DAT", true},
        {"../26.DAT", true}, {"a/b.DAT", true},
        {"a\\b.DAT", true},  {std::string("2\x01.DAT"), true},
        {"2\x7f.DAT", true}, {std::string("2\x00.DAT", 6), true},
    };
    for (const auto& c : cases) {
        bool bad = false;
        try {
            checkYearFileName(c.name);
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.condition, kBadFileName) << c.name;
            bad = true;
        }
        EXPECT_EQ(bad, c.bad) << c.name;
    }
}

}  // namespace
}  // namespace sm
