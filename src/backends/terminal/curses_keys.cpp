// The keys curses names as the PC's key texts.
#include "backends/terminal/curses_keys.h"

#include <curses.h>

#include "screen/pc_keys.h"

namespace sm {

// Maps a curses key code to a PC key name, which keyTextNamed turns into the key text; back-tab
// and F1 to F12 return early by their own paths, and a code with no match gives an empty string.
std::string cursesKeyText(int key) {
    const char* name = nullptr;
    switch (key) {
        case KEY_UP:
            name = "Up";
            break;
        case KEY_DOWN:
            name = "Down";
            break;
        case KEY_LEFT:
            name = "Left";
            break;
        case KEY_RIGHT:
            name = "Right";
            break;
        case KEY_HOME:
        // Curses reports the keypad's corner keys under codes of their own, so they share the
        // cursor keys' names.
        case KEY_A1:
            name = "Home";
            break;
        case KEY_END:
        case KEY_C1:
            name = "End";
            break;
        case KEY_PPAGE:
        case KEY_A3:
            name = "PgUp";
            break;
        case KEY_NPAGE:
        case KEY_C3:
            name = "PgDn";
            break;
        case KEY_IC:
            name = "Ins";
            break;
        case KEY_DC:
            name = "Del";
            break;
        case KEY_BACKSPACE:
            name = "Backspace";
            break;
        case KEY_ENTER:
            name = "Enter";
            break;
        case KEY_BTAB:
            return extendedKey(15);  // Shift+Tab
        default:
            break;
    }
    // KEY_F(n) is KEY_F(0) + n, so the subtraction recovers the number: KEY_F(5) gives "F5". F13
    // and above fall through to the empty result.
    if (key >= KEY_F(1) && key <= KEY_F(12)) {
        std::string keyName(1, 'F');
        keyName += std::to_string(key - KEY_F(0));
        return keyTextNamed(keyName);
    }
    return name != nullptr ? keyTextNamed(name) : std::string{};
}

}  // namespace sm
