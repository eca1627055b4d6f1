// Rounding and range checks for values stored into wholes and reals, and the checked division.
#include "base/numeric.h"

#include <cmath>

#include "base/failure.h"

namespace sm {

namespace numeric_detail {

void failOverflow() {
    fail(kOverflow);
}

void failDivisionByZero() {
    fail(kDivisionByZero);
}

}  // namespace numeric_detail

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

}  // namespace sm
