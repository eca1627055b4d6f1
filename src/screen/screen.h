// The output half of the screen services: the canvas with its text grid, printing, drawing,
// exclusive-or images and the file listing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_format.h"
#include "base/numeric.h"
#include "screen/backend.h"

namespace sm {

// True (-1) while the 16-colour canvas is in use, false (0) on the 2-colour one: the one flag
// that tells the two canvases apart, for the screens and this layer alike. Setting a canvas
// sets it; the text screen leaves it as it was.
extern Flag colorMode;

// =========================================================================================
// Display and text cursor
// =========================================================================================

// Switches the display and clears it. Returns false, changing nothing, when the display
// cannot show the mode.
bool setDisplayMode(DisplayMode mode);

// Fills the canvas with colour 0 (the text screen with blanks); the cursor goes to 1, 1.
void clearScreen();

void setCursor(int row, int column);
void setCursorColumn(int column);  // keeps the row
int cursorRow();
int cursorColumn();

// 16-colour canvas only: the colour of text and default drawings, and the colour in which
// colour 0 shows over the whole screen.
void setColors(int foreground, int background);
int foregroundColour();

// =========================================================================================
// Printing
// =========================================================================================

enum class Ending { Stay, NewLine, NextZone };

// Texts are code page 437 bytes.
void printText(std::string_view text, Ending ending = Ending::Stay);
// Prints a text from column 1 of the cursor's row on, each row ending in a new line, broken at
// blanks so that no word is split at the screen's edge; a word longer than a row is split
// where the row ends.
void printWrapped(std::string_view text);
void printWhole(long long value, Ending ending = Ending::Stay);
void printReal(float value, Ending ending = Ending::Stay);
void printMasked(std::string_view mask, const std::vector<MaskItem>& items,
                 Ending ending = Ending::Stay);
// Moves to the start of the next line, scrolling rows 1 to 24 when the cursor is at the
// bottom; row 25 never scrolls.
void newLine();

// =========================================================================================
// Drawing. Coordinates are reals rounded to the nearest pixel (ties to even); every drawing
// is clipped to the canvas; a colour of kForeground means the current foreground colour.
// =========================================================================================

inline constexpr int kForeground = -1;

void drawLine(double x1, double y1, double x2, double y2, int colour = kForeground);
void drawBox(double x1, double y1, double x2, double y2, int colour = kForeground);
void fillBox(double x1, double y1, double x2, double y2, int colour = kForeground);

// A rectangle of colour numbers copied off the canvas.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

Image captureImage(double x1, double y1, double x2, double y2);
// Exclusive-or of the image's colour numbers into the canvas; twice at one point restores it.
void putImageXor(double x, double y, const Image& image);

// =========================================================================================
// File listing
// =========================================================================================

// From the cursor on: the current folder's path, the entries matching the pattern (* and ?,
// ignoring case) sorted by name in cells of 18 columns, then the free space in bytes.
void listFiles(std::string_view pattern);

// =========================================================================================
// For the input layer, the runners and the tests
// =========================================================================================

// Shows the frame if anything changed since it was last shown.
void presentFrame();
// Counts every change to what the screen shows; lets the input layer tell a pass that
// changed nothing.
uint64_t screenChangeCount();
void setTextCursorVisible(bool visible);
// Blanks a cell as if nothing had been printed there (the line input's Backspace).
void eraseCell(int row, int column);
const Frame& currentFrame();
uint8_t canvasPixel(int x, int y);
const TextCell& textCell(int row, int column);
// The row's printed characters as code page 437 bytes, unprinted cells as blanks.
std::string textRow(int row);

// What clearing the screen (and so setting a mode) also does, after the clear: the input
// layer sets it, so that a button or key held now does not carry into the new screen. The
// screen itself knows nothing of input; nothing is done until it is set.
void setClearHandler(void (*handler)());

// Puts the screen layer back to its state at program start (text screen, cleared). The clear
// handler stays as it is: it belongs to the input layer.
void resetScreen();

}  // namespace sm
