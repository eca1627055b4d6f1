// Typed bytes into characters: UTF-8, the bytes that are not UTF-8, and a locale of one byte a
// character.
#include "backends/terminal/typed_bytes.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "base/cp437.h"

namespace sm {
namespace {

// The characters of `bytes` fed one by one, then flushed; a '|' in `bytes` is a flush there.
std::u32string typed(TypedBytes& decoder, const std::string& bytes) {
    std::deque<char32_t> out;
    for (const char byte : bytes) {
        if (byte == '|') {
            decoder.flush(out);
        } else {
            decoder.take(static_cast<std::uint8_t>(byte), out);
        }
    }
    decoder.flush(out);
    return {out.begin(), out.end()};
}

TEST(TypedBytes, utf8AndTheBytesThatAreNot) {
    const struct {
        const char* name;
        std::string bytes;
        std::u32string chars;
    } cases[] = {
        {"ascii", "ab1", U"ab1"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x96\x88", U"\u2588"},
        {"four bytes", "\xF0\x9F\x8F\x83", U"\U0001F3C3"},
        // Latin-1 'é' alone: code page 437's 0xE9.
        {"a lone lead", "\xE9", U"\u0398"},
        {"a lead before ascii",
         "\xE9"
         "a",
         U"\u0398a"},
        {"a lone continuation", "\x80", U"\u00C7"},
        {"a sequence broken off",
         "\xE2\x96"
         "x",
         U"\u0393\u00FBx"},
        {"a sequence broken by a lead", "\xE2\xC3\xA9", U"\u0393\u00E9"},
        {"a sequence cut by a flush", "\xC3|\xA9", U"\u251C\u2310"},
        {"an overlong lead", "\xC0\xAF", U"\u2514\u00BB"},
        {"an overlong three", "\xE0\x80\x80", U"\u03B1\u00C7\u00C7"},
        {"a surrogate", "\xED\xA0\x80", U"\u03C6\u00E1\u00C7"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\u2320\u00C9\u00C7\u00C7"},
        {"0xFF", "\xFF", U"\u00A0"},
    };
    for (const auto& c : cases) {
        TypedBytes decoder(true);
        EXPECT_EQ(typed(decoder, c.bytes), c.chars) << c.name;
        EXPECT_FALSE(decoder.holdsPart()) << c.name;
    }
}

// Whatever the locale, each byte from 0x80 to 0xFF typed alone is a character, and the one
// code page 437 has at that byte where the locale gives it none.
TEST(TypedBytes, everyHighByteIsACharacter) {
    for (const bool utf8 : {true, false}) {
        TypedBytes decoder(utf8);
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
            const std::u32string chars = typed(decoder, std::string(1, static_cast<char>(byte)));
            ASSERT_EQ(chars.size(), 1U) << byte;
            EXPECT_EQ(unicodeToCp437(chars[0]), byte) << byte;
        }
    }
    // All of them in a row, as a terminal may send them in one read.
    std::string all;
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
        all.push_back(static_cast<char>(byte));
    TypedBytes decoder(true);
    EXPECT_EQ(typed(decoder, all).size(), 128U);
}

TEST(TypedBytes, aLocaleOfOneByteACharacter) {
    TypedBytes::HighBytes latin1{};
    latin1[0xE9 - 0x80] = U'\u00E9';
    TypedBytes decoder(false, latin1);
    EXPECT_EQ(typed(decoder, "\xE9\xC3\xA9"), U"\u00E9\u251C\u2310");
}

}  // namespace
}  // namespace sm
