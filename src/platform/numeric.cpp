// Rounding and range checks for values stored into wholes and reals, and the checked division.
#include "platform/numeric.h"

#include <cmath>

#include "platform/failure.h"

namespace sm {

namespace {

// Halfway between the largest single and 2^128: from here on the nearest single, ties to
// even, is infinity.
constexpr double kSingleOverflow = 0x1.ffffffp127;

// The first power of two from which doubles are spaced 1 apart or more.
constexpr double kTwoToThe52 = 0x1p52;

}  // namespace

double roundHalfEven(double value) {
    // From 2^52 on every double is a whole number already (and infinities and NaN pass as
    // they are). Below it, adding and taking away 2^52 rounds the magnitude to a whole number
    // in the processor's own mode, nearest with ties to even, which the program never changes:
    // exact, and without the branches and the remainder call of a hand-made rule, since every
    // pace of a load comes through here.
    const double magnitude = std::fabs(value);
    if (!(magnitude < kTwoToThe52)) return value;
    const double rounded = (magnitude + kTwoToThe52) - kTwoToThe52;
    return std::copysign(rounded, value);
}

Whole toWhole(double value) {
    if (std::isnan(value)) fail(kOverflow);
    const double rounded = roundHalfEven(value);
    if (rounded < -32768.0 || rounded > 32767.0) fail(kOverflow);
    return static_cast<Whole>(rounded);
}

Whole32 toWhole32(double value) {
    if (std::isnan(value)) fail(kOverflow);
    const double rounded = roundHalfEven(value);
    if (rounded < -2147483648.0 || rounded > 2147483647.0) fail(kOverflow);
    return static_cast<Whole32>(rounded);
}

Real toReal(double value) {
    // A value that is no number has no place in a real variable either; overflow is the
    // condition the program reports for every arithmetic result it cannot store.
    if (std::isnan(value) || std::fabs(value) >= kSingleOverflow) fail(kOverflow);
    return static_cast<Real>(value);
}

Real divide(double a, double b) {
    if (b == 0) fail(kDivisionByZero);
    return toReal(a / b);
}

}  // namespace sm
