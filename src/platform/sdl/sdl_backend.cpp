// The SDL2 window backend: frames scaled into the window surface, SDL events as input.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/sdl/letterbox.h"
#include "platform/text_cursor.h"

namespace sm {
namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 960;

std::string extendedKey(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

// PC scan codes of the keys that arrive as character 0 plus a code.
int pcScanCode(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_UP:
            return 72;
        case SDLK_DOWN:
            return 80;
        case SDLK_LEFT:
            return 75;
        case SDLK_RIGHT:
            return 77;
        case SDLK_HOME:
            return 71;
        case SDLK_END:
            return 79;
        case SDLK_PAGEUP:
            return 73;
        case SDLK_PAGEDOWN:
            return 81;
        case SDLK_INSERT:
            return 82;
        case SDLK_DELETE:
            return 83;
        case SDLK_F1:
            return 59;
        case SDLK_F2:
            return 60;
        case SDLK_F3:
            return 61;
        case SDLK_F4:
            return 62;
        case SDLK_F5:
            return 63;
        case SDLK_F6:
            return 64;
        case SDLK_F7:
            return 65;
        case SDLK_F8:
            return 66;
        case SDLK_F9:
            return 67;
        case SDLK_F10:
            return 68;
        case SDLK_F12:
            return 134;
        default:
            return 0;
    }
}

// With Num Lock off the keypad is a second set of cursor keys.
SDL_Keycode keypadNavigation(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_KP_8:
            return SDLK_UP;
        case SDLK_KP_2:
            return SDLK_DOWN;
        case SDLK_KP_4:
            return SDLK_LEFT;
        case SDLK_KP_6:
            return SDLK_RIGHT;
        case SDLK_KP_7:
            return SDLK_HOME;
        case SDLK_KP_1:
            return SDLK_END;
        case SDLK_KP_9:
            return SDLK_PAGEUP;
        case SDLK_KP_3:
            return SDLK_PAGEDOWN;
        case SDLK_KP_0:
            return SDLK_INSERT;
        case SDLK_KP_PERIOD:
            return SDLK_DELETE;
        default:
            return SDLK_UNKNOWN;
    }
}

// The key text a key press gives by itself, or empty when its meaning comes as text input
// (or it has none).
std::string keyPressText(const SDL_Keysym& key) {
    SDL_Keycode sym = key.sym;
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return "\r";
        case SDLK_BACKSPACE:
            return "\b";
        case SDLK_ESCAPE:
            return "\x1b";
        case SDLK_TAB:
            return "\t";
        default:
            break;
    }
    if ((key.mod & KMOD_NUM) == 0) {
        if (SDL_Keycode navigation = keypadNavigation(sym); navigation != SDLK_UNKNOWN) {
            sym = navigation;
        }
    }
    if (int scan = pcScanCode(sym); scan != 0) return extendedKey(scan);

    // AltGr reaches some systems as Ctrl+Alt; what it types must stay text.
    if ((key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0) {
        int letter = -1;
        if (sym >= SDLK_a && sym <= SDLK_z) {
            letter = sym - SDLK_a;
        } else if (sym >= 128 && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
            // A non-Latin layout: the key's place on the keyboard says which letter it is.
            letter = key.scancode - SDL_SCANCODE_A;
        }
        if (letter >= 0) return std::string(1, static_cast<char>(letter + 1));
    }
    return {};
}

// Calls `take` with each character of UTF-8 text; malformed bytes are skipped.
template <typename Take>
void forEachCharacter(const char* text, Take take) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        unsigned lead = *p++;
        int following = 0;
        char32_t ch = 0;
        if (lead < 0x80) {
            ch = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            ch = lead & 0x1F;
            following = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            ch = lead & 0x0F;
            following = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            ch = lead & 0x07;
            following = 3;
        } else {
            continue;
        }
        bool whole = true;
        for (int i = 0; i < following; ++i) {
            if ((*p & 0xC0) != 0x80) {
                whole = false;
                break;
            }
            ch = (ch << 6) | (*p++ & 0x3F);
        }
        if (whole) take(ch);
    }
}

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

class SdlBackend final : public Backend {
  public:
    explicit SdlBackend(SDL_Window* window) : window_(window) {
        SDL_StartTextInput();
        needRepaint_ = true;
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
        frame_ = frame;
        hasFrame_ = true;
        shown_ = frame.pixels;
        drawTextCursor(frame, shown_);
        repaint();
    }

    bool poll(InputEvent& event) override {
        drain();
        if (take(event)) return true;
        repaintIfNeeded();
        return false;
    }

    bool wait(InputEvent& event, std::optional<uint64_t> deadlineMs) override {
        for (;;) {
            drain();
            if (take(event)) return true;
            // Resizes and exposes arrive in bursts; paint once the burst is over.
            repaintIfNeeded();
            SDL_Event e;
            if (!deadlineMs) {
                if (SDL_WaitEvent(&e) == 0) return false;
                handle(e);
                continue;
            }
            uint64_t now = nowMs();
            if (now >= *deadlineMs) return false;
            uint64_t left = std::min<uint64_t>(*deadlineMs - now, INT_MAX);
            if (SDL_WaitEventTimeout(&e, static_cast<int>(left)) != 0) handle(e);
        }
    }

    uint64_t nowMs() override { return SDL_GetTicks64(); }

    // Held as far as the program has read: SDL's own key state runs ahead of the queue, and a
    // key pressed after the clear but not read yet must keep its auto-repeat.
    void screenCleared() override { stale_ = held_; }

