// The printed forms of numbers (whole, real, masked) and the number reader, all locale-free.
#include "base/number_format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace sm {

namespace {

constexpr int kSignificantDigits = 7;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A value rounded to seven significant digits: magnitude = d0.d1d2... * 10^exponent.
// `digits` has no trailing zeros and is empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Adds one unit in the last place of a digit string; returns false when the carry runs out
// of the front (the string is then all zeros).
bool incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

// Rounding works on the exact decimal expansion of the single, not on a shorter shortest-form
// string: a value such as 2.35f is 2.3499999..., and only the full expansion tells a genuine
// 5 in the eighth digit from a 4 followed by nines. Every single's expansion is finite and
// fits in 120 digits after the first. This is the slow way, taken only where the quick one
// below cannot be sure.
Decimal sevenDigitsExactly(float value) {
    Decimal decimal;
    decimal.negative = std::signbit(value);
    if (value == 0) return decimal;

    std::array<char, 192> buffer{};
    const auto printed =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                      std::fabs(static_cast<double>(value)), std::chars_format::scientific, 120);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(printed.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos || e < 2) return decimal;

    // text is "d.ddd...e+XX": the leading digit, then the fraction digits.
    std::string all(text.data() + 1, e - 1);
    all[0] = text[0];

    const char* exponentStart = text.data() + e + 1;
    if (*exponentStart == '+') ++exponentStart;
    std::from_chars(exponentStart, text.data() + text.size(), decimal.exponent);

    decimal.digits = all.substr(0, kSignificantDigits);
    if (all[kSignificantDigits] >= '5' && !incrementDigits(decimal.digits)) {
        decimal.digits.assign(1, '1');
        ++decimal.exponent;
    }
    decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
    return decimal;
}

// The powers of ten that a double holds exactly: 10^22 = 2^22 * 5^22, and 5^22 < 2^53.
constexpr int kLastExactPower = 22;
constexpr std::array<double, kLastExactPower + 1> kExactPowersOfTen = [] {
    std::array<double, kLastExactPower + 1> powers{};
    double power = 1;
    for (double& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// value * 10^scale, rounded once: for |scale| up to kLastExactPower.
double scaledByPowerOfTen(double value, int scale) {
    const double power = kExactPowersOfTen[static_cast<std::size_t>(scale < 0 ? -scale : scale)];
    return scale >= 0 ? value * power : value / power;
}

// The seven digits of a nonzero finite magnitude as one whole number from 10^6 to 10^7 - 1,
// and the power of ten of the first: magnitude ~ digits * 10^(exponent - 6).
struct SevenDigits {
    std::uint32_t digits = 0;
    int exponent = 0;
};

// The seven-digit rounding in double precision. The single, exact as a double, is scaled into
// [10^6, 10^7) by one multiplication or division by an exact power of ten, so the scaled value
// is off the exact one by at most half a unit in its last place, 2^-30 below 2^24. Rounding it
// to a whole number then gives what the exact expansion gives, except where it lies that close
// to a half: there it says nothing, and the expansion decides. (A value scaled a hair across
// 10^6 or 10^7 rounds to the same digits on either side, so the decade needs no such care.)
// Magnitudes whose power of ten a double does not hold exactly, below 10^-16 and from 10^29
// on, also go the slow way; no run comes near them.
std::optional<SevenDigits> sevenDigitsQuickly(double magnitude) {
    // Far wider than the error above, and still hit by only a few singles in a million.
    constexpr double kNearHalf = 0x1p-24;
    // The exponent frexp would give, from the bits: every single is a normal double.
    constexpr int kExponentBias = 1022;
    const int binary =
        static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff) - kExponentBias;
    // floor((binary - 1) * log10(2)): the power of ten of the magnitude, or one below it.
    int exponent = ((binary - 1) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = kSignificantDigits - 1 - exponent;
        if (scale > kLastExactPower || scale < -kLastExactPower) return std::nullopt;
        const double scaled = scaledByPowerOfTen(magnitude, scale);
        if (scaled >= 1e7) {
            ++exponent;
            continue;
        }
        if (scaled < 1e6) {
            --exponent;
            continue;
        }
        const double whole = std::floor(scaled);
        // Exact, as whole <= scaled <= 2 * whole.
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) < kNearHalf) return std::nullopt;
        auto digits = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1U : 0U);
        if (digits == 10'000'000) {
            digits = 1'000'000;
            ++exponent;
        }
        return SevenDigits{digits, exponent};
    }
    return std::nullopt;
}

