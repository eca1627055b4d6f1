// The program's icon, drawn once in canvas colours: the window shows it, and the build writes
// it out as the desktop's picture files, so the two are always the same.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sm {

inline constexpr int kIconSize = 16;

// One text per row from the top, one character per pixel: a canvas colour as a hexadecimal
// digit, or '.' where the desktop shows through. A runner in stride, white on the
// canvas's blue, above a green track.
inline constexpr std::array<std::string_view, kIconSize> kIconRows{{
    "..999999999999..",
    ".91111111111119.",
    "9111111111ff1119",
    "9111111111ff1119",
    "91111111ff111119",
    "91111ffffff1f119",
    "9111f111ff1f1119",
    "911f111ff1111119",
    "9111111ff1111119",
    "911111ffffff1119",
    "91111ff11111f119",
    "9111ff111111f119",
    "91fff11111111ff9",
    "9111111111111119",
    ".aaaaaaaaaaaaaa.",
    "..999999999999..",
}};

// The icon `scale` times its size, each pixel a square of scale × scale, as RGBA bytes row by
// row from the top; transparent pixels are 0, 0, 0, 0.
std::vector<uint8_t> iconRgba(int scale);

}  // namespace sm
