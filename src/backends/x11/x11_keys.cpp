// X keysyms and key codes as the PC's key texts.
#include "backends/x11/x11_keys.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

#include "base/cp437.h"
#include "screen/key_modifiers.h"
#include "screen/pc_keys.h"

namespace sm {

namespace {

// The keys whose meaning X gives by keysym alone, by their names in the PC key table. The
// keypad's keysyms with Num Lock off are its second set of cursor keys; with it on they are
// digits, which come as text.
constexpr std::array<std::pair<unsigned long, std::string_view>, 37> kNamedKeys{{
    {XK_Return, "Enter"},
    {XK_KP_Enter, "Enter"},
    {XK_BackSpace, "Backspace"},
    {XK_Tab, "Tab"},
    {XK_ISO_Left_Tab, "Tab"},
    {XK_Escape, "Escape"},
    {XK_F1, "F1"},
    {XK_F2, "F2"},
    {XK_F3, "F3"},
    {XK_F4, "F4"},
    {XK_F5, "F5"},
    {XK_F6, "F6"},
    {XK_F7, "F7"},
    {XK_F8, "F8"},
    {XK_F9, "F9"},
    {XK_F10, "F10"},
    {XK_F11, "F11"},
    {XK_F12, "F12"},
    {XK_Home, "Home"},
    {XK_Up, "Up"},
    {XK_Prior, "PgUp"},
    {XK_Left, "Left"},
    {XK_Right, "Right"},
    {XK_End, "End"},
    {XK_Down, "Down"},
    {XK_Next, "PgDn"},
    {XK_Insert, "Ins"},
    {XK_Delete, "Del"},
    {XK_KP_Home, "Home"},
    {XK_KP_Up, "Up"},
    {XK_KP_Prior, "PgUp"},
    {XK_KP_Left, "Left"},
    {XK_KP_Right, "Right"},
    {XK_KP_End, "End"},
    {XK_KP_Down, "Down"},
    {XK_KP_Next, "PgDn"},
    {XK_KP_Insert, "Ins"},
}};

const PcKey* namedKey(unsigned long keysym) {
    if (keysym == XK_KP_Delete) return pcKeyNamed("Del");
    for (const auto& [sym, name] : kNamedKeys) {
        if (sym == keysym) return pcKeyNamed(name);
    }
    return nullptr;
}

// The main-block key at a PC scan code, for places X names only by key code. The keypad, the
// modifiers and the lock keys have no key of their own in the table.
const PcKey* mainBlockKeyAt(unsigned keycode) {
    if (keycode < 9 || keycode > 8 + 88) return nullptr;
    const auto scan = static_cast<uint8_t>(keycode - 8);
    if (scan >= 55 && scan != 57 && scan != 86) return nullptr;
    for (const PcKey& key : pcKeys()) {
        if (key.scanCode == scan && key.extendedCode == 0) return &key;
    }
    return nullptr;
}

bool isModifierOrDead(unsigned long keysym) {
    return (keysym >= XK_Shift_L && keysym <= XK_Hyper_R) ||
           (keysym >= XK_ISO_Lock && keysym <= XK_ISO_Last_Group_Lock) ||
           (keysym >= XK_dead_grave && keysym <= 0xfeff) || keysym == XK_Mode_switch ||
           keysym == XK_Num_Lock || keysym == XK_Scroll_Lock;
}

// The text's characters that code page 437 has, control characters left out.
std::string cp437Keys(std::string_view text) {
    const auto typed = decodeUtf8(text);
    if (!typed) return {};
    std::string keys;
    for (const char32_t ch : *typed) {
        if (ch < U' ' || ch == 0x7f) continue;
        if (auto code = unicodeToCp437(ch)) keys.push_back(static_cast<char>(*code));
    }
    return keys;
}

}  // namespace

std::optional<uint8_t> x11PcScanCode(unsigned long plainKeysym, unsigned keycode) {
    const bool keypad = plainKeysym >= XK_KP_Space && plainKeysym <= XK_KP_Equal;
    if (const PcKey* key = namedKey(plainKeysym);
        key != nullptr && key->extendedCode != 0 && !keypad)
        return key->scanCode;
    if (const PcKey* key = mainBlockKeyAt(keycode)) return key->scanCode;
    return std::nullopt;
}

std::string x11KeysymText(unsigned long keysym) {
    char32_t ch = 0;
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
        ch = static_cast<char32_t>(keysym);
    } else if (keysym >= 0x01000100 && keysym <= 0x0110ffff) {
        ch = static_cast<char32_t>(keysym - 0x01000000);
    } else if (keysym == XK_KP_Space) {
        ch = U' ';
    } else if ((keysym >= XK_KP_Multiply && keysym <= XK_KP_9) || keysym == XK_KP_Equal) {
        ch = static_cast<char32_t>(keysym & 0x7f);
    } else {
        return {};
    }
    return utf8(ch);
}

std::string x11KeyText(const X11KeyPress& key) {
    // What the input method composed is text, whatever was held with its last key.
    if (key.keycode == 0) return cp437Keys(key.text);
    if (isModifierOrDead(key.keysym) || isModifierOrDead(key.plainKeysym)) return {};
    // X tells AltGr from Alt (it is a level of the layout), so Mod1 is Alt alone.
    const KeyChord chord = keyChord({key.control, key.alt, false});
    if (chord == KeyChord::Alt) {
        if (auto alt = altKeyText(chord, x11PcScanCode(key.plainKeysym, key.keycode)))
            return std::move(*alt);
    }
    if (const PcKey* named = namedKey(key.keysym)) return keyText(*named);
    if (chord == KeyChord::Control) {
        unsigned long letter = key.plainKeysym;
        if (letter >= XK_A && letter <= XK_Z) letter += XK_a - XK_A;
        if (letter < XK_a || letter > XK_z) {
            // A layout of other letters: the key's place on the keyboard says which it is.
            const PcKey* place = mainBlockKeyAt(key.keycode);
            letter = place != nullptr && place->character >= 'a' && place->character <= 'z'
                         ? static_cast<unsigned long>(place->character)
                         : 0;
        }
        if (letter == 0) return {};
        return std::string(1, static_cast<char>(letter - XK_a + 1));
    }
    return cp437Keys(key.text);
}

}  // namespace sm
