// The program's own window on its own X connection, until SDL takes it over.
#include "platform/sdl/early_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/first_frame.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/window_manager.h"
#include "platform/sdl/window_size.h"

namespace sm {

namespace {

// What SDL listens to on its own windows, which this connection listens to until SDL's does
// (SDL's also takes the keyboard's state on entry). The window manager's moves and its frame's
// size (a property) are among them: SDL must know where the window is before it is told
// anything about the window's size, which it answers with a move.
constexpr long kWindowInput = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                              PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                              FocusChangeMask | ExposureMask | StructureNotifyMask |
                              PropertyChangeMask;

enum AtomName {
    kWmDeleteWindow,
    kWmTakeFocus,
    kNetWmPing,
    kNetWmName,
    kUtf8String,
    kNetWmPid,
    kNetWmWindowType,
    kNetWmWindowTypeNormal,
    kNetWorkarea,
    kAtomCount
};

// The monitor SDL counts as its first display: the primary one, else the first RandR lists;
// the whole screen where RandR cannot tell.
Area firstMonitor(Display* display, Window root) {
    const int screen = DefaultScreen(display);
    Area area{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Monitors came with RandR 1.5; an older server would answer the request with an error.
    if (XRRQueryExtension(display, &eventBase, &errorBase) == 0 ||
        XRRQueryVersion(display, &major, &minor) == 0 || major < 1 || (major == 1 && minor < 5))
        return area;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    if (monitors == nullptr) return area;
    if (count > 0) {
        const XRRMonitorInfo* chosen = &monitors[0];
        for (int i = 0; i < count; ++i) {
            if (monitors[i].primary != 0) chosen = &monitors[i];
        }
        area = {chosen->x, chosen->y, chosen->width, chosen->height};
    }
    XRRFreeMonitors(monitors);
    return area;
}

// The part of the monitor the desktop leaves to windows (_NET_WORKAREA of the first desktop).
Area usableArea(Display* display, Window root, Atom workarea, const Area& monitor) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, workarea, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr) {
        return monitor;
    }
    Area usable = monitor;
    if (type == XA_CARDINAL && format == 32 && count == 4) {
        const auto* values = reinterpret_cast<const long*>(data);
        const long left = std::max<long>(monitor.x, values[0]);
        const long top = std::max<long>(monitor.y, values[1]);
        const long right = std::min<long>(monitor.x + monitor.width, values[0] + values[2]);
        const long bottom = std::min<long>(monitor.y + monitor.height, values[1] + values[3]);
        if (right > left && bottom > top)
            usable = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                      static_cast<int>(bottom - top)};
    }
    XFree(data);
    return usable;
}

// A colour as the pixel value of a true-colour visual, whatever the width of its channels.
unsigned long pixelOf(const Visual& visual, Rgb colour) {
    auto channel = [](unsigned long mask, uint8_t value) -> unsigned long {
        if (mask == 0) return 0;
        const int shift = std::countr_zero(mask);
        const int bits = std::popcount(mask);
        const unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8)
                                               : static_cast<unsigned long>(value >> (8 - bits));
        return (scaled << shift) & mask;
    };
    return channel(visual.red_mask, colour.r) | channel(visual.green_mask, colour.g) |
           channel(visual.blue_mask, colour.b);
}

// Whether pixels of this depth are 32 bits in an image, as the frame's rows are written.
bool thirtyTwoBitPixels(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) found = formats[i].bits_per_pixel == 32;
    }
    if (formats != nullptr) XFree(formats);
    return found;
}

// The input mask a taken event is sent on with, so that it reaches the connection now
// listening to that input; 0 for what is not sent on.
long maskFor(const XEvent& event) {
    switch (event.type) {
        case KeyPress:
            return KeyPressMask;
        case KeyRelease:
            return KeyReleaseMask;
        case ButtonPress:
            return ButtonPressMask;
        case ButtonRelease:
            return ButtonReleaseMask;
        case MotionNotify:
            return PointerMotionMask;
        case EnterNotify:
            return EnterWindowMask;
        case LeaveNotify:
            return LeaveWindowMask;
        case FocusIn:
        case FocusOut:
            // The freeze's own focus changes are no change of focus for SDL.
            if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) return 0;
            return FocusChangeMask;
        case Expose:
            return ExposureMask;
        case PropertyNotify:
            return PropertyChangeMask;
        case ConfigureNotify:
        case MapNotify:
        case UnmapNotify:
        case ReparentNotify:
        case ClientMessage:
            return StructureNotifyMask;
        default:
            return 0;
    }
}

