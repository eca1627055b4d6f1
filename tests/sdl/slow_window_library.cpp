// Preloaded into the program by the window's take-over test: the load of SDL waits until the
// file SLOW_SDL_GATE exists (30 s at most), so that the test can type while the window shows
// its first frame and SDL is not there yet, however slow the machine.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern "C" void* dlopen(const char* file, int mode) {
    using Open = void* (*)(const char*, int);
    static const auto kRealOpen = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    const char* gate = std::getenv("SLOW_SDL_GATE");
    if (file != nullptr && std::strstr(file, "libSDL2") != nullptr && gate != nullptr) {
        struct stat status {};
        for (int wait = 0; wait < 3000 && ::stat(gate, &status) != 0; ++wait)
            ::usleep(10000);
    }
    return kRealOpen(file, mode);
}
