// The SDL2 window backend: frames scaled into the window surface, SDL events as input.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/pc_keys.h"
#include "platform/sdl/app_icon.h"
#include "platform/sdl/display_reach.h"
#include "platform/sdl/early_window.h"
#include "platform/sdl/input_method.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/present_trace.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/session_bus.h"
#include "platform/sdl/stop_signals.h"
#include "platform/sdl/surface_prefault.h"
#include "platform/sdl/window_manager.h"
#include "platform/sdl/window_size.h"
#include "platform/sdl/window_wait.h"
#include "platform/text_cursor.h"

namespace sm {
namespace {

// Updates of the window are spaced at least this far apart. The pointer moves at up to a few
// hundred events a second and each move of a bar sends its rows of the window again; at this
// spacing several moves share one update, and the last one still shows within a frame of a
// 60 Hz display.
constexpr uint64_t kUpdateSpacingMs = 12;

// Writes one pixel value of the surface's format; formats come in 1 to 4 bytes.
inline void storePixel(uint8_t* at, int bytesPerPixel, Uint32 value) {
    switch (bytesPerPixel) {
        case 1:
            *at = static_cast<uint8_t>(value);
            break;
        case 2: {
            auto v = static_cast<Uint16>(value);
            std::memcpy(at, &v, 2);
            break;
        }
        case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
            at[0] = static_cast<uint8_t>(value >> 16);
            at[1] = static_cast<uint8_t>(value >> 8);
            at[2] = static_cast<uint8_t>(value);
#else
            at[0] = static_cast<uint8_t>(value);
            at[1] = static_cast<uint8_t>(value >> 8);
            at[2] = static_cast<uint8_t>(value >> 16);
#endif
            break;
        default:
            std::memcpy(at, &value, 4);
            break;
    }
}

SDL_Window* takeOverEarlyWindow(EarlyWindow& early, std::string& error);

class SdlBackend final : public Backend {
  public:
    // A window SDL made.
    SdlBackend(SDL_Window* window, SDL_Surface* surface) {
        attach(window, surface);
        needRepaint_ = true;
    }

    // A window made before SDL was there: it shows the first frame, and SDL takes it over at
    // the first look for input after that (takeOver).
    explicit SdlBackend(std::unique_ptr<EarlyWindow> early) : early_(std::move(early)) {}

    ~SdlBackend() override {
        if (window_ == nullptr) return;
        prefault_.finish();
        stopSignals_.reset();
        inputMethod_.close();
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
        // No SDL_Quit: SDL wakes its own event wait by an event sent to the window over a
        // second connection to the X server, one for each event it takes in while waiting,
        // and the server may handle the last of them after the window is gone. SDL_Quit
        // reads the BadWindow that comes back with Xlib's default handler in place, which
        // ends the process with status 1 after the program chose its own. The program ends
        // right after this, and the server cleans up after the closed connections itself.
    }

    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool supports(DisplayMode) const override { return true; }
    bool hasPointer() const override { return true; }

    void present(const Frame& frame) override {
        std::bitset<kCanvasHeight> rows = frame.changedRows;
        if (!hasFrame_ || frame.mode != frame_.mode || frame.background != frame_.background) {
            rows.set();
        }
        frame_.mode = frame.mode;
        frame_.background = frame.background;
        hasFrame_ = true;
        // The cursor is drawn over the frame: the rows where it stood and where it stands now.
        cursorRows(rows);
        cursor_ = shownCursorCell(frame);
        cursorRows(rows);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            if (!rows.test(y)) continue;
            const auto from = static_cast<std::ptrdiff_t>(y) * kCanvasWidth;
            std::copy_n(frame.pixels.begin() + from, kCanvasWidth, shown_.begin() + from);
        }
        drawTextCursor(frame, shown_);
        unshownRows_ |= rows;
        if (nowMs() >= nextUpdateMs_) {
            paint();
        } else {
            updateDue_ = true;
        }
    }

