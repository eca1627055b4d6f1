// Code page 437 to Unicode and back, UTF-8 encoding of single characters, and whole texts
// between the two.
#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sm {

namespace {

// Codes 0-31 and 127 are given their pictures rather than control meanings, since the canvas
// draws them; code 0 draws nothing, so it dumps as a blank.
constexpr std::array<char32_t, 256> kToUnicode = [] {
    std::array<char32_t, 256> table{};
    constexpr char32_t kLow[32] = {
        U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
        U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
        U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
        U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    };
    constexpr char32_t kHigh[128] = {
        U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
        U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
        U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
        U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
        U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
        U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
        U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
        U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
        U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
        U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
        U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
        U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
        U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
        U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
        U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
        U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
    };
    for (size_t code = 0; code < 32; ++code)
        table[code] = kLow[code];
    for (size_t code = 32; code < 127; ++code)
        table[code] = static_cast<char32_t>(code);
    table[127] = U'\u2302';
    for (size_t code = 128; code < 256; ++code)
        table[code] = kHigh[code - 128];
    return table;
}();

using Pair = std::pair<char32_t, uint8_t>;

// Every character that has a code, by character, for a binary search. The pictures of the codes
// below 32 and 127 come first; the blank that code 0 shows is left out, as space is code 32.
constexpr std::array<Pair, 160> kFromUnicode = [] {
    std::array<Pair, 160> table{};
    size_t n = 0;
    for (unsigned code = 1; code < 32; ++code) {
        table[n++] = {kToUnicode[code], static_cast<uint8_t>(code)};
    }
    table[n++] = {kToUnicode[127], uint8_t{127}};
    for (unsigned code = 128; code < 256; ++code) {
        table[n++] = {kToUnicode[code], static_cast<uint8_t>(code)};
    }
    std::sort(table.begin(), table.end());
    return table;
}();

static_assert(std::adjacent_find(kFromUnicode.begin(), kFromUnicode.end(),
                                 [](const Pair& a, const Pair& b) { return a.first == b.first; }) ==
                  kFromUnicode.end(),
              "two codes show the same character");

}  // namespace

char32_t cp437ToUnicode(uint8_t code) {
    return kToUnicode[code];
}

std::optional<uint8_t> unicodeToCp437(char32_t ch) {
    // ASCII's own control characters keep their codes, so typed text with a tab or a newline
    // still converts.
    if (ch < 0x80) return static_cast<uint8_t>(ch);
    auto it = std::lower_bound(kFromUnicode.begin(), kFromUnicode.end(), ch,
                               [](const Pair& entry, char32_t key) { return entry.first < key; });
    if (it == kFromUnicode.end() || it->first != ch) return std::nullopt;
    return it->second;
}

std::string utf8(char32_t ch) {
    // Surrogates and values past the last code point cannot be encoded; they become U+FFFD, the
    // replacement character, rather than bytes no decoder accepts.
    if ((ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) ch = 0xFFFD;
    std::string out;
    auto byte = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (ch < 0x80) {
        byte(ch);
    } else if (ch < 0x800) {
        byte(0xC0 | (ch >> 6));
        byte(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        byte(0xE0 | (ch >> 12));
        byte(0x80 | ((ch >> 6) & 0x3F));
        byte(0x80 | (ch & 0x3F));
    } else {
        byte(0xF0 | (ch >> 18));
        byte(0x80 | ((ch >> 12) & 0x3F));
        byte(0x80 | ((ch >> 6) & 0x3F));
        byte(0x80 | (ch & 0x3F));
    }
    return out;
}

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    // The smallest character each length may carry: a longer form of a smaller one (an
    // overlong form, such as C0 AF for '/') is refused, as it would let one text pass checks
    // made on another.
    constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    std::u32string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF8 ? 0
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC0 ? 2
                                                  : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        char32_t ch = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            ch = (ch << 6) | (next & 0x3Fu);
        }
        // Surrogates are halves of UTF-16 pairs, no characters of their own.
        if (ch < kSmallest[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
            return std::nullopt;
        }
        decoded.push_back(ch);
        i += length;
    }
    return decoded;
}

std::string cp437TextToUtf8(std::string_view codes) {
    std::string text;
    text.reserve(codes.size());
    for (const char code : codes)
        text += utf8(cp437ToUnicode(static_cast<uint8_t>(code)));
    return text;
}

std::string utf8TextToCp437(std::string_view text) {
    const auto decoded = decodeUtf8(text);
    if (!decoded) return std::string(text.size(), '?');
    std::string codes;
    codes.reserve(decoded->size());
    for (const char32_t ch : *decoded) {
        const auto code = unicodeToCp437(ch);
        codes.push_back(code && *code >= 32 ? static_cast<char>(*code) : '?');
    }
    return codes;
}

}  // namespace sm
