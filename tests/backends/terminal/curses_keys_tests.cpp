// Tests of the keys curses names as key texts: the cursor keys and the keypad's corners, the
// function keys, Shift+Tab, and keys the program has none for.
#include "backends/terminal/curses_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>

#include "screen/pc_keys.h"

namespace sm {
namespace {

TEST(CursesKeysTest, namedKeysGiveTheKeyTextsOfThePc) {
    struct KeyCase {
        const char* what;
        int key;
        std::string expected;
    };
    const KeyCase cases[] = {
        {"Up", KEY_UP, keyTextNamed("Up")},
        {"Down", KEY_DOWN, keyTextNamed("Down")},
        {"Left", KEY_LEFT, keyTextNamed("Left")},
        {"Right", KEY_RIGHT, keyTextNamed("Right")},
        {"Home", KEY_HOME, keyTextNamed("Home")},
        {"End", KEY_END, keyTextNamed("End")},
        {"PgUp", KEY_PPAGE, keyTextNamed("PgUp")},
        {"PgDn", KEY_NPAGE, keyTextNamed("PgDn")},
        {"Ins", KEY_IC, keyTextNamed("Ins")},
        {"Del", KEY_DC, keyTextNamed("Del")},
        {"Backspace", KEY_BACKSPACE, "\b"},
        {"keypad Enter", KEY_ENTER, "\r"},
        // The keypad's corners, where a terminal sends them apart from the grey keys.
        {"keypad 7", KEY_A1, keyTextNamed("Home")},
        {"keypad 9", KEY_A3, keyTextNamed("PgUp")},
        {"keypad 1", KEY_C1, keyTextNamed("End")},
        {"keypad 3", KEY_C3, keyTextNamed("PgDn")},
        {"keypad 5 has no key", KEY_B2, ""},
        {"Shift+Tab", KEY_BTAB, extendedKey(15)},
        {"F1", KEY_F(1), keyTextNamed("F1")},
        {"F10", KEY_F(10), keyTextNamed("F10")},
        {"F12", KEY_F(12), keyTextNamed("F12")},
        // Shifted function keys come as F13 and on: the PC's have other codes, not these.
        {"Shift+F1 (F13)", KEY_F(13), ""},
        {"F0", KEY_F(0), ""},
        {"a resize", KEY_RESIZE, ""},
        {"the mouse", KEY_MOUSE, ""},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cursesKeyText(c.key), c.expected);
    }
}

}  // namespace
}  // namespace sm
