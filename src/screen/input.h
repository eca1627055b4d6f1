// The input half of the screen services: keys, line input, the pointer driver, and the
// small helpers that the menu-like screens share.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/numeric.h"
#include "screen/screen.h"

namespace sm {

// =========================================================================================
// Keys. A key text is one code page 437 character, or the character 0 followed by the PC
// scan code for an extended key (arrows, function keys), which never equals a letter.
// =========================================================================================

// The next waiting key, or at once an empty text. A polling loop that calls this each pass
// does not spin: when nothing at all changed since its last empty answer (no input, nothing
// drawn), the call first blocks until the next input event arrives.
std::string readKeyNow();
// Like readKeyNow, but a pass that finds nothing waits no later than the deadline on
// keyClockMs()'s clock; for loops that collect keys within a time window.
std::string readKeyNowBefore(uint64_t deadlineMs);
uint64_t keyClockMs();

// Waits for one key, without echo.
std::string readKeyWait();

// Prompted line input of one item: prints the prompt (and "? " when questionMark is set),
// reads a line with echo, and asks again after "Redo from start" until the answer is valid.
void askLine(std::string_view prompt, bool questionMark, std::string& text);
void askLine(std::string_view prompt, bool questionMark, Whole& value);
void askLine(std::string_view prompt, bool questionMark, Real& value);
// The same, where Escape leaves the question: false then, with the item as it was.
bool askLineOrEscape(std::string_view prompt, bool questionMark, std::string& text);
bool askLineOrEscape(std::string_view prompt, bool questionMark, Whole& value);
bool askLineOrEscape(std::string_view prompt, bool questionMark, Real& value);

// The key text of Escape, which leaves every question of the program.
inline constexpr std::string_view kEscapeKey = "\x1b";

// The number at the start of a text after leading blanks, 0 when there is none.
Real textValue(std::string_view text);

// The letters a to z turned into A to Z.
std::string upperCase(std::string_view text);

// The longest answer the line input takes.
inline constexpr std::size_t kLongestAnswer = 255;

// =========================================================================================
// Pointer driver. Functions: 0 reset, 1 show, 2 hide, 3 read buttons and position,
// 4 place the pointer. Each of the four values is read and written.
// =========================================================================================

// The screens know this call by its given name, kept against the naming rule.
// NOLINTNEXTLINE(readability-identifier-naming)
void MouseCall(Whole& function, Whole& buttons, Whole& x, Whole& y);

// The shared pointer values of the menu, the entry form and the coaching screen.
extern Whole mouseFunction;
extern Whole mouseButtons;
extern Whole mouseX;
extern Whole mouseY;
// True (-1) when the pointer driver answered the reset at start-up.
extern Flag mousePresent;

// The driver's visibility count (for tests: the pointer image is never shown).
int pointerVisibilityCount();

// =========================================================================================
// Shared helpers
// =========================================================================================

// Waits for any key, or the left button alone when a pointer is present.
void waitForKeyOrClick();
// Function 2 on a private set of values.
void hidePointer();
// Function 4 to (x last read, barY), then function 1, on a private set of values.
void showPointerAtBar();

// The exclusive-or highlight bar, 501 x 8 pixels, always with its left edge at x = 60.
extern Image selectionBar;
extern Whole barY;
extern Whole previousBarY;
// Fills (60, 71)-(560, 78) in colour 14 (the foreground on the 2-colour canvas), captures it
// into the bar image and removes it again.
void captureSelectionBar();
// Puts the bar image at (60, y); a second put at the same y removes it.
void putSelectionBar(Whole y);

// =========================================================================================
// The bar choice of the form-like screens (the entry form's confirmations, the coaching
// screen's distance)
// =========================================================================================

// One line of such a screen: its letter, or a left click while the bar stands on it, chooses.
struct BarChoice {
    std::string_view letter;  // upper case; the lower-case letter chooses too
    Whole bar;                // the bar's top pixel row while it stands on this line
    bool enabled = true;      // false: neither its letter nor a click chooses the line
};

// What a screen does with a key, as typed, that chose no line (a disabled line's letter
// included), such as printing what the screen expects instead.
using OtherKeyHook = void (*)(std::string_view key);

// With a pointer present, puts the bar on the first line; then polls the key and the pointer
// (function 3 on the shared values, through barY and previousBarY) until a line is chosen, and
// returns its index, or nothing when Escape was pressed. The bar stands on the last line whose
// bar row the pointer's y has reached, on the first one above them all. The lines are tested in
// order, each by its letter or a left click on it; a key that chose none goes to the hook.
// `choices` is never empty.
std::optional<std::size_t> pollBarChoices(std::span<const BarChoice> choices,
                                          OtherKeyHook onOtherKey = nullptr);

// ==================================================================================
// What the window's close button does; the program's entry point sets it to its end routine.
void setCloseHandler(void (*handler)());

// Puts the input layer back to its state at program start, and sets the screen's clear
// handler: from each clear on, a left button held then reads as released until it has been
// let go, and held keys do not repeat into the new screen.
void resetInput();

}  // namespace sm
