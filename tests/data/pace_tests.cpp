// Tests of the pace worked out for an entry and its split into minutes and seconds.
#include "data/pace.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "base/failure.h"
#include "base/numeric.h"

namespace sm {
namespace {

LogEntry run(Real miles, Real minutes, Real seconds) {
    LogEntry entry;
    entry.kind = "T";
    entry.miles = miles;
    entry.minutes = minutes;
    entry.seconds = seconds;
    return entry;
}

std::optional<int16_t> paceFailure(LogEntry entry) {
    try {
        derivePace(entry);
    } catch (const Failure& failure) {
        return failure.condition;
    }
    return std::nullopt;
}

TEST(DerivePace, givesMinutesPerMileAndItsSplit) {
    struct Case {
        Real miles, minutes, seconds;
        double pace;
        Real paceMinutes, paceSeconds;
    };
    const Case cases[] = {
        {6.2f, 45, 30, 7.33871, 7, 20}, {3.1f, 19, 48, 6.38710, 6, 23},
        {5, 39, 59.7f, 7.99900, 8, 0},  // 59.94 seconds round to a minute, carried
        {10, 80, 0, 8, 8, 0},           {0.5f, 3, 30.5f, 7.01667, 7, 1},
        {-1, 1, 12, -1.2, -2, 48},  // the floor of -1.2 is -2
        {2, 0, -30, -0.25, -1, 45},
    };
    for (const Case& c : cases) {
        LogEntry entry = run(c.miles, c.minutes, c.seconds);
        derivePace(entry);
        EXPECT_NEAR(entry.pace, c.pace, 0.000005) << c.miles << " " << c.minutes;
        EXPECT_EQ(entry.paceMinutes, c.paceMinutes) << c.miles << " " << c.minutes;
        EXPECT_EQ(entry.paceSeconds, c.paceSeconds) << c.miles << " " << c.minutes;
    }
}

TEST(DerivePace, givesTheDoublesQuotientsBitForBitForEverySecondsField) {
    // The seconds' quotient by 60 comes from a table for whole seconds below 60; every kind
    // of seconds field, with minutes of both signs and zeros of both signs, gives the pace of
    // the plain divisions.
    const Real seconds[] = {0,     -0.0f, 1,   7,      29,    30,  59,   59.5f, 60,   61,
                            0.25f, -1,    -30, 1e-30f, 1e30f, 120, 3599, 17.3f, 0.5f, 58.99f};
    const Real minutes[] = {0, -0.0f, 1, 45, -3, 1e6f};
    const Real miles[] = {1, 3.1f, 6.2f, -2, 26.2188f, 0.01f};
    for (const Real second : seconds) {
        for (const Real minute : minutes) {
            for (const Real mile : miles) {
                const double time = static_cast<double>(second) / 60 + static_cast<double>(minute);
                const auto expected = static_cast<Real>(time / static_cast<double>(mile));
                const Real pace = paceOf(run(mile, minute, second));
                EXPECT_EQ(std::bit_cast<uint32_t>(pace), std::bit_cast<uint32_t>(expected))
                    << second << " s, " << minute << " min, " << mile << " mi";
            }
        }
    }
    for (int whole = 0; whole < 60; ++whole) {
        EXPECT_EQ(std::bit_cast<uint64_t>(minutesOf(static_cast<Real>(whole))),
                  std::bit_cast<uint64_t>(static_cast<double>(whole) / 60))
            << whole;
    }
}

TEST(DerivePace, failsForNoDistanceAndForAPaceBeyondTheSingleRange) {
    EXPECT_EQ(paceFailure(run(0, 45, 30)), kDivisionByZero);
    EXPECT_EQ(paceFailure(run(-0.0f, 45, 30)), kDivisionByZero);
    EXPECT_EQ(paceFailure(run(1e-30f, 1e30f, 0)), kOverflow);
    EXPECT_EQ(paceFailure(run(-1e-30f, 1e30f, 0)), kOverflow);
    EXPECT_EQ(paceFailure(run(1e-30f, 60, 0)), std::nullopt);  // 6E+31 is still a single
}

TEST(SplitPace, roundsTheSecondsTiesToEvenAndCarriesSixty) {
    struct Case {
        Real pace;
        Real minutes, seconds;
    };
    const Case cases[] = {
        {7.5f, 7, 30},   {3.125f, 3, 8},    // 7.5 seconds: the even neighbour is 8
        {3.375f, 3, 22},                    // 22.5 seconds: the even neighbour is 22
        {7.999f, 8, 0},  {-0.0001f, 0, 0},  // 59.994 seconds carried up to the next minute
        {-1.2f, -2, 48}, {0, 0, 0},        {1e20f, 1e20f, 0},
    };
    for (const Case& c : cases) {
        const PaceSplit split = splitPace(c.pace);
        EXPECT_EQ(split.minutes, c.minutes) << c.pace;
        EXPECT_EQ(split.seconds, c.seconds) << c.pace;
    }
}

// The split as the floor, the rounded fraction and the carry, step by step: the quick split
// of positive paces must give the very same singles, signs of zeros included.
PaceSplit splitByFloor(Real pace) {
    const double stored = pace;
    const double minutes = std::floor(stored);
    const double seconds = std::nearbyint((stored - minutes) * 60);
    if (seconds == 60) return {static_cast<Real>(minutes + 1), 0};
    return {static_cast<Real>(minutes), static_cast<Real>(seconds)};
}

void expectSplitAsByFloor(Real pace) {
    const PaceSplit quick = splitPace(pace);
    const PaceSplit byFloor = splitByFloor(pace);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(quick.minutes),
              std::bit_cast<std::uint32_t>(byFloor.minutes))
        << std::hexfloat << pace;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(quick.seconds),
              std::bit_cast<std::uint32_t>(byFloor.seconds))
        << std::hexfloat << pace;
}

