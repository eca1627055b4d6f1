// The window as the X backend makes it, and what it asks of the window manager.
#include "backends/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "screen/app_icon.h"
#include "screen/window_size.h"

namespace sm {

namespace {

enum AtomName {
    kWmProtocols,
    kWmDeleteWindow,
    kWmTakeFocus,
    kNetWmPing,
    kNetWmState,
    kNetWmStateFullScreen,
    kNetWmName,
    kUtf8String,
    kNetWmPid,
    kNetWmWindowType,
    kNetWmWindowTypeNormal,
    kNetWmIcon,
    kNetWorkarea,
    kNetSupportingWmCheck,
    kNetSupported,
    kAtomCount
};

// A property of 32-bit items, as Xlib gives them: in longs. Empty where it is missing or of
// another type.
std::vector<long> longProperty(Display* display, Window window, Atom property, Atom type,
                               long most) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, property, 0, most, False, type, &actual, &format,
                           &count, &after, &data) == Success &&
        actual == type && format == 32 && data != nullptr) {
        const auto* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

// The part of the screen the desktop leaves to windows (_NET_WORKAREA of the first desktop).
Area usableArea(Display* display, Window root, Atom workarea) {
    const int screen = DefaultScreen(display);
    const Area whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    const std::vector<long> area = longProperty(display, root, workarea, XA_CARDINAL, 4);
    if (area.size() != 4) return whole;
    const long left = std::max<long>(0, area[0]);
    const long top = std::max<long>(0, area[1]);
    const long right = std::min<long>(whole.width, area[0] + area[2]);
    const long bottom = std::min<long>(whole.height, area[1] + area[3]);
    if (right <= left || bottom <= top) return whole;
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

// The icon four times its drawn size, so that a window manager that scales it does so from
// sharp pixels: width, height, then one ARGB value a pixel.
std::vector<long> iconProperty() {
    constexpr int kScale = 4;
    constexpr int kSide = kIconSize * kScale;
    const std::vector<uint8_t> rgba = iconRgba(kScale);
    std::vector<long> words{kSide, kSide};
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        using Word = unsigned long;
        words.push_back(static_cast<long>((Word{rgba[i + 3]} << 24) | (Word{rgba[i]} << 16) |
                                          (Word{rgba[i + 1]} << 8) | Word{rgba[i + 2]}));
    }
    return words;
}

Bool isMapNotify(Display*, XEvent* event, XPointer window) {
    return event->type == MapNotify &&
           event->xmap.window == *reinterpret_cast<const Window*>(window);
}

}  // namespace

X11Window makeX11Window(Display* display) {
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const std::array<const char*, kAtomCount> texts{"WM_PROTOCOLS",
                                                    "WM_DELETE_WINDOW",
                                                    "WM_TAKE_FOCUS",
                                                    "_NET_WM_PING",
                                                    "_NET_WM_STATE",
                                                    "_NET_WM_STATE_FULLSCREEN",
                                                    "_NET_WM_NAME",
                                                    "UTF8_STRING",
                                                    "_NET_WM_PID",
                                                    "_NET_WM_WINDOW_TYPE",
                                                    "_NET_WM_WINDOW_TYPE_NORMAL",
                                                    "_NET_WM_ICON",
                                                    "_NET_WORKAREA",
                                                    "_NET_SUPPORTING_WM_CHECK",
                                                    "_NET_SUPPORTED"};
    std::array<char*, kAtomCount> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = const_cast<char*>(texts[i]);
    std::array<Atom, kAtomCount> atoms{};
    XInternAtoms(display, names.data(), kAtomCount, False, atoms.data());

    // Centred in what the desktop leaves free, shrunk to fit it; a window manager may place it
    // where it likes.
    const Area usable = usableArea(display, root, atoms[kNetWorkarea]);
    const WindowSize size = openingWindowSize(usable.width, usable.height);
    const int x = usable.x + (usable.width - size.width) / 2;
    const int y = usable.y + (usable.height - size.height) / 2;

    // No background to begin with: the server would clear the whole new window as it maps
    // it, just before the first frame covers it all (black from the first frame on).
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.event_mask = kX11WindowInput;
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
        sizeHints->flags = PPosition | PMinSize;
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

    X11Window made;
    made.window = window;
    made.atoms = {atoms[kWmProtocols],
                  atoms[kWmDeleteWindow],
                  atoms[kWmTakeFocus],
                  atoms[kNetWmPing],
                  atoms[kNetWmState],
                  atoms[kNetWmStateFullScreen],
                  atoms[kNetSupportingWmCheck],
                  atoms[kNetSupported],
                  atoms[kNetWmIcon]};

    // The map's notice is awaited only when the first frame is ready to be drawn: a window
    // manager takes a while to place the window, and the frame is made meanwhile.
    XMapRaised(display, window);
    XFlush(display);
    made.windowManager = x11WindowManagerRuns(display, made.atoms);
    made.width = size.width;
    made.height = size.height;
    return made;
}

// Drawing counts from the map on; everything else that came stays queued, unread, until the
// first frame is sent.
bool x11MapSeen(Display* display, Window window) {
    XEvent mapped;
    return XCheckIfEvent(display, &mapped, isMapNotify, reinterpret_cast<XPointer>(&window)) ==
           True;
}

void awaitX11Map(Display* display, Window window) {
    XEvent mapped;
    XIfEvent(display, &mapped, isMapNotify, reinterpret_cast<XPointer>(&window));
}

void setX11WindowIcon(Display* display, const X11Window& window) {
    const std::vector<long> icon = iconProperty();
    XChangeProperty(display, window.window, window.atoms.netWmIcon, XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                    static_cast<int>(icon.size()));
}

// A window manager announces itself by a child window named on the root that names itself
// the same way, so a stale property left by one that has gone does not count. The child may
// be gone already: the connection's error handler lets that pass.
bool x11WindowManagerRuns(Display* display, const X11Atoms& atoms) {
    const Atom check = atoms.netSupportingWmCheck;
    const std::vector<long> child =
        longProperty(display, DefaultRootWindow(display), check, XA_WINDOW, 1);
    if (child.size() != 1 || child[0] == 0) return false;
    const std::vector<long> self =
        longProperty(display, static_cast<Window>(child[0]), check, XA_WINDOW, 1);
    return self.size() == 1 && self[0] == child[0];
}

// One that does full screen lists that state among those it supports, on the root.
bool x11WindowManagerDoesFullScreen(Display* display, const X11Atoms& atoms) {
    if (!x11WindowManagerRuns(display, atoms)) return false;
    const auto fullScreen = static_cast<long>(atoms.netWmStateFullScreen);
    const std::vector<long> states =
        longProperty(display, DefaultRootWindow(display), atoms.netSupported, XA_ATOM, 4096);
    return std::find(states.begin(), states.end(), fullScreen) != states.end();
}

Area x11WindowArea(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return {};
    int x = 0;
    int y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

}  // namespace sm
