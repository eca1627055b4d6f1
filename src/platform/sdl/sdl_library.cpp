// The load of SDL on its own thread.
#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <thread>

namespace sm {

namespace {

// The name of the library as its runtime package installs it, the one the program was built
// against.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

struct Load {
    std::once_flag started;
    std::thread thread;
    std::once_flag joined;
    void* handle = nullptr;
    std::string error;
};

Load& load() {
    static Load state;
    return state;
}

}  // namespace

void startLoadingSdl() {
    Load& state = load();
    std::call_once(state.started, [&state] {
        state.thread = std::thread([&state] {
            state.handle = ::dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
            if (state.handle == nullptr) {
                const char* why = ::dlerror();
                state.error = why != nullptr ? why : kSdlLibrary;
            }
        });
    });
}

bool sdlLoaded(std::string& error) {
    startLoadingSdl();
    Load& state = load();
    std::call_once(state.joined, [&state] { state.thread.join(); });
    if (state.handle != nullptr) return true;
    error = "stridemonitor: cannot load the window library (" + state.error + ")";
    return false;
}

void* sdlFunction(const char* name) {
    std::string error;
    if (!sdlLoaded(error)) return nullptr;
    return ::dlsym(load().handle, name);
}

}  // namespace sm