Bool isMapNotify(Display*, XEvent* event, XPointer window) {
    return event->type == MapNotify &&
           event->xmap.window == *reinterpret_cast<const Window*>(window);
}

}  // namespace

std::unique_ptr<EarlyWindow> EarlyWindow::open() {
    // SDL uses Xlib from its own threads too.
    XInitThreads();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    std::array<char*, kAtomCount> names{};
    const std::array<const char*, kAtomCount> texts{
        "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING",        "_NET_WM_NAME",
        "UTF8_STRING",      "_NET_WM_PID",   "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WORKAREA"};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = const_cast<char*>(texts[i]);
    std::array<Atom, kAtomCount> atoms{};
    XInternAtoms(display, names.data(), kAtomCount, False, atoms.data());

    // Sized and placed as SDL places a centred window: on its first display, shrunk to what
    // the desktop leaves free.
    const Area monitor = firstMonitor(display, root);
    const Area usable = usableArea(display, root, atoms[kNetWorkarea], monitor);
    const WindowSize size = openingWindowSize(usable.width, usable.height);
    const int x = monitor.x + (monitor.width - size.width) / 2;
    const int y = monitor.y + (monitor.height - size.height) / 2;

    // No background to begin with: the server would clear the whole new window as it maps
    // it, just before the first frame covers it all (black from the first frame on).
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.event_mask = kWindowInput;
    const Window window =
        XCreateWindow(display, root, x, y, static_cast<unsigned>(size.width),
                      static_cast<unsigned>(size.height), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWBackPixmap | CWBorderPixel | CWEventMask, &attributes);

    char title[] = "STRIDEMONITOR";
    char className[] = "stridemonitor";
    XTextProperty name{};
    char* titles[] = {title};
    XStringListToTextProperty(titles, 1, &name);
    XSizeHints* sizeHints = XAllocSizeHints();
    XWMHints* wmHints = XAllocWMHints();
    XClassHint* classHint = XAllocClassHint();
    if (sizeHints != nullptr) {
        sizeHints->flags = USPosition | PMinSize;
        sizeHints->x = x;
        sizeHints->y = y;
        sizeHints->min_width = kMinimumWindowWidth;
        sizeHints->min_height = kMinimumWindowHeight;
    }
    if (wmHints != nullptr) {
        wmHints->flags = InputHint;
        wmHints->input = True;
    }
    if (classHint != nullptr) {
        classHint->res_name = className;
        classHint->res_class = className;
    }
    XSetWMProperties(display, window, &name, &name, nullptr, 0, sizeHints, wmHints, classHint);
    XFree(name.value);
    XFree(sizeHints);
    XFree(wmHints);
    XFree(classHint);
    XChangeProperty(display, window, atoms[kNetWmName], atoms[kUtf8String], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), sizeof title - 1);
    const long pid = ::getpid();
    XChangeProperty(display, window, atoms[kNetWmPid], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const long type = static_cast<long>(atoms[kNetWmWindowTypeNormal]);
    XChangeProperty(display, window, atoms[kNetWmWindowType], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    std::array<Atom, 3> protocols{atoms[kWmDeleteWindow], atoms[kWmTakeFocus], atoms[kNetWmPing]};
    XSetWMProtocols(display, window, protocols.data(), static_cast<int>(protocols.size()));

    XMapRaised(display, window);
    // Drawing counts from the map on; the rest of what comes stays queued for SDL.
    XEvent mapped;
    Window awaited = window;
    XIfEvent(display, &mapped, isMapNotify, reinterpret_cast<XPointer>(&awaited));
    // With no window manager to give it, the window takes the keyboard itself, as SDL's own
    // windows do.
    if (!x11WindowManagerRuns(display)) XSetInputFocus(display, window, RevertToNone, CurrentTime);
    return std::unique_ptr<EarlyWindow>(new EarlyWindow(display, window));
}

EarlyWindow::EarlyWindow(void* display, unsigned long window)
    : display_(display), window_(window) {}

namespace {

static_assert(sizeof(XEvent) == sizeof(std::array<long, 24>));

Display* xDisplay(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

EarlyWindow::~EarlyWindow() {
    bool stopped = true;
    if (messages_.joinable()) {
        const uint64_t one = 1;
        if (::write(stop_, &one, sizeof one) == static_cast<ssize_t>(sizeof one)) {
            messages_.join();
        } else {
            // Nothing else would wake the thread: the connection is left to the process's end.
            messages_.detach();
            stopped = false;
        }
    }
    if (!stopped) return;
    if (stop_ >= 0) ::close(stop_);
    XDestroyWindow(xDisplay(display_), window_);
    XCloseDisplay(xDisplay(display_));
}

bool EarlyWindow::show(const uint8_t* canvas, const std::array<Rgb, 16>& colours) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(xDisplay(display_), window_, &attributes) == 0 ||
        attributes.visual == nullptr ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) ||
        !thirtyTwoBitPixels(xDisplay(display_), attributes.depth))
        return false;
    const Letterbox box = fitCanvas(attributes.width, attributes.height);
    const std::vector<int> columns = sourceIndices(box.width, kCanvasWidth);
    const std::vector<int> rows = sourceIndices(box.height, kCanvasHeight);
    FrameByRows frame;
    frame.windowWidth = attributes.width;
    frame.windowHeight = attributes.height;
    frame.box = box;
    frame.columnSource = columns;
    frame.rowSource = rows;
    frame.canvas = canvas;
    for (std::size_t c = 0; c < colours.size(); ++c)
        frame.pixels[c] = pixelOf(*attributes.visual, colours[c]);
    frame.black = pixelOf(*attributes.visual, Rgb{0, 0, 0});
    if (!sendFrameByRows(xDisplay(display_), window_, attributes.visual, attributes.depth, frame))
        return false;
    // What a resize uncovers shows black until the next frame.
    XSetWindowBackground(xDisplay(display_), window_, frame.black);
    shownWidth_ = attributes.width;
    shownHeight_ = attributes.height;
    return true;
}

