// F11, the window's own key: it shows the window full screen and brings it back as it was.
#pragma once

#include <optional>

#include "screen/key_repeat.h"
#include "screen/letterbox.h"

namespace sm {

// What the window does for a press of F11.
struct FullScreenStep {
    enum class Kind {
        Keep,              // a held F11's repeats: the window stays as it is
        Leave,             // the window system shows the window full screen: back as it was
        Restore,           // the window was moved over the display: back to `restoreTo`
        AskWindowManager,  // a window manager shows the window full screen on request
        Cover,             // with none, the window itself is moved over the whole display
    };
    Kind kind = Kind::Keep;
    Area restoreTo;

    bool operator==(const FullScreenStep&) const = default;
};

// The toggle, with where the window was before it covered the display. F11's text never
// reaches the program, whatever step it takes.
class FullScreenToggle {
  public:
    // The step for a press of F11 of `kind`. `shownFullScreen` is whether the window system
    // shows the window full screen now; `windowManagerShows()` is asked only when it
    // decides, as asking may take a round trip to the display.
    template <typename WindowManagerShows>
    FullScreenStep pressF11(KeyPressKind kind, bool shownFullScreen,
                            WindowManagerShows windowManagerShows) {
        if (kind != KeyPressKind::First) return {};
        if (shownFullScreen) return {FullScreenStep::Kind::Leave, {}};
        if (coveredFrom_) {
            const Area from = *coveredFrom_;
            coveredFrom_.reset();
            return {FullScreenStep::Kind::Restore, from};
        }
        if (windowManagerShows()) return {FullScreenStep::Kind::AskWindowManager, {}};
        return {FullScreenStep::Kind::Cover, {}};
    }

    // After a Cover: the window now covers the display, and was at `from` before.
    void covered(const Area& from) { coveredFrom_ = from; }

  private:
    std::optional<Area> coveredFrom_;
};

}  // namespace sm
