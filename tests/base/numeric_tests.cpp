// Tests of ties-to-even rounding, the whole and real range checks, and the checked division.
#include "base/numeric.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

#include "base/failure.h"
#include "support/failure_of.h"

namespace sm {
namespace {

using testing::failureOf;

// Checks rounding, range conversion and division at the values where the outcome changes: ties,
// the last values still in range and the first ones outside it. Results are compared directly,
// while a call expected to fail runs in a lambda through failureOf, whose result is compared with
// the expected failure code. A NaN counts as an overflow in the conversions. The tests share only
// constants and can run in any order.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(RoundHalfEven, tiesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        double expected;
    };
    // The doubles next to a tie show up shortcuts: 0.49999999999999994 + 0.5 rounds to 1 in
    // double, so adding a half and cutting off would give 1 instead of 0. The comparison is by
    // value, so a zero of either sign passes.
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4999999999999996, 2},
        {2.5000000000000004, 3},
        {-0.49999999999999994, 0},  // 1 - 0.49999999999999994 is not exact in double
        {0.49999999999999994, 0},
        {2251799813685248.5, 2251799813685248},  // 2^51 + 0.5
        {4503599627370495.5, 4503599627370496},  // 2^52 - 0.5: the last place with halves
        {1e300, 1e300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
    }
}

TEST(ToWhole, roundsTiesToEvenInsideTheRange) {
    EXPECT_EQ(toWhole(2.5), 2);
    EXPECT_EQ(toWhole(-7.5), -8);
    EXPECT_EQ(toWhole(32767.4), 32767);
    EXPECT_EQ(toWhole(-32768.5), -32768);  // the even neighbour is still in range
}

TEST(ToWhole, failsWithOverflowOutsideTheRangeOrForNoNumber) {
    // The range applies to the rounded value. 32767.5 ties to the even 32768 and fails, while
    // -32768.5 ties to -32768 and passes; -32768.6 rounds to -32769 and fails.
    for (const double value : {32767.5, 32768.0, -32769.0, -32768.6, 1e10, kInf, -kInf, kNaN}) {
        EXPECT_EQ(failureOf([&] { toWhole(value); }), kOverflow) << value;
    }
}

TEST(ToReal, roundsToTheNearestSingle) {
    EXPECT_EQ(toReal(0.1), 0.1f);
    EXPECT_EQ(toReal(-double(FLT_MAX)), -FLT_MAX);
    // Just below the midpoint between the largest single and 2^128 still rounds down.
    EXPECT_EQ(toReal(std::nextafter(0x1.ffffffp127, 0.0)), FLT_MAX);
    EXPECT_EQ(toReal(1e-50), 0.0f);  // underflow is no failure
}

TEST(ToReal, failsWithOverflowWhenTheSingleWouldBeInfinite) {
    // The first value is the exact midpoint between FLT_MAX and 2^128. The tie goes to the even
    // side, which is 2^128 and so an infinity in a single.
    for (const double value : {0x1.ffffffp127, -0x1.ffffffp127, 1e39, kInf, kNaN}) {
        EXPECT_EQ(failureOf([&] { toReal(value); }), kOverflow) << value;
    }
}

TEST(Divide, dividesInDoubleAndStoresASingle) {
    EXPECT_EQ(divide(7, 2), 3.5f);
    EXPECT_EQ(divide(1, 3), static_cast<float>(1.0 / 3.0));
    EXPECT_EQ(divide(0, -4), 0.0f);
}

// A zero divisor of either sign is reported as such even for 0 / 0, whose NaN would otherwise look
// like an overflow. The quotient 1e60 is finite in double but too large for a single.
TEST(Divide, failsOnAZeroDivisorAndOnAnOverflowingQuotient) {
    EXPECT_EQ(failureOf([] { divide(1, 0); }), kDivisionByZero);
    EXPECT_EQ(failureOf([] { divide(0, 0); }), kDivisionByZero);
    EXPECT_EQ(failureOf([] { divide(-1, -0.0); }), kDivisionByZero);
    EXPECT_EQ(failureOf([] { divide(1e30, 1e-30); }), kOverflow);
}

TEST(ToWhole32, keepsValuesBeyondSixteenBitsAndRoundsTiesToEven) {
    EXPECT_EQ(toWhole32(40000.0), 40000);
    EXPECT_EQ(toWhole32(40000.5), 40000);
    EXPECT_EQ(toWhole32(-40001.5), -40002);
    EXPECT_EQ(toWhole32(2147483647.4), 2147483647);
    EXPECT_EQ(toWhole32(-2147483648.5), -2147483648);  // the even neighbour is still in range
}

TEST(ToWhole32, failsWithOverflowBeyondThirtyTwoBitsOrForNoNumber) {
    // As with sixteen bits, the upper tie fails: 2147483647.5 goes to the even 2147483648, one
    // beyond the range.
    for (const double value : {2147483647.5, 2147483648.0, -2147483649.0, 3e9, kInf, kNaN}) {
        EXPECT_EQ(failureOf([&] { toWhole32(value); }), kOverflow) << value;
    }
}

}  // namespace
}  // namespace sm
