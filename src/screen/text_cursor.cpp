// The shown text cursor, shared by the window and the runner's pictures.
#include "screen/text_cursor.h"

#include <algorithm>

namespace sm {

// Works out which cell the cursor shows in, if any, and paints it into the caller's pixels,
// leaving the frame itself unchanged.
std::optional<CursorCell> shownCursorCell(const Frame& frame) {
    if (!frame.cursorVisible) return std::nullopt;
    CursorCell cell{frame.cursorRow, frame.cursorColumn};
    if (cell.column > kTextColumns) {
        // From past the end of row 24 this gives row 25; from row 25 it stays there.
        cell.row = std::min(cell.row + 1, kTextRows);
        cell.column = 1;
    }
    if (cell.row < 1 || cell.row > kTextRows || cell.column < 1) return std::nullopt;
    return cell;
}

void drawTextCursor(const Frame& frame, CanvasPixels& pixels) {
    const auto cell = shownCursorCell(frame);
    if (!cell) return;
    constexpr int kCellWidth = kCanvasWidth / kTextColumns;
    constexpr int kCellHeight = kCanvasHeight / kTextRows;
    const auto left = static_cast<std::ptrdiff_t>(cell->column - 1) * kCellWidth;
    // With cells 8 pixels high, row 1 gets pixel rows 6 and 7.
    for (int y = cell->row * kCellHeight - 2; y < cell->row * kCellHeight; ++y) {
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * kCanvasWidth;
        std::fill(row + left, row + left + kCellWidth, uint8_t{7});
    }
}

}  // namespace sm
