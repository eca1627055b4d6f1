// The one seam between the program and whatever shows its frames and gives it input.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace sm {

inline constexpr int kCanvasWidth = 640;
inline constexpr int kCanvasHeight = 200;
inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;

// The text screen (title, no-graphics message, the end) and the two canvases.
enum class DisplayMode { Text, Color, Mono };

// One cell of the text grid as printed since the last clear; `printed` is false where
// nothing was printed, which dumps show as a blank cell with no colour.
struct TextCell {
    uint8_t code = 32;
    uint8_t colour = 0;
    bool printed = false;
};

// Everything a backend needs to show one frame. Pixels hold colour numbers: 0 to 15 on the
// 16-colour canvas, 0 or 1 on the 2-colour one, 0 or 7 on the text screen.
struct Frame {
    DisplayMode mode = DisplayMode::Text;
    uint8_t background = 0;  // the colour in which colour 0 shows (Color only)
    std::array<uint8_t, std::size_t{kCanvasWidth} * kCanvasHeight> pixels{};
    std::array<TextCell, std::size_t{kTextRows} * kTextColumns> cells{};
    int cursorRow = 1;
    int cursorColumn = 1;
    bool cursorVisible = false;  // a line is being typed
    // The canvas rows whose pixels, or whose colours as shown, changed since the frame was last
    // presented: a backend that keeps what it showed converts and uploads only these. The
    // text cursor is not in them; a backend that draws it notes where it stood.
    std::bitset<kCanvasHeight> changedRows;
};

// Input as the backend saw it. Key texts are one character (code page 437) for an ordinary
// key, or the character 0 followed by the PC scan code for an extended key.
struct InputEvent {
    enum class Kind { Key, PointerMove, Buttons, Close };
    Kind kind = Kind::Key;
    std::string key;
    int x = 0;  // canvas pixels, clamped to the canvas
    int y = 0;
    int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// The events a backend has heard and the program has not yet taken, oldest first.
class PendingEvents {
  public:
    bool empty() const { return events_.empty(); }
    void push(InputEvent event) { events_.push_back(std::move(event)); }
    // A key by its text; a key that gave no text is no key.
    void pushKey(std::string text) {
        if (text.empty()) return;
        InputEvent event;
        event.kind = InputEvent::Kind::Key;
        event.key = std::move(text);
        push(std::move(event));
    }
    bool take(InputEvent& event) {
        if (events_.empty()) return false;
        event = std::move(events_.front());
        events_.pop_front();
        return true;
    }

  private:
    std::deque<InputEvent> events_;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Whether the display can show a mode; the text screen is always possible.
    virtual bool supports(DisplayMode mode) const = 0;
    // Whether a pointing device (and so a pointer driver) is there.
    virtual bool hasPointer() const = 0;

    // Shows a frame. Called only when the program is about to wait, never per drawing.
    virtual void present(const Frame& frame) = 0;

    // Takes one waiting event without blocking.
    virtual bool poll(InputEvent& event) = 0;
    // Whether events have reached the backend that no poll has taken yet, as far as it knows
    // without asking the window system again (an event posted by another thread, a test's
    // queue); the input layer asks the backend itself once per wake-up.
    virtual bool holdsEvents() const = 0;
    // Blocks until an event arrives (true) or the deadline on nowMs()'s clock passes (false).
    virtual bool wait(InputEvent& event, std::optional<uint64_t> deadlineMs) = 0;
    // Milliseconds on the backend's own clock; the headless one keeps virtual time.
    virtual uint64_t nowMs() = 0;

    // The screen was cleared or the mode set: keys held down now must not repeat into the
    // new screen.
    virtual void screenCleared() {}
};

// The backend in use; installed once by the program's entry point or by a test.
void installBackend(Backend* backend);
Backend& backend();

}  // namespace sm
