// The codes that Alt with a key gives, by the key's PC scan code.
#include <gtest/gtest.h>

#include "platform/pc_keys.h"

namespace sm {
namespace {

TEST(PcKeys, altCodesFollowThePcKeyboardServices) {
    struct Case {
        // Where a row lists no code, altCode is -1, outside the uint8_t range that scan codes are
        // cast to.
        const char* key;
        int scanCode;
        int altCode;  // -1: none
    };
    // The letter and punctuation rows give back the scan code itself, except =; the other rows are
    // offset by group: 1 to = add 118 (2 gives 120), F1 to F10 add 45 (59 gives 104), F11 and F12
    // add 52, Home to Del add 80.
    const Case cases[] = {
        {"A", 30, 30},          {"E", 18, 18},        {"Z", 44, 44},        {"Q", 16, 16},
        {"M", 50, 50},          {"1", 2, 120},        {"0", 11, 129},       {"=", 13, 131},
        {"[", 26, 26},          {"`", 41, 41},        {"\\", 43, 43},       {"/", 53, 53},
        {"Esc", 1, 1},          {"Enter", 28, 28},    {"Tab", 15, 165},     {"F1", 59, 104},
        {"F10", 68, 113},       {"F11", 87, 139},     {"F12", 88, 140},     {"Home", 71, 151},
        {"Up", 72, 152},        {"Del", 83, 163},     {"Space", 57, -1},    {"Left Ctrl", 29, -1},
        {"Left Shift", 42, -1}, {"keypad -", 74, -1}, {"keypad 5", 76, -1},
    };
    for (const Case& c : cases) {
        const auto code = altKeyCode(static_cast<uint8_t>(c.scanCode));
        if (c.altCode < 0) {
            EXPECT_FALSE(code) << c.key;
        } else {
            // An assertion rather than an expectation, since the next line dereferences the
            // result, which must not be empty; a failure here ends the test and skips the later
            // rows.
            ASSERT_TRUE(code) << c.key;
            EXPECT_EQ(*code, c.altCode) << c.key;
        }
    }
}

}  // namespace
}  // namespace sm
