// Where the 4:3 canvas sits inside a window of any size, and how window points map onto it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace sm {

// A rectangle of a surface, or of the screen.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Area&) const = default;
};

// The area of a surface that shows the canvas; the rest is black bars.
using Letterbox = Area;

// The largest 4:3 area centred in a surface: the canvas was drawn for a 4:3 monitor, so its
// pixels are taller than wide and must stay so whatever shape the window takes.
constexpr Letterbox fitCanvas(int surfaceWidth, int surfaceHeight) {
    if (surfaceWidth <= 0 || surfaceHeight <= 0) return {};
    int width = surfaceWidth;
    int height = surfaceHeight;
    if (int64_t{surfaceWidth} * 3 > int64_t{surfaceHeight} * 4) {
        width = static_cast<int>(int64_t{surfaceHeight} * 4 / 3);
    } else {
        height = static_cast<int>(int64_t{surfaceWidth} * 3 / 4);
    }
    return {(surfaceWidth - width) / 2, (surfaceHeight - height) / 2, width, height};
}

// The black bars above, below, left and right of the canvas's area; those of no size show
// nothing.
constexpr std::array<Area, 4> barsAround(const Letterbox& box, int surfaceWidth,
                                         int surfaceHeight) {
    return {{
        {0, 0, surfaceWidth, box.y},
        {0, box.y + box.height, surfaceWidth, surfaceHeight - box.y - box.height},
        {0, box.y, box.x, box.height},
        {box.x + box.width, box.y, surfaceWidth - box.x - box.width, box.height},
    }};
}

// The source pixel that shown pixel `index` (0 <= index < shownSize) takes, nearest-neighbour.
// The pointer mapping below uses the same formula, so a click lands on the pixel seen under it.
constexpr int sourceIndex(int index, int shownSize, int sourceSize) {
    return static_cast<int>(int64_t{index} * sourceSize / shownSize);
}

// sourceIndex for every shown pixel of a row or column, computed once per window size.
inline std::vector<int> sourceIndices(int shownSize, int sourceSize) {
    std::vector<int> indices(static_cast<size_t>(std::max(shownSize, 0)));
    for (int i = 0; i < shownSize; ++i) {
        indices[static_cast<size_t>(i)] = sourceIndex(i, shownSize, sourceSize);
    }
    return indices;
}

// The canvas coordinate under surface coordinate `point` along one axis of the letterbox
// (origin, size); points in the bars or beyond the window clamp to the canvas edge.
constexpr int canvasCoordinate(int point, int origin, int size, int sourceSize) {
    if (size <= 0 || point < origin) return 0;
    if (point - origin >= size) return sourceSize - 1;
    return sourceIndex(point - origin, size, sourceSize);
}

constexpr bool insideLetterbox(const Letterbox& box, int x, int y) {
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

}  // namespace sm
