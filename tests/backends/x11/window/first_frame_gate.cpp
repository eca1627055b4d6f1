// Preloaded into the program by the window test of keys typed before the first frame: the
// window's first copy of a row waits until the file named by FIRST_FRAME_GATE exists, and the
// file named with ".reached" after it tells the test it is waiting there.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using CopyArea = int (*)(void*, unsigned long, unsigned long, void*, int, int, unsigned, unsigned,
                         int, int);

// NOLINTNEXTLINE(readability-identifier-naming): Xlib's own name, taken over.
extern "C" int XCopyArea(void* display, unsigned long from, unsigned long to, void* gc, int fromX,
                         int fromY, unsigned width, unsigned height, int toX, int toY) {
    static const auto kReal = reinterpret_cast<CopyArea>(dlsym(RTLD_NEXT, "XCopyArea"));
    static bool opened = false;
    if (!opened) {
        opened = true;
        if (const char* gate = std::getenv("FIRST_FRAME_GATE")) {
            const std::string reached = std::string(gate) + ".reached";
            ::close(::open(reached.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
            while (::access(gate, F_OK) != 0)
                ::usleep(10000);
        }
    }
    return kReal(display, from, to, gc, fromX, fromY, width, height, toX, toY);
}
