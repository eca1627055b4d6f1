// The X input method: opened late on SDL's connection, and the text of the key presses it gives.
#include "platform/sdl/input_method.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

#include <clocale>
#include <string>

namespace sm {

#if defined(SDL_VIDEO_DRIVER_X11)

InputMethod::~InputMethod() {
    close();
}

void InputMethod::close() {
    if (context_ != nullptr) XDestroyIC(static_cast<XIC>(context_));
    if (method_ != nullptr) XCloseIM(static_cast<XIM>(method_));
    context_ = nullptr;
    method_ = nullptr;
}

void InputMethod::open(SDL_Window* window) {
    if (method_ != nullptr) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window xWindow = info.info.x11.window;

    // Xlib takes the Compose table from the locale of the moment; the program itself keeps
    // the C locale, so numbers never follow the user's.
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = was != nullptr ? was : "C";
    std::setlocale(LC_CTYPE, "");
    // The local method composes dead keys and always opens; a named input method server may
    // not be running (IBus and Fcitx reach SDL through D-Bus instead).
    XSetLocaleModifiers("@im=none");
    XIM method = XOpenIM(display, nullptr, nullptr, nullptr);
    std::setlocale(LC_CTYPE, previous.c_str());
    if (method == nullptr) return;
    XIC context = XCreateIC(method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                            XNClientWindow, xWindow, XNFocusWindow, xWindow, nullptr);
    if (context == nullptr) {
        XCloseIM(method);
        return;
    }
    XSetICFocus(context);
    method_ = method;
    context_ = context;
    // The events SDL reads are handed on as well, for the presses whose text comes from here.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

std::string InputMethod::typedText(const SDL_SysWMmsg& message) {
    if (context_ == nullptr || message.subsystem != SDL_SYSWM_X11) return {};
    XEvent event = message.msg.x11.event;
    if (event.type != KeyPress) return {};
    const bool composed = event.xkey.keycode == 0;
    // Alt and Ctrl combinations are SDL's to read.
    if (!composed && (event.xkey.state & (ControlMask | Mod1Mask)) != 0) return {};
    char text[64] = {};
    KeySym keySym = NoSymbol;
    Status status = 0;
    const int length = Xutf8LookupString(static_cast<XIC>(context_), &event.xkey, text,
                                         sizeof text - 1, &keySym, &status);
    if (length <= 0 || (status != XLookupChars && status != XLookupBoth)) return {};
    std::string typed(text, static_cast<std::size_t>(length));
    if (composed) return typed;
    // SDL reads a plain key's text itself, in Latin-1: only what lies beyond it comes from here.
    char plain[16] = {};
    KeySym plainSym = NoSymbol;
    if (XLookupString(&event.xkey, plain, sizeof plain - 1, &plainSym, nullptr) > 0) return {};
    return typed;
}

#else

InputMethod::~InputMethod() = default;
void InputMethod::open(SDL_Window*) {}
void InputMethod::close() {}
std::string InputMethod::typedText(const SDL_SysWMmsg&) {
    return {};
}

#endif

}  // namespace sm
