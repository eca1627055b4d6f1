// The window as the program makes it over a plain X connection, before SDL is loaded.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/palette.h"

namespace sm {

// The first frame is shown in a window this program makes itself, over its own connection to
// the X server, while SDL loads; SDL then takes the window over (SDL_CreateWindowFrom) and does
// all the rest. The window carries what SDL's own would: the title, the class, the minimum
// size, the close and ping protocols, the process id, a black background, and the size and
// place SDL would give it.
//
// Nothing typed in between is lost: the input that came to this connection before SDL took
// over is sent on to SDL's, and the keyboard is frozen for the moment of the change, so that
// each key comes to exactly one of the two. The window manager's messages (the close button,
// the ping) keep coming to this connection, the window's maker, and are sent on to SDL by a
// thread of this class's for as long as the window lives.
class EarlyWindow {
  public:
    // Opens the connection to DISPLAY and the window, mapped and ready to draw in; null when
    // no X server answers.
    static std::unique_ptr<EarlyWindow> open();
    ~EarlyWindow();

    EarlyWindow(const EarlyWindow&) = delete;
    EarlyWindow& operator=(const EarlyWindow&) = delete;

    unsigned long window() const { return window_; }

    // Shows a canvas of colour numbers (kCanvasWidth a row) with these colours, letterboxed
    // into the window as it is now. False, having drawn nothing, where the window's pixels are
    // not 32-bit true colour.
    bool show(const uint8_t* canvas, const std::array<Rgb, 16>& colours);
    // The window's size when it was last shown.
    int shownWidth() const { return shownWidth_; }
    int shownHeight() const { return shownHeight_; }

    // The change to SDL, in two halves: before SDL takes the window over, this connection
    // freezes the keyboard, takes what has come and stops listening to the window's input;
    // after, `sdlDisplay` (SDL's Xlib Display) listens, so what was taken is sent on, the
    // keyboard thaws and the window manager's messages are passed on from then on. A null
    // `sdlDisplay` still thaws the keyboard.
    void holdInput();
    void passOn(void* sdlDisplay);

  private:
    // An Xlib XEvent, held without Xlib's header (which defines names such as None and Bool
    // for everything that includes it).
    using TakenEvent = std::array<long, 24>;

    EarlyWindow(void* display, unsigned long window);
    void passOnMessages();

    void* display_;  // the Xlib Display
    unsigned long window_;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    bool keyboardHeld_ = false;
    std::vector<TakenEvent> taken_;
    int stop_ = -1;  // eventfd that ends the passing on
    std::thread messages_;
};

}  // namespace sm