Decimal sevenDigits(float value) {
    if (value == 0 || !std::isfinite(value)) return sevenDigitsExactly(value);
    const auto quick = sevenDigitsQuickly(std::fabs(static_cast<double>(value)));
    if (!quick) return sevenDigitsExactly(value);
    Decimal decimal;
    decimal.negative = std::signbit(value);
    decimal.exponent = quick->exponent;
    std::array<char, kSignificantDigits> text{};
    std::uint32_t rest = quick->digits;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        *it = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    std::size_t length = text.size();
    while (text[length - 1] == '0')
        --length;
    decimal.digits.assign(text.data(), length);
    return decimal;
}

std::string twoDigitExponent(int exponent) {
    std::string out = exponent < 0 ? "-" : "+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

// The digit of weight 10^weight in a decimal, zero outside its significant digits.
char digitAt(const Decimal& decimal, int weight) {
    const int index = decimal.exponent - weight;
    if (index < 0 || index >= static_cast<int>(decimal.digits.size())) return '0';
    return decimal.digits[static_cast<std::size_t>(index)];
}

// The decimal rounded half away from zero to `decimals` places, as whole-part digits (no
// leading zeros, empty below 1) and exactly `decimals` fraction digits.
struct Fixed {
    std::string whole;
    std::string fraction;
    bool zero = true;
};

Fixed toFixed(const Decimal& decimal, int decimals) {
    std::string digits;
    for (int weight = decimal.exponent > 0 ? decimal.exponent : 0; weight >= -decimals; --weight) {
        digits += digitAt(decimal, weight);
    }
    if (digitAt(decimal, -decimals - 1) >= '5' && !incrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
    }
    Fixed fixed;
    const std::size_t point = digits.size() - static_cast<std::size_t>(decimals);
    fixed.whole = digits.substr(0, point);
    fixed.fraction = digits.substr(point);
    const std::size_t firstNonZero = fixed.whole.find_first_not_of('0');
    fixed.whole.erase(0, firstNonZero == std::string::npos ? fixed.whole.size() : firstNonZero);
    fixed.zero = digits.find_first_not_of('0') == std::string::npos;
    return fixed;
}

// The powers of ten of a 64-bit whole number, up to 10^18.
constexpr int kLastWholePower = 18;
constexpr std::array<std::uint64_t, kLastWholePower + 1> kWholePowersOfTen = [] {
    std::array<std::uint64_t, kLastWholePower + 1> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

std::uint64_t wholePowerOfTen(int power) {
    return kWholePowersOfTen[static_cast<std::size_t>(power)];
}

// value * 10^decimals rounded half away from zero on the seven-digit decimal of the value, as a
// whole number of that magnitude, for a value the quick seven-digit rounding serves and up to
// nine decimals. Nothing for anything else.
std::optional<std::uint64_t> scaledQuickly(float value, int decimals) {
    constexpr int kMostDecimals = 9;
    if (value == 0 || !std::isfinite(value) || decimals < 0 || decimals > kMostDecimals)
        return std::nullopt;
    const auto quick = sevenDigitsQuickly(std::fabs(static_cast<double>(value)));
    if (!quick) return std::nullopt;
    // value ~ digits * 10^(exponent - 6), so value * 10^decimals ~ digits * 10^shift.
    const int shift = quick->exponent - (kSignificantDigits - 1) + decimals;
    // Up to 10^7 * 10^11: within a 64-bit whole.
    constexpr int kLargestShift = 11;
    if (shift > kLargestShift) return std::nullopt;
    if (shift >= 0) return quick->digits * wholePowerOfTen(shift);
    if (shift < -kSignificantDigits) return 0;  // seven digits this far down round to 0
    const std::uint64_t unit = wholePowerOfTen(-shift);
    return quick->digits / unit + ((quick->digits % unit) * 2 >= unit ? 1 : 0);
}

// toFixed(sevenDigits(value), decimals) from scaledQuickly, where it serves.
std::optional<Fixed> fixedQuickly(float value, int decimals) {
    const auto scaled = scaledQuickly(value, decimals);
    if (!scaled) return std::nullopt;
    Fixed fixed;
    fixed.zero = *scaled == 0;
    const std::uint64_t unit = wholePowerOfTen(decimals);
    if (const std::uint64_t whole = *scaled / unit; whole > 0) fixed.whole = std::to_string(whole);
    if (decimals > 0) {
        fixed.fraction = std::to_string(*scaled % unit);
        fixed.fraction.insert(0, static_cast<std::size_t>(decimals) - fixed.fraction.size(), '0');
    }
    return fixed;
}

Fixed fixedDigits(float value, int decimals) {
    if (auto quick = fixedQuickly(value, decimals)) return std::move(*quick);
    return toFixed(sevenDigits(value), decimals);
}

std::string nonFiniteForm(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Inf" : "Inf";
}

// ---- masks ----------------------------------------------------------------------------

struct MaskField {
    bool text = false;
    int before = 0;    // digit positions before the point
    int decimals = 0;  // digit positions after it
    std::string_view after;
};

struct Mask {
    std::string_view lead;
    std::vector<MaskField> fields;
};

Mask parseMask(std::string_view mask) {
    Mask parsed;
    std::size_t literalStart = 0;
    auto closeLiteral = [&](std::size_t end) {
        const std::string_view literal = mask.substr(literalStart, end - literalStart);
        if (parsed.fields.empty()) {
            parsed.lead = literal;
        } else {
            parsed.fields.back().after = literal;
        }
    };
    std::size_t i = 0;
    while (i < mask.size()) {
        const bool pointThenDigit = mask[i] == '.' && i + 1 < mask.size() && mask[i + 1] == '#';
        if (mask[i] == '\\' && i + 1 < mask.size() && mask[i + 1] == '\\') {
            closeLiteral(i);
            MaskField field;
            field.text = true;
            parsed.fields.push_back(field);
            i += 2;
            literalStart = i;
        } else if (mask[i] == '#' || pointThenDigit) {
            closeLiteral(i);
            MaskField field;
            while (i < mask.size() && mask[i] == '#') {
                ++field.before;
                ++i;
            }
            // A point belongs to the field only with a digit position behind it, so a
            // sentence-ending "##." keeps its full stop as a literal.
            if (i + 1 < mask.size() && mask[i] == '.' && mask[i + 1] == '#') {
                ++i;
                while (i < mask.size() && mask[i] == '#') {
                    ++field.decimals;
                    ++i;
                }
            }
            parsed.fields.push_back(field);
            literalStart = i;
        } else {
            ++i;
        }
    }
    closeLiteral(mask.size());
    return parsed;
}

std::string numberInField(const MaskField& field, float value) {
    if (!std::isfinite(value)) return std::string(1, '%').append(nonFiniteForm(value));
    const Fixed fixed = fixedDigits(value, field.decimals);
    // A value that rounds to zero shows no sign: "-0" would read as a different number.
    std::string whole = fixed.zero || !std::signbit(value) ? "" : "-";
    if (!fixed.whole.empty()) {
        whole += fixed.whole;
    } else if (static_cast<int>(whole.size()) < field.before) {
        whole += '0';
    }
    std::string out;
    const int width = static_cast<int>(whole.size());
    if (width > field.before) {
        out = "%";
    } else {
        out.assign(static_cast<std::size_t>(field.before - width), ' ');
    }
    out += whole;
    if (field.decimals > 0) {
        out += '.';
        out += fixed.fraction;
    }
    return out;
}

std::string textInField(std::string_view text) {
    std::string out(text.substr(0, 2));
    out.resize(2, ' ');
    return out;
}

std::string itemInField(const MaskField& field, const MaskItem& item) {
    if (const auto* number = std::get_if<float>(&item)) {
        // A number given to a text field shows its first two printed characters.
        return field.text ? textInField(realForm(*number)) : numberInField(field, *number);
    }
    const std::string& text = std::get<std::string>(item);
    // A text given to a numeric field is printed as it is.
    return field.text ? textInField(text) : text;
}

// ---- reading --------------------------------------------------------------------------

// The power of ten of the first significant digit of a matched number, used only to tell
// an overflow from an underflow; the exponent saturates so absurd exponents stay harmless.
long long decimalOrder(std::string_view number) {
    std::size_t i = number[0] == '+' || number[0] == '-' ? 1 : 0;
    std::size_t integerEnd = i;
    while (integerEnd < number.size() && isDigit(number[integerEnd]))
        ++integerEnd;
    long long power = static_cast<long long>(integerEnd - i) - 1;  // of the digit at i
    std::optional<long long> order;
    for (; i < number.size() && number[i] != 'E' && number[i] != 'e'; ++i) {
        if (number[i] == '.') continue;
        if (number[i] != '0') {
            order = power;
            break;
        }
        --power;
    }
    if (!order) return 0;
    const std::size_t e = number.find_first_of("Ee");
    if (e == std::string_view::npos) return *order;
    std::size_t j = e + 1;
    const bool negative = number[j] == '-';
    if (number[j] == '+' || number[j] == '-') ++j;
    long long exponent = 0;
    for (; j < number.size(); ++j) {
        if (exponent < 1'000'000'000) exponent = exponent * 10 + (number[j] - '0');
    }
    return *order + (negative ? -exponent : exponent);
}

// The length of the number at the start of `text` under the grammar of scanNumber; 0 when
// no number starts there.
std::size_t numberLength(std::string_view text) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissaDigits = 0;
    while (i < size && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < size && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < size && isDigit(text[j])) {
            ++j;
            ++mantissaDigits;
        }
        if (mantissaDigits > 0) i = j;
    }
    if (mantissaDigits == 0) return 0;
    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < size && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponentDigits = j;
        while (j < size && isDigit(text[j]))
            ++j;
        // Without a digit the E is not part of the number.
        if (j > exponentDigits) i = j;
    }
    return i;
}

