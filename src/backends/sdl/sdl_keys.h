// SDL key presses as the program's key texts: ordinary keys, extended keys, Ctrl letters and
// the PC scan code of each key's place on the keyboard.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "screen/key_modifiers.h"

namespace sm {

// The key text a key press gives by itself, or empty when its meaning comes as text input
// (or it has none).
std::string keyPressText(const SDL_Keysym& key);

// SDL's modifier state as the program's.
KeyModifiers sdlKeyModifiers(Uint16 mod);

// The PC scan code (set 1) of the key at this place on the keyboard: the main block, the
// function keys and the grey cursor keys; nothing for the others.
std::optional<uint8_t> pcScanCodeAt(SDL_Scancode scancode);

}  // namespace sm
