// Preloaded into the program by the window's take-over test: the load of SDL takes
// SLOW_SDL_MS milliseconds longer, so that the test can type while the window shows its first
// frame and SDL is not there yet.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern "C" void* dlopen(const char* file, int mode) {
    using Open = void* (*)(const char*, int);
    static const auto kRealOpen = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if (file != nullptr && std::strstr(file, "libSDL2") != nullptr) {
        const char* wait = std::getenv("SLOW_SDL_MS");
        if (wait != nullptr) ::usleep(static_cast<useconds_t>(std::atoi(wait)) * 1000U);
    }
    return kRealOpen(file, mode);
}
