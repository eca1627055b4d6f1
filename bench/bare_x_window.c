/* Measurement floor for the first frame: the least an X program does to show a window of the
   program's opening size. It connects, makes a 1280 x 960 window with a black background and
   the program's class (so that the benchmark's launch finds it the same way), maps it, waits
   for the map and then until the server has painted it, and prints "first frame after N ms"
   counted from PROBE_T0_NS, as the program's probe does. It then waits to be stopped. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "first_frame_note.h"

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) return 1;
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 60, 70, 1280, 960, 0,
                                        BlackPixel(display, screen), BlackPixel(display, screen));
    XClassHint hint = {"stridemonitor", "stridemonitor"};
    XSetClassHint(display, window, &hint);
    XStoreName(display, window, "STRIDEMONITOR");
    XSelectInput(display, window, StructureNotifyMask | ExposureMask);
    XMapWindow(display, window);
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != MapNotify);
    XSync(display, False);
    noteFirstFrame();
    for (;;)
        XNextEvent(display, &event);
}
