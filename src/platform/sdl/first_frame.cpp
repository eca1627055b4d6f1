// The first frame through a server pixmap and the server's own row copies.
#include "platform/sdl/first_frame.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <cstddef>
#include <vector>

#include "platform/backend.h"

namespace sm {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The window's pixels take the surface's values as they are only where both are 32 bits of
// the same channels.
bool sameFormat(const XWindowAttributes& window, const SDL_Surface& surface) {
    const Visual* visual = window.visual;
    const SDL_PixelFormat* format = surface.format;
    return visual != nullptr && format->BytesPerPixel == 4 &&
           (window.depth == 24 || window.depth == 32) && visual->red_mask == format->Rmask &&
           visual->green_mask == format->Gmask && visual->blue_mask == format->Bmask;
}

}  // namespace

bool sendFirstFrameByRows(SDL_Window* window, const FirstFrame& frame) {
    const Letterbox& box = frame.box;
    if (frame.surface == nullptr || frame.canvas == nullptr || box.width <= 0 || box.height <= 0 ||
        frame.columnSource.size() != static_cast<std::size_t>(box.width) ||
        frame.rowSource.size() != static_cast<std::size_t>(box.height))
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    const Window xWindow = info.info.x11.window;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, xWindow, &attributes) == 0 ||
        !sameFormat(attributes, *frame.surface))
        return false;

    // The canvas rows, each scaled across once, as the window's pixels.
    std::vector<uint32_t> rows(static_cast<std::size_t>(box.width) * kCanvasHeight);
    uint32_t* out = rows.data();
    for (int y = 0; y < kCanvasHeight; ++y) {
        const uint8_t* in = frame.canvas + static_cast<std::ptrdiff_t>(y) * kCanvasWidth;
        for (const int column : frame.columnSource)
            *out++ = frame.colours[in[column] & 15];
    }
    XImage* image =
        XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                     0, reinterpret_cast<char*>(rows.data()), static_cast<unsigned>(box.width),
                     kCanvasHeight, 32, box.width * 4);
    if (image == nullptr) return false;
    const Pixmap pixmap = XCreatePixmap(display, xWindow, static_cast<unsigned>(box.width),
                                        kCanvasHeight, static_cast<unsigned>(attributes.depth));
    XGCValues values{};
    values.graphics_exposures = False;
    values.foreground = frame.black;
    const GC gc = XCreateGC(display, xWindow, GCGraphicsExposures | GCForeground, &values);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(box.width),
              kCanvasHeight);
    image->data = nullptr;  // the rows are ours to free
    XDestroyImage(image);

    for (const Bar& bar : barsAround(box, frame.surface->w, frame.surface->h)) {
        if (bar.width > 0 && bar.height > 0)
            XFillRectangle(display, xWindow, gc, bar.x, bar.y, static_cast<unsigned>(bar.width),
                           static_cast<unsigned>(bar.height));
    }
    for (int y = 0; y < box.height; ++y) {
        XCopyArea(display, pixmap, xWindow, gc, 0, frame.rowSource[static_cast<std::size_t>(y)],
                  static_cast<unsigned>(box.width), 1, box.x, box.y + y);
    }
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);
    // As SDL's own update does: back once the server has drawn it.
    XSync(display, False);
    return true;
}

#else

bool sendFirstFrameByRows(SDL_Window*, const FirstFrame&) {
    return false;
}

#endif

}  // namespace sm
