// The PC keyboard: one table of its keys with their names, scan codes and key texts, and the
// codes that a key held with Alt gives.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sm {

// One key of the PC keyboard, by its place: the main block, the function keys and the grey
// cursor keys.
struct PcKey {
    std::string_view name;  // "A", "1", "Enter", "PgUp", "F11": the cap's label
    uint8_t scanCode;       // set 1, where the key sits (30 is the A key): Alt codes go by it
    char character;         // what it types alone on the US layout (the two keys only ISO
                            // keyboards have: on the UK one); 0 for an extended key
    uint8_t extendedCode;   // an extended key's code after the character 0 (F11: 133), else 0
    uint8_t usbUsage;       // the place as a USB keyboard usage (4 is A), which window
                            // systems name keys by
};

// Every key of the table, each once.
std::span<const PcKey> pcKeys();

// The key with this name (case counts: "F1", "Del"), or nothing.
const PcKey* pcKeyNamed(std::string_view name);
// The key at this USB keyboard usage, or nothing.
const PcKey* pcKeyAtUsage(int usage);

// The character 0 followed by `code`: the key text of an extended key.
std::string extendedKey(uint8_t code);
// The key text a key gives alone: its character, or its extended key text.
std::string keyText(const PcKey& key);
// keyText of the key with this name; for tests and scripts, which name keys rather than
// write their codes. Empty when no key has the name.
std::string keyTextNamed(std::string_view name);

// The code that Alt with the key at PC scan code `scanCode` (set 1: 30 is the A key, 2 the 1
// key, 59 F1, 72 Up) gives after the character 0, as the PC's keyboard services report it:
// Alt+A gives 30, Alt+1 120, Alt+F1 104, Alt+Up 152. Nothing for keys that have no Alt
// code of their own (Space, the modifiers, the keypad).
std::optional<uint8_t> altKeyCode(uint8_t scanCode);

}  // namespace sm
