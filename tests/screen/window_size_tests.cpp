// Tests of the window's opening size and of the bars around the canvas.
#include "screen/window_size.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "screen/letterbox.h"

namespace sm {
namespace {

struct SizeCase {
    int usableWidth;
    int usableHeight;
    WindowSize expected;
};

TEST(WindowSizeTest, opensAtTheDefaultUnlessTheDesktopIsSmaller) {
    const SizeCase cases[] = {
        {1920, 1080, {1280, 960}},  // room to spare
        {1280, 1000, {1280, 960}},  // exactly the default and its title bar
        {1280, 999, {1278, 958}},   // one row short: shrunk, still 4:3
        {1366, 728, {917, 687}},    // a laptop with a panel: the height decides
        {800, 600, {746, 559}},    {640, 480, {640, 480}},  // never below the least size
        {0, 0, {640, 480}},                                 // a desktop that tells nothing useful
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usableWidth << "x" << c.usableHeight);
        EXPECT_EQ(openingWindowSize(c.usableWidth, c.usableHeight), c.expected);
    }
}

TEST(WindowSizeTest, aShrunkWindowGrowsBackUnlessTheSizeIsInsistedOn) {
    struct Taken {
        int width;
        int height;
        std::optional<WindowSize> asked;
    };
    // The sizes one window takes in turn, and what it asks for after each.
    const std::vector<Taken> sizes = {
        {1280, 960, std::nullopt},  // above the least size: nothing to ask
        {640, 480, std::nullopt},   // the least size itself
        {500, 700, WindowSize{640, 700}},
        {500, 700, std::nullopt},  // the same again: something insists on it
        {300, 200, WindowSize{640, 480}},
        {800, 300, WindowSize{800, 480}},
        {800, 480, std::nullopt},
        {800, 300, std::nullopt},          // the last size asked away from, back once more
        {500, 700, WindowSize{640, 700}},  // an earlier one is asked away from again
    };
    MinimumSizeKeeper keeper;
    for (const Taken& t : sizes) {
        SCOPED_TRACE(testing::Message() << t.width << "x" << t.height);
        EXPECT_EQ(keeper.sizeToAsk(t.width, t.height), t.asked);
    }
}

TEST(WindowSizeTest, barsCoverWhatTheCanvasLeaves) {
    // Left and right of a wide window; above and below a tall one; none around the default.
    EXPECT_EQ(barsAround(fitCanvas(1920, 1080), 1920, 1080),
              (std::array<Area, 4>{
                  {{0, 0, 1920, 0}, {0, 1080, 1920, 0}, {0, 0, 240, 1080}, {1680, 0, 240, 1080}}}));
    EXPECT_EQ(barsAround(fitCanvas(800, 1000), 800, 1000),
              (std::array<Area, 4>{
                  {{0, 0, 800, 200}, {0, 800, 800, 200}, {0, 200, 0, 600}, {800, 200, 0, 600}}}));
    for (const Area& bar : barsAround(fitCanvas(1280, 960), 1280, 960))
        EXPECT_TRUE(bar.width == 0 || bar.height == 0);
}

}  // namespace
}  // namespace sm
