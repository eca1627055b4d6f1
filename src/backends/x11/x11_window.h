// Making the window and asking the window manager, for the X backend alone (Xlib's header
// defines names such as None and Bool for everything that includes it).
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "screen/letterbox.h"

namespace sm {

struct X11Atoms {
    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom wmTakeFocus;
    Atom netWmPing;
    Atom netWmState;
    Atom netWmStateFullScreen;
    Atom netSupportingWmCheck;
    Atom netSupported;
    Atom netWmIcon;
};

struct X11Window {
    Window window = 0;
    X11Atoms atoms{};
    int width = 0;
    int height = 0;
    bool windowManager = false;  // an EWMH window manager ran as the window was made
};

// The input the window listens to.
inline constexpr long kX11WindowInput = KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                        ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                        FocusChangeMask | ExposureMask | StructureNotifyMask;

// Makes the window with its title, class, minimum size, protocols and process id and asks for
// its map.
X11Window makeX11Window(Display* display);

// Whether the server has told of the window's map (the notice taken, other events left
// queued), and the wait for it: nothing drawn in the window before its map shows.
bool x11MapSeen(Display* display, Window window);
void awaitX11Map(Display* display, Window window);

// Gives the window its icon: after the first frame, for which it is not needed.
void setX11WindowIcon(Display* display, const X11Window& window);

// Whether an EWMH window manager runs, and whether it makes windows full screen on request.
bool x11WindowManagerRuns(Display* display, const X11Atoms& atoms);
bool x11WindowManagerDoesFullScreen(Display* display, const X11Atoms& atoms);

// The window's place on the screen and its size.
Area x11WindowArea(Display* display, Window window);

}  // namespace sm
