// What Ctrl, Alt and AltGr held with a key make of it, the same in every window: each window
// turns its own system's modifiers into KeyModifiers, and the rules here do the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sm {

// The modifiers held with a key, in the program's own terms.
struct KeyModifiers {
    bool control = false;
    bool alt = false;       // an Alt that is surely Alt: the left one, or any the system
                            // tells from AltGr (X's Mod1)
    bool rightAlt = false;  // the right Alt, where the system cannot tell it from AltGr
};

// What the modifiers held make of a key.
enum class KeyChord {
    Plain,     // none held, or Ctrl with Alt: AltGr reaches some systems as Ctrl+Alt, and
               // what it types must stay text
    Control,   // Ctrl alone: a letter gives its control character
    Alt,       // Alt: the key gives its Alt code
    RightAlt,  // the right Alt alone, AltGr on many layouts: the text that the key types
               // decides (altTypedItsOwn)
};

constexpr KeyChord keyChord(KeyModifiers held) {
    if (held.control) return held.alt || held.rightAlt ? KeyChord::Plain : KeyChord::Control;
    if (held.alt) return KeyChord::Alt;
    if (held.rightAlt) return KeyChord::RightAlt;
    return KeyChord::Plain;
}

// Alt with a key gives the character 0 and the Alt code of the key's place (`place`, its PC
// scan code), as on the PC. Nothing for a chord without Alt, a key of no known place or one
// with no Alt code (Space, the keypad).
std::optional<std::string> altKeyText(KeyChord chord, std::optional<uint8_t> place);

// Whether the UTF-8 text typed with the right Alt held is just what the key types without it
// (`plain`, a letter's capital too): then the right Alt was Alt, and the key gives its Alt
// code. Any other text (AltGr's '@' on a German Q, or text that is not well-formed) is text.
bool altTypedItsOwn(std::string_view typed, char32_t plain);

}  // namespace sm
