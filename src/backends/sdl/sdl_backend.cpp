// The window through SDL, for where no X display is set (Wayland) or SDL's video driver is
// named: frames scaled into the window surface, SDL events as input. Built as a module of its
// own (sdl_module.h), so that only the runs that need SDL load it.
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/sdl_module.h"
#include "backends/sdl/window_manager.h"
#include "base/cp437.h"
#include "screen/app_icon.h"
#include "screen/full_screen.h"
#include "screen/key_modifiers.h"
#include "screen/key_repeat.h"
#include "screen/letterbox.h"
#include "screen/palette.h"
#include "screen/pc_keys.h"
#include "screen/pointer_state.h"
#include "screen/text_cursor.h"
#include "screen/window_size.h"

namespace sm {
namespace {

static_assert(SDL_NUM_SCANCODES <= KeyRepeat::kPlaces, "every scan code's key is followed");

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

// The stop signals end the program as the window's close button does, with the status that
// the screen's close gives. SDL turns SIGTERM and SIGINT into its quit event itself, and its
// wait wakes for them; SIGHUP and SIGQUIT are passed on to it as SIGTERM. A window has no
// terminal of its own, so the signals are taken even where the shell that started the
// program in the background had them ignored. SDL's drivers start threads of their own (GL
// starts many), and a signal taken by one of those would not wake the main thread's wait:
// the signals are blocked while SDL starts, so that those threads inherit the block, and
// taken on the main thread alone once the window is there. What was in place is given back
// at the end.
class SignalsAsClose {
  public:
    SignalsAsClose() {
        sigemptyset(&set_);
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            sigaddset(&set_, kSignals[i]);
            sigaction(kSignals[i], nullptr, &previous_[i]);
            struct sigaction action {};
            sigemptyset(&action.sa_mask);
            // SDL puts its handler only where it finds the default.
            action.sa_handler = i < 2 ? SIG_DFL : passOnAsTerm;
            sigaction(kSignals[i], &action, nullptr);
        }
        pthread_sigmask(SIG_BLOCK, &set_, &previousMask_);
    }
    ~SignalsAsClose() {
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &previous_[i], nullptr);
    }
    SignalsAsClose(const SignalsAsClose&) = delete;
    SignalsAsClose& operator=(const SignalsAsClose&) = delete;

    // Call once SDL has started its threads; a signal that came meanwhile arrives now.
    void takeOnThisThread() { pthread_sigmask(SIG_UNBLOCK, &set_, nullptr); }

  private:
    static constexpr std::array<int, 4> kSignals{SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    static void passOnAsTerm(int) { raise(SIGTERM); }

    sigset_t set_{};
    sigset_t previousMask_{};
    std::array<struct sigaction, 4> previous_{};
};

class SdlBackend final : public Backend {
  public:
    SdlBackend(SDL_Window* window, std::unique_ptr<SignalsAsClose> signals)
        : window_(window), signals_(std::move(signals)) {
        SDL_StartTextInput();
    }

    ~SdlBackend() override {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
        SDL_Quit();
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
        drain(false);
        // Right after a wait the window system has just been asked; asking again finds
        // nothing new and costs a round of reads on its connection.
        if (pending_.empty() && !justWoken_) drain(true);
        if (pending_.take(event)) return true;
        justWoken_ = false;
        repaintIfNeeded();
        if (updateDue_ && nowMs() >= nextUpdateMs_) paint();
        return false;
    }

    bool holdsEvents() const override {
        return !pending_.empty() || altKey_ || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    bool wait(InputEvent& event, std::optional<uint64_t> deadlineMs) override {
        justWoken_ = true;
        for (;;) {
            drain(false);
            if (pending_.take(event)) return true;
            // Resizes and exposes arrive in bursts; paint once the burst is over.
            repaintIfNeeded();
            const uint64_t now = nowMs();
            if (updateDue_ && now >= nextUpdateMs_) paint();
            // No deadline and nothing due: no end to the wait.
            const uint64_t deadline = deadlineMs.value_or(UINT64_MAX);
            const uint64_t wakeMs = updateDue_ ? std::min(deadline, nextUpdateMs_) : deadline;
            if (now >= deadline) return false;
            if (now >= wakeMs) continue;
            const int timeoutMs = wakeMs == UINT64_MAX
                                      ? -1
                                      : static_cast<int>(std::min<uint64_t>(wakeMs - now, INT_MAX));
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, timeoutMs) != 0) {
                handle(e);
            } else if (timeoutMs < 0) {
                return false;  // SDL's wait failed
            }
        }
    }

