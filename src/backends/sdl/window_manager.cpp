// Asking the X server whether an EWMH window manager with full screen support is running.
#include "backends/sdl/window_manager.h"

#include <SDL_syswm.h>

#include <cstring>

namespace sm {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The window named by a window-typed property of `window`, or None.
Window windowProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = None;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        std::memcpy(&found, data, sizeof found);
    }
    if (data != nullptr) XFree(data);
    return found;
}

bool listsAtom(Display* display, Window window, Atom property, Atom wanted) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        for (unsigned long i = 0; i < count && !found; ++i) {
            Atom atom = None;
            std::memcpy(&atom, data + i * sizeof atom, sizeof atom);
            found = atom == wanted;
        }
    }
    if (data != nullptr) XFree(data);
    return found;
}

#endif

}  // namespace

#if defined(SDL_VIDEO_DRIVER_X11)
// A window manager announces itself by a child window named on the root that names itself
// the same way, so a stale property left by one that has gone does not count.
bool x11WindowManagerRuns(void* xDisplay) {
    auto* display = static_cast<Display*>(xDisplay);
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window child = windowProperty(display, root, check);
    if (child == None) return false;
    // The child may be gone already: its errors must not reach SDL's error handler.
    XSync(display, False);
    auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window self = windowProperty(display, child, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return self == child;
}

namespace {

// One that does full screen lists that state among those it supports, on the root.
bool x11WindowManagerDoesFullScreen(Display* display) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    return x11WindowManagerRuns(display) &&
           listsAtom(display, DefaultRootWindow(display), supported, fullScreen);
}

}  // namespace
#endif

bool windowManagerDoesFullScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11)
        return x11WindowManagerDoesFullScreen(info.info.x11.display);
#endif
    // Other systems (Wayland among them) always have a compositor that does it.
    return true;
}

}  // namespace sm
