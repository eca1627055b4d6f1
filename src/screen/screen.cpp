// The canvas, its text grid and cursor, printing with wrap and scroll, and the drawings.
#include "screen/screen.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/failure.h"
#include "screen/font8x8.h"

namespace sm {

// Says which canvas is up only while canvasShown is true; setting the text screen leaves it as it
// was.
Flag colorMode = kTrue;

namespace {

// What everything here draws into. Its mode is a copy that can lag behind colorMode until
// presentFrame or currentFrame refreshes it, so the code here asks shownMode.
Frame frame;
bool canvasShown = false;  // the text screen until a canvas is set
int foreground = 7;
// Only rises, even across resetScreen: readKey compares it with an earlier value to see whether a
// pass drew anything.
uint64_t changeCount = 0;
bool dirty = true;
void (*clearHandler)() = nullptr;

void changed() {
    ++changeCount;
    dirty = true;
}

// Notes pixel rows top to bottom (clipped to the canvas) as changed since the last present.
void rowsChanged(int top, int bottom) {
    // A bottom above top marks nothing, which is what an image of height 0 gives in putImageXor.
    for (int y = std::max(top, 0); y <= std::min(bottom, kCanvasHeight - 1); ++y)
        frame.changedRows.set(static_cast<std::size_t>(y));
}

// Unchecked: callers clip first, or work from a text cell that lies on the canvas.
std::size_t pixelIndex(int x, int y) {
    return static_cast<std::size_t>(y) * kCanvasWidth + static_cast<std::size_t>(x);
}

// Counts from 1 and checks nothing: column 81 of row 1 would be column 1 of row 2, so printCode
// wraps before it writes.
TextCell& cellAt(int row, int column) {
    return frame.cells[static_cast<std::size_t>(row - 1) * kTextColumns +
                       static_cast<std::size_t>(column - 1)];
}

// Which canvas is up. colorMode alone tells the two apart, so the screens, which ask
// colorMode, and the colours drawn for them can never disagree; setting a canvas sets it.
DisplayMode shownMode() {
    if (!canvasShown) return DisplayMode::Text;
    return colorMode != kFalse ? DisplayMode::Color : DisplayMode::Mono;
}

// A colour number as the current canvas stores it: the 2-colour canvas keeps only 0 and 1,
// so an exclusive-or there swaps black and white whatever colour was asked for.
uint8_t storedColour(int colour) {
    switch (shownMode()) {
        case DisplayMode::Mono:
            return colour != 0 ? 1 : 0;
        case DisplayMode::Color:
            return static_cast<uint8_t>(colour & 15);
        case DisplayMode::Text:
            return colour != 0 ? 7 : 0;
    }
    return 0;
}

// kForeground is a marker, not a colour, so it must be replaced before storedColour cuts the
// number down.
uint8_t resolveColour(int colour) {
    return storedColour(colour == kForeground ? foreground : colour);
}

// Points off the canvas are dropped one by one, so a line may start or end outside it. Calling
// changed() is left to the caller, once per figure.
void plot(int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return;
    frame.pixels[pixelIndex(x, y)] = colour;
    frame.changedRows.set(static_cast<std::size_t>(y));
}

int toPixel(double coordinate) {
    return toWhole(coordinate);
}

// Unlit pixels are written as 0, which wipes the character that was there. Row 2, column 3 covers
// x 16 to 23 and y 8 to 15.
void paintCell(int row, int column, uint8_t code, uint8_t colour) {
    const Glyph& glyph = kFont8x8[code];
    const int top = (row - 1) * 8;
    const int left = (column - 1) * 8;
    rowsChanged(top, top + 7);
    for (int dy = 0; dy < 8; ++dy) {
        const uint8_t bits = glyph[static_cast<std::size_t>(dy)];
        for (int dx = 0; dx < 8; ++dx) {
            // The highest bit is the leftmost pixel: 0xC0 lights dx 0 and 1.
            const bool on = (bits & (0x80 >> dx)) != 0;
            frame.pixels[pixelIndex(left + dx, top + dy)] = on ? colour : 0;
        }
    }
}

// Rows 1 to 24 move up one row; row 25 stays where it is.
void scrollUp() {
    constexpr std::ptrdiff_t kScrolledRows = 24;
    constexpr std::ptrdiff_t kRowPixels = std::ptrdiff_t{8} * kCanvasWidth;
    constexpr std::ptrdiff_t kRowCells = kTextColumns;
    auto pixels = frame.pixels.begin();
    // The ranges overlap; a forward copy works because the destination starts before the source.
    std::copy(pixels + kRowPixels, pixels + kScrolledRows * kRowPixels, pixels);
    // After the copy, row 24's old content stands in rows 23 and 24, so the lower one is blanked.
    std::fill(pixels + (kScrolledRows - 1) * kRowPixels, pixels + kScrolledRows * kRowPixels, 0);
    auto cells = frame.cells.begin();
    std::copy(cells + kRowCells, cells + kScrolledRows * kRowCells, cells);
    std::fill(cells + (kScrolledRows - 1) * kRowCells, cells + kScrolledRows * kRowCells,
              TextCell{});
    rowsChanged(0, static_cast<int>(kScrolledRows) * 8 - 1);
    changed();
}

// From row 24 the text scrolls instead. A cursor that setCursor put on row 25 also scrolls and
// ends on row 24, so line-by-line printing never moves down into row 25.
void advanceLine() {
    frame.cursorColumn = 1;
    if (frame.cursorRow < 24) {
        ++frame.cursorRow;
    } else {
        scrollUp();
        frame.cursorRow = 24;
    }
}

void printCode(uint8_t code) {
    // A full row leaves the cursor just past column 80; the wrap happens only when the
    // next character comes, so a new line after exactly 80 characters adds no blank row.
    if (frame.cursorColumn > kTextColumns) advanceLine();
    const uint8_t colour = storedColour(foreground);
    paintCell(frame.cursorRow, frame.cursorColumn, code, colour);
    cellAt(frame.cursorRow, frame.cursorColumn) = TextCell{code, colour, true};
    ++frame.cursorColumn;
    changed();
}

void finish(Ending ending) {
    switch (ending) {
        case Ending::Stay:
            break;
        case Ending::NewLine:
            advanceLine();
            break;
        case Ending::NextZone: {
            constexpr int kZoneWidth = 14;
            constexpr int kLastZone = 71;
            // Zones start at columns 1, 15, 29, 43, 57 and 71. Column 10 goes to 15, and column
            // 15, already a start, goes on to 29; from 71 the result is 85, which means a new
            // line.
            const int next = ((frame.cursorColumn - 1) / kZoneWidth + 1) * kZoneWidth + 1;
            if (next > kLastZone || frame.cursorColumn > kTextColumns) {
                advanceLine();
            } else {
                frame.cursorColumn = next;
            }
            break;
        }
    }
}

std::pair<int, int> ordered(int a, int b) {
    return a <= b ? std::pair{a, b} : std::pair{b, a};
}

// Bresenham's line with both ends drawn; dy is kept negative so that one error term serves both
// axes. From (0,0) to (2,1) it plots (0,0), (1,1), (2,1), but from (2,1) to (0,0) the middle point
// is (1,0), so swapping the ends can change the pixels.
void line(int x1, int y1, int x2, int y2, uint8_t colour) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        plot(x1, y1, colour);
        // Tested after the plot, so a line whose ends are equal still draws its one point.
        if (x1 == x2 && y1 == y2) break;
        // Both tests use this value from before either step, which lets one pass move diagonally.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

}  // namespace

bool setDisplayMode(DisplayMode mode) {
    // An unsupported mode leaves the screen, the colours and the current mode untouched.
    if (!backend().supports(mode)) return false;
    canvasShown = mode != DisplayMode::Text;
    if (canvasShown) colorMode = mode == DisplayMode::Color ? kTrue : kFalse;
    // Worked out from canvasShown and colorMode, so both must be set before this.
    frame.mode = shownMode();
    frame.background = 0;
    foreground = frame.mode == DisplayMode::Mono ? 1 : 7;
    clearScreen();
    return true;
}

void clearScreen() {
    frame.pixels.fill(0);
    frame.changedRows.set();
    frame.cells.fill(TextCell{});
    frame.cursorRow = 1;
    frame.cursorColumn = 1;
    changed();
    // Last, so the handler finds the screen already blank. resetInput installs latchHeldInput
    // here, which forgets presses made on the old screen.
    if (clearHandler != nullptr) clearHandler();
}

// Also ends a pending wrap: after a full row the column is 81, and clamping brings it back to 80.
void setCursor(int row, int column) {
    frame.cursorRow = std::clamp(row, 1, kTextRows);
    frame.cursorColumn = std::clamp(column, 1, kTextColumns);
}

void setCursorColumn(int column) {
    setCursor(frame.cursorRow, column);
}
int cursorRow() {
    return frame.cursorRow;
}
// Can be 81 while a wrap is pending; eraseLastEchoed takes 1 off and so finds the last character
// at 80.
int cursorColumn() {
    return frame.cursorColumn;
}

// Outside the 16-colour canvas nothing changes, the foreground included.
void setColors(int foregroundColour, int background) {
    if (shownMode() != DisplayMode::Color) return;
    foreground = foregroundColour & 15;
    const auto shownBehind = static_cast<uint8_t>(background & 15);
    // Colour 0 shows in the background colour everywhere on the canvas.
    if (shownBehind != frame.background) frame.changedRows.set();
    frame.background = shownBehind;
    changed();
}

int foregroundColour() {
    return foreground;
}

void printText(std::string_view text, Ending ending) {
    // Control bytes are not obeyed: a 13 in the text paints its glyph and moves on one column.
    for (const char ch : text)
        printCode(static_cast<uint8_t>(ch));
    finish(ending);
}

// Rows are measured from column 1, not from the cursor, so the caller should start at the left
// edge. Empty text prints nothing, not even a new line.
void printWrapped(std::string_view text) {
    while (!text.empty()) {
        std::size_t cut = text.size();
        if (cut > static_cast<std::size_t>(kTextColumns)) {
            // The search includes position 80, so a word that fills exactly 80 columns before a
            // blank stays whole.
            cut = text.rfind(' ', kTextColumns);
            // With no blank to break at, or only a leading one, the row is cut at 80; a cut of 0
            // would never shorten the text.
            if (cut == std::string_view::npos || cut == 0) cut = kTextColumns;
        }
        printText(text.substr(0, cut), Ending::NewLine);
        text.remove_prefix(cut);
        // Blanks at the break are dropped so that the next row starts with a word.
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    }
}

void printWhole(long long value, Ending ending) {
    printText(wholeForm(value), ending);
}

void printReal(float value, Ending ending) {
    printText(realForm(value), ending);
}

void printMasked(std::string_view mask, const std::vector<MaskItem>& items, Ending ending) {
    printText(maskedForm(mask, items), ending);
}

void newLine() {
    advanceLine();
}

void drawLine(double x1, double y1, double x2, double y2, int colour) {
    line(toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2), resolveColour(colour));
    changed();
}

