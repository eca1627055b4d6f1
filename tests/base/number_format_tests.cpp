// Tests of the whole, real and masked printed forms and of the number reader.
#include "base/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <random>
#include <stdexcept>
#include <string>

#include "base/reference_number_scan.h"
#include "base/reference_real_form.h"

namespace sm {
namespace {

// Pins the printed text of numbers to exact strings and checks that the reader takes such text
// back. Most tests walk a table of cases and compare one result per row, naming the row in the
// failure message. The random tests draw from generators with fixed seeds, so a run repeats the
// same inputs; they print a value, read the text and print or compare again. The reader is also
// held bit for bit against an older reader used as the oracle. One test changes the global locale,
// and a guard object restores it, so the tests can run in any order.
TEST(WholeForm, signPositionDigitsAndOneBlank) {
    EXPECT_EQ(wholeForm(7), " 7 ");
    EXPECT_EQ(wholeForm(0), " 0 ");
    EXPECT_EQ(wholeForm(-12), "-12 ");
    EXPECT_EQ(wholeForm(-32768), "-32768 ");
    // The smallest long long has no positive counterpart in its type, so a printer that negated
    // the value first and then took its digits would overflow here.
    EXPECT_EQ(wholeForm(std::numeric_limits<long long>::min()), "-9223372036854775808 ");
}

TEST(RealForm, printsSevenDigitsWithoutSurplusZeros) {
    struct Case {
        float value;
        const char* expected;
    };
    // A negative zero prints without its sign. Rounding can lengthen the whole part: 999999.96875
    // keeps the seven digits 999999.9, the next digit 6 carries, and the result is 1000000, still
    // short enough for the fixed form.
    const Case cases[] = {
        {6.2f, " 6.2 "},
        {0.75f, " .75 "},
        {12, " 12 "},
        {-1.5f, "-1.5 "},
        {0, " 0 "},
        {-0.0f, " 0 "},
        {30.5f, " 30.5 "},
        {0.5f, " .5 "},
        {7.33871f, " 7.33871 "},
        {2.35f, " 2.35 "},       // 2.3499999046...: the carry runs through the nines
        {9999999, " 9999999 "},  // the largest magnitude in fixed form
        {999999.96875f, " 1000000 "},
        {0.0000001f, " .0000001 "},  // seven positions after the point: still fixed
        {-0.0001234f, "-.0001234 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(realForm(c.value), c.expected) << c.expected;
    }
}

TEST(RealForm, roundsTheExactExpansionHalfAwayFromZero) {
    struct Case {
        float value;
        const char* expected;
    };
    // The bit patterns name singles that a short decimal literal would hide. The last one is 1 +
    // 29 * 2^-23, about 1.00000346, so its seventh digit stays 3; its shortest text 1.0000035
    // would round up to 1.000004. Rounding must therefore start from the exact expansion and not
    // from a shortened text.
    const Case cases[] = {
        // Exact ties in the eighth digit go up in magnitude, not to the even neighbour.
        {1048576.5f, " 1048577 "},
        {-1048576.5f, "-1048577 "},
        {8388606.5f, " 8388607 "},
        // 1.00000047683...: its shortest text "1.0000005" would wrongly round up.
        {std::bit_cast<float>(0x3f800004u), " 1 "},
        {std::bit_cast<float>(0x3f80001du), " 1.000003 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(realForm(c.value), c.expected) << c.expected;
    }
}

TEST(RealForm, usesTheExponentFormForLargeAndTinyMagnitudes) {
    struct Case {
        float value;
        const char* expected;
    };
    // The form is chosen after rounding to seven digits, not before. 9.99999997e-7 becomes
    // 1.000000e-6, which the fixed form can hold, while 1.2e-7 would need eight positions after
    // the point and so takes the exponent. At the upper end 1e7 has eight whole digits, one more
    // than the fixed form prints.
    const Case cases[] = {
        {12345678, " 1.234568E+07 "},  {1e7f, " 1E+07 "},
        {99999997952.0f, " 1E+11 "},  // rounds up into the next decade
        {0.00000012f, " 1.2E-07 "},    {-0.0001234567f, "-1.234567E-04 "},
        {9.99999997e-7f, " .000001 "},  // rounds up into a fixed-form value
        {FLT_MAX, " 3.402823E+38 "},   {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
        {1e-10f, " 1E-10 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(realForm(c.value), c.expected) << c.expected;
    }
}

// The text of a real form without its sign blank and trailing blank, as a caller reads it.
std::string readableText(const std::string& form) {
    // The result relies on the form having a sign position in front and one blank behind. For "
    // 6.2 " of five characters, first is 1 and three characters remain; for "-12 " first is 0, the
    // minus stays and three characters remain.
    const std::size_t first = form[0] == ' ' ? 1 : 0;
    return form.substr(first, form.size() - 1 - first);
}

// Prints the value, reads the text and prints the reading again, then compares the two texts and
// not the two singles. Seven digits don't tell all singles apart: the bits 0x3f800004 print as " 1
// " and read back as exactly 1, a different single with the same form.
testing::AssertionResult readsBackToTheSameForm(float value) {
    const std::string form = realForm(value);
    const std::string text = readableText(form);
    const NumberScan scan = scanNumber(text);
    // The reader must use up the whole text, or an exponent or a digit left unread would go
    // unnoticed. The range check holds even for FLT_MAX, since it prints rounded down as
    // 3.402823E+38.
    if (scan.length != text.size() || !scan.fitsReal) {
        return testing::AssertionFailure() << "\"" << text << "\" does not read as a whole";
    }
    const std::string again = realForm(scan.real);
    if (again != form) {
        return testing::AssertionFailure()
               << "bits " << std::bit_cast<uint32_t>(value) << " print \"" << form
               << "\" but its reading prints \"" << again << "\"";
    }
    return testing::AssertionSuccess();
}

TEST(RealForm, readsBackToTheSameFormForAnySingle) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<uint32_t> anyBits;
    for (int i = 0; i < 200000; ++i) {
        // Drawing bits instead of values spreads the samples evenly over the exponents, so tiny
        // and huge magnitudes come up as often as those near one.
        const float value = std::bit_cast<float>(anyBits(random));
        // About one pattern in 256 is an infinity or a NaN, and the reader finds no number in
        // texts such as "inf" or "nan", so these can't make the round trip.
        if (!std::isfinite(value)) continue;
        ASSERT_TRUE(readsBackToTheSameForm(value));
    }
    // Magnitudes where the fixed form and the exponent form meet.
    std::uniform_real_distribution<float> nearOne(-1.0f, 1.0f);
    for (int i = 0; i < 50000; ++i) {
        ASSERT_TRUE(readsBackToTheSameForm(nearOne(random) * 1e7f));
        ASSERT_TRUE(readsBackToTheSameForm(nearOne(random) * 1e-6f));
    }
}

// Six decimal digits survive storage in a single and printing with seven. The test compares the
// bits of the two readings and not the texts, because the notation may change: 1.23456E2 comes
// back as 123.456.
TEST(RealForm, keepsAValueTypedWithSixDigitsExactly) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> mantissa(100000, 999999);
    // These exponents keep the values among the normal, finite singles: the largest is 9.99999E37,
    // below FLT_MAX, and the smallest is 1.00000E-37, above the denormal range, where fewer digits
    // would be kept.
    std::uniform_int_distribution<int> exponent(-37, 37);
    for (int i = 0; i < 100000; ++i) {
        const std::string digits = std::to_string(mantissa(random));
        const std::string typed =
            digits.substr(0, 1) + "." + digits.substr(1) + "E" + std::to_string(exponent(random));
        const float value = scanNumber(typed).real;
        const std::string text = readableText(realForm(value));
        const float back = scanNumber(text).real;
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value))
            << typed << " printed as " << text;
    }
}

// The fast real and fixed forms against the exact expansion they replaced, and the printed
// value against reading the real form back; every single is compared once outside the tests
// (bench/all_singles/real_form_check.cpp).
testing::AssertionResult formsAsBefore(float value) {
    const reference::Forms before = reference::forms(value);
    const std::string& expected = before.real;
    const std::string form = realForm(value);
    if (form != expected) {
        return testing::AssertionFailure()
               << "bits " << std::hex << std::bit_cast<uint32_t>(value) << ": \"" << form
               << "\" where before \"" << expected << "\"";
    }
    for (std::size_t decimals = 0; decimals < before.fixed.size(); ++decimals) {
        const std::string fixed = fixedForm(value, static_cast<int>(decimals));
        if (fixed != before.fixed[decimals]) {
            return testing::AssertionFailure()
                   << "bits " << std::hex << std::bit_cast<uint32_t>(value) << " to " << decimals
                   << " places: \"" << fixed << "\" where before \"" << before.fixed[decimals]
                   << "\"";
        }
    }
    const double read = std::strtod(expected.c_str(), nullptr);
    const double printed = printedValue(value);
    if (std::bit_cast<uint64_t>(printed) != std::bit_cast<uint64_t>(read) &&
        !(std::isnan(printed) && std::isnan(read))) {
        return testing::AssertionFailure() << "\"" << expected << "\" printed as " << printed;
    }
    return testing::AssertionSuccess();
}

TEST(RealForm, givesTheExactExpansionsDigitsWhereverTheQuickRoundingCouldDiffer) {
    // Ties and near ties of the eighth digit: each tie n + 1/2 at seven digits, as the nearest
    // single and the singles on either side, from the tiny to the huge, where the quick
    // rounding must leave the decision to the expansion.
    std::mt19937 random(28);
    std::uniform_int_distribution<int> digits(1'000'000, 9'999'999);
    for (int decade = -45; decade <= 38; ++decade) {
        for (int i = 0; i < 100; ++i) {
            const long double tie =
                (static_cast<long double>(digits(random)) + 0.5L) * powl(10.0L, decade - 6);
            if (tie > static_cast<long double>(FLT_MAX)) continue;
            float value = static_cast<float>(tie);
            for (int step = 0; step < 2; ++step)
                value = std::nextafter(value, 0.0f);
            for (int step = 0; step < 5; ++step) {
                ASSERT_TRUE(formsAsBefore(value));
                ASSERT_TRUE(formsAsBefore(-value));
                value = std::nextafter(value, FLT_MAX);
            }
        }
    }
    // Every single from 1 to 1 + 2^-10: rounding their shortest texts instead of their
    // expansions goes wrong on many of them (1.00000047683... reads "1.0000005").
    for (uint32_t bits = 0x3f800000u; bits <= 0x3f802000u; ++bits)
        ASSERT_TRUE(formsAsBefore(std::bit_cast<float>(bits)));
    // Exact ties, the decades' edges, the ends of the range and what lies beyond the quick
    // way's powers of ten.
    const float edges[] = {1048576.5f,
                           8388606.5f,
                           16777215.0f,
                           33554430.0f,
                           999999.96875f,
                           9999999.0f,
                           1e7f,
                           99999997952.0f,
                           9.99999997e-7f,
                           0.0000001f,
                           1e-16f,
                           1e-17f,
                           1e28f,
                           1e29f,
                           1e30f,
                           FLT_MAX,
                           FLT_MIN,
                           std::numeric_limits<float>::denorm_min(),
                           0.0f,
                           -0.0f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (const float value : edges) {
        EXPECT_TRUE(formsAsBefore(value));
        EXPECT_TRUE(formsAsBefore(-value));
    }
}

TEST(RealForm, givesTheExactExpansionsDigitsForASampleOfEverySingle) {
    // Every 32749th bit pattern: all signs, decades, subnormals, NaNs and the two infinities.
    for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 32749)
        ASSERT_TRUE(formsAsBefore(std::bit_cast<float>(static_cast<uint32_t>(bits))));
}

TEST(MaskedForm, fillsFieldsWithItemsBetweenTheLiterals) {
    struct Case {
        const char* mask;
        std::vector<MaskItem> items;
        const char* expected;
    };
    // Each backslash of a mask is doubled in the source, so four of them make one text field of
    // two characters. A longer text is cut to the field, as "88.DAT" to "88". In the last row the
    // mask has three backslashes: two form the field and the third prints as a literal.
    const Case cases[] = {
        {"##/##/", {3.0f, 15.0f}, " 3/15/"},
        {"##/##/", {3.0f, 5.0f}, " 3/ 5/"},
        {"###:##", {45.0f, 7.0f}, " 45: 7"},
        {"###:##", {45.0f, 30.0f}, " 45:30"},
        {"##:##", {8.0f, 5.0f}, " 8: 5"},
        {"##/\\\\", {3.0f, std::string("88.DAT")}, " 3/88"},
        {"19\\\\", {std::string("88.DAT")}, "1988"},
        {"\\\\|", {std::string("7")}, "7 |"},  // a short text is padded
        {"\\\\|", {std::string()}, "  |"},
        {"##/##/##    ##.#   ###:##    ##:##",
         {3.0f, 15.0f, 88.0f, 6.2f, 45.0f, 7.0f, 7.0f, 15.0f},
         " 3/15/88     6.2    45: 7     7:15"},
        // Items beyond the last field start the mask over, leading literals included.
        {"(##)", {1.0f, 2.0f, 3.0f}, "( 1)( 2)( 3)"},
        {"<##|##>", {1.0f, 2.0f, 3.0f}, "< 1| 2>< 3|"},
        // Without items only the leading literals print; without fields only the mask.
        {"Pace ##:##", {}, "Pace "},
        {"no fields", {1.0f}, "no fields"},
        // A point without a digit position behind it is a literal.
        {"##.", {4.0f}, " 4."},
        {"\\\\\\", {std::string("abc")}, "ab\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maskedForm(c.mask, c.items), c.expected) << c.mask;
    }
}

TEST(MaskedForm, roundsTheSevenDigitDecimalIntoTheField) {
    struct Case {
        const char* mask;
        float value;
        const char* expected;
    };
    // Ties go away from zero: 3.25 gives 3.3, where ties to even would give 3.2. The sign needs a
    // position of its own, so -5 fills "##" completely, and 9.96 still fits "##.#" because 10.0
    // uses both whole positions.
    const Case cases[] = {
        {"###.#", 52.25f, " 52.3"},
        {"###.#", 0.5f, "  0.5"},
        {"###.#", 3.25f, "  3.3"},
        {"##.#", 2.35f, " 2.4"},  // the binary 2.3499999 would give 2.3
        {"##.#", 6.0f, " 6.0"},
        {"##.##", 8.25f, " 8.25"},
        {"###.#", 75.5f, " 75.5"},
        {"##", 7.5f, " 8"},
        {"##", 6.5f, " 7"},
        {"##", -5.0f, "-5"},
        {"##.#", 9.96f, "10.0"},
        {"##.#", -0.04f, " 0.0"},  // rounds to zero: no sign
        {"##.#", 0.04f, " 0.0"},
        {"#.#", -0.5f, "-.5"},  // the sign takes the only position, the 0 gives way
        {".##", 0.5f, ".50"},
        {"###.###", 1e-30f, "  0.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maskedForm(c.mask, {c.value}), c.expected) << c.mask << " " << c.value;
    }
}

TEST(FixedForm, roundsLikeAMaskWithoutPadding) {
    struct Case {
        float value;
        int decimals;
        const char* expected;
    };
    // Unlike the real form, this one has no sign blank and no trailing blank, and it keeps the 0
    // before the point. A value that rounds to zero loses its minus, as -0.004 does, and large
    // values are written out in full without an exponent.
    const Case cases[] = {
        {6.21f, 2, "6.21"},   {2.345f, 2, "2.35"},  // 2.3450000 in seven digits, not 2.3449
        {0.5f, 2, "0.50"},    {-0.5f, 2, "-0.50"}, {-0.004f, 2, "0.00"},
        {9.996f, 2, "10.00"}, {26.2f, 0, "26"},    {1e10f, 2, "10000000000.00"},
        {INFINITY, 2, "Inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixedForm(c.value, c.decimals), c.expected) << c.value;
    }
}

// A number too wide for its field is printed whole behind a percent sign instead of being cut. The
// width is judged after rounding: 99.96 becomes 100.0, whose three whole digits exceed the two
// positions. A minus counts as well, so -5 overflows a single position.
TEST(MaskedForm, marksAWholePartTooWideForTheField) {
    EXPECT_EQ(maskedForm("##", {100.0f}), "%100");
    EXPECT_EQ(maskedForm("#", {-5.0f}), "%-5");
    EXPECT_EQ(maskedForm("##.#", {99.96f}), "%100.0");
    EXPECT_EQ(maskedForm("##:##", {123.0f, 4.0f}), "%123: 4");  // the rest moves right
    EXPECT_EQ(maskedForm("##", {1e10f}), "%10000000000");
}

TEST(MaskedForm, mismatchedItemsPrintWithoutHarm) {
    // A text in a number field is neither cut nor marked: all three characters appear although the
    // field has two positions, and the literal follows after them.
    EXPECT_EQ(maskedForm("##|", {std::string("abc")}), "abc|");
    EXPECT_EQ(maskedForm("\\\\|", {7.0f}), " 7|");
}

TEST(ScanNumber, readsTheNumberAtTheStart) {
    // The marker works only while no row expects a real of -1; such a row would be taken for a
    // value out of range.
    constexpr float kOff = -1;  // no single to compare: the value does not fit
    struct Case {
        const char* text;
        std::size_t length;
        double value;
        float real;
    };
    // The limit for a single is where rounding would leave its range, about 3.40282357E+38, and
    // not FLT_MAX itself. So 3.4028235e38 still reads as FLT_MAX while 3.4028236e38 doesn't fit.
    // An exponent letter without a digit behind it is given back, so "1E+" has length 1.
    const Case cases[] = {
        {"6.2", 3, 6.2, 6.2f},
        {"-1.5", 4, -1.5, -1.5f},
        {"+7", 2, 7, 7},
        {".5", 2, 0.5, 0.5f},
        {"-.5", 3, -0.5, -0.5f},
        {"5.", 2, 5, 5},
        {"1E3", 3, 1000, 1000},
        {"1e+3", 4, 1000, 1000},
        {"2.5e-1", 6, 0.25, 0.25f},
        {"5.e3", 4, 5000, 5000},
        {"1E", 1, 1, 1},
        {"1E+", 1, 1, 1},
        {"1e-x", 1, 1, 1},
        {"12abc", 2, 12, 12},
        {"1,2", 1, 1, 1},
        {"0x1A", 1, 0, 0},
        {"3.4028235e38", 12, 3.4028235e38, FLT_MAX},
        {"3.4028236e38", 12, 3.4028236e38, kOff},
        {"-3.4028236e38", 13, -3.4028236e38, kOff},
        {"1e-60", 5, 1e-60, 0},
        {"1e-40", 5, 1e-40, 1e-40f},  // a denormal single, not an underflow
        {"1e999", 5, std::numeric_limits<double>::infinity(), kOff},
        {"-1e999", 6, -std::numeric_limits<double>::infinity(), kOff},
        {"1e-999", 6, 0, 0},
        {"1e99999999999999999999", 22, std::numeric_limits<double>::infinity(), kOff},
    };
    for (const Case& c : cases) {
        const NumberScan scan = scanNumber(c.text);
        EXPECT_EQ(scan.length, c.length) << c.text;
        EXPECT_EQ(scan.value, c.value) << c.text;
        EXPECT_EQ(scan.fitsReal, c.real != kOff) << c.text;
        // When the value doesn't fit a single, the real member must be 0 and not an infinity,
        // while the double keeps the value or its infinity.
        EXPECT_EQ(scan.real, c.real == kOff ? 0 : c.real) << c.text;
    }
}

TEST(ScanNumber, findsNoNumberWithoutAMantissaDigit) {
    // Length 0 is how the reader reports that it found no number. Leading blanks aren't skipped,
    // so " 5" fails too, and a sign, a point or an exponent alone doesn't count as a number.
    for (const char* text : {"", "abc", "+", "-", ".", "-.", "+.e5", "E5", " 5", "nan", "inf"}) {
        EXPECT_EQ(scanNumber(text).length, 0u) << text;
    }
}

TEST(ScanNumber, roundsLongDigitStringsOnceAndCorrectly) {
    const std::string nines = "0." + std::string(400, '9');
    EXPECT_EQ(scanNumber(nines).length, nines.size());
    EXPECT_EQ(scanNumber(nines).real, 1.0f);

    // The appended text puts another digit 1 behind the 300 zeros, so the mantissa is 10^301 + 1
    // and the exponent scales it to 10 and a tiny remainder. The mantissa's size alone must not be
    // mistaken for an overflow of the result.
    const std::string shifted = "1" + std::string(300, '0') + "1e-300";
    EXPECT_EQ(scanNumber(shifted).value, 10.0);

    // 16777217 lies halfway between two singles; the 1 far behind it decides for the upper.
    // Going through the double first would lose it and round to the even 16777216.
    const std::string aboveTie = "16777217." + std::string(300, '0') + "1";
    EXPECT_EQ(scanNumber(aboveTie).real, 16777218.0f);
    EXPECT_EQ(scanNumber("16777217").real, 16777216.0f);
}

// Compares the bits of the double and the single, since == would accept -0 for 0 and so miss a
// lost sign in texts such as "-0" or "-1e-999".
testing::AssertionResult readsAsBefore(const std::string& text) {
    const NumberScan now = scanNumber(text);
    const NumberScan before = reference::scanNumber(text);
    if (now.length == before.length && now.fitsReal == before.fitsReal &&
        std::bit_cast<uint64_t>(now.value) == std::bit_cast<uint64_t>(before.value) &&
        std::bit_cast<uint32_t>(now.real) == std::bit_cast<uint32_t>(before.real)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "\"" << text << "\" reads as " << now.real << " (" << now.length << " characters), "
           << "before as " << before.real << " (" << before.length << ")";
}

// The reader against the one it replaced, kept in tests as the oracle: length, double, range
// and single, bit for bit. Every text of up to five digits with the point anywhere or nowhere,
// signed or not, covers the quick case of short numbers; longer ones and exponents go the long
// way, whose edge is checked at seven and eight digits.
TEST(ScanNumber, readsEveryNumberAsBefore) {
    std::mt19937 random(20240702);
    for (std::size_t digits = 1; digits <= 5; ++digits) {
        const int count = static_cast<int>(std::pow(10, digits));
        for (int value = 0; value < count; ++value) {
            std::string plain = std::to_string(value);
            // Leading zeros bring the number to the full digit count, so 7 among the three-digit
            // texts becomes "007" and texts with leading zeros are covered too.
            plain.insert(0, digits - plain.size(), '0');
            // The last step leaves the point out. For "12" the texts are ".12", "1.2", "12." and
            // "12".
            for (std::size_t point = 0; point <= digits + 1; ++point) {
                std::string text = plain;
                if (point <= digits) text.insert(point, 1, '.');
                // At five digits only the minus form runs; up to four digits the unsigned, minus
                // and plus forms all do. The plus form carries a trailing blank, at which the
                // reader must stop.
                const char* const sign = digits < 5 ? "" : "-";
                ASSERT_TRUE(readsAsBefore(sign + text));
                if (digits < 5) {
                    ASSERT_TRUE(readsAsBefore("-" + text));
                    ASSERT_TRUE(readsAsBefore("+" + text + " "));
                }
            }
        }
    }
    // Some endings belong to the number and some don't: "E5" and "e-3" extend it, a bare "e" must
    // be given back, and "." is taken only when the digits have no point yet.
    const char* const endings[] = {"", " ", ",", "e", "E5", "e-3", ".", "x", "-1"};
    for (int i = 0; i < 200000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const auto digits = 6 + random() % 4;
        // The two highest draws match no digit index, so those texts get no point inside the
        // digits: with six digits, the draws 6 and 7 out of 0 to 7.
        const auto point = random() % (digits + 2);
        for (std::size_t d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        text += endings[random() % std::size(endings)];
        ASSERT_TRUE(readsAsBefore(text));
    }
    for (const char* text : {"16777216",
                             "16777217",
                             "9999999",
                             "99999999",
                             "0.0000001",
                             "1234567.",
                             ".1234567",
                             "-0",
                             "-.0",
                             "+0.",
                             "1e",
                             "1e+",
                             "5.e3",
                             "3.4028235e38",
                             "3.4028236e38",
                             "1e-46",
                             "-1e-999",
                             "0x1A",
                             "",
                             "-",
                             "+",
                             ".",
                             "+-1",
                             "nan",
                             "inf"}) {
        EXPECT_TRUE(readsAsBefore(text));
    }
}

// Sets the global locale for one test and puts the previous one back.
class GlobalLocale {
  public:
    // A call with a null name only asks for the current setting. The answer is copied into a
    // string because a later setlocale call may overwrite the storage behind the pointer. The C++
    // locale needs no step here: a default-constructed std::locale is a copy of the global one.
    GlobalLocale() {
        const char* current = std::setlocale(LC_ALL, nullptr);
        previousC_ = current != nullptr ? current : "C";
    }
    // The order matters: setting a named global C++ locale also sets the C locale, so the C
    // setting goes back last, or it could be overwritten.
    ~GlobalLocale() {
        std::locale::global(previousCpp_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;

    // Switches both the C and the C++ locale and returns false if either doesn't know the name.
    // The C locale may already have changed by then; the destructor puts it back in that case too.
    bool set(const char* name) {
        if (std::setlocale(LC_ALL, name) == nullptr) return false;
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            return false;
        }
        return true;
    }

  private:
    std::string previousC_;
    std::locale previousCpp_;
};

TEST(NumberFormatLocale, aGermanLocaleChangesNeitherPrintingNorReading) {
    GlobalLocale locale;
    if (!locale.set("de_DE.UTF-8")) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    EXPECT_EQ(realForm(6.2f), " 6.2 ");
    EXPECT_EQ(maskedForm("##.#", {6.2f}), " 6.2");
    const NumberScan scan = scanNumber("6.2");
    EXPECT_EQ(scan.length, 3u);
    EXPECT_EQ(scan.real, 6.2f);
    // The German decimal comma must not count as a point, so the number ends after the 6.
    EXPECT_EQ(scanNumber("6,2").length, 1u);
}

}  // namespace
}  // namespace sm
