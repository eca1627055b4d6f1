// Escaping for the output lines, and the UTF-16 decoder.
#include "import/shown_text.h"

#include <cstdio>

namespace sm {

namespace {

// Three digits are always written, so a digit that follows in the text cannot be taken for part of
// the escape: 0x1B before "7" shows as \0337. The longest result, \377, fits the buffer with its
// terminator.
void octal(std::string& shown, unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\%03o", byte);
    shown += text;
}

// The length of the well-formed UTF-8 sequence at `at` that is not a C1 control, else 0.
std::size_t printableSequence(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, bytes from 0x80 to 0xBF only continue a
    // sequence, and those above 0xF4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // For C3 A9 that is 3, then 3 * 64 + 0x29 = 0xE9.
    uint32_t code = lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0U) != 0x80) return 0;
        code = (code << 6U) | (next & 0x3FU);
    }
    if (code < 0xA0) return 0;  // C1 controls, and overlong forms
    if (length == 3 && code < 0x800) return 0;
    if (length == 4 && code < 0x10000) return 0;
    // Surrogates are no characters in UTF-8, and a lead of 0xF4 can still run past the last code
    // point.
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

// Picks the shortest form for the code. The caller must pass no surrogate and nothing above
// 0x10FFFF; decodeUtf16 ensures both by pairing surrogates first.
void appendUtf8(std::vector<std::uint8_t>& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<std::uint8_t>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0U | (code >> 6U)));
        out.push_back(static_cast<std::uint8_t>(0x80U | (code & 0x3FU)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<std::uint8_t>(0xE0U | (code >> 12U)));
        out.push_back(static_cast<std::uint8_t>(0x80U | ((code >> 6U) & 0x3FU)));
        out.push_back(static_cast<std::uint8_t>(0x80U | (code & 0x3FU)));
    } else {
        out.push_back(static_cast<std::uint8_t>(0xF0U | (code >> 18U)));
        out.push_back(static_cast<std::uint8_t>(0x80U | ((code >> 12U) & 0x3FU)));
        out.push_back(static_cast<std::uint8_t>(0x80U | ((code >> 6U) & 0x3FU)));
        out.push_back(static_cast<std::uint8_t>(0x80U | (code & 0x3FU)));
    }
}

}  // namespace

// With doubleBackslash, a backslash followed by "n" in the text shows as \\n and stays distinct
// from a line break, shown as \n; without it the two look alike.
std::string escapedText(std::string_view text, bool doubleBackslash) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\\') {
            shown += doubleBackslash ? "\\\\" : "\\";
        } else if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            octal(shown, byte);
        } else if (byte >= 0x80) {
            const std::size_t length = printableSequence(text, at);
            if (length == 0) {
                // Only this one byte is consumed, so the next gets its own test: after a cut-off
                // sequence a plain letter still shows as itself.
                octal(shown, byte);
            } else {
                shown.append(text.substr(at, length));
                at += length;
                continue;
            }
        } else {
            shown += static_cast<char>(byte);
        }
        ++at;
    }
    return shown;
}

// The output is meaningful only with Decoded: No and an odd length leave it untouched, while a bad
// surrogate leaves the part decoded so far. A leading byte order mark is decoded like any
// character and arrives as EF BB BF.
Utf16 decodeUtf16(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& utf8) {
    if (bytes.size() < 2) return Utf16::No;
    // A mark, or the "<" that opens an XML document, in either byte order.
    const bool littleEndian =
        (bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == '<' && bytes[1] == 0);
    const bool bigEndian =
        (bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0 && bytes[1] == '<');
    if (!littleEndian && !bigEndian) return Utf16::No;
    if (bytes.size() % 2 != 0) return Utf16::Broken;
    utf8.clear();
    // Only a first guess: ASCII needs half of this, but a two-byte unit can become three bytes of
    // UTF-8.
    utf8.reserve(bytes.size());
    const auto unit = [&](std::size_t at) {
        return static_cast<uint32_t>(bigEndian ? (bytes[at] << 8U) | bytes[at + 1]
                                               : (bytes[at + 1] << 8U) | bytes[at]);
    };
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        uint32_t code = unit(at);
        // A low surrogate is valid only after a high one, and those are consumed below, so one met
        // here stands alone.
        if (code >= 0xDC00 && code <= 0xDFFF) return Utf16::Broken;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (at + 2 >= bytes.size()) return Utf16::Broken;
            const uint32_t low = unit(at + 2);
            if (low < 0xDC00 || low > 0xDFFF) return Utf16::Broken;
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra step then passes the low half.
            code = 0x10000 + ((code - 0xD800) << 10U) + (low - 0xDC00);
            at += 2;
        }
        appendUtf8(utf8, code);
    }
    return Utf16::Decoded;
}

}  // namespace sm
