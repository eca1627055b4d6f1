// Tests of SDL key presses as key texts: the keys SDL sends no text for, the keypad with and
// without Num Lock, Ctrl letters on Latin and other layouts, AltGr as Ctrl+Alt, the places of
// keys, and SDL's modifiers as the program's.
#include "backends/sdl/sdl_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "screen/pc_keys.h"

namespace sm {
namespace {

struct KeyCase {
    const char* what;
    SDL_Keysym key;
    std::string expected;
};

SDL_Keysym press(SDL_Scancode scancode, SDL_Keycode sym, int mod = KMOD_NONE) {
    return {scancode, sym, static_cast<Uint16>(mod), 0};
}

TEST(SdlKeysTest, pressesGiveTheKeyTextsOfThePc) {
    const KeyCase cases[] = {
        // Keys whose meaning comes as text input give nothing by themselves.
        {"a", press(SDL_SCANCODE_A, SDLK_a), ""},
        {"Shift+a", press(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), ""},
        {"space", press(SDL_SCANCODE_SPACE, SDLK_SPACE), ""},
        {"Alt+a, the window's to decide", press(SDL_SCANCODE_A, SDLK_a, KMOD_LALT), ""},
        // Control characters, keyed by the character itself.
        {"Enter", press(SDL_SCANCODE_RETURN, SDLK_RETURN), "\r"},
        {"the other Return", press(SDL_SCANCODE_RETURN2, SDLK_RETURN2), "\r"},
        {"keypad Enter", press(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM), "\r"},
        {"Ctrl+Enter", press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL), "\r"},
        {"Backspace", press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), "\b"},
        {"Tab", press(SDL_SCANCODE_TAB, SDLK_TAB), "\t"},
        {"Shift+Tab", press(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), "\t"},
        {"Escape", press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), "\x1b"},
        // Extended keys, keyed by their place.
        {"F1", press(SDL_SCANCODE_F1, SDLK_F1), keyTextNamed("F1")},
        {"F12", press(SDL_SCANCODE_F12, SDLK_F12), keyTextNamed("F12")},
        {"Up", press(SDL_SCANCODE_UP, SDLK_UP), keyTextNamed("Up")},
        {"Home", press(SDL_SCANCODE_HOME, SDLK_HOME), keyTextNamed("Home")},
        {"PgDn", press(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), keyTextNamed("PgDn")},
        {"Ins", press(SDL_SCANCODE_INSERT, SDLK_INSERT), keyTextNamed("Ins")},
        {"Del", press(SDL_SCANCODE_DELETE, SDLK_DELETE), keyTextNamed("Del")},
        {"a key the PC lacks", press(SDL_SCANCODE_F13, SDLK_F13), ""},
        {"Shift", press(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), ""},
        // The keypad: digits as text with Num Lock, the second set of cursor keys without.
        {"keypad 8, Num Lock on", press(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), ""},
        {"keypad 8, Num Lock off", press(SDL_SCANCODE_KP_8, SDLK_KP_8), keyTextNamed("Up")},
        {"keypad 7, Num Lock off", press(SDL_SCANCODE_KP_7, SDLK_KP_7), keyTextNamed("Home")},
        {"keypad 3, Num Lock off", press(SDL_SCANCODE_KP_3, SDLK_KP_3), keyTextNamed("PgDn")},
        {"keypad 0, Num Lock off", press(SDL_SCANCODE_KP_0, SDLK_KP_0), keyTextNamed("Ins")},
        {"keypad point, Num Lock off", press(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD),
         keyTextNamed("Del")},
        {"keypad 5, Num Lock off", press(SDL_SCANCODE_KP_5, SDLK_KP_5), ""},
        // Ctrl with a letter: its control character, by the key's place where the layout's
        // letters are not Latin.
        {"Ctrl+c", press(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), "\x03"},
        {"right Ctrl+Shift+z", press(SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL | KMOD_LSHIFT), "\x1a"},
        {"Ctrl on a Greek layout's c key", press(SDL_SCANCODE_C, 0x3c8, KMOD_LCTRL), "\x03"},
        {"Ctrl+1", press(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL), ""},
        {"Ctrl+Alt as AltGr", press(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LALT), ""},
        {"Ctrl+AltGr", press(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT), ""},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keyPressText(c.key), c.expected);
    }
}

TEST(SdlKeysTest, placesAreThePcScanCodes) {
    const std::pair<SDL_Scancode, std::optional<uint8_t>> cases[] = {
        {SDL_SCANCODE_A, 30},       {SDL_SCANCODE_1, 2},
        {SDL_SCANCODE_ESCAPE, 1},   {SDL_SCANCODE_NONUSBACKSLASH, 86},
        {SDL_SCANCODE_F1, 59},      {SDL_SCANCODE_F12, 88},
        {SDL_SCANCODE_HOME, 71},    {SDL_SCANCODE_UP, 72},
        {SDL_SCANCODE_KP_8, {}},    {SDL_SCANCODE_LSHIFT, {}},
        {SDL_SCANCODE_UNKNOWN, {}},
    };
    for (const auto& [scancode, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "scan code " << scancode);
        EXPECT_EQ(pcScanCodeAt(scancode), expected);
    }
}

TEST(SdlKeysTest, modifiersTellTheLeftAltFromTheRightOne) {
    struct ModifierCase {
        int mod;
        bool control, alt, rightAlt;
    };
    const ModifierCase cases[] = {
        {KMOD_NONE, false, false, false},
        {KMOD_LCTRL, true, false, false},
        {KMOD_RCTRL, true, false, false},
        {KMOD_LALT, false, true, false},
        {KMOD_RALT, false, false, true},
        {KMOD_LALT | KMOD_RALT, false, true, true},
        {KMOD_LSHIFT | KMOD_NUM | KMOD_CAPS | KMOD_MODE, false, false, false},
    };
    for (const ModifierCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mod " << c.mod);
        const KeyModifiers held = sdlKeyModifiers(static_cast<Uint16>(c.mod));
        EXPECT_EQ(held.control, c.control);
        EXPECT_EQ(held.alt, c.alt);
        EXPECT_EQ(held.rightAlt, c.rightAlt);
    }
}

}  // namespace
}  // namespace sm
