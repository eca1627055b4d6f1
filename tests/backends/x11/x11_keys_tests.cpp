// Tests of X key presses as key texts: the keysym table, Alt by place, AltGr, Ctrl, dead and
// composed keys, and the keypad.
#include "backends/x11/x11_keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "backends/x11/x11_backend.h"
#include "screen/pc_keys.h"

namespace sm {
namespace {

// Key codes of the X servers of today (evdev's, the PC's scan code plus 8 in the main block).
constexpr unsigned kKeyA = 38;
constexpr unsigned kKeyC = 54;
constexpr unsigned kKeyE = 26;
constexpr unsigned kKeyQ = 24;
constexpr unsigned kKey1 = 10;
constexpr unsigned kKeySpace = 65;
// The rule of scan code plus 8 still holds for the function keys used here: F1 is 59 + 8 = 67 and
// F12 is 88 + 8 = 96.
constexpr unsigned kKeyF1 = 67;
constexpr unsigned kKeyF12 = 96;
// The cursor and editing keys break that rule. Up is 111, and 111 - 8 = 103, yet its place must
// come out as 72, so the key code alone can't be turned into a place by subtraction.
constexpr unsigned kKeyUp = 111;
constexpr unsigned kKeyHome = 110;
constexpr unsigned kKeyDelete = 119;
constexpr unsigned kKeyReturn = 36;
constexpr unsigned kKeyTab = 23;
constexpr unsigned kKeyEscape = 9;
constexpr unsigned kKeyBackspace = 22;
// 79 - 8 = 71, the same number as Home's place. The tests below therefore want no place for this
// key, so that keypad 7 isn't taken for Home when Alt is held.
constexpr unsigned kKeypad7 = 79;
constexpr unsigned kKeypadEnter = 104;
constexpr unsigned kKeypadPoint = 91;
constexpr unsigned kKeyShiftL = 50;
constexpr unsigned kKeyAltGr = 108;
constexpr unsigned kKeyApostrophe = 48;

// One key press and the key text it must give. The expected text is in code page 437 bytes, while
// the press carries UTF-8: "é" goes in and "\x82" comes out. An empty expected text means that the
// press types nothing.
struct KeyCase {
    const char* what;
    // The rows fill this by position: the keysym with modifiers applied, the plain keysym of the
    // key, the key code, Ctrl, Alt, and the text typed. Ctrl and Alt are neighbouring bools, so
    // swapping them would still compile.
    X11KeyPress press;
    std::string expected;
};

// The code isn't always the key's place: plain F1 gives 59, which is its place, but F12 gives 134
// although its place is 88, and Alt+1 gives 120 for place 2.
std::string ext(uint8_t code) {
    return extendedKey(code);
}

// The rows fix which input wins. Alt with a known place gives that place's code, but a key without
// an Alt code falls back to its text, as Alt+Space does. Ctrl and Alt together count as AltGr, so
// "@" stays text while a control character such as "\x11" is dropped.
TEST(X11KeysTest, pressesGiveTheKeyTextsOfThePc) {
    const KeyCase cases[] = {
        {"a", {XK_a, XK_a, kKeyA, false, false, "a"}, "a"},
        {"Shift+a", {XK_A, XK_a, kKeyA, false, false, "A"}, "A"},
        {"space", {XK_space, XK_space, kKeySpace, false, false, " "}, " "},
        {"Greek alpha", {XK_Greek_alpha, XK_Greek_alpha, kKeyA, false, false, "α"}, "\xe0"},
        {"é, beyond ASCII", {XK_eacute, XK_eacute, kKeyE, false, false, "é"}, "\x82"},
        {"a character code page 437 lacks", {0x100263a, 0x100263a, kKeyE, false, false, "ḱ"}, ""},
        // Alt goes by the key's place: the Greek layout's alpha key is the A key.
        {"Alt+a", {XK_a, XK_a, kKeyA, false, true, "a"}, ext(30)},
        {"Alt+Shift+a", {XK_A, XK_a, kKeyA, false, true, "A"}, ext(30)},
        {"Alt+alpha", {XK_Greek_alpha, XK_Greek_alpha, kKeyA, false, true, "α"}, ext(30)},
        {"Alt+1", {XK_1, XK_1, kKey1, false, true, "1"}, ext(120)},
        {"Alt+F1", {XK_F1, XK_F1, kKeyF1, false, true, ""}, ext(104)},
        {"Alt+Up", {XK_Up, XK_Up, kKeyUp, false, true, ""}, ext(152)},
        {"Alt+Space has no Alt code", {XK_space, XK_space, kKeySpace, false, true, " "}, " "},
        // AltGr is a level of the layout, not Alt: what it types stays text.
        {"AltGr+e on US international", {XK_eacute, XK_e, kKeyE, false, false, "é"}, "\x82"},
        {"AltGr+q on German", {XK_at, XK_q, kKeyQ, false, false, "@"}, "@"},
        {"Ctrl+Alt as AltGr", {XK_at, XK_q, kKeyQ, true, true, "@"}, "@"},
        {"Ctrl+Alt typing a control character", {XK_q, XK_q, kKeyQ, true, true, "\x11"}, ""},
        {"Ctrl+c", {XK_c, XK_c, kKeyC, true, false, "\x03"}, "\x03"},
        {"Ctrl+Shift+c", {XK_C, XK_c, kKeyC, true, false, "\x03"}, "\x03"},
        {"Ctrl on a Greek layout's c key",
         {XK_Greek_psi, XK_Greek_psi, kKeyC, true, false, ""},
         "\x03"},
        {"Ctrl+1", {XK_1, XK_1, kKey1, true, false, "1"}, ""},
        // Keys that type nothing of their own.
        {"Shift", {XK_Shift_L, XK_Shift_L, kKeyShiftL, false, false, ""}, ""},
        {"AltGr", {XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, kKeyAltGr, false, false, ""}, ""},
        {"a dead key", {XK_dead_acute, XK_dead_acute, kKeyApostrophe, false, false, "´"}, ""},
        // What the input method composed comes with key code 0, as text whatever was held.
        {"composed é", {XK_eacute, 0, 0, false, false, "é"}, "\x82"},
        {"composed é after Alt", {XK_eacute, 0, 0, false, true, "é"}, "\x82"},
        {"composed ḱ", {0, 0, 0, false, false, "ḱ"}, ""},
        // Keys named by their keysym.
        {"Enter", {XK_Return, XK_Return, kKeyReturn, false, false, "\r"}, "\r"},
        {"Backspace", {XK_BackSpace, XK_BackSpace, kKeyBackspace, false, false, "\b"}, "\b"},
        {"Tab", {XK_Tab, XK_Tab, kKeyTab, false, false, "\t"}, "\t"},
        {"Shift+Tab", {XK_ISO_Left_Tab, XK_Tab, kKeyTab, false, false, ""}, "\t"},
        {"Escape", {XK_Escape, XK_Escape, kKeyEscape, false, false, "\x1b"}, "\x1b"},
        {"Home", {XK_Home, XK_Home, kKeyHome, false, false, ""}, ext(71)},
        {"Del", {XK_Delete, XK_Delete, kKeyDelete, false, false, ""}, ext(83)},
        {"F1", {XK_F1, XK_F1, kKeyF1, false, false, ""}, ext(59)},
        {"F12", {XK_F12, XK_F12, kKeyF12, false, false, ""}, ext(134)},
        // The keypad: digits with Num Lock, the second set of cursor keys without.
        {"keypad 7, Num Lock on", {XK_KP_7, XK_KP_Home, kKeypad7, false, false, "7"}, "7"},
        {"keypad 7, Num Lock off", {XK_KP_Home, XK_KP_Home, kKeypad7, false, false, ""}, ext(71)},
        {"keypad point, Num Lock off",
         {XK_KP_Delete, XK_KP_Delete, kKeypadPoint, false, false, ""},
         ext(83)},
        {"keypad Enter", {XK_KP_Enter, XK_KP_Enter, kKeypadEnter, false, false, "\r"}, "\r"},
        {"Alt+keypad 7 has no Alt code", {XK_KP_7, XK_KP_Home, kKeypad7, false, true, "7"}, "7"},
    };
    for (const KeyCase& c : cases) {
        // Names the row in a failure, since all rows share one expectation.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(x11KeyText(c.press), c.expected);
    }
}

// The place comes from the key code where it can, so A and Greek alpha at 38 both give 30, and 94
// gives 86. Home and Up give 71 and 72 instead of 102 and 103. Keypad 7, Shift and key code 0 have
// no place, and the last must not wrap round below zero.
TEST(X11KeysTest, placesAreThePcScanCodes) {
    struct PlaceCase {
        unsigned long plainKeysym;
        unsigned keycode;
        // Empty where the key has no place, written {} in the rows.
        std::optional<uint8_t> expected;
    };
    const PlaceCase cases[] = {
        {XK_a, kKeyA, 30},          {XK_Greek_alpha, kKeyA, 30},  {XK_1, kKey1, 2},
        {XK_Escape, kKeyEscape, 1}, {XK_backslash, 94, 86},       {XK_F1, kKeyF1, 59},
        {XK_F12, kKeyF12, 88},      {XK_Home, kKeyHome, 71},      {XK_Up, kKeyUp, 72},
        {XK_KP_Home, kKeypad7, {}}, {XK_Shift_L, kKeyShiftL, {}}, {XK_a, 0, {}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "keysym " << c.plainKeysym << " at " << c.keycode);
        EXPECT_EQ(x11PcScanCode(c.plainKeysym, c.keycode), c.expected);
    }
}

// The result here is UTF-8, unlike that of x11KeyText: é stays "é" and doesn't become "\x82". Dead
// keys, Return and the older Greek keysyms give an empty text.
TEST(X11KeysTest, keysymsTypeTheirCharactersBeforeTheInputMethodOpens) {
    // A keysym of 0x1000000 or more holds a Unicode code point: 0x100263a - 0x1000000 = 0x263a,
    // which is ☺.
    const std::pair<unsigned long, std::string> cases[] = {
        {XK_a, "a"},          {XK_asciitilde, "~"}, {XK_eacute, "é"},     {XK_ydiaeresis, "ÿ"},
        {0x100263a, "☺"},     {XK_KP_5, "5"},       {XK_KP_Space, " "},   {XK_KP_Multiply, "*"},
        {XK_KP_Decimal, "."}, {XK_dead_acute, ""},  {XK_Greek_alpha, ""}, {XK_Return, ""},
    };
    for (const auto& [keysym, text] : cases) {
        SCOPED_TRACE(testing::Message() << "keysym " << keysym);
        EXPECT_EQ(x11KeysymText(keysym), text);
    }
}

// Two conditions must both hold: the display is set and not empty, and the driver is unset, empty
// or "x11" in either case. Naming x11 doesn't help without a display.
TEST(X11KeysTest, theWindowGoesToXUnlessAnotherDriverIsNamed) {
    struct ChoiceCase {
        // A null pointer stands for an unset variable, and "" for one that is set but empty; the
        // rows try both.
        const char* display;
        const char* driver;
        bool expected;
    };
    const ChoiceCase cases[] = {
        {":0", nullptr, true},     {":0", "", true},         {":0", "x11", true},
        {":0", "X11", true},       {":0", "wayland", false}, {"", nullptr, false},
        {nullptr, nullptr, false}, {nullptr, "x11", false},
    };
    for (const ChoiceCase& c : cases) {
        // Writes "(unset)" for null, so that the trace tells it apart from an empty value, which
        // prints as nothing.
        SCOPED_TRACE(testing::Message() << (c.display ? c.display : "(unset)") << " "
                                        << (c.driver ? c.driver : "(unset)"));
        EXPECT_EQ(x11WindowChosen(c.display, c.driver), c.expected);
    }
}

}  // namespace
}  // namespace sm
