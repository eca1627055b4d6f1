// The earlier real and fixed forms, unchanged but for their namespace and for the one expansion
// that serves all of them: the oracle for the fast ones.
#include "base/reference_real_form.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace sm::reference {

namespace {

constexpr int kSignificantDigits = 7;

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
// fits in 120 digits after the first.
Decimal sevenDigits(float value) {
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

std::string nonFiniteForm(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Inf" : "Inf";
}

std::string realFormOf(float value, const Decimal& decimal) {
    if (!std::isfinite(value)) {
        const std::string text = nonFiniteForm(value);
        return (text[0] == '-' ? "" : " ") + text + " ";
    }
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

std::string fixedFormOf(float value, const Decimal& decimal, int decimals) {
    if (!std::isfinite(value)) return nonFiniteForm(value);
    const Fixed fixed = toFixed(decimal, decimals);
    std::string out = fixed.zero || !std::signbit(value) ? "" : "-";
    out += fixed.whole.empty() ? "0" : fixed.whole;
    if (decimals > 0) {
        out += '.';
        out += fixed.fraction;
    }
    return out;
}

}  // namespace

std::string realForm(float value) {
    return realFormOf(value, sevenDigits(value));
}

std::string fixedForm(float value, int decimals) {
    return fixedFormOf(value, sevenDigits(value), decimals);
}

Forms forms(float value) {
    const Decimal decimal = sevenDigits(value);
    Forms all;
    all.real = realFormOf(value, decimal);
    for (std::size_t decimals = 0; decimals < all.fixed.size(); ++decimals)
        all.fixed[decimals] = fixedFormOf(value, decimal, static_cast<int>(decimals));
    return all;
}

}  // namespace sm::reference
