// Finding and loading the SDL window module.
#include "backends/sdl/sdl_module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string_view>

#ifndef SM_SDL_MODULE_FOLDER
// Picks an SDL video driver from the environment, finds the module beside the running program or
// under the library path, and opens the window through its one C entry. The driver is settled
// before the disk is searched, so a run with no display returns early with a message and loads
// nothing. After that the first module file found decides the outcome, and a failure on the way
// leaves its message in `error` with a null backend.
#define SM_SDL_MODULE_FOLDER "../lib/stridemonitor"
#endif

namespace sm {

namespace {

bool given(const char* value) {
    // An environment variable set to nothing counts as unset.
    return value != nullptr && *value != '\0';
}

bool isSocket(const std::string& path) {
    struct stat status {};
    // stat follows links, so a link to a socket counts as one.
    return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// The folder of the running program, from the kernel's own link to it.
std::string programFolder() {
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return ".";
    // readlink adds no zero at the end, so the length it returns bounds the name.
    const std::string_view whole(path.data(), static_cast<std::size_t>(length));
    const auto slash = whole.rfind('/');
    // For a program directly under the root the folder comes out empty, and the "/" joined on
    // later still makes a right path.
    return slash == std::string_view::npos ? "." : std::string(whole.substr(0, slash));
}

}  // namespace

std::optional<std::string> sdlVideoDriverFor(
    const DisplayEnvironment& env, const std::function<bool(const std::string&)>& socketExists) {
    if (given(env.videoDriver)) return std::string(env.videoDriver);
    if (given(env.display)) return std::string("x11");
    if (given(env.waylandSocket)) return std::string("wayland");
    // The Wayland library's own rule: an absolute name is the socket itself, a plain one lies
    // in the runtime folder, and without a name the compositor's first socket is meant.
    const std::string name = given(env.waylandDisplay) ? env.waylandDisplay : "wayland-0";
    std::string socket;
    if (name.starts_with('/')) {
        socket = name;
    } else if (given(env.runtimeDir)) {
        // With XDG_RUNTIME_DIR at /run/user/1000 and no name given, this makes
        // /run/user/1000/wayland-0.
        socket = std::string(env.runtimeDir) + "/" + name;
    } else {
        return std::nullopt;
    }
    if (!socketExists(socket)) return std::nullopt;
    return std::string("wayland");
}

std::vector<std::string> sdlModulePlaces(const std::string& programFolder) {
    return {programFolder + "/" + kSdlModuleFile,
            programFolder + "/" SM_SDL_MODULE_FOLDER "/" + kSdlModuleFile};
}

std::unique_ptr<Backend> openSdlModule(const std::string& path, const char* videoDriver,
                                       std::string& error) {
    // Never closed: the backend's code lives in it for as long as the program runs.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        // dlerror gives its message once and then clears it, so it is read a single time and kept.
        const char* why = ::dlerror();
        error = std::string("stridemonitor: cannot load the window module (") +
                (why != nullptr ? why : path.c_str()) + ")";
        return nullptr;
    }
    auto opener = reinterpret_cast<SdlModuleOpener>(::dlsym(module, kSdlModuleOpener));
    if (opener == nullptr) {
        error = "stridemonitor: " + path + " is no window module of this program";
        return nullptr;
    }
    // Filled with zeros, so that an opener that writes nothing still leaves a valid, empty
    // message.
    std::array<char, 512> message{};
    std::unique_ptr<Backend> backend(
        opener(kSdlModuleAbi, videoDriver, message.data(), message.size()));
    if (!backend) error = message.data();
    return backend;
}

std::unique_ptr<Backend> openSdlModuleBackend(std::string& error) {
    const std::optional<std::string> driver = sdlVideoDriverFor(
        {std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_SOCKET"),
         std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR")},
        isSocket);
    if (!driver) {
        error =
            "stridemonitor: no display to open a window on (neither DISPLAY nor a Wayland "
            "socket is there)";
        return nullptr;
    }
    for (const std::string& place : sdlModulePlaces(programFolder())) {
        // A module that exists but fails to load ends the search here: its own message reaches the
        // user, and the second place is not tried.
        if (exists(place)) return openSdlModule(place, driver->c_str(), error);
    }
    error = std::string("stridemonitor: cannot open a window on this display: the window module ") +
            kSdlModuleFile + " is not installed";
    return nullptr;
}

}  // namespace sm