void drawBox(double x1, double y1, double x2, double y2, int colour) {
    const int left = toPixel(x1), top = toPixel(y1), right = toPixel(x2), bottom = toPixel(y2);
    const uint8_t c = resolveColour(colour);
    // Each corner is plotted twice, which is harmless because plot overwrites rather than
    // combines.
    line(left, top, right, top, c);
    line(right, top, right, bottom, c);
    line(right, bottom, left, bottom, c);
    line(left, bottom, left, top, c);
    changed();
}

void fillBox(double x1, double y1, double x2, double y2, int colour) {
    // Corners may come in either order, and both edges are filled: x 60 to 560 is 501 pixels.
    const auto [left, right] = ordered(toPixel(x1), toPixel(x2));
    const auto [top, bottom] = ordered(toPixel(y1), toPixel(y2));
    const uint8_t c = resolveColour(colour);
    rowsChanged(top, bottom);
    for (int y = std::max(top, 0); y <= std::min(bottom, kCanvasHeight - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, kCanvasWidth - 1); ++x) {
            frame.pixels[pixelIndex(x, y)] = c;
        }
    }
    changed();
}

Image captureImage(double x1, double y1, double x2, double y2) {
    const auto [left, right] = ordered(toPixel(x1), toPixel(x2));
    const auto [top, bottom] = ordered(toPixel(y1), toPixel(y2));
    Image image;
    image.width = right - left + 1;
    image.height = bottom - top + 1;
    image.pixels.reserve(static_cast<std::size_t>(image.width) *
                         static_cast<std::size_t>(image.height));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Points off the canvas read as 0, so the image keeps its full size, and those pixels
            // change nothing in putImageXor.
            image.pixels.push_back(canvasPixel(x, y));
        }
    }
    return image;
}

