// The PC keyboard's codes: what a key held with Alt gives, by the key's scan code.
#pragma once

#include <cstdint>
#include <optional>

namespace sm {

// The code that Alt with the key at PC scan code `scanCode` (set 1: 30 is the A key, 2 the 1
// key, 59 F1, 72 Up) gives after the character 0, as the PC's keyboard services report it:
// Alt+A gives 30, Alt+1 120, Alt+F1 104, Alt+Up 152. Nothing for keys that have no Alt
// code of their own (Space, the modifiers, the keypad).
std::optional<uint8_t> altKeyCode(uint8_t scanCode);

}  // namespace sm
