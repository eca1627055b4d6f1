// Rounding and range checks for values stored into wholes and reals, and the checked division.
#include "platform/numeric.h"

#include <cmath>

#include "platform/failure.h"

namespace sm {

namespace {

// Halfway between the largest single and 2^128: from here on the nearest single, ties to
// even, is infinity.
constexpr double kSingleOverflow = 0x1.ffffffp127;

}  // namespace

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    // Working on the magnitude keeps the subtraction exact (for a negative value below 1,
    // value - floor(value) could itself round onto 0.5).
    const double magnitude = std::fabs(value);
    const double below = std::floor(magnitude);
    const double fraction = magnitude - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0)) rounded = below + 1;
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
