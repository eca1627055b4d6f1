// The earlier number reader, unchanged but for its namespace: the oracle for the fast one.
#include "base/reference_number_scan.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace sm::reference {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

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

}  // namespace

NumberScan scanNumber(std::string_view text) {
    NumberScan scan;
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
    if (mantissaDigits == 0) return scan;
    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < size && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponentDigits = j;
        while (j < size && isDigit(text[j]))
            ++j;
        // Without a digit the E is not part of the number.
        if (j > exponentDigits) i = j;
    }
    scan.length = i;

    const std::string_view number = text.substr(0, i);
    // from_chars takes no plus sign; everything else it accepts is exactly this grammar.
    const std::string_view unsignedText = number[0] == '+' ? number.substr(1) : number;
    const char* first = unsignedText.data();
    const char* last = first + unsignedText.size();
    const bool negative = number[0] == '-';

    // Out-of-range results leave the target untouched, so the direction is worked out from
    // the digits: an overflow gives an infinite value, an underflow a zero.
    const auto outOfRange = [&](auto zero) {
        using T = decltype(zero);
        const bool overflow = decimalOrder(number) > 0;
        const T magnitude = overflow ? std::numeric_limits<T>::infinity() : T{0};
        return negative ? -magnitude : magnitude;
    };

    if (std::from_chars(first, last, scan.value).ec == std::errc::result_out_of_range) {
        scan.value = outOfRange(0.0);
    }
    float real = 0;
    if (std::from_chars(first, last, real).ec == std::errc::result_out_of_range) {
        real = outOfRange(0.0f);
    }
    if (std::isinf(real)) {
        scan.fitsReal = false;
        scan.real = 0;
    } else {
        scan.real = real;
    }
    return scan;
}

}  // namespace sm::reference
