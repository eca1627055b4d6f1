// Tests of the code page 437 table, its inverse, and UTF-8 encoding.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/cp437.h"

namespace sm {
namespace {

// Starts at 1 because code 0 cannot come back: it decodes to a space, and a space encodes to 32.
TEST(Cp437, everyCodeRoundTripsThroughUnicode) {
    for (int code = 1; code < 256; ++code) {
        const auto c = static_cast<uint8_t>(code);
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(c)), c) << code;
    }
}

// Codes below 32 and code 127 decode to pictures, not to control characters: 1 is U+263A and 127
// is U+2302.
TEST(Cp437, knownRowsOfTheTable) {
    const std::pair<uint8_t, char32_t> rows[] = {
        {0, U' '},        {1, U'\u263A'},   {3, U'\u2665'},   {15, U'\u263C'},  {16, U'\u25BA'},
        {31, U'\u25BC'},  {'A', U'A'},      {'~', U'~'},      {127, U'\u2302'}, {128, U'\u00C7'},
        {130, U'\u00E9'}, {156, U'\u00A3'}, {158, U'\u20A7'}, {168, U'\u00BF'}, {176, U'\u2591'},
        {179, U'\u2502'}, {201, U'\u2554'}, {205, U'\u2550'}, {218, U'\u250C'}, {219, U'\u2588'},
        {221, U'\u258C'}, {224, U'\u03B1'}, {225, U'\u00DF'}, {230, U'\u00B5'}, {248, U'\u00B0'},
        {250, U'\u00B7'}, {254, U'\u25A0'}, {255, U'\u00A0'},
    };
    for (const auto& [code, ch] : rows) {
        EXPECT_EQ(cp437ToUnicode(code), ch) << int{code};
    }
}

// The two directions are not mirror images. U+0001 encodes to 1, but code 1 decodes to U+263A, so
// both characters share that code. This is why the decoding loop covers only 32 to 126, where code
// and character are equal.
TEST(Cp437, asciiIsItsOwnCode) {
    for (char32_t ch = 0; ch < 0x80; ++ch) {
        EXPECT_EQ(unicodeToCp437(ch), static_cast<uint8_t>(ch)) << static_cast<uint32_t>(ch);
    }
    for (int code = 32; code < 127; ++code) {
        EXPECT_EQ(cp437ToUnicode(static_cast<uint8_t>(code)), static_cast<char32_t>(code));
    }
}

TEST(Cp437, charactersWithoutACodeHaveNone) {
    // U+0080 has no code although byte 0x80 does: that byte stands for U+00C7. Likewise U+2503
    // gets nothing, although its thin neighbour U+2502 is code 179; no lookalike is substituted.
    for (char32_t ch : {U'\u0080', U'\u00C0', U'\u20AC', U'\u2503', U'\uFFFD', U'\U0001F3C3'}) {
        EXPECT_EQ(unicodeToCp437(ch), std::nullopt) << static_cast<uint32_t>(ch);
    }
}

TEST(Utf8, encodesEachLengthUpToItsLimits) {
    // The cases sit on both sides of each change of length: U+007F and U+0080, U+07FF and U+0800,
    // U+FFFF and U+10000. U+0000 needs the counted constructor, since a plain literal would give
    // an empty string.
    const std::pair<char32_t, std::string> cases[] = {
        {U'\0', std::string(1, '\0')},
        {U'A', "A"},
        {U'\u007F', "\x7F"},
        {U'\u0080', "\xC2\x80"},
        {U'\u00E9', "\xC3\xA9"},
        {U'\u07FF', "\xDF\xBF"},
        {U'\u0800', "\xE0\xA0\x80"},
        {U'\u2502', "\xE2\x94\x82"},
        {U'\uFFFF', "\xEF\xBF\xBF"},
        {U'\U00010000', "\xF0\x90\x80\x80"},
        {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [ch, bytes] : cases) {
        EXPECT_EQ(utf8(ch), bytes) << static_cast<uint32_t>(ch);
    }
}

TEST(Utf8, unencodableValuesBecomeTheReplacementCharacter) {
    // Written as casts because the language allows no character literal for a surrogate or for a
    // value past U+10FFFF.
    for (char32_t ch :
         {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        EXPECT_EQ(utf8(ch), "\xEF\xBF\xBD") << static_cast<uint32_t>(ch);
    }
}

}  // namespace
}  // namespace sm

namespace sm {
namespace {

TEST(Utf8Decode, wellFormedAndMalformed) {
    struct Case {
        const char* what;
        std::string bytes;
        // An empty input still holds a value, the empty string, so it stays distinct from a
        // refusal.
        std::optional<std::u32string> characters;  // nothing: refused
    };
    // One bad sequence refuses the whole string, even after good characters. Overlong forms are
    // refused though their bits give a valid number: C0 AF would yield 0x2F. The explicit length
    // 10 (1 + 2 + 3 + 4 bytes) keeps the leading NUL from ending the string.
    const Case cases[] = {
        {"every length", "a\u00e9\u2502\U0001F600", U"a\u00e9\u2502\U0001F600"},
        {"nothing", "", U""},
        {"each length at its smallest", std::string("\x00\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 10),
         std::u32string{U'\0', U'\u0080', U'\u0800', U'\U00010000'}},
        {"each length at its largest", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
         U"\u007F\u07FF\uFFFF\U0010FFFF"},
        {"the characters around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},
        {"cut short", "\xC3", std::nullopt},
        {"cut short in a longer form", "a\xE2\x94", std::nullopt},
        {"a continuation byte first", "\x80", std::nullopt},
        {"a lead byte without its continuation", "\xC3\x41", std::nullopt},
        {"'/' in two bytes", "\xC0\xAF", std::nullopt},
        {"'/' in three bytes", "\xE0\x80\xAF", std::nullopt},
        {"U+07FF in three bytes", "\xE0\x9F\xBF", std::nullopt},
        {"U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", std::nullopt},
        {"the first surrogate", "\xED\xA0\x80", std::nullopt},
        {"the last surrogate", "\xED\xBF\xBF", std::nullopt},
        {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"a five-byte lead", "\xF8\x88\x80\x80\x80", std::nullopt},
        {"Latin-1 bytes", "88\xC4.DAT", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.characters) << c.what;
    }
}

}  // namespace
}  // namespace sm

namespace sm {
namespace {

// A name typed on the screen and stored on disk must come back to the same codes.
TEST(Cp437Text, screenTextsRoundTripThroughUtf8) {
    std::string codes;
    for (int code = 32; code < 256; ++code) {
        if (code != 127) codes.push_back(static_cast<char>(code));
    }
    EXPECT_EQ(utf8TextToCp437(cp437TextToUtf8(codes)), codes);
    EXPECT_EQ(cp437TextToUtf8("88\x84.DAT"), "88\u00e4.DAT");
    // The euro sign is three bytes but gives one mark, since marks here count decoded characters.
    EXPECT_EQ(utf8TextToCp437("a\u20ac\tb"), "a??b");     // no code; a control character
    // The stray 0x84 costs the ASCII characters around it too: all seven bytes become marks.
    EXPECT_EQ(utf8TextToCp437("88\x84.DAT"), "???????");  // not UTF-8: one mark a byte
}

}  // namespace
}  // namespace sm