  private:
    void drain() {
        SDL_Event e;
        while (pending_.empty() && SDL_PollEvent(&e) != 0)
            handle(e);
    }

    bool take(InputEvent& event) {
        if (pending_.empty()) return false;
        event = std::move(pending_.front());
        pending_.pop_front();
        return true;
    }

    void pushKey(std::string text) {
        InputEvent event;
        event.kind = InputEvent::Kind::Key;
        event.key = std::move(text);
        pending_.push_back(std::move(event));
    }

    void pushKind(InputEvent::Kind kind) {
        InputEvent event;
        event.kind = kind;
        event.x = pointerX_;
        event.y = pointerY_;
        event.buttons = buttons_;
        pending_.push_back(std::move(event));
    }

    void handle(const SDL_Event& e) {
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
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESTORED:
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
                if (dropText_) break;
                forEachCharacter(e.text.text, [this](char32_t ch) {
                    if (auto code = unicodeToCp437(ch)) {
                        pushKey(std::string(1, static_cast<char>(*code)));
                    }
                });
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
        std::string text = keyPressText(key.keysym);
        if (!text.empty()) {
            pushKey(std::move(text));
            dropText_ = true;
        }
    }

    void toggleFullScreen() {
        bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        needRepaint_ = true;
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
        if (needRepaint_) repaint();
    }

    // The window surface, with the letterbox and scaling tables made for its size.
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
        const Letterbox& b = box_;
        const std::array<SDL_Rect, 4> bars{{
            {0, 0, surface->w, b.y},
            {0, b.y + b.height, surface->w, surface->h - b.y - b.height},
            {0, b.y, b.x, b.height},
            {b.x + b.width, b.y, surface->w - b.x - b.width, b.height},
        }};
        for (const SDL_Rect& bar : bars) {
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
        }
    }

    void repaint() {
        needRepaint_ = false;
        SDL_Surface* surface = syncGeometry();
        if (surface == nullptr) return;
        Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        if (!hasFrame_ || box_.width == 0 || box_.height == 0) {
            SDL_FillRect(surface, nullptr, black);
            SDL_UpdateWindowSurface(window_);
            return;
        }
        fillBars(surface, black);

        std::array<Uint32, 16> colours{};
        for (size_t c = 0; c < colours.size(); ++c) {
            Rgb rgb = shownColour(frame_, static_cast<uint8_t>(c));
            colours[c] = SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
        }

        bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
        if (SDL_MUSTLOCK(surface) && !locked) return;
        const int bytes = surface->format->BytesPerPixel;
        const auto rowBytes = static_cast<size_t>(box_.width) * static_cast<size_t>(bytes);
        auto* base =
            static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(box_.x) * bytes;
        const uint8_t* previous = nullptr;
        int previousSource = -1;
        for (int y = 0; y < box_.height; ++y) {
            uint8_t* out = base + static_cast<std::ptrdiff_t>(box_.y + y) * surface->pitch;
            int source = rowSource_[static_cast<size_t>(y)];
            // Each canvas row shows on four or five surface rows: convert once, copy the rest.
            if (source == previousSource) {
                std::memcpy(out, previous, rowBytes);
                continue;
            }
            const uint8_t* in = shown_.data() + static_cast<std::ptrdiff_t>(source) * kCanvasWidth;
            uint8_t* at = out;
            for (int column : columnSource_) {
                storePixel(at, bytes, colours[in[column] & 15]);
                at += bytes;
            }
            previous = out;
            previousSource = source;
        }
        if (locked) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window_);
    }

    SDL_Window* window_;

    Frame frame_;
    bool hasFrame_ = false;
    CanvasPixels shown_{};  // frame plus text cursor
    bool needRepaint_ = false;
    int mappedWidth_ = -1;
    int mappedHeight_ = -1;
    Letterbox box_;
    std::vector<int> columnSource_;
    std::vector<int> rowSource_;

    std::deque<InputEvent> pending_;
    std::bitset<SDL_NUM_SCANCODES> held_;
    std::bitset<SDL_NUM_SCANCODES> stale_;
    bool dropText_ = false;

    int pointerX_ = -1;
    int pointerY_ = -1;
    int buttons_ = 0;
    bool systemCursorShown_ = true;
};

// The default window, shrunk to stay 4:3 where the desktop is smaller than it.
void windowSize(int& width, int& height) {
    width = kDefaultWidth;
    height = kDefaultHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const int titleBar = 40;
    int roomHeight = usable.h - titleBar;
    if (usable.w >= width && roomHeight >= height) return;
    width = std::min(usable.w, roomHeight * 4 / 3);
    height = width * 3 / 4;
    width = std::max(width, 320);
    height = std::max(height, 240);
}

}  // namespace

std::unique_ptr<Backend> openSdlBackend(std::string& error) {
    // The window surface must stay a plain memory framebuffer: a GL-backed one loads a
    // driver stack many times the size of the whole program.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A training log is left open for hours; the desktop's screen saver should still work.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The close button already arrives as a window event; a second Close from SDL_QUIT
    // would reach the program twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("stridemonitor: no display to open a window on (SDL: ") +
                SDL_GetError() + ")";
        return nullptr;
    }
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
    int width = 0, height = 0;
    windowSize(width, height);
    SDL_Window* window =
        SDL_CreateWindow("STRIDEMONITOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        error = std::string("stridemonitor: cannot open a window (SDL: ") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 320, 240);
    if (SDL_GetWindowSurface(window) == nullptr) {
        error =
            std::string("stridemonitor: cannot draw into the window (SDL: ") + SDL_GetError() + ")";
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    return std::make_unique<SdlBackend>(window);
}

}  // namespace sm
