// The rules of Ctrl, Alt and AltGr over plain values.
#include "screen/key_modifiers.h"

#include "base/cp437.h"
#include "screen/pc_keys.h"

namespace sm {

std::optional<std::string> altKeyText(KeyChord chord, std::optional<uint8_t> place) {
    if (chord != KeyChord::Alt && chord != KeyChord::RightAlt) return std::nullopt;
    // A missing place and a place with no Alt code, such as Space at 57, both end as no text.
    const auto code = place ? altKeyCode(*place) : std::nullopt;
    if (!code) return std::nullopt;
    return extendedKey(*code);
}

bool altTypedItsOwn(std::string_view typed, char32_t plain) {
    const auto chars = decodeUtf8(typed);
    if (!chars || chars->size() != 1) return false;
    const char32_t ch = (*chars)[0];
    // For plain 'q', "q" and "Q" match but "@" does not; a plain outside a to z matches only
    // itself.
    return ch == plain || (plain >= U'a' && plain <= U'z' && ch == plain - U'a' + U'A');
}

}  // namespace sm
