// Alt codes of the PC keyboard.
#include "platform/pc_keys.h"

namespace sm {

std::optional<uint8_t> altKeyCode(uint8_t scanCode) {
    const int code = scanCode;
    // Esc, Backspace, the letter rows with their brackets and punctuation, and Enter keep
    // their own scan code.
    if (code == 1 || code == 14 || (code >= 16 && code <= 28) || (code >= 30 && code <= 41) ||
        (code >= 43 && code <= 53)) {
        return scanCode;
    }
    if (code >= 2 && code <= 13) return static_cast<uint8_t>(code + 118);  // 1 to 0, - and =
    if (code == 15) return uint8_t{165};                                   // Tab
    if (code >= 59 && code <= 68) return static_cast<uint8_t>(code + 45);  // F1 to F10
    if (code == 87 || code == 88) return static_cast<uint8_t>(code + 52);  // F11, F12
    // The grey cursor block: Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del.
    if (code >= 71 && code <= 83 && code != 74 && code != 76 && code != 78) {
        return static_cast<uint8_t>(code + 80);
    }
    return std::nullopt;
}

}  // namespace sm
