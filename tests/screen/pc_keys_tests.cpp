// The PC key table: each key's scan code, key text and place, and the codes Alt gives.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screen/pc_keys.h"

namespace sm {
namespace {

TEST(PcKeys, altCodesFollowThePcKeyboardServices) {
    struct Case {
        const char* key;
        int scanCode;
        int altCode;  // -1: none
    };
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
            ASSERT_TRUE(code) << c.key;
            EXPECT_EQ(*code, c.altCode) << c.key;
        }
    }
}

// The key texts the program reads as the PC's keyboard services give them, and where each
// key sits (set 1 scan code, USB usage).
TEST(PcKeys, namedKeysGiveThePcKeyTexts) {
    struct Case {
        const char* name;
        std::string text;
        int scanCode;
        int usbUsage;
    };
    const Case cases[] = {
        {"Enter", "\r", 28, 40},
        {"Backspace", "\b", 14, 42},
        {"Escape", "\x1b", 1, 41},
        {"Tab", "\t", 15, 43},
        {"Space", " ", 57, 44},
        {"A", "a", 30, 4},
        {"Z", "z", 44, 29},
        {"1", "1", 2, 30},
        {"0", "0", 11, 39},
        {"/", "/", 53, 56},
        {"Up", std::string("\0H", 2), 72, 82},
        {"Down", std::string("\0P", 2), 80, 81},
        {"Left", std::string("\0K", 2), 75, 80},
        {"Right", std::string("\0M", 2), 77, 79},
        {"Home", std::string("\0G", 2), 71, 74},
        {"End", std::string("\0O", 2), 79, 77},
        {"PgUp", std::string("\0I", 2), 73, 75},
        {"PgDn", std::string("\0Q", 2), 81, 78},
        {"Ins", std::string("\0R", 2), 82, 73},
        {"Del", std::string("\0S", 2), 83, 76},
        {"F1", std::string("\0;", 2), 59, 58},
        {"F10", std::string("\0D", 2), 68, 67},
        {"F11", std::string("\0\x85", 2), 87, 68},
        {"F12", std::string("\0\x86", 2), 88, 69},
    };
    for (const Case& c : cases) {
        const PcKey* key = pcKeyNamed(c.name);
        ASSERT_NE(key, nullptr) << c.name;
        EXPECT_EQ(keyText(*key), c.text) << c.name;
        EXPECT_EQ(keyTextNamed(c.name), c.text) << c.name;
        EXPECT_EQ(key->scanCode, c.scanCode) << c.name;
        EXPECT_EQ(pcKeyAtUsage(c.usbUsage), key) << c.name;
    }
    EXPECT_EQ(pcKeyNamed("up"), nullptr);
    EXPECT_EQ(keyTextNamed("Nope"), "");
    EXPECT_EQ(pcKeyAtUsage(83), nullptr);  // Num Lock: not a key of the table
}

// One name and one place per key, and a character or an extended code: a lookup can never
// find the wrong key, and every key has a key text.
TEST(PcKeys, namesAndPlacesAreEachUsedOnce) {
    std::set<std::string> names;
    std::set<int> usages;
    for (const PcKey& key : pcKeys()) {
        EXPECT_TRUE(names.insert(std::string(key.name)).second) << key.name;
        EXPECT_TRUE(usages.insert(key.usbUsage).second) << key.name;
        EXPECT_EQ(key.character == 0, key.extendedCode != 0) << key.name;
    }
}

}  // namespace
}  // namespace sm
