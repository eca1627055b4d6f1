// What the desktop's window manager does for the window, where SDL cannot tell.
#pragma once

#include <SDL.h>

namespace sm {

// Whether a window manager runs that makes windows full screen on request. SDL asks for full
// screen through the window manager alone; with none running it still takes the window to
// be as large as the display and sizes its surface so, while the window stays as it was.
bool windowManagerDoesFullScreen(SDL_Window* window);

#if defined(SDL_VIDEO_DRIVER_X11)
// Whether an EWMH window manager runs on the X display (an Xlib Display).
bool x11WindowManagerRuns(void* xDisplay);
#endif

}  // namespace sm