// A second put of the same image at the same place restores what was there: 14 over 3 gives 13,
// and 14 over 13 gives 3.
void putImageXor(double x, double y, const Image& image) {
    const int left = toPixel(x);
    const int top = toPixel(y);
    // Keeps the result within the colours of the current canvas, even for an image captured on the
    // other one.
    const uint8_t mask = shownMode() == DisplayMode::Mono ? 1 : 15;
    rowsChanged(top, top + image.height - 1);
    // Clipped once a row, so that the row's pixels go as one run (the menu's bar moves with
    // the pointer: two puts of 501 x 8 pixels a move).
    const int first = std::max(0, -left);
    const int last = std::min(image.width, kCanvasWidth - left);
    // An image wholly to the left or right has first >= last and is skipped before a pointer is
    // formed outside its row.
    for (int dy = 0; dy < image.height && first < last; ++dy) {
        const int py = top + dy;
        if (py < 0 || py >= kCanvasHeight) continue;
        const uint8_t* in =
            image.pixels.data() + static_cast<std::ptrdiff_t>(dy) * image.width + first;
        uint8_t* out = frame.pixels.data() + pixelIndex(left + first, py);
        for (int dx = first; dx < last; ++dx, ++in, ++out)
            *out = static_cast<uint8_t>((*out ^ *in) & mask);
    }
    changed();
}

