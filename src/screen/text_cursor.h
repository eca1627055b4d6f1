// Where the text cursor shows while a line is typed, and how it is drawn into a picture.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "screen/backend.h"

namespace sm {

struct CursorCell {
    int row = 1;
    int column = 1;
};

// The cell the cursor shows in, or nothing when it is hidden. A row filled to column 80
// leaves the cursor past its end until the next character wraps; it shows at the start of
// the next row, where that character goes (on the last rows, at row 25).
std::optional<CursorCell> shownCursorCell(const Frame& frame);

// The frame's pixels with the cursor, the two bottom pixel rows of its cell in colour 7.
using CanvasPixels = std::array<uint8_t, std::size_t{kCanvasWidth} * kCanvasHeight>;
void drawTextCursor(const Frame& frame, CanvasPixels& pixels);

}  // namespace sm
