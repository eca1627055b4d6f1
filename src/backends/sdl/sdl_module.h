// The window through SDL, kept in a module of its own (stridemonitor-sdl.so) that the program
// loads only where it needs SDL: no X display for a window of its own, or SDL's video driver
// named by the user. The program itself links no SDL.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/display_reach.h"
#include "screen/backend.h"

namespace sm {

// Raised whenever backend.h, or anything that crosses between the program and the module,
// changes: a module built for another program is refused before any object crosses. The build
// holds the number to the seam: kSdlModuleSeam is the fingerprint of backend.h's code (comments
// and spacing aside) that the number was last raised for, and a build whose backend.h differs
// from it stops and says what to set both to (cmake/check_backend_seam.cmake).
inline constexpr unsigned kSdlModuleAbi = 1;
inline constexpr const char* kSdlModuleSeam =
    "cb3b4522dfa88efb0aea88a0131129dbb5957967249444f67277292c87b82f70";

inline constexpr const char* kSdlModuleFile = "stridemonitor-sdl.so";

// The module's one entry, a C function so that it is found by a plain name: opens the window
// with the video driver `videoDriver` alone, or returns null with the message for the user in
// `error` (cut to `errorSize` bytes, ended by a zero) when the window cannot open or
// `programAbi` is not the module's own kSdlModuleAbi. The program owns the backend returned.
inline constexpr const char* kSdlModuleOpener = "stridemonitorOpenSdlWindow";
using SdlModuleOpener = Backend* (*)(unsigned programAbi, const char* videoDriver, char* error,
                                     std::size_t errorSize);

// The SDL video driver a window would be opened with: the one the user names; X where a
// display is set; Wayland where a compositor's socket is handed over or found. Nothing where
// no display may be reached, so that a run in a plain terminal does not load SDL at all.
// `socketExists` says whether a path names a socket.
std::optional<std::string> sdlVideoDriverFor(
    const DisplayEnvironment& env, const std::function<bool(const std::string&)>& socketExists);

// Where the module may lie, in order: beside the program (the build tree), then in the
// program's own folder under the installed library path.
std::vector<std::string> sdlModulePlaces(const std::string& programFolder);

// Loads the module at `path` and opens the window through it; null with the message for the
// user in `error` when either fails.
std::unique_ptr<Backend> openSdlModule(const std::string& path, const char* videoDriver,
                                       std::string& error);

// The window opener the program uses where SDL serves: the driver from the environment, the
// module from where it is installed.
std::unique_ptr<Backend> openSdlModuleBackend(std::string& error);

}  // namespace sm
