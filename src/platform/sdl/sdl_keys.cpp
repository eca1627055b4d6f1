// Turning SDL key presses into key texts.
#include "platform/sdl/sdl_keys.h"

#include <array>
#include <utility>

namespace sm {

// Puts a zero character in front of the code, so 72 becomes the two characters 0 and 72. The
// count-and-character constructor is needed because a "\0" literal would give an empty string.
// Readers must go by the string's length, since C string functions stop at the first character.
// Codes above 127, such as 134, turn negative where char is signed, so go through unsigned char to
// get the number back.
std::string extendedKey(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

namespace {

// PC scan codes of the keys that arrive as character 0 plus a code.
int pcScanCode(SDL_Keycode sym) {
    // Zero means the key has no such code, which works because no key listed here maps to 0. These
    // codes follow the zero character and can differ from the place codes in kPlaces: F12 is 134
    // here but 88 there.
    switch (sym) {
        case SDLK_UP:
            return 72;
        case SDLK_DOWN:
            return 80;
        case SDLK_LEFT:
            return 75;
        case SDLK_RIGHT:
            return 77;
        case SDLK_HOME:
            return 71;
        case SDLK_END:
            return 79;
        case SDLK_PAGEUP:
            return 73;
        case SDLK_PAGEDOWN:
            return 81;
        case SDLK_INSERT:
            return 82;
        case SDLK_DELETE:
            return 83;
        case SDLK_F1:
            return 59;
        case SDLK_F2:
            return 60;
        case SDLK_F3:
            return 61;
        case SDLK_F4:
            return 62;
        case SDLK_F5:
            return 63;
        case SDLK_F6:
            return 64;
        case SDLK_F7:
            return 65;
        case SDLK_F8:
            return 66;
        case SDLK_F9:
            return 67;
        case SDLK_F10:
            return 68;
        case SDLK_F12:
            return 134;
        default:
            return 0;
    }
}

// With Num Lock off the keypad is a second set of cursor keys.
SDL_Keycode keypadNavigation(SDL_Keycode sym) {
    // Gives back a key symbol rather than a scan code, so the result can go through pcScanCode
    // like a real cursor key: keypad 8 becomes SDLK_UP, then 72. SDLK_UNKNOWN means there is
    // nothing to replace, as for keypad 5.
    switch (sym) {
        case SDLK_KP_8:
            return SDLK_UP;
        case SDLK_KP_2:
            return SDLK_DOWN;
        case SDLK_KP_4:
            return SDLK_LEFT;
        case SDLK_KP_6:
            return SDLK_RIGHT;
        case SDLK_KP_7:
            return SDLK_HOME;
        case SDLK_KP_1:
            return SDLK_END;
        case SDLK_KP_9:
            return SDLK_PAGEUP;
        case SDLK_KP_3:
            return SDLK_PAGEDOWN;
        case SDLK_KP_0:
            return SDLK_INSERT;
        case SDLK_KP_PERIOD:
            return SDLK_DELETE;
        default:
            return SDLK_UNKNOWN;
    }
}

// Places on the keyboard by SDL scan code, with the PC scan code of each.
constexpr std::array<std::pair<SDL_Scancode, uint8_t>, 76> kPlaces{{
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_HOME, 71},
    {SDL_SCANCODE_UP, 72},
    {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_RIGHT, 77},
    {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_DOWN, 80},
    {SDL_SCANCODE_PAGEDOWN, 81},
    {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
}};

}  // namespace

// Tries fixed control characters first, then extended keys, then Ctrl with a letter; the first
// match wins. An empty result means the press has no text here, as with a plain letter.
std::string keyPressText(const SDL_Keysym& key) {
    SDL_Keycode sym = key.sym;
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return "\r";
        case SDLK_BACKSPACE:
            return "\b";
        case SDLK_ESCAPE:
            return "\x1b";
        case SDLK_TAB:
            return "\t";
        default:
            break;
    }
    // Must run before the pcScanCode lookup, which knows no keypad symbols. With Num Lock off,
    // keypad 7 becomes Home and yields 0, 71; with it on, the symbol stays as it is and the result
    // is empty.
    if ((key.mod & KMOD_NUM) == 0) {
        if (SDL_Keycode navigation = keypadNavigation(sym); navigation != SDLK_UNKNOWN) {
            sym = navigation;
        }
    }
    // Modifiers are not looked at yet, so Ctrl+Left gives the same text as Left.
    if (int scan = pcScanCode(sym); scan != 0) return extendedKey(scan);

    // AltGr reaches some systems as Ctrl+Alt; what it types must stay text.
    if ((key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0) {
        // Counts from 0 for A, so -1 has to stand for no letter. The symbol is tried before the
        // place, so a Latin layout that moves its letters still gets the letter it shows. The
        // place counts only for symbols from 128 up, which keeps ASCII punctuation sitting on a
        // letter's place from turning into a control character.
        int letter = -1;
        if (sym >= SDLK_a && sym <= SDLK_z) {
            letter = sym - SDLK_a;
        } else if (sym >= 128 && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
            // A non-Latin layout: the key's place on the keyboard says which letter it is.
            letter = key.scancode - SDL_SCANCODE_A;
        }
        // Control characters run from 1 for A to 26 for Z: Ctrl+C has letter 2 and returns
        // character 3.
        if (letter >= 0) return std::string(1, static_cast<char>(letter + 1));
    }
    return {};
}

// Goes by physical place, so layout, modifiers and Num Lock have no effect. Two places share code
// 43, so a code can't always be turned back into one place. Keep the array size in kPlaces equal
// to its entries: a spare slot would be zero-filled and make SDL_SCANCODE_UNKNOWN return 0 instead
// of nullopt.
std::optional<uint8_t> pcScanCodeAt(SDL_Scancode scancode) {
    for (const auto& [place, code] : kPlaces) {
        if (place == scancode) return code;
    }
    // Keys without an entry end here, among them the keypad and the Shift, Ctrl and Alt keys.
    return std::nullopt;
}

}  // namespace sm
