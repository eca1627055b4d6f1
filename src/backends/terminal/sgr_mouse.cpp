// Reading SGR mouse reports and turning them into pointer events.
#include "backends/terminal/sgr_mouse.h"

#include <algorithm>
#include <array>

namespace sm {

// Reads the text of a mouse report into numbers, maps its cell to a canvas pixel, and turns the
// difference from the tracked pointer into events. The parser takes three decimal numbers parted
// by semicolons, so "0;10;5M" is a left press at column 10, row 5. PointerTrack carries position
// and buttons from one report to the next, so reports must be applied in the order they came.
std::optional<SgrMouseReport> parseSgrMouse(std::string_view body) {
    if (body.empty()) return std::nullopt;
    const char final = body.back();
    if (final != 'M' && final != 'm') return std::nullopt;
    body.remove_suffix(1);
    std::array<int, 3> numbers{};
    std::size_t at = 0;
    for (std::size_t n = 0; n < numbers.size(); ++n) {
        if (n > 0) {
            if (at >= body.size() || body[at] != ';') return std::nullopt;
            ++at;
        }
        const std::size_t start = at;
        int value = 0;
        while (at < body.size() && body[at] >= '0' && body[at] <= '9') {
            // No terminal is this wide; a longer number is not a report.
            if (at - start >= 5) return std::nullopt;
            // Five digits at most keep the value within 99999, so it cannot overflow.
            value = value * 10 + (body[at] - '0');
            ++at;
        }
        if (at == start) return std::nullopt;
        numbers[n] = value;
    }
    // Anything left after the third number refuses the whole report.
    if (at != body.size() || numbers[1] < 1 || numbers[2] < 1) return std::nullopt;
    return SgrMouseReport{numbers[0], numbers[1], numbers[2], final == 'm'};
}

void cellToCanvas(int column, int row, GridOrigin origin, int& x, int& y) {
    constexpr int kCellWidth = kCanvasWidth / kTextColumns;
    constexpr int kCellHeight = kCanvasHeight / kTextRows;
    // A cell left of the canvas gives a negative pixel and lands on 0.
    x = std::clamp((column - 1 - origin.column) * kCellWidth + kCellWidth / 2, 0, kCanvasWidth - 1);
    y = std::clamp((row - 1 - origin.row) * kCellHeight + kCellHeight / 2, 0, kCanvasHeight - 1);
}

void applySgrMouse(const SgrMouseReport& report, GridOrigin origin, PointerTrack& track,
                   std::vector<InputEvent>& events) {
    int x = 0, y = 0;
    cellToCanvas(report.column, report.row, origin, x, y);
    // The track starts at -1, which no clamped pixel equals, so the first report gives a move.
    if (x != track.x || y != track.y) {
        track.x = x;
        track.y = y;
        InputEvent move;
        move.kind = InputEvent::Kind::PointerMove;
        move.x = x;
        move.y = y;
        move.buttons = track.buttons;
        events.push_back(move);
    }
    // Moves and the wheel change no button.
    if ((report.code & (32 | 64)) != 0) return;
    static constexpr std::array<int, 4> kBit{1, 4, 2, 0};  // left, middle, right, none
    // The mask drops the modifier bits: code 18, which is 16 + 2, is still the right button.
    const int bit = kBit[static_cast<std::size_t>(report.code & 3)];
    if (bit == 0) return;
    // With left held (1), a right press gives 3, and its release gives 1 again.
    const int buttons = report.release ? track.buttons & ~bit : track.buttons | bit;
    if (buttons == track.buttons) return;
    track.buttons = buttons;
    InputEvent press;
    press.kind = InputEvent::Kind::Buttons;
    press.x = x;
    press.y = y;
    press.buttons = buttons;
    events.push_back(press);
}

}  // namespace sm
