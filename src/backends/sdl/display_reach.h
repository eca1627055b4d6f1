// Whether SDL could reach any display at all, decided from the environment before it starts.
#pragma once

#include <string_view>

namespace sm {

// The environment's say on displays, null where a variable is unset.
struct DisplayEnvironment {
    const char* videoDriver = nullptr;     // SDL_VIDEODRIVER: the user names SDL's driver
    const char* display = nullptr;         // DISPLAY: an X server
    const char* waylandSocket = nullptr;   // WAYLAND_SOCKET: a Wayland connection handed over
    const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY: a compositor's socket
    const char* runtimeDir = nullptr;      // XDG_RUNTIME_DIR: where relative sockets are
};

// Without an X display or a Wayland socket SDL has nothing to show a window on, and trying
// anyway costs the start of a terminal run its time and, where XDG_RUNTIME_DIR is unset (su,
// sudo, cron, containers), leaves the Wayland library's complaint about it on the terminal the
// program is about to draw on. A driver named by the user is always tried, and so is Wayland
// whenever its default socket could be found.
inline bool displayMayBeReached(const DisplayEnvironment& env) {
    const auto given = [](const char* value) { return value != nullptr && *value != '\0'; };
    if (given(env.videoDriver) || given(env.display) || given(env.waylandSocket)) return true;
    if (given(env.waylandDisplay) && std::string_view(env.waylandDisplay).starts_with('/'))
        return true;
    return given(env.runtimeDir);
}

}  // namespace sm
