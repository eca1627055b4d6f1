// The first frame through a server pixmap and the server's own row copies.
#include "platform/sdl/first_frame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstddef>
#include <vector>

#include "platform/backend.h"

namespace sm {

// Scales the canvas across only, uploads those rows once, and has the server repeat them
// downwards, so the pixel data sent is kCanvasHeight rows however tall the box is. The checks and
// the image come before any drawing, so a false return leaves the window untouched. The bars are
// then filled and each box row is copied from the pixmap row that rowSource names.
bool sendFrameByRows(void* displayHandle, unsigned long window, void* visual, int depth,
                     const FrameByRows& frame) {
    const Letterbox& box = frame.box;
    // Only the table lengths are checked; their entries must already lie within the canvas, as
    // they index it directly.
    if (frame.canvas == nullptr || box.width <= 0 || box.height <= 0 ||
        frame.columnSource.size() != static_cast<std::size_t>(box.width) ||
        frame.rowSource.size() != static_cast<std::size_t>(box.height) ||
        (depth != 24 && depth != 32))
        return false;
    auto* display = static_cast<Display*>(displayHandle);

    // The canvas rows, each scaled across once, as the window's pixels.
    std::vector<uint32_t> rows(static_cast<std::size_t>(box.width) * kCanvasHeight);
    uint32_t* out = rows.data();
    for (int y = 0; y < kCanvasHeight; ++y) {
        const uint8_t* in = frame.canvas + static_cast<std::ptrdiff_t>(y) * kCanvasWidth;
        for (const int column : frame.columnSource)
            *out++ = static_cast<uint32_t>(frame.pixels[in[column] & 15]);
    }
    // The image borrows the vector's memory. Rows are packed at 4 bytes a pixel: a box 1280 wide
    // gives 5120 bytes a row.
    XImage* image =
        XCreateImage(display, static_cast<Visual*>(visual), static_cast<unsigned>(depth), ZPixmap,
                     0, reinterpret_cast<char*>(rows.data()), static_cast<unsigned>(box.width),
                     kCanvasHeight, 32, box.width * 4);
    if (image == nullptr) return false;
    const Pixmap pixmap = XCreatePixmap(display, window, static_cast<unsigned>(box.width),
                                        kCanvasHeight, static_cast<unsigned>(depth));
    XGCValues values{};
    // Otherwise each XCopyArea below would bring exposure events back on this connection.
    values.graphics_exposures = False;
    values.foreground = frame.black;
    const GC gc = XCreateGC(display, window, GCGraphicsExposures | GCForeground, &values);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(box.width),
              kCanvasHeight);
    image->data = nullptr;  // the rows are ours to free
    XDestroyImage(image);

    for (const Area& bar : barsAround(box, frame.windowWidth, frame.windowHeight)) {
        if (bar.width > 0 && bar.height > 0)
            XFillRectangle(display, window, gc, bar.x, bar.y, static_cast<unsigned>(bar.width),
                           static_cast<unsigned>(bar.height));
    }
    // With rowSource starting 0, 0, 0, 0, 1, pixmap row 0 lands on window rows box.y to box.y + 3
    // and row 1 on box.y + 4.
    for (int y = 0; y < box.height; ++y) {
        XCopyArea(display, pixmap, window, gc, 0, frame.rowSource[static_cast<std::size_t>(y)],
                  static_cast<unsigned>(box.width), 1, box.x, box.y + y);
    }
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);
    // As SDL's own update does: back once the server has drawn it.
    XSync(display, False);
    return true;
}

}  // namespace sm
