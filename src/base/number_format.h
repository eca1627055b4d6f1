// The printed forms of numbers (whole, real, masked) and the one number reader: all pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sm {

// " 7 ", " 0 ", "-12 ": a blank or a minus sign, the digits, one blank.
std::string wholeForm(long long value);

// " 6.2 ", " .75 ", " 12 ", "-1.5 ", " 1.234568E+07 ": the sign position, the value rounded
// to seven significant digits (half away from zero), no trailing zeros, no 0 before the point,
// then one blank. Magnitudes of 10 000 000 and more, and small values whose fixed form would
// need more than seven digit positions, use the exponent form.
std::string realForm(float value);

// The single that the real form of `value` reads back as: what a value becomes once it has
// been written to a year file and read again. Applying it twice changes nothing more.
float asWritten(float value);

// The decimal that the real form of `value` prints, as the double nearest it: what a correctly
// rounding reader gives for that text (0 for a zero of either sign, NaN and infinities as
// they are), without the text. For sums of the numbers as the runner typed them.
double printedValue(float value);

// "6.21", "0.50", "-12.00", "10" for no decimals: the value to `decimals` places, rounded as
// a mask rounds it (the decimal digits of its seven-significant-digit form, half away from
// zero), with a 0 before the point of a value below 1 and no blanks, for tables that other
// programs read. A value that rounds to zero has no sign; NaN and infinities as "NaN", "Inf".
std::string fixedForm(float value, int decimals);

// One item of masked printing: a number for a numeric field or a text for a text field.
using MaskItem = std::variant<float, std::string>;

// The text that printing `items` through `mask` produces, literals included. A run of "#"
// (with an optional "." before decimals) is a numeric field, two backslashes a two-character
// text field, anything else a literal. Items past the last field start the mask over. With
// no items only the leading literals print; a mask without fields prints once, whatever the
// items. A text in a numeric field prints as it is; a number in a text field shows the first
// two characters of its real form.
std::string maskedForm(std::string_view mask, const std::vector<MaskItem>& items);

// The number reader shared by line input, textValue and the year files. Grammar: an optional
// sign, digits, an optional point and fraction, an optional exponent (E or e, optional sign,
// digits); at least one digit before or after the point. "nan", "inf" and hexadecimal are
// not numbers.
struct NumberScan {
    std::size_t length = 0;  // characters taken; 0 when no number starts here
    double value = 0;        // the decimal value read, in double precision (an infinity
                             // beyond the double range, 0 below it)
    bool fitsReal = true;    // false when the value is beyond the single-precision range
    float real = 0;          // the value as a single, correctly rounded (0 when !fitsReal)
};
NumberScan scanNumber(std::string_view text);

// The same reader without the double, for the year files, which keep only the single:
// `length`, `fitsReal` and `real` exactly as scanNumber gives them.
struct RealScan {
    std::size_t length = 0;
    bool fitsReal = true;
    float real = 0;
};
RealScan scanReal(std::string_view text);

namespace number_format_detail {

// scanShortReal over `first` to `last` (Bounded), or over text that goes on until a byte
// that is no digit, sign, point or E stops it (no bound to test at every byte).
template <bool Bounded>
inline const char* scanShortRealFrom(const char* first, const char* last, float& real) {
    // Seven digits read as one whole number stay below 10^7 < 2^24, which a single holds
    // exactly, as it holds every power of ten up to 10^7. The one rounding of their quotient
    // is then the single nearest the decimal value, the one from_chars gives for the whole
    // text: this is the exact fast path that correctly rounding readers take first (and -0
    // stays -0).
    constexpr std::ptrdiff_t kExactDigits = 7;
    // The reciprocals of the powers of ten, and their negatives for a minus sign.
    static constexpr double kScales[2][kExactDigits + 1] = {
        {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7},
        {-1, -1e-1, -1e-2, -1e-3, -1e-4, -1e-5, -1e-6, -1e-7}};
    const auto more = [last](const char* at) { return !Bounded || at < last; };
    const char* at = first;
    std::size_t negative = 0;
    if (more(at) && (*at == '-' || *at == '+')) [[unlikely]]
        negative = *at++ == '-' ? 1 : 0;
    // The digits by hand: from_chars would be called twice a number and checks for overflow
    // that seven digits cannot reach. Unsigned arithmetic wraps harmlessly on longer runs,
    // which are refused by their count.
    const char* const wholeStart = at;
    std::uint32_t digits = 0;
    for (unsigned digit; more(at) && (digit = static_cast<unsigned char>(*at) - 48U) < 10; ++at)
        digits = digits * 10 + digit;
    std::ptrdiff_t count = at - wholeStart;
    std::ptrdiff_t fractionDigits = 0;
    if (more(at) && *at == '.') {
        const char* const fractionStart = ++at;
        for (unsigned digit; more(at) && (digit = static_cast<unsigned char>(*at) - 48U) < 10; ++at)
            digits = digits * 10 + digit;
        fractionDigits = at - fractionStart;
        count += fractionDigits;
    }
    // None, or too many: one comparison for both bounds.
    if (static_cast<std::size_t>(count - 1) >= static_cast<std::size_t>(kExactDigits)) [[unlikely]]
        return nullptr;
    // E or e: an exponent may follow. Over stopped text the caller refuses it, as it refuses
    // any byte after a number that ends none, which spares a test of every number.
    if (Bounded && more(at) && (*at | 0x20) == 'e') return nullptr;
    // The quotient by a power of ten as a product in double precision: the reciprocal's error
    // and the product's rounding stay within 2^-52 of the quotient, while the quotient of a
    // whole number below 10^7 by 10^k (k up to 7) lies at least 2^-41 from every point halfway
    // between two singles, and is never one. Rounding the product to a single therefore gives
    // the correctly rounded quotient, the single division's own result, without a division's
    // wait (checked for every such number and k). No fraction multiplies by 1, exactly. The
    // sign goes with the scale: rounding is the same either side of 0, and 0 times -1 is -0.
    real = static_cast<float>(static_cast<double>(digits) * kScales[negative][fractionDigits]);
    return at;
}

}  // namespace number_format_detail

// The quick case of scanReal, inline for the year files' reader: a number of at most seven
// digits, with or without a sign and a point, and no exponent. When the text from `first` to
// `last` starts with one: its end, and in `real` the very single that scanReal gives.
// Otherwise nullptr, and scanReal decides.
inline const char* scanShortReal(const char* first, const char* last, float& real) {
    return number_format_detail::scanShortRealFrom<true>(first, last, real);
}

// The same over text that ends in a byte that is no digit, sign, point, E or e (a reader's
// buffer closed by a 0), which saves a bound test at every byte. The byte at the end it gives
// is not looked at: the caller refuses an E or e there, as it refuses every byte that ends no
// number.
inline const char* scanShortRealStopped(const char* first, float& real) {
    return number_format_detail::scanShortRealFrom<false>(first, nullptr, real);
}

}  // namespace sm
