// Escaping text for the output lines, and UTF-16 read as UTF-8.
#include "import/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sm {
namespace {

// Pins down two text conversions with tables: escapedText, which makes a string fit for one line
// of output, and decodeUtf16, which sorts bytes into decoded, broken or not UTF-16. Valid UTF-8
// letters pass through the first, while control characters, stray bytes and backslashes become
// escapes. The bytes helper builds the raw input for the second table.
TEST(EscapedText, nothingInANameReachesTheTerminalRaw) {
    // Bytes without a short escape become a backslash and three octal digits: 0x1B is 033 and 0xE9
    // is 351. The C1 row splits its literal because the 2 after \x9B would otherwise be read as
    // another hex digit.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain run.fit", "plain run.fit"},
        {"Caf\xC3\xA9 loop.gpx", "Caf\xC3\xA9 loop.gpx"},  // UTF-8 stays
        {"\x1B[31mred.fit", "\\033[31mred.fit"},           // an escape sequence
        {"two\nlines.gpx", "two\\nlines.gpx"},             // a newline would split a line
        {"cr\rtab\t", "cr\\rtab\\t"},
        {"bell\x07 del\x7F", "bell\\007 del\\177"},
        {"back\\slash", "back\\\\slash"},
        {"latin1 \xE9.fit", "latin1 \\351.fit"},  // not UTF-8
        {"c1 \xC2\x9B"
         "2J",
         "c1 \\302\\2332J"},  // a C1 control in UTF-8
        {"cut \xE2\x82", "cut \\342\\202"},
        {"overlong \xC0\xAF", "overlong \\300\\257"},
        {"surrogate \xED\xA0\x80", "surrogate \\355\\240\\200"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapedText(c.text), c.shown) << c.shown;
    }
    // With false a backslash stays single, so text that already holds escapes is not escaped
    // twice.
    EXPECT_EQ(escapedText("once\\033", false), "once\\033");
}

std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (const int value : values)
        out.push_back(static_cast<std::uint8_t>(value));
    return out;
}

TEST(DecodeUtf16, readsEitherByteOrderWithOrWithoutItsMark) {
    // A mark in the input comes out as the UTF-8 mark EF BB BF, and the row without one expects
    // none. The surrogates D83C and DFC3 join as 0x10000 + 0x3C * 0x400 + 0x3C3 = 0x1F3C3, the
    // runner.
    const std::string expected = "\xEF\xBB\xBF<a>\xC3\xA9\xF0\x9F\x8F\x83";  // é and a runner
    const struct {
        const char* name;
        std::vector<std::uint8_t> input;
        Utf16 result;
        std::string utf8;
    } cases[] = {
        {"little endian",
         bytes({0xFF, 0xFE, '<', 0, 'a', 0, '>', 0, 0xE9, 0, 0x3C, 0xD8, 0xC3, 0xDF}),
         Utf16::Decoded, expected},
        {"big endian", bytes({0xFE, 0xFF, 0, '<', 0, 'a', 0, '>', 0, 0xE9, 0xD8, 0x3C, 0xDF, 0xC3}),
         Utf16::Decoded, expected},
        {"no mark", bytes({'<', 0, 'a', 0}), Utf16::Decoded, "<a"},
        {"odd length", bytes({0xFF, 0xFE, '<'}), Utf16::Broken, ""},
        {"lone high surrogate", bytes({0xFF, 0xFE, 0x3C, 0xD8, 'a', 0}), Utf16::Broken, ""},
        {"lone low surrogate", bytes({0xFF, 0xFE, 0xC3, 0xDF}), Utf16::Broken, ""},
        {"UTF-8", bytes({'<', '?', 'x'}), Utf16::No, ""},
        {"FIT", bytes({14, 0x20, 0x54, 0x08}), Utf16::No, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> utf8;
        EXPECT_EQ(decodeUtf16(c.input, utf8), c.result) << c.name;
        // The utf8 column counts for decoded rows alone; the others leave it unread.
        if (c.result == Utf16::Decoded) {
            EXPECT_EQ(std::string(utf8.begin(), utf8.end()), c.utf8) << c.name;
        }
    }
}

}  // namespace
}  // namespace sm
