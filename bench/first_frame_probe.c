/* Measurement aid, preloaded into the program: prints how long after PROBE_T0_NS (wall-clock
   nanoseconds taken just before the launch) the first frame reached the window, whichever of
   SDL's two update calls sent it, or, where the program sends it as server copies of its rows,
   once the X server has made the first of those copies and answered the XSync behind them. */
#define _GNU_SOURCE
#include <dlfcn.h>

#include "first_frame_note.h"

typedef struct _XDisplay Display;
typedef struct _XGC* GC;
typedef unsigned long Drawable;
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

static void report(void) {
    static int reported = 0;
    if (reported) return;
    reported = 1;
    noteFirstFrame();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static int (*real)(SDL_Window*) = 0;
    if (!real) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    int result = real(window);
    report();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static int (*real)(SDL_Window*, const SDL_Rect*, int) = 0;
    if (!real)
        real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT,
                                                                 "SDL_UpdateWindowSurfaceRects");
    int result = real(window, rects, count);
    report();
    return result;
}

static int copied = 0;

int XCopyArea(Display* display, Drawable from, Drawable to, GC gc, int fromX, int fromY,
              unsigned width, unsigned height, int toX, int toY) {
    static int (*real)(Display*, Drawable, Drawable, GC, int, int, unsigned, unsigned, int, int) =
        0;
    if (!real)
        real = (int (*)(Display*, Drawable, Drawable, GC, int, int, unsigned, unsigned, int,
                        int))dlsym(RTLD_NEXT, "XCopyArea");
    copied = 1;
    return real(display, from, to, gc, fromX, fromY, width, height, toX, toY);
}

int XSync(Display* display, int discard) {
    static int (*real)(Display*, int) = 0;
    if (!real) real = (int (*)(Display*, int))dlsym(RTLD_NEXT, "XSync");
    int result = real(display, discard);
    if (copied) report();
    return result;
}