    uint64_t nowMs() override { return SDL_GetTicks64(); }

    // Held as far as the program has read, which SDL's own key state runs ahead of.
    void screenCleared() override { keys_.screenCleared(); }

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

    void pushKind(InputEvent::Kind kind) { pending_.push(pointer_.event(kind)); }

    void handle(const SDL_Event& e) {
        if (e.type != SDL_TEXTINPUT) takeAltKey();
        switch (e.type) {
            // The stop signals, and the compositor gone.
            case SDL_QUIT:
                pushKind(InputEvent::Kind::Close);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        pushKind(InputEvent::Kind::Close);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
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
                if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES)
                    keys_.release(static_cast<std::size_t>(e.key.keysym.scancode));
                break;
            case SDL_TEXTINPUT:
                if (altKey_ && altTypedItsOwn(e.text.text, static_cast<char32_t>(altKey_->plain))) {
                    takeAltKey();
                    break;
                }
                altKey_.reset();
                if (dropText_) break;
                pushText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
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
    // UTF-8 gives no keys at all rather than guesses.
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
        const KeyPressKind kind = keys_.press(static_cast<std::size_t>(scan), key.repeat != 0);
        if (kind == KeyPressKind::Dropped) {
            dropText_ = true;
            return;
        }
        if (key.keysym.sym == SDLK_F11) {
            toggleFullScreen(kind);
            dropText_ = true;
            return;
        }
        const KeyChord chord = keyChord(sdlKeyModifiers(key.keysym.mod));
        if (auto alt = altKeyText(chord, pcScanCodeAt(scan))) {
            if (chord == KeyChord::Alt) {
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

    void takeAltKey() {
        if (!altKey_) return;
        pending_.pushKey(std::move(altKey_->text));
        altKey_.reset();
    }

    // The step F11 takes (full_screen.h), through SDL: where a window manager shows the window
    // full screen SDL asks it; without one, the window is moved over the display and back.
    void toggleFullScreen(KeyPressKind kind) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        const FullScreenStep step = fullScreen_.pressF11(
            kind, full, [this] { return windowManagerDoesFullScreen(window_); });
        if (step.kind == FullScreenStep::Kind::Keep) return;
        if (step.kind == FullScreenStep::Kind::Leave) {
            SDL_SetWindowFullscreen(window_, 0);
        } else if (step.kind == FullScreenStep::Kind::Restore) {
            SDL_SetWindowSize(window_, step.restoreTo.width, step.restoreTo.height);
            SDL_SetWindowPosition(window_, step.restoreTo.x, step.restoreTo.y);
        } else if (step.kind == FullScreenStep::Kind::AskWindowManager) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_Rect display;
            if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
            Area was;
            SDL_GetWindowPosition(window_, &was.x, &was.y);
            SDL_GetWindowSize(window_, &was.width, &was.height);
            fullScreen_.covered(was);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            SDL_RaiseWindow(window_);
        }
        needRepaint_ = true;
    }

    // A window shrunk under the least size grows back (window_size.h).
    void keepMinimumSize(int width, int height) {
        if (const auto size = minimumSize_.sizeToAsk(width, height))
            SDL_SetWindowSize(window_, size->width, size->height);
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
        if (pointer_.moveTo(box_, x, y)) pushKind(InputEvent::Kind::PointerMove);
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
        if (pointer_.setButton(bit, e.type == SDL_MOUSEBUTTONDOWN))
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
            update(nullptr, 0);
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
        for (int y = 0; y < box_.height; ++y) {
            int source = rowSource_[static_cast<size_t>(y)];
            if (!unshownRows_.test(static_cast<size_t>(source))) continue;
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
            update(nullptr, 0);
        } else {
            update(rects_.data(), static_cast<int>(rects_.size()));
        }
    }

    // Sends the painted surface to the window: the rectangles, or all of it for none.
    void update(const SDL_Rect* rects, int count) {
        if (rects == nullptr) {
            SDL_UpdateWindowSurface(window_);
        } else {
            SDL_UpdateWindowSurfaceRects(window_, rects, count);
        }
        nextUpdateMs_ = nowMs() + kUpdateSpacingMs;
    }

    SDL_Window* window_;
    std::unique_ptr<SignalsAsClose> signals_;  // given back once SDL has ended

    Frame frame_;  // the mode and background of the frame shown; its pixels are in shown_
    bool hasFrame_ = false;
    CanvasPixels shown_{};  // frame plus text cursor
    std::optional<CursorCell> cursor_;
    std::bitset<kCanvasHeight> unshownRows_;  // rows of shown_ the window does not show yet
    std::vector<SDL_Rect> rects_;
    bool needRepaint_ = true;  // the whole window, bars included
    bool updateDue_ = false;   // rows wait for the spacing after the last update
    uint64_t nextUpdateMs_ = 0;
    const SDL_Surface* paintedSurface_ = nullptr;
    int mappedWidth_ = -1;
    int mappedHeight_ = -1;
    Letterbox box_;
    std::vector<int> columnSource_;
    std::vector<int> rowSource_;

    FullScreenToggle fullScreen_;
    MinimumSizeKeeper minimumSize_;

    PendingEvents pending_;
    bool justWoken_ = false;  // a wait returned and no poll has come up empty since
    KeyRepeat keys_;          // by scan code
    bool dropText_ = false;
    struct AltKey {
        std::string text;
        SDL_Keycode plain;  // what the key types without modifiers
    };
    std::optional<AltKey> altKey_;  // a right-Alt press, until its text (if any) has come

    PointerState pointer_;
    bool systemCursorShown_ = true;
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

std::string sdlFailure(const char* what) {
    return std::string("stridemonitor: ") + what + " (SDL: " + SDL_GetError() + ")";
}

}  // namespace

std::unique_ptr<Backend> openSdlBackend(const char* videoDriver, std::string& error) {
    // Only the driver the window was chosen for: SDL would otherwise go on to the next one it
    // knows, or to one that draws nowhere, and leave the program waiting for keys that never
    // come.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, videoDriver, SDL_HINT_OVERRIDE);
    // On X the window surface stays a plain memory framebuffer: a GL-backed one loads a
    // driver stack many times the size of the whole program. SDL's Wayland driver has no
    // framebuffer of its own and shows the surface through GL in any case; there the hint
    // would leave the window with no surface at all.
    if (SDL_strcasecmp(videoDriver, "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SDL 2.26 on X turns what Xlib's plain key lookup gives (which it uses for every key
        // release) into UTF-8 as if it were Latin-1; where Xlib gives UTF-8 already, the
        // result has no end and SDL reads past a heap buffer. So Latin-1 for that lookup,
        // whatever the locale. Only where SDL draws on X: under Wayland it reads no X keys.
        ::setenv("_XKB_CHARSET", "ISO8859-1", 1);
    }
    // A training log is left open for hours; the desktop's screen saver should still work.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The close button already arrives as a window event; a second Close from SDL_QUIT
    // would reach the program twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    auto signals = std::make_unique<SignalsAsClose>();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = sdlFailure("no display to open a window on");
        return nullptr;
    }
    const auto [width, height] = windowSize();
    // High density where the desktop offers it: the canvas is then scaled once, nearest-
    // neighbour, into the display's own pixels, and not again, blurred, by the desktop.
    SDL_Window* window =
        SDL_CreateWindow("STRIDEMONITOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = sdlFailure("cannot open a window");
        SDL_Quit();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
    setWindowIcon(window);
    if (SDL_GetWindowSurface(window) == nullptr) {
        error = sdlFailure("cannot draw into the window");
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    signals->takeOnThisThread();
    return std::make_unique<SdlBackend>(window, std::move(signals));
}

}  // namespace sm

// The module's one entry, looked up by the program (sdl_module.cpp).
extern "C" __attribute__((visibility("default"))) sm::Backend* stridemonitorOpenSdlWindow(
    unsigned programAbi, const char* videoDriver, char* error, std::size_t errorSize) {
    std::string message;
    std::unique_ptr<sm::Backend> backend;
    if (programAbi != sm::kSdlModuleAbi) {
        message = "stridemonitor: the window module " + std::string(sm::kSdlModuleFile) +
                  " belongs to another build of the program (interface " +
                  std::to_string(sm::kSdlModuleAbi) + ", the program's " +
                  std::to_string(programAbi) + ")";
    } else {
        backend = sm::openSdlBackend(videoDriver, message);
    }
    if (!backend && errorSize > 0) std::snprintf(error, errorSize, "%s", message.c_str());
    return backend.release();
}
