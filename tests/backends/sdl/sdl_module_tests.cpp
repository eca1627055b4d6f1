// Where the SDL window serves and where its module is found, and the module's refusals.
#include "backends/sdl/sdl_module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace sm {
namespace {

// A driver the user names wins over a display, and an X display over a Wayland socket. A socket
// counts only when the lookup finds its path, so a runtime folder alone does not choose Wayland
// here.
TEST(SdlVideoDriver, isChosenFromTheEnvironmentAndTheSocketsThatAreThere) {
    struct Case {
        const char* name;
        DisplayEnvironment env;
        std::optional<std::string> driver;
    };
    // The name wayland-1 joined to /run/user/1000 gives the second path; with no name given,
    // wayland-0 is the one found. Nothing lies under /run/user/1001, so that case expects no
    // driver.
    const std::set<std::string> sockets{"/run/user/1000/wayland-0", "/run/user/1000/wayland-1",
                                        "/tmp/compositor"};
    const Case cases[] = {
        {"nothing set: su, cron, a container", {}, std::nullopt},
        {"empty values count as unset", {"", "", "", "", ""}, std::nullopt},
        {"a driver the user names, over a display",
         {"kmsdrm", ":0", nullptr, "wayland-0", "/run/user/1000"},
         "kmsdrm"},
        {"an X display before a Wayland one",
         {nullptr, ":0", nullptr, "wayland-0", "/run/user/1000"},
         "x11"},
        {"a Wayland connection handed over", {nullptr, nullptr, "5", nullptr, nullptr}, "wayland"},
        {"a Wayland socket by name in the runtime folder",
         {nullptr, nullptr, nullptr, "wayland-1", "/run/user/1000"},
         "wayland"},
        {"the compositor's first socket when none is named",
         {nullptr, nullptr, nullptr, nullptr, "/run/user/1000"},
         "wayland"},
        {"a Wayland socket by its full path, runtime folder or not",
         {nullptr, nullptr, nullptr, "/tmp/compositor", nullptr},
         "wayland"},
        {"a runtime folder without a compositor: a login over SSH",
         {nullptr, nullptr, nullptr, nullptr, "/run/user/1001"},
         std::nullopt},
        {"a named socket that is not there",
         {nullptr, nullptr, nullptr, "wayland-7", "/run/user/1000"},
         std::nullopt},
        {"a relative name with nowhere to look",
         {nullptr, nullptr, nullptr, "wayland-0", nullptr},
         std::nullopt},
    };
    for (const Case& c : cases) {
        // The lookup answers from the set above, so the result does not depend on the sockets of
        // the machine that runs the test.
        EXPECT_EQ(sdlVideoDriverFor(
                      c.env, [&](const std::string& path) { return sockets.contains(path); }),
                  c.driver)
            << c.name;
    }
}

// Both refusals return null and leave their reason in error, whose words tell a file that does not
// load from a library that loads but lacks the opener.
TEST(SdlModule, aFileThatCannotBeLoadedOrHasNoOpenerIsRefused) {
    std::string error;
    EXPECT_EQ(openSdlModule("/nonexistent/stridemonitor-sdl.so", "wayland", error), nullptr);
    EXPECT_NE(error.find("cannot load the window module"), std::string::npos) << error;
    // Emptied so that the second check cannot read the first refusal's words.
    error.clear();
    // A shared library that loads, but is none of ours.
    EXPECT_EQ(openSdlModule("libm.so.6", "wayland", error), nullptr);
    EXPECT_NE(error.find("no window module"), std::string::npos) << error;
}

#ifdef SM_SDL_MODULE_PATH
// A module from another build is refused before anything crosses, with a message that says so.
TEST(SdlModule, refusesAProgramOfAnotherInterface) {
    void* module = dlopen(SM_SDL_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    // dlsym gives an untyped pointer, so the compiler cannot check that the module's function has
    // this signature.
    auto opener = reinterpret_cast<SdlModuleOpener>(dlsym(module, kSdlModuleOpener));
    ASSERT_NE(opener, nullptr);
    std::array<char, 512> error{};
    // The driver name is an ordinary one, so the interface number, one above this build's own, is
    // what gets refused.
    EXPECT_EQ(opener(kSdlModuleAbi + 1, "wayland", error.data(), error.size()), nullptr);
    EXPECT_NE(std::string(error.data()).find("another build of the program"), std::string::npos)
        << error.data();
    // The message is cut to the room given, and ended.
    std::array<char, 8> small{};
    // The initialiser's zeros would end the string even if the opener wrote no terminator; a fill
    // of letters makes the test depend on the one it writes.
    small.fill('x');
    EXPECT_EQ(opener(kSdlModuleAbi + 1, "wayland", small.data(), small.size()), nullptr);
    // Eight bytes hold seven characters and the closing zero.
    EXPECT_EQ(std::string(small.data()), "stridem");
}
#endif

}  // namespace
}  // namespace sm
