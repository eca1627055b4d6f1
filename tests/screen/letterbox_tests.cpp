// Tests of where the canvas sits in the window and how pointer positions map onto it.
#include "screen/letterbox.h"

#include <gtest/gtest.h>

#include "screen/backend.h"

namespace sm {
namespace {

struct FitCase {
    int width;
    int height;
    Letterbox expected;
};

TEST(LetterboxTest, fitsTheLargestCentred4By3Area) {
    const FitCase cases[] = {
        {1280, 960, {0, 0, 1280, 960}},      // the default window is all canvas
        {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
        {800, 1000, {0, 200, 800, 600}},     // bars above and below
        {641, 481, {0, 0, 641, 480}},        // rounding leaves at most a one-pixel bar
        {1000, 400, {233, 0, 533, 400}},     // an odd leftover puts the extra pixel right
        {0, 500, {}},
        {500, -3, {}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(fitCanvas(c.width, c.height), c.expected);
    }
}

TEST(LetterboxTest, scalingShowsEverySourcePixelWhenEnlarging) {
    for (int shown : {640, 641, 1280, 1439, 1920}) {
        SCOPED_TRACE(shown);
        std::vector<int> columns = sourceIndices(shown, kCanvasWidth);
        ASSERT_EQ(columns.size(), static_cast<size_t>(shown));
        EXPECT_EQ(columns.front(), 0);
        EXPECT_EQ(columns.back(), kCanvasWidth - 1);
        for (size_t i = 1; i < columns.size(); ++i) {
            ASSERT_LE(columns[i] - columns[i - 1], 1) << "a source column skipped at " << i;
            ASSERT_GE(columns[i], columns[i - 1]);
        }
    }
}

TEST(LetterboxTest, defaultWindowRowsAreFourOrFivePixelsHigh) {
    std::vector<int> rows = sourceIndices(960, kCanvasHeight);
    std::vector<int> heights(kCanvasHeight, 0);
    for (int row : rows)
        ++heights[static_cast<size_t>(row)];
    for (int h : heights)
        EXPECT_TRUE(h == 4 || h == 5) << h;
}

TEST(LetterboxTest, pointerLandsOnThePixelShownUnderIt) {
    // Includes a window narrower than the canvas, where shown pixels drop source columns.
    for (int size : {320, 533, 960, 1280, 1441}) {
        SCOPED_TRACE(size);
        const int origin = 37;
        std::vector<int> shown = sourceIndices(size, kCanvasWidth);
        for (int i = 0; i < size; ++i) {
            ASSERT_EQ(canvasCoordinate(origin + i, origin, size, kCanvasWidth),
                      shown[static_cast<size_t>(i)])
                << "at shown pixel " << i;
        }
    }
}

TEST(LetterboxTest, pointerOutsideTheCanvasClampsToItsEdge) {
    const Letterbox box = fitCanvas(1920, 1080);  // canvas at x 240..1679
    EXPECT_EQ(canvasCoordinate(239, box.x, box.width, kCanvasWidth), 0);
    EXPECT_EQ(canvasCoordinate(-500, box.x, box.width, kCanvasWidth), 0);
    EXPECT_EQ(canvasCoordinate(1680, box.x, box.width, kCanvasWidth), kCanvasWidth - 1);
    EXPECT_EQ(canvasCoordinate(5000, box.x, box.width, kCanvasWidth), kCanvasWidth - 1);
    EXPECT_EQ(canvasCoordinate(1080, box.y, box.height, kCanvasHeight), kCanvasHeight - 1);
    EXPECT_FALSE(insideLetterbox(box, 239, 500));
    EXPECT_TRUE(insideLetterbox(box, 240, 0));
    EXPECT_TRUE(insideLetterbox(box, 1679, 1079));
    EXPECT_FALSE(insideLetterbox(box, 1680, 500));
    // A window with no room for the canvas must not divide by zero.
    EXPECT_EQ(canvasCoordinate(10, 0, 0, kCanvasWidth), 0);
}

}  // namespace
}  // namespace sm