// The value of a whole number as numberLength matched it, correctly rounded to T by
// from_chars; beyond T's range an infinity, below it a zero, both with the number's sign.
template <class T>
T fromDecimal(std::string_view number) {
    // from_chars takes no plus sign; everything else it accepts is exactly this grammar.
    const std::string_view unsignedText = number[0] == '+' ? number.substr(1) : number;
    T value = 0;
    if (std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value).ec !=
        std::errc::result_out_of_range) {
        return value;
    }
    // Out-of-range results leave the target untouched, so the direction is worked out from
    // the digits.
    const T magnitude = decimalOrder(number) > 0 ? std::numeric_limits<T>::infinity() : T{0};
    return number[0] == '-' ? -magnitude : magnitude;
}

}  // namespace

std::string wholeForm(long long value) {
    std::array<char, 24> buffer{};
    const auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string out = value < 0 ? "" : " ";
    out.append(buffer.data(), printed.ptr);
    out += ' ';
    return out;
}

std::string realForm(float value) {
    if (!std::isfinite(value)) {
        const std::string text = nonFiniteForm(value);
        return (text[0] == '-' ? "" : " ") + text + " ";
    }
    const Decimal decimal = sevenDigits(value);
    if (decimal.digits.empty()) return " 0 ";

    std::string out = decimal.negative ? "-" : " ";
    const int count = static_cast<int>(decimal.digits.size());
    // Positions after the point that the fixed form of a value below 1 would need.
    const int smallPositions = -decimal.exponent - 1 + count;
    if (decimal.exponent >= kSignificantDigits ||
        (decimal.exponent < 0 && smallPositions > kSignificantDigits)) {
        out += decimal.digits[0];
        if (count > 1) {
            out += '.';
            out.append(decimal.digits, 1);
        }
        out += 'E';
        out += twoDigitExponent(decimal.exponent);
    } else if (decimal.exponent < 0) {
        out += '.';
        out.append(static_cast<std::size_t>(-decimal.exponent) - 1, '0');
        out += decimal.digits;
    } else {
        const auto wholeCount = static_cast<std::size_t>(decimal.exponent) + 1;
        std::string whole = decimal.digits.substr(0, wholeCount);
        whole.resize(wholeCount, '0');
        out += whole;
        if (decimal.digits.size() > wholeCount) {
            out += '.';
            out.append(decimal.digits, wholeCount);
        }
    }
    out += ' ';
    return out;
}

