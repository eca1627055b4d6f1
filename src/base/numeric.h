// The numeric conventions every screen shares: 16-bit wholes, single reals, -1/0 flags,
// ties-to-even rounding, and one way to fail on overflow and division by zero.
#pragma once

#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sm {

using Whole = int16_t;
// The reports' own whole numbers (rounded paces, scale ends, rounded totals), so that one
// mistyped entry cannot overflow them where a 16-bit whole would.
using Whole32 = int32_t;
using Real = float;
using Flag = int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

namespace numeric_detail {

// Halfway between the largest single and 2^128: from here on the nearest single, ties to
// even, is infinity.
inline constexpr double kSingleOverflow = 0x1.ffffffp127;

// The first power of two from which doubles are spaced 1 apart or more.
inline constexpr double kTwoToThe52 = 0x1p52;

// The failures, out of line so that the checks around them stay small.
[[noreturn]] void failOverflow();
[[noreturn]] void failDivisionByZero();

}  // namespace numeric_detail

// Nearest whole value, ties to the even one (2.5 gives 2, 3.5 gives 4). Inline, as are the
// real store and the division, because every pace of a load comes through them.
inline double roundHalfEven(double value) {
    // From 2^52 on every double is a whole number already (and infinities and NaN pass as
    // they are). Below it, adding and taking away 2^52 rounds the magnitude to a whole number
    // in the processor's own mode, nearest with ties to even, which the program never changes:
    // exact, and without the branches and the remainder call of a hand-made rule.
    const double magnitude = std::fabs(value);
    if (!(magnitude < numeric_detail::kTwoToThe52)) return value;
    const double rounded = (magnitude + numeric_detail::kTwoToThe52) - numeric_detail::kTwoToThe52;
    return std::copysign(rounded, value);
}

// roundHalfEven of a value that lies within -2^31 to 2^31 - 1, as that whole number: one
// conversion in the processor's own mode where it has one (the same mode roundHalfEven relies
// on), rather than its four steps and a conversion.
inline std::int32_t roundHalfEvenToInt32(double value) {
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(value));
#else
    return static_cast<std::int32_t>(roundHalfEven(value));
#endif
}

// A real stored into a whole-number variable: rounded ties-to-even; fails with overflow
// (6) outside -32768 to 32767 or for a value that is no number.
Whole toWhole(double value);

// The same for a 32-bit whole: fails with overflow (6) outside -2147483648 to 2147483647.
Whole32 toWhole32(double value);

// A value stored into a real variable: rounded to single precision; fails with overflow
// (6) when it is beyond the single range.
inline Real toReal(double value) {
    // A value that is no number has no place in a real variable either; overflow is the
    // condition the program reports for every arithmetic result it cannot store. (A NaN
    // fails the comparison, so one test covers both.)
    if (!(std::fabs(value) < numeric_detail::kSingleOverflow)) numeric_detail::failOverflow();
    return static_cast<Real>(value);
}

// a / b in double precision, stored as a real; fails with division by zero (11) when b is 0.
inline Real divide(double a, double b) {
    if (b == 0) numeric_detail::failDivisionByZero();
    return toReal(a / b);
}

}  // namespace sm
