// The numeric conventions every screen shares: 16-bit wholes, single reals, -1/0 flags,
// ties-to-even rounding, and one way to fail on overflow and division by zero.
#pragma once

#include <cstdint>

namespace sm {

using Whole = int16_t;
// The reports' own whole numbers (rounded paces, scale ends, rounded totals), so that one
// mistyped entry cannot overflow them where a 16-bit whole would.
using Whole32 = int32_t;
using Real = float;
using Flag = int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

// Nearest whole value, ties to the even one (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double value);

// A real stored into a whole-number variable: rounded ties-to-even; fails with overflow
// (6) outside -32768 to 32767 or for a value that is no number.
Whole toWhole(double value);

// The same for a 32-bit whole: fails with overflow (6) outside -2147483648 to 2147483647.
Whole32 toWhole32(double value);

// A value stored into a real variable: rounded to single precision; fails with overflow
// (6) when it is beyond the single range.
Real toReal(double value);

// a / b in double precision, stored as a real; fails with division by zero (11) when b is 0.
Real divide(double a, double b);

}  // namespace sm