void presentFrame() {
    if (!dirty) return;
    frame.mode = shownMode();
    // The backend must see changedRows before they are reset, or it could not tell which rows to
    // redraw.
    backend().present(frame);
    frame.changedRows.reset();
    dirty = false;
}

uint64_t screenChangeCount() {
    return changeCount;
}

void setTextCursorVisible(bool visible) {
    if (frame.cursorVisible == visible) return;
    frame.cursorVisible = visible;
    // Asks for a present without raising changeCount, so showing or hiding the cursor does not
    // count as new drawing for readKey.
    dirty = true;
}

// The live frame, not a snapshot: later drawing shows through the reference.
const Frame& currentFrame() {
    frame.mode = shownMode();
    return frame;
}

// Gives the stored number, so 0 stays 0 whatever background colour it shows in.
uint8_t canvasPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return 0;
    return frame.pixels[pixelIndex(x, y)];
}

const TextCell& textCell(int row, int column) {
    return cellAt(row, column);
}

std::string textRow(int row) {
    std::string text;
    for (int column = 1; column <= kTextColumns; ++column) {
        const TextCell& cell = cellAt(row, column);
        // Cells never printed or since erased read as blanks, so the text is always kTextColumns
        // long.
        text.push_back(cell.printed ? static_cast<char>(cell.code) : ' ');
    }
    return text;
}

// The cursor stays put; eraseLastEchoed moves it back itself.
void eraseCell(int row, int column) {
    paintCell(row, column, 32, 0);
    cellAt(row, column) = TextCell{};
    changed();
}

void setClearHandler(void (*handler)()) {
    clearHandler = handler;
}

// Does not run the clear handler, and leaves it installed.
void resetScreen() {
    frame = Frame{};
    frame.changedRows.set();
    canvasShown = false;
    foreground = 7;
    colorMode = kTrue;
    changed();
}

}  // namespace sm
