// Tests of the pointer as the window backends report it: one event for each change, none for
// a repeat, a press and its release in one batch kept apart.
#include "screen/pointer_state.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

TEST(PointerState, movesReportOnlyANewCanvasPoint) {
    // A 1280 x 960 window: two window pixels to a canvas column, 4.8 rows to a canvas row.
    const Letterbox box{0, 0, 1280, 960};
    PointerState pointer;
    const struct {
        int windowX, windowY;
        bool changed;
        int x, y;
    } moves[] = {
        {0, 0, true, 0, 0},   // the first sight of the pointer is a change
        {1, 3, false, 0, 0},  // the same canvas pixel
        {2, 0, true, 1, 0},        {1279, 959, true, 639, 199},
        {5000, -20, true, 639, 0},  // outside the canvas: held to its edge
    };
    for (const auto& m : moves) {
        EXPECT_EQ(pointer.moveTo(box, m.windowX, m.windowY), m.changed)
            << m.windowX << "," << m.windowY;
        EXPECT_EQ(pointer.x, m.x);
        EXPECT_EQ(pointer.y, m.y);
    }
}

TEST(PointerState, buttonsReportEachChangeInOrder) {
    PointerState pointer;
    EXPECT_TRUE(pointer.setButton(1, true));
    EXPECT_FALSE(pointer.setButton(1, true));  // a second press of a held button
    EXPECT_TRUE(pointer.setButton(2, true));
    EXPECT_EQ(pointer.buttons, 3);
    EXPECT_TRUE(pointer.setButton(1, false));
    EXPECT_FALSE(pointer.setButton(4, false));  // let go of one never held
    const InputEvent event = pointer.event(InputEvent::Kind::Buttons);
    EXPECT_EQ(event.kind, InputEvent::Kind::Buttons);
    EXPECT_EQ(event.buttons, 2);
    EXPECT_EQ(event.x, -1);
}

}  // namespace
}  // namespace sm