void EarlyWindow::holdInput() {
    // Keys pressed from now on wait in the server until the keyboard thaws.
    keyboardHeld_ = XGrabKeyboard(xDisplay(display_), window_, True, GrabModeAsync, GrabModeSync,
                                  CurrentTime) == GrabSuccess;
    auto takeAll = [this] {
        XSync(xDisplay(display_), False);
        while (XPending(xDisplay(display_)) > 0) {
            XEvent event;
            XNextEvent(xDisplay(display_), &event);
            TakenEvent taken{};
            std::memcpy(taken.data(), &event, sizeof event);
            taken_.push_back(taken);
        }
    };
    takeAll();
    // Only one connection may listen for a window's button presses: SDL's, once it takes over.
    XSelectInput(xDisplay(display_), window_, NoEventMask);
    takeAll();
}

void EarlyWindow::passOn(void* sdlDisplay) {
    // SDL listens to a window it takes over only as its maker has asked; it is asked here for
    // what SDL asks of its own windows, and that is in place before anything is sent on or
    // thawed.
    if (auto* sdl = static_cast<Display*>(sdlDisplay); sdl != nullptr) {
        XSelectInput(sdl, window_, kWindowInput | KeymapStateMask);
        XSync(sdl, False);
    }
    for (const TakenEvent& taken : taken_) {
        XEvent event;
        std::memcpy(&event, taken.data(), sizeof event);
        const long mask = maskFor(event);
        if (mask != 0) XSendEvent(xDisplay(display_), window_, False, mask, &event);
    }
    taken_.clear();
    if (keyboardHeld_) XUngrabKeyboard(xDisplay(display_), CurrentTime);
    keyboardHeld_ = false;
    XSync(xDisplay(display_), False);
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (stop_ >= 0) messages_ = std::thread(&EarlyWindow::passOnMessages, this);
}

void EarlyWindow::passOnMessages() {
    std::array<pollfd, 2> waits{
        {{ConnectionNumber(xDisplay(display_)), POLLIN, 0}, {stop_, POLLIN, 0}}};
    for (;;) {
        while (XPending(xDisplay(display_)) > 0) {
            XEvent event;
            XNextEvent(xDisplay(display_), &event);
            // The window manager's messages come only to the window's maker; SDL answers them.
            if (event.type == ClientMessage)
                XSendEvent(xDisplay(display_), window_, False, StructureNotifyMask, &event);
        }
        XFlush(xDisplay(display_));
        if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR) return;
        if ((waits[1].revents & POLLIN) != 0) return;
    }
}

}  // namespace sm