    bool poll(InputEvent& event) override {
        // Before the first frame shows, nothing is asked of the window system; input that
        // comes meanwhile waits in it.
        if (window_ == nullptr) {
            if (!firstFrameSent_) return false;
            takeOver();
        }
        drain(false);
        // Right after a wait the window system has just been asked; asking again finds
        // nothing new and costs a round of reads on its socket.
        // Before the first frame is sent, the window system is not asked at all: its first
        // read handles the window's whole set-up at length, and what was sent meanwhile stays
        // queued for the next read.
        if (pending_.empty() && !justWoken_ && firstFrameSent_) drain(true);
        if (pending_.take(event)) return true;
        justWoken_ = false;
        repaintIfNeeded();
        if (updateDue_ && nowMs() >= nextUpdateMs_) paint();
        return false;
    }

    bool holdsEvents() const override {
        if (window_ == nullptr) return false;
        return !pending_.empty() || altKey_ || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    bool wait(InputEvent& event, std::optional<uint64_t> deadlineMs) override {
        if (window_ == nullptr) takeOver();
        justWoken_ = true;
        for (;;) {
            drain(false);
            if (pending_.take(event)) return true;
            // Resizes and exposes arrive in bursts; paint once the burst is over.
            repaintIfNeeded();
            uint64_t now = nowMs();
            if (updateDue_ && now >= nextUpdateMs_) paint();
            const std::optional<uint64_t> wakeMs =
                updateDue_ ? std::min(deadlineMs.value_or(UINT64_MAX), nextUpdateMs_) : deadlineMs;
            if (deadlineMs && now >= *deadlineMs) return false;
            if (wakeMs && now >= *wakeMs) continue;
            if (inputMethodDue_) {
                // The first frame shows: now the input method may take its time.
                inputMethodDue_ = false;
                inputMethodTried_ = true;
                inputMethod_.open(window_);
                readAll_ = false;
                continue;
            }
            std::optional<int> timeoutMs;
            if (wakeMs) timeoutMs = static_cast<int>(std::min<uint64_t>(*wakeMs - now, INT_MAX));
            if (!block(timeoutMs)) return false;
        }
    }

    // Not SDL's clock: the first frame is timed before SDL is there.
    uint64_t nowMs() override {
        const auto since = std::chrono::steady_clock::now() - started_;
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }

    // Blocks until input may have come, at most `timeoutMs`; false when SDL's wait failed.
    bool block(std::optional<int> timeoutMs) {
        if (!windowWait_->available()) {
            SDL_Event e;
            const int got = timeoutMs ? SDL_WaitEventTimeout(&e, *timeoutMs) : SDL_WaitEvent(&e);
            if (got != 0) {
                handle(e);
            } else if (!timeoutMs) {
                return false;
            }
            return true;
        }
        // What came in while a frame was sent or the window changed may already sit in Xlib's
        // queue, where the connection's socket would not show it.
        if (!readAll_) {
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
        }
        windowWait_->block(timeoutMs);
        SDL_PumpEvents();
        readAll_ = true;
        return true;
    }

    // Held as far as the program has read: SDL's own key state runs ahead of the queue, and a
    // key pressed after the clear but not read yet must keep its auto-repeat.
    void screenCleared() override { stale_ = held_; }

  private:
    // Handles SDL's queued events until one is pending for the program, so that the held keys
    // run only as far as the program has read; `askSystem` first reads what the window system
    // has sent since.
    void drain(bool askSystem) {
        if (askSystem) SDL_PumpEvents();
        SDL_Event e;
        while (pending_.empty() &&
               SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handle(e);
        // SDL queues a key's text right behind its press: when none came, none will.
        takeAltKey();
    }

    void pushKind(InputEvent::Kind kind) {
        InputEvent event;
        event.kind = kind;
        event.x = pointerX_;
        event.y = pointerY_;
        event.buttons = buttons_;
        pending_.push(std::move(event));
    }

    void handle(const SDL_Event& e) {
        if (e.type != SDL_TEXTINPUT) takeAltKey();
        switch (e.type) {
            case SDL_QUIT:
                pushKind(InputEvent::Kind::Close);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        pushKind(InputEvent::Kind::Close);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The surface the pages were asked for is gone.
                        prefault_.finish();
                        keepMinimumSize(e.window.data1, e.window.data2);
                        needRepaint_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESTORED:
                    // On another monitor the same window may take another number of pixels.
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        needRepaint_ = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                keyDown(e.key);
                break;
            case SDL_KEYUP:
                if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES) {
                    held_.reset(e.key.keysym.scancode);
                    stale_.reset(e.key.keysym.scancode);
                }
                break;
            case SDL_TEXTINPUT:
                if (altKey_ && altKeyTypedItsOwn(e.text.text)) {
                    takeAltKey();
                    break;
                }
                altKey_.reset();
                if (dropText_) break;
                pushText(e.text.text);
                break;
            case SDL_SYSWMEVENT:
                if (e.syswm.msg != nullptr) pushText(inputMethod_.typedText(*e.syswm.msg).c_str());
                break;
            case SDL_MOUSEMOTION:
                if (tracing_) present_trace::move();
                pointerAt(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                button(e.button);
                break;
            default:
                break;
        }
    }

    // The keys of typed UTF-8 text that code page 437 has. A text that is not well-formed
    // UTF-8 (SDL's plain key lookup has sent such) gives no keys at all rather than guesses.
    void pushText(const char* text) {
        const auto typed = decodeUtf8(text);
        if (!typed) return;
        for (const char32_t ch : *typed) {
            if (auto code = unicodeToCp437(ch))
                pending_.pushKey(std::string(1, static_cast<char>(*code)));
        }
    }

    void keyDown(const SDL_KeyboardEvent& key) {
        SDL_Scancode scan = key.keysym.scancode;
        if (scan < 0 || scan >= SDL_NUM_SCANCODES) return;
        // Whatever text SDL sends next belongs to this press; by default it is the key's text.
        dropText_ = false;
        if (key.repeat != 0 && stale_.test(scan)) {
            dropText_ = true;
            return;
        }
        held_.set(scan);
        if (key.repeat == 0) stale_.reset(scan);
        if (key.keysym.sym == SDLK_F11) {
            if (key.repeat == 0) toggleFullScreen();
            dropText_ = true;
            return;
        }
        if (auto alt = altKeyText(key.keysym)) {
            if ((key.keysym.mod & KMOD_LALT) != 0) {
                pending_.pushKey(std::move(*alt));
                dropText_ = true;
            } else {
                altKey_ = AltKey{std::move(*alt), key.keysym.sym};
            }
            return;
        }
        std::string text = keyPressText(key.keysym);
        if (!text.empty()) {
            pending_.pushKey(std::move(text));
            dropText_ = true;
        }
    }

    // Alt with a key gives the character 0 and the key's Alt code, as on the PC; Ctrl+Alt is
    // left to the text, since AltGr reaches some systems as that.
    static std::optional<std::string> altKeyText(const SDL_Keysym& key) {
        if ((key.mod & KMOD_ALT) == 0 || (key.mod & KMOD_CTRL) != 0) return std::nullopt;
        const auto place = pcScanCodeAt(key.scancode);
        const auto code = place ? altKeyCode(*place) : std::nullopt;
        if (!code) return std::nullopt;
        return extendedKey(*code);
    }

    // The right Alt key is AltGr on many layouts, where it types characters of its own ('@'
    // on a German Q): such text stays text. A key that types just what it types without Alt
    // (or nothing) is an Alt combination.
    bool altKeyTypedItsOwn(const char* text) const {
        const auto typed = decodeUtf8(text);
        if (!typed || typed->size() != 1) return false;
        const char32_t ch = (*typed)[0];
        const auto plain = static_cast<char32_t>(altKey_->plain);
        return ch == plain || (plain >= U'a' && plain <= U'z' && ch == plain - U'a' + U'A');
    }

    void takeAltKey() {
        if (!altKey_) return;
        pending_.pushKey(std::move(altKey_->text));
        altKey_.reset();
    }

    // A window manager shows the window full screen and brings it back as it was. Without
    // one, the window itself is moved over the whole display and back.
    void toggleFullScreen() {
        readAll_ = false;
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        if (full) {
            SDL_SetWindowFullscreen(window_, 0);
        } else if (coveredFrom_) {
            SDL_SetWindowSize(window_, coveredFrom_->w, coveredFrom_->h);
            SDL_SetWindowPosition(window_, coveredFrom_->x, coveredFrom_->y);
            coveredFrom_.reset();
        } else if (windowManagerDoesFullScreen(window_)) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_Rect display;
            if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
            SDL_Rect was;
            SDL_GetWindowPosition(window_, &was.x, &was.y);
            SDL_GetWindowSize(window_, &was.w, &was.h);
            coveredFrom_ = was;
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            SDL_RaiseWindow(window_);
        }
        needRepaint_ = true;
    }

    // Window managers keep the window at its minimum size; without one, a client can still
    // shrink it, so it grows back. A size that something insists on is left alone, as
    // asking again would only go round in circles with it.
    void keepMinimumSize(int width, int height) {
        if (width >= kMinimumWindowWidth && height >= kMinimumWindowHeight) return;
        if (refusedWidth_ == width && refusedHeight_ == height) return;
        refusedWidth_ = width;
        refusedHeight_ = height;
        readAll_ = false;
        SDL_SetWindowSize(window_, std::max(width, kMinimumWindowWidth),
                          std::max(height, kMinimumWindowHeight));
    }

    // Window coordinates to surface pixels: they differ where the system scales windows.
    void toSurface(int& x, int& y) const {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        if (windowWidth > 0 && mappedWidth_ > 0 && windowWidth != mappedWidth_) {
            x = static_cast<int>(int64_t{x} * mappedWidth_ / windowWidth);
        }
        if (windowHeight > 0 && mappedHeight_ > 0 && windowHeight != mappedHeight_) {
            y = static_cast<int>(int64_t{y} * mappedHeight_ / windowHeight);
        }
    }

    // Moves the pointer; the program hears of it only when the canvas pixel under it changes.
    void pointerAt(int windowX, int windowY) {
        // A resize may not be painted yet, but the pointer must already map through it.
        if (needRepaint_) syncGeometry();
        int x = windowX, y = windowY;
        toSurface(x, y);
        bool inside = insideLetterbox(box_, x, y);
        if (inside == systemCursorShown_) {
            SDL_ShowCursor(inside ? SDL_DISABLE : SDL_ENABLE);
            systemCursorShown_ = !inside;
        }
        int canvasX = canvasCoordinate(x, box_.x, box_.width, kCanvasWidth);
        int canvasY = canvasCoordinate(y, box_.y, box_.height, kCanvasHeight);
        if (canvasX == pointerX_ && canvasY == pointerY_) return;
        pointerX_ = canvasX;
        pointerY_ = canvasY;
        pushKind(InputEvent::Kind::PointerMove);
    }

    void button(const SDL_MouseButtonEvent& e) {
        pointerAt(e.x, e.y);
        int bit = 0;
        switch (e.button) {
            case SDL_BUTTON_LEFT:
                bit = 1;
                break;
            case SDL_BUTTON_RIGHT:
                bit = 2;
                break;
            case SDL_BUTTON_MIDDLE:
                bit = 4;
                break;
            default:
                return;
        }
        int buttons = e.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit;
        if (buttons == buttons_) return;
        buttons_ = buttons;
        pushKind(InputEvent::Kind::Buttons);
    }

    void repaintIfNeeded() {
        if (needRepaint_) paint();
    }

    void cursorRows(std::bitset<kCanvasHeight>& rows) const {
        if (!cursor_) return;
        constexpr int kCellHeight = kCanvasHeight / kTextRows;
        for (int y = (cursor_->row - 1) * kCellHeight; y < cursor_->row * kCellHeight; ++y)
            rows.set(static_cast<std::size_t>(y));
    }

    // The window surface, with the letterbox and scaling tables made for its size. The surface
    // holds the window's pixels, more of them than window units where the desktop draws at a
    // high density: the 4:3 area is fitted to it, and pointer positions, which come in window
    // units, are mapped onto it by toSurface.
    SDL_Surface* syncGeometry() {
        readAll_ = false;  // a new surface after a resize is made with the X server
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return nullptr;
        if (surface->w != mappedWidth_ || surface->h != mappedHeight_) {
            mappedWidth_ = surface->w;
            mappedHeight_ = surface->h;
            box_ = fitCanvas(surface->w, surface->h);
            columnSource_ = sourceIndices(box_.width, kCanvasWidth);
            rowSource_ = sourceIndices(box_.height, kCanvasHeight);
        }
        return surface;
    }

    void fillBars(SDL_Surface* surface, Uint32 black) {
        for (const Area& bar : barsAround(box_, surface->w, surface->h)) {
            if (bar.width <= 0 || bar.height <= 0) continue;
            const SDL_Rect rect{bar.x, bar.y, bar.width, bar.height};
            SDL_FillRect(surface, &rect, black);
        }
    }

    // Shows what changed since the last paint: the canvas rows not yet shown, as rectangles of
    // the window; after a resize or an expose, the whole window with its bars.
    void paint() {
        updateDue_ = false;
        if (window_ == nullptr) {
            paintEarly();
            return;
        }
        readAll_ = false;
        SDL_Surface* surface = syncGeometry();
        if (surface == nullptr) return;
        // A new surface (after a resize) holds nothing of what was shown.
        const bool whole = needRepaint_ || surface != paintedSurface_;
        needRepaint_ = false;
        paintedSurface_ = surface;
        Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        // Before the first frame there is nothing to show: the first update is that frame.
        if (!hasFrame_) {
            needRepaint_ = true;
            return;
        }
        if (box_.width == 0 || box_.height == 0) {
            SDL_FillRect(surface, nullptr, black);
            update(nullptr, 0, surface->h);
            return;
        }
        std::array<Uint32, 16> colours{};
        for (size_t c = 0; c < colours.size(); ++c) {
            Rgb rgb = shownColour(frame_, static_cast<uint8_t>(c));
            colours[c] = SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
        }
        if (whole) {
            fillBars(surface, black);
            unshownRows_.set();
        }
        if (unshownRows_.none()) return;

        bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
        if (SDL_MUSTLOCK(surface) && !locked) return;
        const int bytes = surface->format->BytesPerPixel;
        const auto rowBytes = static_cast<size_t>(box_.width) * static_cast<size_t>(bytes);
        auto* base =
            static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(box_.x) * bytes;
        const uint8_t* previous = nullptr;
        int previousSource = -1;
        rects_.clear();
        int shownRows = 0;
        for (int y = 0; y < box_.height; ++y) {
            int source = rowSource_[static_cast<size_t>(y)];
            if (!unshownRows_.test(static_cast<size_t>(source))) continue;
            ++shownRows;
            // Neighbouring changed rows make one rectangle.
            if (!rects_.empty() && rects_.back().y + rects_.back().h == box_.y + y) {
                ++rects_.back().h;
            } else {
                rects_.push_back(SDL_Rect{box_.x, box_.y + y, box_.width, 1});
            }
            uint8_t* out = base + static_cast<std::ptrdiff_t>(box_.y + y) * surface->pitch;
            // Each canvas row shows on four or five surface rows: convert once, copy the rest.
            if (source == previousSource) {
                std::memcpy(out, previous, rowBytes);
                continue;
            }
            const uint8_t* in = shown_.data() + static_cast<std::ptrdiff_t>(source) * kCanvasWidth;
            uint8_t* at = out;
            if (bytes == 4) {
                // The usual 32-bit surface, without the per-pixel choice of width.
                for (int column : columnSource_) {
                    std::memcpy(at, &colours[in[column] & 15], 4);
                    at += 4;
                }
            } else {
                for (int column : columnSource_) {
                    storePixel(at, bytes, colours[in[column] & 15]);
                    at += bytes;
                }
            }
            previous = out;
            previousSource = source;
        }
        unshownRows_.reset();
        if (locked) SDL_UnlockSurface(surface);
        if (whole) {
            // The whole surface is written: its pages are all there.
            prefault_.finish();
            update(nullptr, 0, surface->h);
        } else {
            update(rects_.data(), static_cast<int>(rects_.size()), shownRows);
        }
    }

    // Sends the painted surface to the window: the rectangles, or all of it for none.
    void update(const SDL_Rect* rects, int count, int surfaceRows) {
        if (tracing_) present_trace::updateStarts();
        if (rects == nullptr) {
            SDL_UpdateWindowSurface(window_);
        } else {
            SDL_UpdateWindowSurfaceRects(window_, rects, count);
        }
        if (tracing_) present_trace::updateEnds(surfaceRows);
        afterUpdate();
    }

    void afterUpdate() {
        nextUpdateMs_ = nowMs() + kUpdateSpacingMs;
        firstFrameSent_ = true;
        if (!inputMethodTried_) inputMethodDue_ = true;
    }

    // The frames before SDL takes over go to the window made without it.
    void paintEarly() {
        if (!hasFrame_) return;
        std::array<Rgb, 16> colours{};
        for (size_t c = 0; c < colours.size(); ++c)
            colours[c] = shownColour(frame_, static_cast<uint8_t>(c));
        if (tracing_) present_trace::updateStarts();
        const bool shown = early_->show(shown_.data(), colours);
        if (tracing_) present_trace::updateEnds(early_->shownHeight());
        if (shown) {
            unshownRows_.reset();
            earlyShown_ = true;
        }
        afterUpdate();
        // Only now: loading SDL's libraries maps and relocates them in this same process, and
        // that slows every step to the first frame beside it.
        startLoadingSdl();
    }

    // SDL's part of the window: what both ways of opening it end with.
    void attach(SDL_Window* window, SDL_Surface* surface) {
        window_ = window;
        windowWait_.emplace(window);
        prefault_.start(surface->pixels, static_cast<std::size_t>(surface->pitch) *
                                             static_cast<std::size_t>(surface->h));
        SDL_StartTextInput();
        stopSignals_.emplace(windowWait_->wakeFd());
    }

    // SDL takes over the window made without it. The window goes on showing what it shows;
    // SDL's surface is written as rows change, and whole at the next whole repaint.
    void takeOver() {
        std::string error;
        SDL_Window* window = takeOverEarlyWindow(*early_, error);
        SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
        if (surface == nullptr) {
            // Past the first frame there is no going back to the terminal: the program ends
            // as a window that could not open does.
            if (error.empty())
                error = std::string("stridemonitor: cannot draw into the window (SDL: ") +
                        SDL_GetError() + ")";
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        attach(window, surface);
        syncGeometry();
        paintedSurface_ = surface;
        const bool stillShown = earlyShown_ && surface->w == early_->shownWidth() &&
                                surface->h == early_->shownHeight();
        if (!stillShown) needRepaint_ = true;
        if (!unshownRows_.none()) updateDue_ = true;
    }

    std::unique_ptr<EarlyWindow> early_;  // kept for as long as SDL shows its window
    SDL_Window* window_ = nullptr;
    bool earlyShown_ = false;  // the window made without SDL shows the frame
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();

    Frame frame_;  // the mode and background of the frame shown; its pixels are in shown_
    bool hasFrame_ = false;
    bool firstFrameSent_ = false;
    CanvasPixels shown_{};  // frame plus text cursor
    std::optional<CursorCell> cursor_;
    std::bitset<kCanvasHeight> unshownRows_;  // rows of shown_ the window does not show yet
    std::vector<SDL_Rect> rects_;
    bool needRepaint_ = false;  // the whole window, bars included
    bool updateDue_ = false;    // rows wait for the spacing after the last update
    uint64_t nextUpdateMs_ = 0;
    const SDL_Surface* paintedSurface_ = nullptr;
    int mappedWidth_ = -1;
    int mappedHeight_ = -1;
    Letterbox box_;
    std::vector<int> columnSource_;
    std::vector<int> rowSource_;

    std::optional<SDL_Rect> coveredFrom_;  // the window before it was moved over the display
    int refusedWidth_ = -1;
    int refusedHeight_ = -1;

    PendingEvents pending_;
    bool justWoken_ = false;  // a wait returned and no poll has come up empty since
    std::bitset<SDL_NUM_SCANCODES> held_;
    std::bitset<SDL_NUM_SCANCODES> stale_;
    bool dropText_ = false;
    struct AltKey {
        std::string text;
        SDL_Keycode plain;  // what the key types without modifiers
    };
    std::optional<AltKey> altKey_;  // a right-Alt press, until its text (if any) has come

    int pointerX_ = -1;
    int pointerY_ = -1;
    int buttons_ = 0;
    bool systemCursorShown_ = true;

    SurfacePrefault prefault_;
    InputMethod inputMethod_;
    bool inputMethodDue_ = false;  // the first frame was sent: open the input method
    bool inputMethodTried_ = false;
    std::optional<WindowWait> windowWait_;
    // The last pump read the X connection dry, and nothing has talked to the X server since.
    bool readAll_ = false;
    std::optional<StopSignals> stopSignals_;
    bool tracing_ = present_trace::enabled();
};

// The default window, shrunk to stay 4:3 where the desktop is smaller than it.
WindowSize windowSize() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
    return openingWindowSize(usable.w, usable.h);
}

// The window's icon, the same picture the desktop's menus show. Four times the drawn size,
// so that a window manager that scales it does so from sharp pixels.
void setWindowIcon(SDL_Window* window) {
    constexpr int kScale = 4;
    constexpr int kSide = kIconSize * kScale;
    std::vector<uint8_t> rgba = iconRgba(kScale);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kSide, kSide, 32, kSide * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;  // a window without its icon still works
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// A window that cannot be opened leaves the process as it found it: the terminal may run the
// program next, and needs the stop signals delivered to it.
class SignalMaskGuard {
  public:
    SignalMaskGuard() : previous_(StopSignals::block()) {}
    ~SignalMaskGuard() {
        if (!kept_) StopSignals::restore(previous_);
    }
    SignalMaskGuard(const SignalMaskGuard&) = delete;
    SignalMaskGuard& operator=(const SignalMaskGuard&) = delete;
    void keep() { kept_ = true; }

  private:
    sigset_t previous_;
    bool kept_ = false;
};

// What SDL is told before it starts, whichever way the window opens.
void prepareSdl() {
    // The window surface must stay a plain memory framebuffer: a GL-backed one loads a
    // driver stack many times the size of the whole program.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A training log is left open for hours; the desktop's screen saver should still work.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The close button already arrives as a window event; a second Close from SDL_QUIT
    // would reach the program twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The stop signals go to a thread of ours; SDL's handlers would take only two of them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

// Starts SDL's video; false with the message for the user in `error`.
bool startSdlVideo(std::string& error) {
    // SDL tries the session bus once, as it starts (session_bus.h); the environment is put
    // back as it was right after.
    const bool noSessionBus = onlyAutolaunchFindsSessionBus(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                                                            std::getenv("XDG_RUNTIME_DIR"));
    if (noSessionBus) ::setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus, 1);
    const int started = SDL_Init(SDL_INIT_VIDEO);
    if (noSessionBus) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (started != 0) {
        error = std::string("stridemonitor: no display to open a window on (SDL: ") +
                SDL_GetError() + ")";
        return false;
    }
    return true;
}

// The window is made without SDL where SDL will show it through X: with DISPLAY set and no
// other video driver asked for. SDL tries X before Wayland when both are there.
bool earlyWindowFits() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return display != nullptr && *display != '\0' &&
           (driver == nullptr || *driver == '\0' || ::strcasecmp(driver, "x11") == 0);
}

SDL_Window* takeOverEarlyWindow(EarlyWindow& early, std::string& error) {
    if (!sdlLoaded(error)) return nullptr;
    prepareSdl();
    SignalMaskGuard signalMask;
    if (!startSdlVideo(error)) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        error = std::string("stridemonitor: cannot open a window (SDL started the \"") +
                (driver != nullptr ? driver : "") + "\" video driver, not X)";
        return nullptr;
    }
    early.holdInput();
    // SDL takes the X window's id in the place of a pointer.
    SDL_Window* window = SDL_CreateWindowFrom(
        reinterpret_cast<const void*>(early.window()));  // NOLINT(performance-no-int-to-ptr)
    if (window == nullptr) {
        error = std::string("stridemonitor: cannot open a window (SDL: ") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool known =
        SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
    early.passOn(known ? info.info.x11.display : nullptr);
    // SDL takes the window's place within the window manager's frame for its place on the
    // screen, and moves the window there when told it may be resized. What was sent on tells
    // it the real place and the frame's size first; the input among it waits in SDL's queue.
    SDL_PumpEvents();
    // Resizable for SDL too: to a window it takes as fixed, SDL gives a fixed size whenever it
    // sizes it (back from full screen, for one).
    SDL_SetWindowMinimumSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
    SDL_SetWindowResizable(window, SDL_TRUE);
    setWindowIcon(window);
    signalMask.keep();
    return window;
}

}  // namespace

std::unique_ptr<Backend> openSdlBackend(std::string& error) {
    // SDL 2.26 turns what Xlib's plain key lookup gives into UTF-8 as if it were Latin-1; when
    // Xlib gives UTF-8 already, the result has no end and SDL reads past a heap buffer. It
    // uses that lookup for every key release, and for presses too when it has no input
    // context, which is always here: SDL is given an input method name that no server
    // answers, so that it opens none (opening the local one reads the whole Compose table
    // before any window exists), and the window opens the local compose method itself once
    // its first frame shows (input_method.h). So Latin-1 for the plain lookup whatever the
    // locale, which otherwise a change of keyboard layout turns to UTF-8 (a dead key's
    // release then reads past the buffer). Set before SDL's load starts on its thread.
    ::setenv("XMODIFIERS", "@im=stridemonitor-opens-its-own", 1);
    ::setenv("_XKB_CHARSET", "ISO8859-1", 1);
    if (!displayMayBeReached({std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                              std::getenv("WAYLAND_SOCKET"), std::getenv("WAYLAND_DISPLAY"),
                              std::getenv("XDG_RUNTIME_DIR")})) {
        error =
            "stridemonitor: no display to open a window on (neither DISPLAY nor a Wayland "
            "socket is set)";
        return nullptr;
    }
    if (earlyWindowFits()) {
        if (std::unique_ptr<EarlyWindow> early = EarlyWindow::open())
            return std::make_unique<SdlBackend>(std::move(early));
    }

    if (!sdlLoaded(error)) return nullptr;
    prepareSdl();
    SignalMaskGuard signalMask;
    if (!startSdlVideo(error)) return nullptr;
    // With no desktop to show on, SDL falls back to drivers that draw nowhere; a window
    // nobody can see would leave the program waiting for keys that never come.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (requested == nullptr || SDL_strcasecmp(requested, driver) != 0)) {
        error = std::string("stridemonitor: no display to open a window on (SDL: only the \"") +
                driver + "\" video driver could start)";
        SDL_Quit();
        return nullptr;
    }
    const auto [width, height] = windowSize();
    // High density where the desktop offers it: the canvas is then scaled once, nearest-
    // neighbour, into the display's own pixels, and not again, blurred, by the desktop.
    SDL_Window* window =
        SDL_CreateWindow("STRIDEMONITOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = std::string("stridemonitor: cannot open a window (SDL: ") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
    setWindowIcon(window);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        error =
            std::string("stridemonitor: cannot draw into the window (SDL: ") + SDL_GetError() + ")";
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    signalMask.keep();
    return std::make_unique<SdlBackend>(window, surface);
}

}  // namespace sm
