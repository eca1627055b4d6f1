// The X window backend: frames as canvas rows in a server pixmap copied onto their window rows,
// Xlib events as input, and one poll over the X connection and the stop signals.
#include "backends/x11/x11_backend.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "backends/x11/present_trace.h"
#include "backends/x11/x11_keys.h"
#include "backends/x11/x11_present.h"
#include "backends/x11/x11_window.h"
#include "screen/full_screen.h"
#include "screen/key_repeat.h"
#include "screen/letterbox.h"
#include "screen/palette.h"
#include "screen/pointer_state.h"
#include "screen/text_cursor.h"
#include "screen/window_size.h"

namespace sm {

namespace {

// Updates of the window are spaced at least this far apart. The pointer moves at up to a few
// hundred events a second and each move of a bar sends its rows again; at this spacing several
// moves share one update. Rows held back go out with the next input that comes after the
// spacing, or at the latest this long after the last update, so the last move still shows
// within a frame of a 60 Hz display; while the pointer moves, the window wakes for its input
// alone.
constexpr uint64_t kUpdateSpacingMs = 16;
constexpr uint64_t kUpdateLatestMs = 20;

// The canvas rows converted and sent at a time: a bar's move fits in one go, and the whole
// canvas goes in ten, through a buffer and a server pixmap a tenth of its size.
constexpr int kImageRows = 20;

// SIGTERM, SIGINT, SIGHUP and SIGQUIT each reach the program as a press of the close button,
// so it ends through its own end at whatever screen it is on: files closed, and the exit
// status that screen's close gives.
sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaddset(&set, signal);
    return set;
}

// A colour as the pixel value of a true-colour visual, whatever the width of its channels.
unsigned long trueColourPixel(const Visual& visual, Rgb colour) {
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

// Errors the server reports for requests on windows that went meanwhile (a focus on a window
// being unmapped, the window manager's check window) are no reason to end the program, as
// Xlib's default handler would.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

class X11Backend final : public Backend {
  public:
    X11Backend(Display* display, const X11Window& window, int signals)
        : display_(display),
          made_(window),
          window_(window.window),
          atoms_(window.atoms),
          signals_(signals),
          width_(window.width),
          height_(window.height) {
        // The window was made with its screen's own visual and depth: no need to ask.
        const int screen = DefaultScreen(display_);
        visual_ = DefaultVisual(display_, screen);
        depth_ = DefaultDepth(display_, screen);
        trueColour_ = visual_->c_class == TrueColor || visual_->c_class == DirectColor;
        if (!trueColour_) {
            // A colour map of its own colours: each of the palette's once.
            const Colormap map = DefaultColormap(display_, screen);
            for (std::size_t c = 0; c < kPalette.size(); ++c) {
                XColor colour{};
                colour.red = static_cast<unsigned short>(kPalette[c].r * 257);
                colour.green = static_cast<unsigned short>(kPalette[c].g * 257);
                colour.blue = static_cast<unsigned short>(kPalette[c].b * 257);
                const bool light = kPalette[c].r + kPalette[c].g + kPalette[c].b > 384;
                mapped_[c] = XAllocColor(display_, map, &colour) != 0 ? colour.pixel
                             : light                                  ? WhitePixel(display_, screen)
                                     : BlackPixel(display_, screen);
            }
        }
        black_ = pixelFor(Rgb{0, 0, 0});
        XGCValues values{};
        values.graphics_exposures = False;
        values.foreground = black_;
        gc_ = XCreateGC(display_, window_, GCGraphicsExposures | GCForeground, &values);
    }

    ~X11Backend() override {
        if (context_ != nullptr) XDestroyIC(context_);
        if (method_ != nullptr) XCloseIM(method_);
        if (pixmap_ != None) XFreePixmap(display_, pixmap_);
        if (image_ != nullptr) {
            image_->data = nullptr;  // the rows are ours
            XDestroyImage(image_);
        }
        if (blankCursor_ != None) XFreeCursor(display_, blankCursor_);
        XFreeGC(display_, gc_);
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
        // The signals stay blocked: one that came after the close would end the process
        // with its own status instead of the one the program chose.
        ::close(signals_);
    }

    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    bool supports(DisplayMode) const override { return true; }
    bool hasPointer() const override { return true; }

    void present(const Frame& frame) override {
        const std::optional<CursorCell> cursor = shownCursorCell(frame);
        const std::bitset<kCanvasHeight> rows = rowsToSend(frame, shownFrame_, cursor);
        shownFrame_ = {true, frame.mode, frame.background, cursor};
        for (std::size_t y = 0; y < rows.size(); ++y) {
            if (!rows.test(y)) continue;
            const auto from = static_cast<std::ptrdiff_t>(y) * kCanvasWidth;
            std::copy_n(frame.pixels.begin() + from, kCanvasWidth, shown_.begin() + from);
        }
        drawTextCursor(frame, shown_);
        if (colourKey(frame) != colourKey_) {
            colourKey_ = colourKey(frame);
            for (std::size_t c = 0; c < colours_.size(); ++c)
                colours_[c] = pixelFor(shownColour(frame, static_cast<uint8_t>(c)));
            unshownRows_.set();
        }
        unshownRows_ |= rows;
        if (spacingPassed(nowMs())) {
            paint();
        } else {
            updateDue_ = true;
        }
    }

    bool poll(InputEvent& event) override {
        // Before the first frame is sent nothing is read from the window system: what came
        // meanwhile waits in it.
        if (!firstFrameSent_) return false;
        drain(false);
        // Right after a wait the connection was just read; reading again finds nothing new.
        if (pending_.empty() && !justWoken_) drain(true);
        if (pending_.take(event)) return true;
        justWoken_ = false;
        if (needRepaint_ || (updateDue_ && spacingPassed(nowMs()))) paint();
        return false;
    }

    bool holdsEvents() const override { return !pending_.empty() || XQLength(display_) > 0; }

    bool wait(InputEvent& event, std::optional<uint64_t> deadlineMs) override {
        justWoken_ = true;
        // No deadline is the farthest one (read once: the optional's value unset is never read).
        const uint64_t deadline = deadlineMs.value_or(UINT64_MAX);
        for (;;) {
            drain(false);
            if (pending_.take(event)) return true;
            // Resizes and exposes arrive in bursts; paint once the burst is read.
            const uint64_t now = nowMs();
            if (needRepaint_ || (updateDue_ && spacingPassed(now))) paint();
            if (now >= deadline) return false;
            if (firstFrameSent_ && !inputMethodTried_) {
                // The first frame shows: now the keyboard, the input method and the icon may
                // take their time.
                // A held key repeats as presses alone, with no release between them.
                XkbSetDetectableAutoRepeat(display_, True, nullptr);
                setX11WindowIcon(display_, made_);
                openInputMethod();
                continue;
            }
            // Read what the connection holds before sleeping: events may wait in Xlib, read
            // while it sent requests, where the socket no longer shows them.
            if (connectionMayHold() && readConnection() > 0) continue;
            const uint64_t wakeMs =
                updateDue_ ? std::min(deadline, lastUpdateMs_ + kUpdateLatestMs) : deadline;
            const int timeout = wakeMs == UINT64_MAX
                                    ? -1
                                    : static_cast<int>(std::min<uint64_t>(wakeMs - now, INT_MAX));
            std::array<pollfd, 2> waits{
                {{ConnectionNumber(display_), POLLIN, 0}, {signals_, POLLIN, 0}}};
            if (::poll(waits.data(), waits.size(), timeout) < 0 && errno != EINTR) return false;
            if (waits[0].revents != 0) woken_ = true;
            if ((waits[1].revents & POLLIN) != 0) takeSignals();
        }
    }

    uint64_t nowMs() override {
        const auto since = std::chrono::steady_clock::now() - started_;
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }

    void screenCleared() override { keys_.screenCleared(); }

  private:
    // Handles the connection's queued events until one is pending for the program, so that
    // the held keys run only as far as the program has read; `read` first reads what the
    // server has sent since.
    void drain(bool read) {
        if (read && connectionMayHold()) readConnection();
        while (pending_.empty() && XQLength(display_) > 0) {
            XEvent e;
            XNextEvent(display_, &e);
            handle(e);
        }
    }

    bool spacingPassed(uint64_t now) const {
        return !firstFrameSent_ || now >= lastUpdateMs_ + kUpdateSpacingMs;
    }

    // Reads what the server has sent (and sends what is queued for it).
    int readConnection() {
        const int queued = XPending(display_);
        readAtRequest_ = NextRequest(display_);
        woken_ = false;
        return queued;
    }

    // Whether reading could find anything: the socket woke the wait, or requests went out
    // since the last read, and Xlib reads whatever has come each time it writes.
    bool connectionMayHold() const { return woken_ || NextRequest(display_) != readAtRequest_; }

    void handle(XEvent& e) {
        switch (e.type) {
            case KeyPress:
                keyPress(e);
                break;
            case KeyRelease:
                keys_.release(e.xkey.keycode);
                XFilterEvent(&e, None);
                break;
            case MotionNotify:
                if (tracing_) present_trace::move();
                pointerAt(e.xmotion.x, e.xmotion.y);
                break;
            case EnterNotify:
                pointerAt(e.xcrossing.x, e.xcrossing.y);
                break;
            case ButtonPress:
            case ButtonRelease:
                button(e.xbutton);
                break;
            case FocusIn:
                if (context_ != nullptr) XSetICFocus(context_);
                break;
            case FocusOut:
                keys_.releaseAll();
                if (context_ != nullptr) XUnsetICFocus(context_);
                break;
            case Expose:
                // What the last whole paint sent covers what the server exposed before it.
                if (e.xexpose.serial >= wholePaintSerial_) needRepaint_ = true;
                break;
            case ConfigureNotify:
                if (e.xconfigure.width != width_ || e.xconfigure.height != height_) {
                    width_ = e.xconfigure.width;
                    height_ = e.xconfigure.height;
                    needRepaint_ = true;
                    keepMinimumSize();
                }
                break;
            case MappingNotify:
                XRefreshKeyboardMapping(&e.xmapping);
                break;
            case ClientMessage:
                clientMessage(e);
                break;
            default:
                break;
        }
    }

    void clientMessage(XEvent& e) {
        if (e.xclient.message_type != atoms_.wmProtocols || e.xclient.format != 32) return;
        const auto protocol = static_cast<Atom>(e.xclient.data.l[0]);
        if (protocol == atoms_.wmDeleteWindow) {
            pushKind(InputEvent::Kind::Close);
        } else if (protocol == atoms_.netWmPing) {
            // Still alive: the message goes back to the root, where the window manager waits.
            const Window root = DefaultRootWindow(display_);
            e.xclient.window = root;
            XSendEvent(display_, root, False, SubstructureNotifyMask | SubstructureRedirectMask,
                       &e);
        } else if (protocol == atoms_.wmTakeFocus) {
            XSetInputFocus(display_, window_, RevertToParent,
                           static_cast<Time>(e.xclient.data.l[1]));
        }
    }

    void takeSignals() {
        signalfd_siginfo info{};
        while (::read(signals_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            pushKind(InputEvent::Kind::Close);
    }

    void pushKind(InputEvent::Kind kind) { pending_.push(pointer_.event(kind)); }

    void keyPress(XEvent& e) {
        const unsigned keycode = e.xkey.keycode;
        // A held key repeats as presses alone (detectable auto-repeat); a character the input
        // method composed comes with no key at all.
        const KeyPressKind kind = keycode != 0 ? keys_.press(keycode) : KeyPressKind::First;
        if (kind == KeyPressKind::Dropped) return;
        X11KeyPress key;
        key.keycode = keycode;
        key.control = (e.xkey.state & ControlMask) != 0;
        key.alt = (e.xkey.state & Mod1Mask) != 0;
        key.plainKeysym = XLookupKeysym(&e.xkey, 0);
        KeySym keysym = NoSymbol;
        XLookupString(&e.xkey, nullptr, 0, &keysym, nullptr);
        key.keysym = keysym;
        if (keysym == XK_F11) {
            toggleFullScreen(kind);
            return;
        }
        // What the key means whatever it types: Enter, Backspace, the extended keys, Alt and
        // Ctrl combinations. The input method sees these too, and may take them to end a
        // composition (a Backspace after a dead key), but they still count.
        const std::string meaning = x11KeyText(key);
        // The input method takes dead keys and the rest of a composition.
        if (XFilterEvent(&e, None) == True || !meaning.empty()) {
            pending_.pushKey(meaning);
            return;
        }
        if (context_ != nullptr) {
            std::array<char, 64> text{};
            Status status = 0;
            const int length =
                Xutf8LookupString(context_, &e.xkey, text.data(), static_cast<int>(text.size()) - 1,
                                  &keysym, &status);
            if (length > 0 && (status == XLookupChars || status == XLookupBoth))
                key.text.assign(text.data(), static_cast<std::size_t>(length));
        } else {
            key.text = x11KeysymText(keysym);
        }
        pending_.pushKey(x11KeyText(key));
    }

    // The local compose method: it composes dead keys and always opens, where a named input
    // method server may not be running. Opening it reads the locale's whole Compose table,
    // which takes longer than all the rest of the start, so it opens once the first frame
    // shows; a dead key typed before then does not compose, and nothing else changes.
    void openInputMethod() {
        inputMethodTried_ = true;
        if (XSupportsLocale() == False) return;
        XSetLocaleModifiers("@im=none");
        method_ = XOpenIM(display_, nullptr, nullptr, nullptr);
        if (method_ == nullptr) return;
        context_ = XCreateIC(method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                             XNClientWindow, window_, XNFocusWindow, window_, nullptr);
        if (context_ == nullptr) {
            XCloseIM(method_);
            method_ = nullptr;
            return;
        }
        long filtered = 0;
        XGetICValues(context_, XNFilterEvents, &filtered, nullptr);
        XSelectInput(display_, window_, kX11WindowInput | filtered);
        XSetICFocus(context_);
    }

    // The step F11 takes (full_screen.h), through X: a window manager is asked to toggle the
    // window's full-screen state, as it alone knows it, so X has no full screen to leave;
    // without one, the window is moved over the screen and back.
    void toggleFullScreen(KeyPressKind kind) {
        const FullScreenStep step = fullScreen_.pressF11(
            kind, false, [this] { return x11WindowManagerDoesFullScreen(display_, atoms_); });
        if (step.kind == FullScreenStep::Kind::Keep) return;
        if (step.kind == FullScreenStep::Kind::Restore) {
            XMoveResizeWindow(display_, window_, step.restoreTo.x, step.restoreTo.y,
                              static_cast<unsigned>(step.restoreTo.width),
                              static_cast<unsigned>(step.restoreTo.height));
        } else if (step.kind == FullScreenStep::Kind::AskWindowManager) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = window_;
            e.xclient.message_type = atoms_.netWmState;
            e.xclient.format = 32;
            e.xclient.data.l[0] = 2;  // toggle
            e.xclient.data.l[1] = static_cast<long>(atoms_.netWmStateFullScreen);
            e.xclient.data.l[3] = 1;  // asked by the program itself
            XSendEvent(display_, DefaultRootWindow(display_), False,
                       SubstructureNotifyMask | SubstructureRedirectMask, &e);
        } else {
            fullScreen_.covered(x11WindowArea(display_, window_));
            const int screen = DefaultScreen(display_);
            XMoveResizeWindow(display_, window_, 0, 0,
                              static_cast<unsigned>(DisplayWidth(display_, screen)),
                              static_cast<unsigned>(DisplayHeight(display_, screen)));
            XRaiseWindow(display_, window_);
        }
        XFlush(display_);
    }

    // A window shrunk under the least size grows back (window_size.h).
    void keepMinimumSize() {
        if (const auto size = minimumSize_.sizeToAsk(width_, height_))
            XResizeWindow(display_, window_, static_cast<unsigned>(size->width),
                          static_cast<unsigned>(size->height));
    }

    // Moves the pointer; the program hears of it only when the canvas pixel under it changes.
    // Over the canvas the system's pointer is hidden: the bars that follow it show where it is.
    void pointerAt(int windowX, int windowY) {
        const Letterbox box = fitCanvas(width_, height_);
        const bool inside = insideLetterbox(box, windowX, windowY);
        if (inside != cursorHidden_) {
            if (inside) {
                XDefineCursor(display_, window_, blankCursor());
            } else {
                XUndefineCursor(display_, window_);
            }
            cursorHidden_ = inside;
        }
        if (pointer_.moveTo(box, windowX, windowY)) pushKind(InputEvent::Kind::PointerMove);
    }

    Cursor blankCursor() {
        if (blankCursor_ == None) {
            const char empty = 0;
            const Pixmap bitmap = XCreateBitmapFromData(display_, window_, &empty, 1, 1);
            XColor black{};
            blankCursor_ = XCreatePixmapCursor(display_, bitmap, bitmap, &black, &black, 0, 0);
            XFreePixmap(display_, bitmap);
        }
        return blankCursor_;
    }

    // Each change of the buttons reaches the program, so a press and its release read in one
    // batch (a quick tap) still count as a click.
    void button(const XButtonEvent& e) {
        pointerAt(e.x, e.y);
        int bit = 0;
        switch (e.button) {
            case Button1:
                bit = 1;
                break;
            case Button3:
                bit = 2;
                break;
            case Button2:
                bit = 4;
                break;
            default:
                return;  // the wheel
        }
        if (pointer_.setButton(bit, e.type == ButtonPress)) pushKind(InputEvent::Kind::Buttons);
    }

    unsigned long pixelFor(Rgb colour) const {
        if (trueColour_) return trueColourPixel(*visual_, colour);
        for (std::size_t c = 0; c < kPalette.size(); ++c) {
            if (kPalette[c].r == colour.r && kPalette[c].g == colour.g && kPalette[c].b == colour.b)
                return mapped_[c];
        }
        return mapped_[0];
    }

    // What decides the colours of the pixels: the mode, and the background on the colour
    // canvas.
    static int colourKey(const Frame& frame) {
        return static_cast<int>(frame.mode) * 16 +
               (frame.mode == DisplayMode::Color ? frame.background & 15 : 0);
    }

    // The pixmap of `rows` canvas rows scaled across, and the client-side image they are sent
    // from, for the canvas's width in the window as it is now.
    void fitPixmap(int width, int rows) {
        if (pixmap_ != None && pixmapWidth_ == width && pixmapRows_ == rows) return;
        if (pixmap_ != None) XFreePixmap(display_, pixmap_);
        if (image_ != nullptr) {
            image_->data = nullptr;
            XDestroyImage(image_);
        }
        pixmapWidth_ = width;
        pixmapRows_ = rows;
        columnSource_ = sourceIndices(width, kCanvasWidth);
        pixmap_ = XCreatePixmap(display_, window_, static_cast<unsigned>(width),
                                static_cast<unsigned>(rows), static_cast<unsigned>(depth_));
        image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(width), kImageRows, 32, 0);
        if (image_ == nullptr) return;
        // Not cleared: every row is written before it is sent.
        rows_.reset(new char[static_cast<std::size_t>(image_->bytes_per_line) * kImageRows]);
        image_->data = rows_.get();
        fastPixels_ =
            image_->bits_per_pixel == 32 &&
            (image_->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
    }

    // Writes canvas row `y`, scaled across, into row `at` of the image.
    void convertRow(int y, int at) {
        const uint8_t* in = shown_.data() + static_cast<std::ptrdiff_t>(y) * kCanvasWidth;
        char* out = image_->data + static_cast<std::ptrdiff_t>(at) * image_->bytes_per_line;
        if (fastPixels_) {
            for (const int column : columnSource_) {
                const auto pixel = static_cast<uint32_t>(colours_[in[column] & 15]);
                std::memcpy(out, &pixel, 4);
                out += 4;
            }
            return;
        }
        for (std::size_t x = 0; x < columnSource_.size(); ++x)
            XPutPixel(image_, static_cast<int>(x), at, colours_[in[columnSource_[x]] & 15]);
    }

    // Shows what changed since the last paint: the canvas rows not yet shown go into the
    // pixmap, and the server copies each onto the window rows it covers; after a resize or an
    // expose, the whole window with its bars.
    void paint() {
        updateDue_ = false;
        if (!shownFrame_.shown) return;
        const Letterbox box = fitCanvas(width_, height_);
        // Rows of one colour are filled in the window, not sent: the text screens are mostly
        // black rows, and the first frame shows sooner for not sending them. The first frame
        // has every row unshown before and after a repaint below, so what its preload found
        // stands.
        std::array<int, kCanvasHeight> rowColour{};
        std::bitset<kCanvasHeight> oneColour;
        const bool preloaded = !mapSeen_ && preloadUntilMapped(box, rowColour, oneColour);
        if (needRepaint_ || box != box_) {
            needRepaint_ = false;
            wholePaintSerial_ = NextRequest(display_);
            box_ = box;
            rowSource_ = sourceIndices(box.height, kCanvasHeight);
            unshownRows_.set();
            for (const Area& bar : barsAround(box, width_, height_)) {
                if (bar.width > 0 && bar.height > 0)
                    XFillRectangle(display_, window_, gc_, bar.x, bar.y,
                                   static_cast<unsigned>(bar.width),
                                   static_cast<unsigned>(bar.height));
            }
        }
        if (box.width <= 0 || box.height <= 0 || unshownRows_.none()) {
            afterUpdate(0);
            return;
        }
        if (!preloaded) fitPixmap(box.width, kImageRows);
        if (image_ == nullptr) return;
        if (tracing_) present_trace::updateStarts();
        if (!preloaded) oneColour = unshownRowsOfOneColour(rowColour);
        const std::vector<RowFill> fills = rowFills(rowSource_, unshownRows_, rowColour);
        for (const RowFill& fill : fills) {
            XSetForeground(display_, gc_, colours_[static_cast<std::size_t>(fill.colour)]);
            XFillRectangle(display_, window_, gc_, box.x, box.y + fill.firstWindowRow,
                           static_cast<unsigned>(box.width), static_cast<unsigned>(fill.count));
        }
        if (!fills.empty()) XSetForeground(display_, gc_, black_);
        unshownRows_ &= ~oneColour;
        int windowRows = 0;
        for (const RowFill& fill : fills)
            windowRows += fill.count;
        // The pixmap holds one batch of rows at a time: each batch is copied onto its window
        // rows before the next one takes its place, as the server does requests in order. So
        // the server keeps no copy of the canvas, and the first frame touches less of its
        // memory. Rows sent while the window manager placed the window are all in the pixmap
        // already, each at its own row.
        const std::vector<RowCopy> copies = rowCopies(rowSource_, unshownRows_);
        const int batchRows = preloaded ? kCanvasHeight : kImageRows;
        for (const RowBatch& batch : rowBatches(rowRuns(unshownRows_), copies, batchRows)) {
            const int pixmapRow = preloaded ? 0 : batch.first;
            if (!preloaded) sendRows(batch.first, batch.count, 0);
            for (std::size_t c = batch.firstCopy; c < batch.endCopy; ++c) {
                XCopyArea(display_, pixmap_, window_, gc_, 0, copies[c].canvasRow - pixmapRow,
                          static_cast<unsigned>(box.width), 1, box.x, box.y + copies[c].windowRow);
            }
        }
        unshownRows_.reset();
        afterUpdate(windowRows + static_cast<int>(copies.size()));
    }

    // Converts canvas rows [first, first + count) and sends them into the pixmap from row
    // `pixmapRow` on, as many at a time as the image holds.
    void sendRows(int first, int count, int pixmapRow) {
        for (int from = first; from < first + count; from += kImageRows) {
            const int rows = std::min(kImageRows, first + count - from);
            for (int y = 0; y < rows; ++y)
                convertRow(from + y, y);
            XPutImage(display_, pixmap_, gc_, image_, 0, 0, 0, pixmapRow + (from - first),
                      static_cast<unsigned>(pixmapWidth_), static_cast<unsigned>(rows));
        }
    }

    // The rows not yet shown whose pixels are all one colour, with that colour in `rowColour`
    // (-1 for every other row).
    std::bitset<kCanvasHeight> unshownRowsOfOneColour(std::array<int, kCanvasHeight>& rowColour) {
        std::bitset<kCanvasHeight> oneColour;
        for (std::size_t y = 0; y < kCanvasHeight; ++y) {
            rowColour[y] = unshownRows_.test(y) ? oneColourOf(static_cast<int>(y)) : -1;
            oneColour.set(y, rowColour[y] >= 0);
        }
        return oneColour;
    }

    // Nothing is drawn in the window before its map: without a window manager the map has
    // been done by now, but a window manager places the window first, which takes it a few
    // milliseconds. The first frame's rows go into a pixmap of the whole canvas meanwhile, so
    // that only the copies are left once the window shows. Returns whether they went, with
    // the rows of one colour (left out of them) in `rowColour` and `oneColour`.
    bool preloadUntilMapped(const Letterbox& box, std::array<int, kCanvasHeight>& rowColour,
                            std::bitset<kCanvasHeight>& oneColour) {
        mapSeen_ = true;
        if (x11MapSeen(display_, window_)) {
            takeFocusAlone();
            return false;
        }
        bool preloaded = false;
        if (box.width > 0 && box.height > 0) {
            fitPixmap(box.width, kCanvasHeight);
            if (image_ != nullptr) {
                oneColour = unshownRowsOfOneColour(rowColour);
                for (const RowRun& run : rowRuns(unshownRows_ & ~oneColour))
                    sendRows(run.first, run.count, run.first);
                preloaded = true;
            }
        }
        awaitX11Map(display_, window_);
        takeFocusAlone();
        return preloaded;
    }

    // With no window manager to give it, the window takes the keyboard itself once it shows.
    void takeFocusAlone() {
        if (!made_.windowManager) XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    }

    // The one colour of canvas row `y` as shown, or -1 when it has several.
    int oneColourOf(int y) const {
        const uint8_t* row = shown_.data() + static_cast<std::ptrdiff_t>(y) * kCanvasWidth;
        const int first = row[0] & 15;
        for (int x = 1; x < kCanvasWidth; ++x) {
            if ((row[x] & 15) != first) return -1;
        }
        return first;
    }

    void afterUpdate(int windowRows) {
        if (!firstFrameSent_) {
            // What comes after the background shows black until the next frame covers it.
            XSetWindowBackground(display_, window_, black_);
            // Back once the server has drawn it: the first frame shows before anything else.
            XSync(display_, False);
            firstFrameSent_ = true;
        } else {
            XFlush(display_);
        }
        if (tracing_) present_trace::updateEnds(windowRows);
        lastUpdateMs_ = nowMs();
    }

    Display* display_;
    X11Window made_;
    Window window_;
    X11Atoms atoms_;
    int signals_;  // signalfd of the stop signals
    int width_;
    int height_;
    Visual* visual_ = nullptr;
    int depth_ = 24;
    bool trueColour_ = true;
    std::array<unsigned long, 16> mapped_{};  // the palette's colours, on a colour-mapped display
    unsigned long black_ = 0;
    GC gc_ = nullptr;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();

    ShownFrame shownFrame_;
    CanvasPixels shown_{};  // frame plus text cursor
    int colourKey_ = -1;
    std::array<unsigned long, 16> colours_{};
    std::bitset<kCanvasHeight> unshownRows_;  // rows of shown_ the window does not show yet
    bool firstFrameSent_ = false;
    bool mapSeen_ = false;      // the map's notice has been taken: the window may be drawn in
    bool needRepaint_ = false;  // the whole window, bars included
    unsigned long wholePaintSerial_ = 0;
    bool updateDue_ = false;  // rows wait for the spacing after the last update
    uint64_t lastUpdateMs_ = 0;
    Letterbox box_{-1, -1, -1, -1};
    std::vector<int> rowSource_;
    std::vector<int> columnSource_;
    Pixmap pixmap_ = None;
    int pixmapWidth_ = 0;
    int pixmapRows_ = 0;
    XImage* image_ = nullptr;
    std::unique_ptr<char[]>
        rows_;  // the image's pixels: up to kImageRows canvas rows scaled across
    bool fastPixels_ = false;

    FullScreenToggle fullScreen_;
    MinimumSizeKeeper minimumSize_;

    PendingEvents pending_;
    unsigned long readAtRequest_ = 0;  // the request count when the connection was last read
    bool woken_ = true;                // the socket has woken a wait since
    bool justWoken_ = false;           // a wait returned and no poll has come up empty since
    KeyRepeat keys_;                   // by key code
    XIM method_ = nullptr;
    XIC context_ = nullptr;
    bool inputMethodTried_ = false;

    PointerState pointer_;
    bool cursorHidden_ = false;
    Cursor blankCursor_ = None;
    bool tracing_ = present_trace::enabled();
};

}  // namespace

bool x11WindowChosen(const char* display, const char* videoDriver) {
    return display != nullptr && *display != '\0' &&
           (videoDriver == nullptr || *videoDriver == '\0' ||
            ::strcasecmp(videoDriver, "x11") == 0);
}

std::unique_ptr<Backend> openX11Backend(std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        error =
            std::string("stridemonitor: no display to open a window on (no X server answers at ") +
            (name != nullptr ? name : "") + ")";
        return nullptr;
    }
    XSetErrorHandler(ignoreError);
    // Blocked before the window shows, so that a stop asked for from then on is the program's
    // to handle; a window that cannot be had gives them back for the terminal.
    const sigset_t stops = stopSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    const int signals = ::signalfd(-1, &stops, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signals < 0) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        XCloseDisplay(display);
        error = "stridemonitor: cannot open a window (no signal descriptor)";
        return nullptr;
    }
    return std::make_unique<X11Backend>(display, makeX11Window(display), signals);
}

}  // namespace sm
