// The table of PC keys, and the Alt codes of the PC keyboard.
#include "screen/pc_keys.h"

#include <algorithm>
#include <iterator>

namespace sm {

namespace {

// Extended keys type no character; their key text is 0 and the code after it. The cursor
// and function keys F1 to F10 give their own scan code there; F11 and F12, added later to
// the keyboard, give codes of their own.
constexpr PcKey kKeys[] = {
    {"Escape", 1, '\x1b', 0, 41},
    {"1", 2, '1', 0, 30},
    {"2", 3, '2', 0, 31},
    {"3", 4, '3', 0, 32},
    {"4", 5, '4', 0, 33},
    {"5", 6, '5', 0, 34},
    {"6", 7, '6', 0, 35},
    {"7", 8, '7', 0, 36},
    {"8", 9, '8', 0, 37},
    {"9", 10, '9', 0, 38},
    {"0", 11, '0', 0, 39},
    {"-", 12, '-', 0, 45},
    {"=", 13, '=', 0, 46},
    {"Backspace", 14, '\b', 0, 42},
    {"Tab", 15, '\t', 0, 43},
    {"Q", 16, 'q', 0, 20},
    {"W", 17, 'w', 0, 26},
    {"E", 18, 'e', 0, 8},
    {"R", 19, 'r', 0, 21},
    {"T", 20, 't', 0, 23},
    {"Y", 21, 'y', 0, 28},
    {"U", 22, 'u', 0, 24},
    {"I", 23, 'i', 0, 12},
    {"O", 24, 'o', 0, 18},
    {"P", 25, 'p', 0, 19},
    {"[", 26, '[', 0, 47},
    {"]", 27, ']', 0, 48},
    {"Enter", 28, '\r', 0, 40},
    {"A", 30, 'a', 0, 4},
    {"S", 31, 's', 0, 22},
    {"D", 32, 'd', 0, 7},
    {"F", 33, 'f', 0, 9},
    {"G", 34, 'g', 0, 10},
    {"H", 35, 'h', 0, 11},
    {"J", 36, 'j', 0, 13},
    {"K", 37, 'k', 0, 14},
    {"L", 38, 'l', 0, 15},
    {";", 39, ';', 0, 51},
    {"'", 40, '\'', 0, 52},
    {"`", 41, '`', 0, 53},
    {"\\", 43, '\\', 0, 49},
    {"ISO#", 43, '#', 0, 50},  // ISO keyboards' key left of Enter, at the place of '\'
    {"Z", 44, 'z', 0, 29},
    {"X", 45, 'x', 0, 27},
    {"C", 46, 'c', 0, 6},
    {"V", 47, 'v', 0, 25},
    {"B", 48, 'b', 0, 5},
    {"N", 49, 'n', 0, 17},
    {"M", 50, 'm', 0, 16},
    {",", 51, ',', 0, 54},
    {".", 52, '.', 0, 55},
    {"/", 53, '/', 0, 56},
    {"Space", 57, ' ', 0, 44},
    {"F1", 59, 0, 59, 58},
    {"F2", 60, 0, 60, 59},
    {"F3", 61, 0, 61, 60},
    {"F4", 62, 0, 62, 61},
    {"F5", 63, 0, 63, 62},
    {"F6", 64, 0, 64, 63},
    {"F7", 65, 0, 65, 64},
    {"F8", 66, 0, 66, 65},
    {"F9", 67, 0, 67, 66},
    {"F10", 68, 0, 68, 67},
    {"Home", 71, 0, 71, 74},
    {"Up", 72, 0, 72, 82},
    {"PgUp", 73, 0, 73, 75},
    {"Left", 75, 0, 75, 80},
    {"Right", 77, 0, 77, 79},
    {"End", 79, 0, 79, 77},
    {"Down", 80, 0, 80, 81},
    {"PgDn", 81, 0, 81, 78},
    {"Ins", 82, 0, 82, 73},
    {"Del", 83, 0, 83, 76},
    {"ISO\\", 86, '\\', 0, 100},  // ISO keyboards' extra key beside the left Shift
    {"F11", 87, 0, 133, 68},
    {"F12", 88, 0, 134, 69},
};

template <typename Matches>
const PcKey* find(Matches matches) {
    const auto* it = std::find_if(std::begin(kKeys), std::end(kKeys), matches);
    return it != std::end(kKeys) ? it : nullptr;
}

}  // namespace

std::span<const PcKey> pcKeys() {
    return kKeys;
}

const PcKey* pcKeyNamed(std::string_view name) {
    return find([name](const PcKey& key) { return key.name == name; });
}

const PcKey* pcKeyAtUsage(int usage) {
    return find([usage](const PcKey& key) { return key.usbUsage == usage; });
}

std::string extendedKey(uint8_t code) {
    return std::string(1, '\0') + static_cast<char>(code);
}

std::string keyText(const PcKey& key) {
    if (key.extendedCode != 0) return extendedKey(key.extendedCode);
    return std::string(1, key.character);
}

std::string keyTextNamed(std::string_view name) {
    const PcKey* key = pcKeyNamed(name);
    return key != nullptr ? keyText(*key) : std::string{};
}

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
