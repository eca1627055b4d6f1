// Canvas colours to terminal colour numbers.
#include "backends/terminal/terminal_colours.h"

#include <array>
#include <cstdlib>

namespace sm {

namespace {

// Swaps bits 0 and 2 of the canvas number and keeps bits 1 and 3, so 1 becomes 4 and 12 becomes 9.
constexpr std::array<uint8_t, 16> kSixteen{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The levels of the cube's axes, and of its greys (8, 18, ... 238).
constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

// Left squared, as the results are only compared with each other.
int distance(Rgb a, int r, int g, int b) {
    const int dr = a.r - r, dg = a.g - g, db = a.b - b;
    return dr * dr + dg * dg + db * db;
}

// Returns an index into kCubeLevels, not a level; a tie keeps the lower one, so 115 gives 1 (95).
int nearestLevel(int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const auto was = static_cast<std::size_t>(best);
        if (std::abs(kCubeLevels[at] - value) < std::abs(kCubeLevels[was] - value)) best = i;
    }
    return best;
}

}  // namespace

// The mask keeps the index inside the table: 17 reads as 1.
uint8_t sixteenColour(uint8_t canvasColour) {
    return kSixteen[canvasColour & 15u];
}

EightColour eightColour(uint8_t canvasColour) {
    const uint8_t number = sixteenColour(canvasColour);
    return {static_cast<uint8_t>(number % 8), number >= 8};
}

int nearestOf256(Rgb rgb) {
    const int r = nearestLevel(rgb.r), g = nearestLevel(rgb.g), b = nearestLevel(rgb.b);
    // Squared distance adds up per axis, so the nearest level on each axis gives the cube's
    // nearest colour.
    int best = 16 + 36 * r + 6 * g + b;
    int bestDistance = distance(rgb, kCubeLevels[static_cast<std::size_t>(r)],
                                kCubeLevels[static_cast<std::size_t>(g)],
                                kCubeLevels[static_cast<std::size_t>(b)]);
    for (int grey = 0; grey < 24; ++grey) {
        const int level = 8 + 10 * grey;
        const int d = distance(rgb, level, level, level);
        // A grey must be strictly nearer: 128, 128, 128 leaves the cube's 135s for grey 12, number
        // 244.
        if (d < bestDistance) {
            best = 232 + grey;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace sm