TEST(SplitPace, givesTheSinglesOfTheFloorAndCarryForEveryKindOfPace) {
    // Every 997th single from the smallest above zero to past 2^24, where the quick split
    // stops, and the same below zero.
    for (std::uint32_t bits = 1; bits < std::bit_cast<std::uint32_t>(0x1p25f); bits += 997) {
        expectSplitAsByFloor(std::bit_cast<Real>(bits));
        expectSplitAsByFloor(-std::bit_cast<Real>(bits));
    }
    // The ties (7.5, 22.5, 37.5 and 52.5 seconds), the carry from 59.5 seconds and whole
    // minutes, with the singles on either side, over minutes small and large.
    for (const double minutes : {0.0, 1.0, 7.0, 59.0, 1000.0, 65535.0, 0x1p20, 0x1p24 - 1}) {
        for (const double fraction : {0.0, 0.125, 0.375, 0.625, 0.875, 59.5 / 60, 1.0}) {
            const auto pace = static_cast<Real>(minutes + fraction);
            for (const Real near : {std::nextafter(pace, 0.0f), pace, std::nextafter(pace, 1e30f)})
                expectSplitAsByFloor(near);
        }
    }
    for (const Real edge : {0.0f, -0.0f, 0x1p24f, 3.4e38f, -3.4e38f, 1e-45f, -1e-45f})
        expectSplitAsByFloor(edge);
}

// Checked against derivePace and toWhole: a pace that fits loads and turns into a whole.
TEST(PaceFitsWhole, isTrueForPacesThatRoundIntoTheWholeRange) {
    struct Case {
        Real miles, minutes;
        bool fits;
    };
    const Case cases[] = {
        {6.2f, 45, true},       {1, 32766.5f, true},  // rounds to 32766
        {1, 32767.5f, false},                         // rounds to 32768
        {-1, 32768.5f, true},                         // -32768.5 rounds to -32768
        {-1, 32769, false},     {0, 60, false},      {0.001f, 60, false},  // 60000 minutes a mile
        {1e-30f, 60, false},     // a single, but far beyond a whole
        {1e-30f, 1e30f, false},  // not even a single
    };
    for (const Case& c : cases) {
        LogEntry entry = run(c.miles, c.minutes, 0);
        EXPECT_EQ(paceFitsWhole(entry), c.fits) << c.miles << " " << c.minutes;
        if (c.fits) {
            derivePace(entry);
            EXPECT_NO_THROW(toWhole(entry.pace));
        }
    }
}

}  // namespace
}  // namespace sm
