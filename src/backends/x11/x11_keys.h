// X key presses as the program's key texts: a pure table from keysyms to the PC keys, Alt by
// the key's place, Ctrl letters, and typed text in code page 437.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sm {

// One key press as Xlib reported it, without Xlib's types.
struct X11KeyPress {
    unsigned long keysym = 0;       // as looked up with the modifiers in force (Shift, Num Lock,
                                    // AltGr's level); 0 where there is none
    unsigned long plainKeysym = 0;  // what the key gives with no modifier at all
    unsigned keycode = 0;           // 0 for a character the input method composed
    bool control = false;
    bool alt = false;  // Mod1: the left Alt, and the right one where it is no AltGr
    std::string text;  // UTF-8, what the lookup (or the input method) typed
};

// The key text of a press, or empty for a press that types nothing the program takes (a
// modifier, a dead key, a character code page 437 does not have). F11 is the window's own.
std::string x11KeyText(const X11KeyPress& key);

// The PC scan code (set 1) of the key's place on the keyboard: the main block, the function
// keys and the grey cursor keys. X names places by key codes, which for the main block and the
// function keys are the PC's own plus 8; the grey keys are told by their keysym.
std::optional<uint8_t> x11PcScanCode(unsigned long plainKeysym, unsigned keycode);

// The characters a keysym types when no input method is open yet: Latin-1, Unicode keysyms
// and the keypad's; UTF-8, empty for the rest.
std::string x11KeysymText(unsigned long keysym);

}  // namespace sm
