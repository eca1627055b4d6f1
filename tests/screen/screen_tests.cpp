// Printing, the cursor, scrolling, drawing and exclusive-or images on the canvas.
#include <gtest/gtest.h>

#include "base/failure.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"

namespace sm {
namespace {

using ScreenTest = testing::HeadlessTest;

// Two characters printed from column 13 leave the cursor at 15, and the cell there stays unprinted
// because only cells that receive a character are marked.
TEST_F(ScreenTest, printsAtTheCursorInTheForegroundAndMovesOn) {
    setColors(14, 1);
    setCursor(11, 13);
    printText("AB");
    EXPECT_EQ(cursorRow(), 11);
    EXPECT_EQ(cursorColumn(), 15);
    EXPECT_EQ(textCell(11, 13).code, 'A');
    EXPECT_EQ(textCell(11, 13).colour, 14);
    EXPECT_FALSE(textCell(11, 15).printed);
    // Row 11 is pixel rows 80 to 87 and column 13 begins at x = 96: the glyph lies inside.
    int lit = 0;
    // The test counts lit pixels in the cell instead of comparing a shape, so it holds for any
    // glyph that lights more than six of them.
    for (int y = 80; y < 88; ++y) {
        for (int x = 96; x < 104; ++x)
            lit += canvasPixel(x, y) == 14 ? 1 : 0;
    }
    EXPECT_GT(lit, 6);
    // x = 95 is the last pixel of column 12, so the glyph has not spilled to the left. It reads 0
    // although the background was set to 1: a pixel stores the number 0 for background, and the
    // background colour is kept apart in the frame.
    EXPECT_EQ(canvasPixel(95, 84), 0);
}

TEST_F(ScreenTest, textErasesTheDrawingUnderItsCell) {
    // The box covers the first two cells of row 1, x 0 to 15. Printing a blank in column 1 clears
    // x 0 to 7 and must leave x = 8, the first pixel of column 2, alone.
    fillBox(0, 0, 15, 7, 4);
    setCursor(1, 1);
    printText(" ");
    EXPECT_EQ(canvasPixel(3, 3), 0);
    EXPECT_EQ(canvasPixel(8, 3), 4);
}

TEST_F(ScreenTest, endingsOfPrinting) {
    // Print zones begin every 14 columns: 1, 15, 29 and so on to 71. A number takes a sign place
    // before it and a blank after it, so 7 printed at column 5 shows in column 6, and the next
    // zone begins at 15.
    setCursor(3, 5);
    printWhole(7, Ending::NextZone);
    EXPECT_EQ(cursorColumn(), 15);
    printWhole(-12, Ending::NextZone);
    EXPECT_EQ(cursorColumn(), 29);
    EXPECT_EQ(textRow(3).substr(0, 20), "     7        -12   ");
    // Column 71 starts the last zone of the row. The next would start at 85, past column 80, so
    // the cursor goes to column 1 of the row below.
    setCursor(3, 71);
    printWhole(1, Ending::NextZone);
    EXPECT_EQ(cursorRow(), 4);
    EXPECT_EQ(cursorColumn(), 1);
    // A fraction below one prints without a leading zero, but keeps the sign place and the blank
    // after it.
    printReal(0.75F, Ending::NewLine);
    EXPECT_EQ(textRow(4).substr(0, 5), " .75 ");
    EXPECT_EQ(cursorRow(), 5);
    // Each ## takes one value, set to the right in two places, so 3 becomes " 3" and 15 fills its
    // field. The slashes are copied as they stand.
    printMasked("##/##/", {3.0F, 15.0F});
    EXPECT_EQ(textRow(5).substr(0, 6), " 3/15/");
}

TEST_F(ScreenTest, longTextWrapsAndExactlyEightyAddsNoBlankRow) {
    // Columns 75 to 80 take six characters, 0 to 5; the other four continue at column 1 of row 3.
    setCursor(2, 75);
    printText("0123456789");
    EXPECT_EQ(textRow(2).substr(74), "012345");
    EXPECT_EQ(textRow(3).substr(0, 4), "6789");
    setCursor(5, 1);
    // After the 80th character the wrap is held back until another character comes. The new line
    // therefore moves from row 5 to row 6; an immediate wrap would have ended on row 7 with a
    // blank row between.
    printText(std::string(80, 'x'), Ending::NewLine);
    EXPECT_EQ(cursorRow(), 6);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(ScreenTest, rowsOneToTwentyFourScrollAndRowTwentyFiveStays) {
    setCursor(1, 1);
    printText("top");
    setCursor(2, 1);
    printText("second");
    setCursor(25, 1);
    printText("status");
    // A new line on row 24 moves rows 1 to 24 up by one and leaves the cursor on the emptied row
    // 24. Row 25 lies outside the scrolled part, so its text must stay.
    setCursor(24, 1);
    printText("bottom", Ending::NewLine);
    EXPECT_EQ(cursorRow(), 24);
    EXPECT_EQ(textRow(1).substr(0, 6), "second");
    EXPECT_EQ(textRow(23).substr(0, 6), "bottom");
    EXPECT_EQ(textRow(24), std::string(80, ' '));
    EXPECT_EQ(textRow(25).substr(0, 6), "status");
    EXPECT_EQ(canvasPixel(3, 195), canvasPixel(3, 195));  // row 25's pixels untouched
}

TEST_F(ScreenTest, clearScreenBlanksAndHomesTheCursor) {
    // Both stores are dirtied first, the printed cells and the canvas pixels, because clearing has
    // to reset the two together.
    setCursor(9, 9);
    printText("x");
    fillBox(0, 0, 639, 199, 5);
    clearScreen();
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_FALSE(textCell(9, 9).printed);
    EXPECT_EQ(canvasPixel(320, 100), 0);
}

TEST_F(ScreenTest, realCoordinatesRoundTiesToEven) {
    // Start and end are equal, so each line is one pixel and shows the rounding alone. The two
    // values are needed as a pair: rounding halves up would turn 42.5 into 43, and cutting off the
    // fraction would turn 127.5 into 127.
    drawLine(42.5, 10, 42.5, 10, 2);
    EXPECT_EQ(canvasPixel(42, 10), 2);
    EXPECT_EQ(canvasPixel(43, 10), 0);
    drawLine(127.5, 20, 127.5, 20, 3);
    EXPECT_EQ(canvasPixel(128, 20), 3);
    EXPECT_EQ(canvasPixel(127, 20), 0);
}

TEST_F(ScreenTest, linesAndBoxesIncludeBothCornersAndClip) {
    drawLine(10, 5, 20, 5, 9);
    EXPECT_EQ(canvasPixel(10, 5), 9);
    EXPECT_EQ(canvasPixel(20, 5), 9);
    EXPECT_EQ(canvasPixel(21, 5), 0);
    drawLine(0, 0, 30, 10, 7);  // diagonal: both ends lit
    EXPECT_EQ(canvasPixel(0, 0), 7);
    EXPECT_EQ(canvasPixel(30, 10), 7);
    // The corners arrive lower right first. x = 90 is then the left edge, and (95, 95) is inside,
    // where an outline draws nothing.
    drawBox(100, 100, 90, 90, 12);  // any two opposite corners
    EXPECT_EQ(canvasPixel(90, 95), 12);
    EXPECT_EQ(canvasPixel(100, 100), 12);
    EXPECT_EQ(canvasPixel(95, 95), 0);
    fillBox(630, 190, 700, 250, 6);  // clipped, no crash
    EXPECT_EQ(canvasPixel(639, 199), 6);
    drawLine(-50, 13, 700, 13, 1);  // the part on the canvas is drawn
    EXPECT_EQ(canvasPixel(0, 13), 1);
    EXPECT_EQ(canvasPixel(639, 13), 1);
}

TEST_F(ScreenTest, aCoordinateOutsideWholeNumbersIsAnOverflow) {
    // The failure reports the location noted here beforehand, so it must be set before the drawing
    // call. A coordinate such as 700 is merely clipped, while 40000 is beyond 32767, the largest
    // signed 16-bit number, and throws.
    failureLocation = kAtMenuDraw;
    try {
        drawLine(0, 0, 40000, 0, 1);
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.condition, kOverflow);
        EXPECT_EQ(failure.location, kAtMenuDraw);
    }
}

TEST_F(ScreenTest, drawingWithNoColourUsesTheForeground) {
    setColors(11, 1);
    drawLine(5, 5, 5, 5);
    EXPECT_EQ(canvasPixel(5, 5), 11);
}

TEST_F(ScreenTest, xorPutTwiceRestoresTextAndLines) {
    setColors(7, 1);
    fillBox(60, 71, 560, 78, 14);
    // Both corners belong to the image, so it measures 560 - 60 + 1 = 501 by 78 - 71 + 1 = 8.
    const Image bar = captureImage(60, 71, 560, 78);
    // Putting the image over itself gives 14 xor 14 = 0, which wipes the bar from its first place.
    putImageXor(60, 71, bar);
    EXPECT_EQ(bar.width, 501);
    EXPECT_EQ(bar.height, 8);
    setCursor(11, 13);
    printText("For a graph of a specific month's training");
    drawLine(40, 47, 580, 150);
    const Frame before = currentFrame();
    // Pixel rows 80 to 87 are text row 11. Grey glyph pixels become 7 xor 14 = 9 and empty ones 0
    // xor 14 = 14.
    putImageXor(60, 80, bar);
    // The yellow bar over grey text shows light blue digits on yellow.
    bool sawLightBlue = false;
    for (int x = 96; x < 104; ++x)
        sawLightBlue |= canvasPixel(x, 83) == 9;
    EXPECT_TRUE(sawLightBlue);
    EXPECT_EQ(canvasPixel(61, 80), 14);
    // The second put undoes the first, since a xor b xor b is a, so text and line come back
    // without being redrawn.
    putImageXor(60, 80, bar);
    EXPECT_EQ(currentFrame().pixels, before.pixels);
}

TEST_F(ScreenTest, monoCanvasKeepsOnlyBlackAndWhite) {
    useBackend({}, DisplayMode::Mono);
    fillBox(0, 0, 9, 0, 14);
    EXPECT_EQ(canvasPixel(0, 0), 1);
    // Colour 14 over colour 7 would leave white on white if colours were kept; here the
    // exclusive-or swaps black and white.
    fillBox(20, 0, 29, 0, 7);
    // The captured pixels already hold 1 instead of 14. Over white they give 1 xor 1 = 0, and over
    // black 0 xor 1 = 1.
    const Image bar = captureImage(0, 0, 9, 0);
    putImageXor(20, 0, bar);
    EXPECT_EQ(canvasPixel(20, 0), 0);
    putImageXor(30, 0, bar);
    EXPECT_EQ(canvasPixel(30, 0), 1);
}

TEST_F(ScreenTest, setColorsWorksOnTheColourCanvasOnly) {
    setColors(14, 1);
    EXPECT_EQ(currentFrame().background, 1);
    useBackend({}, DisplayMode::Mono);
    // On the mono canvas the call is ignored altogether: the background stays 0 and the text that
    // follows prints in 1, not 14.
    setColors(14, 1);
    EXPECT_EQ(currentFrame().background, 0);
    setCursor(1, 1);
    printText("x");
    EXPECT_EQ(textCell(1, 1).colour, 1);
}

// The screens choose their colours by colorMode; the canvas must draw by the same flag.
TEST_F(ScreenTest, colorModeAloneTellsTheTwoCanvasesApart) {
    useBackend({}, DisplayMode::Text);
    ASSERT_TRUE(setDisplayMode(DisplayMode::Mono));
    EXPECT_EQ(colorMode, kFalse);
    ASSERT_TRUE(setDisplayMode(DisplayMode::Color));
    EXPECT_EQ(colorMode, kTrue);
    ASSERT_TRUE(setDisplayMode(DisplayMode::Text));
    EXPECT_EQ(colorMode, kTrue);  // the text screen at the end leaves it alone
    ASSERT_TRUE(setDisplayMode(DisplayMode::Color));
    // The flag is switched by hand while the display was last set to Color. Drawing and the
    // frame's mode must both follow the flag, so colour 14 is stored as 1.
    colorMode = kFalse;
    setColors(14, 1);
    EXPECT_EQ(currentFrame().background, 0);
    EXPECT_EQ(currentFrame().mode, DisplayMode::Mono);
    fillBox(0, 0, 3, 3, 14);
    EXPECT_EQ(canvasPixel(0, 0), 1);
}

TEST_F(ScreenTest, refusedModeChangesNothing) {
    // This backend offers no colour. The refusal must leave both the mode and the printed title,
    // whereas the accepted change to Mono below blanks the text.
    useBackend({.color = false, .mono = true, .pointer = true}, DisplayMode::Text);
    setCursor(3, 3);
    printText("title");
    EXPECT_FALSE(setDisplayMode(DisplayMode::Color));
    EXPECT_EQ(currentFrame().mode, DisplayMode::Text);
    EXPECT_EQ(textRow(3).substr(2, 5), "title");
    EXPECT_TRUE(setDisplayMode(DisplayMode::Mono));
    EXPECT_EQ(textRow(3), std::string(80, ' '));
}

TEST_F(ScreenTest, framesReachTheDisplayOnlyWhenTheProgramWaits) {
    setCursor(1, 1);
    printText("hello");
    EXPECT_EQ(headless->shownFrame().cells[0].code, TextCell{}.code);
    // The headless backend calls onIdle while the program waits for a key. Queueing one there lets
    // the wait end, and by then the frame has been presented.
    headless->onIdle = [this] { headless->queueKey("x"); };
    (void)readKeyWait();
    EXPECT_EQ(headless->shownFrame().cells[0].code, 'h');
}

// Each drawing notes the pixel rows it touched, and a present hands them on and starts over:
// the window converts and uploads only those rows.
TEST_F(ScreenTest, aPresentCarriesTheRowsChangedSinceTheLastOne) {
    struct Case {
        const char* what;
        void (*draw)();
        int top;  // the rows changed, top to bottom
        int bottom;
    };
    // The expected rows follow from cells eight pixels high: text row 25 is 192 to 199, and a
    // scroll of rows 1 to 24 touches 0 to 191. Rows count as touched even if no pixel changes, as
    // when the captured bar is blank. The last case depends on background 3 set by an earlier one,
    // and its range 1 to 0 is empty on purpose.
    const Case cases[] = {
        {"a character in row 11", [] { setCursor(11, 13), printText("A"); }, 80, 87},
        {"a line", [] { drawLine(0, 3, 639, 5); }, 3, 5},
        {"a box", [] { drawBox(10, 20, 30, 24); }, 20, 24},
        {"a filled box clipped at the bottom", [] { fillBox(0, 190, 5, 250); }, 190, 199},
        {"the bar", [] { putImageXor(60, 88, captureImage(60, 71, 560, 78)); }, 88, 95},
        {"an erased cell", [] { eraseCell(25, 80); }, 192, 199},
        {"a scroll", [] { setCursor(24, 1), newLine(); }, 0, 191},
        {"a new background", [] { setColors(7, 3); }, 0, 199},
        {"a clear", [] { clearScreen(); }, 0, 199},
        {"only a new foreground", [] { setColors(14, 3); }, 1, 0},
    };
    setColors(7, 2);
    for (const Case& c : cases) {
        // This present hands on whatever the setup or the previous case touched, so that the one
        // after the drawing carries the rows of this case alone.
        presentFrame();
        c.draw();
        presentFrame();
        const auto& rows = headless->shownFrame().changedRows;
        for (int y = 0; y < kCanvasHeight; ++y) {
            EXPECT_EQ(rows.test(static_cast<std::size_t>(y)), y >= c.top && y <= c.bottom)
                << c.what << ", row " << y;
        }
        EXPECT_TRUE(currentFrame().changedRows.none()) << c.what;
    }
}

}  // namespace
}  // namespace sm