std::string maskedForm(std::string_view mask, const std::vector<MaskItem>& items) {
    const Mask parsed = parseMask(mask);
    std::string out(parsed.lead);
    // A mask without fields has nowhere to put items: it prints once, and the items are
    // dropped rather than repeating the literals for each of them.
    if (parsed.fields.empty()) return out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t slot = i % parsed.fields.size();
        if (i > 0 && slot == 0) out += parsed.lead;
        const MaskField& field = parsed.fields[slot];
        out += itemInField(field, items[i]);
        out += field.after;
    }
    return out;
}

std::string fixedForm(float value, int decimals) {
    if (!std::isfinite(value)) return nonFiniteForm(value);
    if (const auto scaled = scaledQuickly(value, decimals)) {
        // The digits from the last up, a point after `decimals` of them, at least one digit
        // before it, and the sign of a value that does not round to zero.
        std::array<char, 32> text{};
        char* start = text.data() + text.size();
        std::uint64_t rest = *scaled;
        for (int written = 0; written <= decimals || rest > 0; ++written) {
            if (written == decimals && decimals > 0) *--start = '.';
            *--start = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        if (*scaled != 0 && std::signbit(value)) *--start = '-';
        return std::string(start, text.data() + text.size());
    }
    const Fixed fixed = fixedDigits(value, decimals);
    std::string out = fixed.zero || !std::signbit(value) ? "" : "-";
    out += fixed.whole.empty() ? "0" : fixed.whole;
    if (decimals > 0) {
        out += '.';
        out += fixed.fraction;
    }
    return out;
}

NumberScan scanNumber(std::string_view text) {
    NumberScan scan;
    const RealScan real = scanReal(text);
    if (real.length == 0) return scan;
    scan.length = real.length;
    scan.fitsReal = real.fitsReal;
    scan.real = real.real;
    scan.value = fromDecimal<double>(text.substr(0, real.length));
    return scan;
}

RealScan scanReal(std::string_view text) {
    const char* const first = text.data();
    float quick = 0;
    if (const char* end = scanShortReal(first, first + text.size(), quick)) {
        return {static_cast<std::size_t>(end - first), true, quick};
    }
    RealScan scan;
    scan.length = numberLength(text);
    if (scan.length == 0) return scan;
    const float real = fromDecimal<float>(text.substr(0, scan.length));
    if (std::isinf(real)) {
        scan.fitsReal = false;
    } else {
        scan.real = real;
    }
    return scan;
}

double printedValue(float value) {
    // Whole numbers of up to seven digits print as they are (and -0 as 0).
    if (std::fabs(value) < 1e7f && value == std::floor(value))
        return static_cast<double>(value) + 0.0;
    if (std::isfinite(value)) {
        if (const auto quick = sevenDigitsQuickly(std::fabs(static_cast<double>(value)))) {
            // Both operands exact, so the one rounding gives the double nearest the decimal,
            // as a correctly rounding reader of the text would.
            const int scale = quick->exponent - (kSignificantDigits - 1);
            if (scale >= -kLastExactPower && scale <= kLastExactPower) {
                const double magnitude =
                    scaledByPowerOfTen(static_cast<double>(quick->digits), scale);
                return std::signbit(value) ? -magnitude : magnitude;
            }
        }
    }
    const std::string text = realForm(value);
    // The form is a sign position (a blank or "-"), the number, then one blank.
    const std::size_t start = text.front() == ' ' ? 1 : 0;
    double read = 0;
    std::from_chars(text.data() + start, text.data() + text.size() - 1, read);
    return read;
}

float asWritten(float value) {
    if (!std::isfinite(value)) return value;
    const std::string text = realForm(value);
    // The form is a sign position (a blank or "-"), the number, then one blank.
    const std::size_t start = text.front() == ' ' ? 1 : 0;
    const NumberScan scan =
        scanNumber(std::string_view(text).substr(start, text.size() - 1 - start));
    return scan.length > 0 && scan.fitsReal ? scan.real : value;
}

}  // namespace sm
