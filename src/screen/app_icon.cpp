// The icon's pixels from its rows.
#include "screen/app_icon.h"

#include <algorithm>

#include "screen/palette.h"

namespace sm {

namespace {

// Turns the icon's text rows into enlarged RGBA pixels, relying on a compile-time check of row
// length and characters so that the lookups need no tests of their own.
constexpr bool wellFormed() {
    return std::all_of(kIconRows.begin(), kIconRows.end(), [](std::string_view row) {
        return row.size() == kIconSize &&
               row.find_first_not_of(".0123456789abcdef") == std::string_view::npos;
    });
}
static_assert(wellFormed(), "each icon row holds 16 pixels: '.' or a colour digit");

}  // namespace

std::vector<uint8_t> iconRgba(int scale) {
    // A scale of 0 or below draws at 1, which also keeps the divisions below from dividing by
    // zero.
    scale = std::max(scale, 1);
    const std::size_t side = std::size_t{kIconSize} * static_cast<std::size_t>(scale);
    std::vector<uint8_t> rgba(side * side * 4, 0);
    for (std::size_t y = 0; y < side; ++y) {
        // Integer division repeats source pixels: at scale 3, y 3 to 5 all read row 1.
        const std::string_view row = kIconRows[y / static_cast<std::size_t>(scale)];
        for (std::size_t x = 0; x < side; ++x) {
            const char pixel = row[x / static_cast<std::size_t>(scale)];
            if (pixel == '.') continue;
            const int colour = pixel <= '9' ? pixel - '0' : pixel - 'a' + 10;
            const Rgb rgb = kPalette[static_cast<std::size_t>(colour)];
            uint8_t* at = &rgba[(y * side + x) * 4];
            at[0] = rgb.r;
            at[1] = rgb.g;
            at[2] = rgb.b;
            at[3] = 255;
        }
    }
    return rgba;
}

}  // namespace sm
