// Tests of F11: a first press toggles, a held F11 does not, the window manager is asked only
// when it decides, and a window moved over the display goes back where it was.
#include "screen/full_screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace sm {
namespace {

using Kind = FullScreenStep::Kind;

// One F11 event with the state around it, and the step it must give. `shownFullScreen` is passed
// in by the caller, so it can stay false while the window covers the display.
struct Press {
    KeyPressKind kind;
    bool shownFullScreen;
    // The answer the callback gives if it is called; in a row with `asked` false it has no effect.
    bool windowManager;
    FullScreenStep expected;
    bool asked;  // whether the window manager was asked
};

// The presses run in order on one toggle, so a row's result can depend on the rows before it: the
// same first press gives Cover, then Restore, then Cover again.
struct ToggleCase {
    const char* what;
    std::vector<Press> presses;
};

TEST(FullScreenTest, f11TogglesOnItsFirstPressAlone) {
    constexpr auto kFirst = KeyPressKind::First;
    constexpr auto kRepeat = KeyPressKind::Repeat;
    const Area window{100, 50, 1280, 960};
    const ToggleCase cases[] = {
        {"a window manager shows it, and the window system brings it back",
         {{kFirst, false, true, {Kind::AskWindowManager, {}}, true},
          {kRepeat, true, true, {}, false},
          {kFirst, true, true, {Kind::Leave, {}}, false}}},
        {"on X the window manager toggles it both ways",
         {{kFirst, false, true, {Kind::AskWindowManager, {}}, true},
          {kFirst, false, true, {Kind::AskWindowManager, {}}, true}}},
        {"with no window manager the window covers the display and goes back",
         {{kFirst, false, false, {Kind::Cover, {}}, true},
          {kRepeat, false, false, {}, false},
          {kFirst, false, false, {Kind::Restore, window}, false},
          {kFirst, false, false, {Kind::Cover, {}}, true}}},
        {"a window manager that came meanwhile does not keep a covered window there",
         {{kFirst, false, false, {Kind::Cover, {}}, true},
          {kFirst, false, true, {Kind::Restore, window}, false}}},
        {"a held F11's repeats and dropped presses toggle nothing",
         {{kRepeat, false, false, {}, false}, {KeyPressKind::Dropped, true, true, {}, false}}},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new toggle for each case, so that a window left covered by one does not turn the next
        // case's first press into a Restore.
        FullScreenToggle toggle;
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            const Press& press = c.presses[i];
            SCOPED_TRACE(testing::Message() << "press " << i);
            bool asked = false;
            // The callback notes that it ran, since the returned step alone does not show whether
            // the window manager was asked.
            const FullScreenStep step = toggle.pressF11(press.kind, press.shownFullScreen, [&] {
                asked = true;
                return press.windowManager;
            });
            EXPECT_EQ(step, press.expected);
            EXPECT_EQ(asked, press.asked);
            // The test plays the caller's part here: this is the only place the toggle is told the
            // area that a later Restore must hand back.
            if (step.kind == Kind::Cover) toggle.covered(window);
        }
    }
}

}  // namespace
}  // namespace sm
