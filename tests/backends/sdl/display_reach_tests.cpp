// Whether the window is tried at all, from the environment's say on displays.
#include "backends/sdl/display_reach.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

// The answer is drawn from the environment alone, so it says only that a display may be there. A
// runtime folder by itself is enough for that, while a relative socket name without the folder is
// not, as it leads to no path.
TEST(DisplayReach, sdlIsTriedWhereverADisplayCouldBeFound) {
    struct Case {
        const char* name;
        DisplayEnvironment env;
        bool tried;
    };
    // The strings are, in order, the driver, the X display, the Wayland connection, the Wayland
    // socket and the runtime folder.
    const Case cases[] = {
        {"nothing set: su, cron, a container", {}, false},
        {"empty values count as unset", {"", "", "", "", ""}, false},
        {"an X display", {nullptr, ":0", nullptr, nullptr, nullptr}, true},
        {"a driver the user names", {"kmsdrm", nullptr, nullptr, nullptr, nullptr}, true},
        {"a Wayland connection handed over", {nullptr, nullptr, "5", nullptr, nullptr}, true},
        {"a Wayland socket by its full path",
         {nullptr, nullptr, nullptr, "/run/user/1000/wayland-0", nullptr},
         true},
        {"a relative Wayland name with nowhere to look",
         {nullptr, nullptr, nullptr, "wayland-0", nullptr},
         false},
        {"a login session's runtime folder: Wayland's default socket may be there",
         {nullptr, nullptr, nullptr, nullptr, "/run/user/1000"},
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displayMayBeReached(c.env), c.tried) << c.name;
    }
}

}  // namespace
}  // namespace sm
