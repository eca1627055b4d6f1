// The month picker and the choice of a month report's month.
//
// Location codes of this file:
//
//   code  stretch
//   ----  -----------------------------------------------
//    300  the month picker
//    301  the typed month question (no pointer)
#include "reports/month_picker.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "base/failure.h"
#include "log_screens/year_question.h"
#include "reports/report_frame.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace sm {

Whole selectedMonth = 0;

namespace {

// Where the box stands behind each number, and the pointer x that puts it there. The edges
// follow the printed digits, not a regular step; the first band starts at 2, so a pointer at
// x = 0 or 1 leaves the box where it was.
struct MonthPlace {
    Whole boxX;
    Whole fromX;
    Whole toX;
};
constexpr std::array<MonthPlace, 12> kPlaces{{
    {153, 2, 164},
    {177, 165, 188},
    {201, 189, 212},
    {226, 213, 236},
    {249, 237, 260},
    {274, 261, 284},
    {296, 285, 308},
    {321, 309, 332},
    {345, 333, 356},
    {374, 357, 380},
    {405, 381, 404},
    {438, 405, 639},
}};

constexpr int kBoxY = 62;
constexpr int kBoxColour = 14;

// A "1" may be the start of 10, 11 or 12. Only the one key read next counts, and only within
// this time: keys typed later belong to the next screen, and a stray letter after the "1"
// must not make a number such as 1E99 of it. An Escape there is kept: the picker leaves.
constexpr uint64_t kSecondDigitWindowMs = 600;

std::string secondDigit() {
    const uint64_t deadline = keyClockMs() + kSecondDigitWindowMs;
    for (;;) {
        const std::string key = readKeyNowBefore(deadline);
        if (key == kEscapeKey) return std::string(kEscapeKey);
        if (!key.empty()) {
            const bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
            return digit ? key : std::string();
        }
        if (keyClockMs() >= deadline) return {};
    }
}

Whole boxUnder(Whole x, Whole boxX) {
    const auto* place = std::find_if(kPlaces.begin(), kPlaces.end(), [x](const MonthPlace& band) {
        return x >= band.fromX && x <= band.toX;
    });
    return place != kPlaces.end() ? place->boxX : boxX;
}

}  // namespace

void MonthPicker() {
    failureLocation = kAtMonthPicker;
    setCursor(7, 30);
    printText("MONTH TO BE GRAPHED", Ending::NewLine);
    setCursor(9, 20);
    for (int month = 1; month <= 12; ++month)
        printWhole(month);

    // The box is filled where the cleared screen has nothing, captured, and taken away again,
    // so that exclusive-or puts can show it over the numbers and restore them.
    fillBox(1, 30, 20, 40, kBoxColour);
    const Image box = captureImage(1, 30, 20, 40);
    putImageXor(1, 30, box);
    Whole boxX = kPlaces[0].boxX;
    Whole previousBoxX = boxX;
    putImageXor(boxX, kBoxY, box);

    selectedMonth = 0;
    std::string keys;
    Whole function = 0, buttons = 0, x = 0, y = 0;
    for (;;) {
        keys = readKeyNow();
        if (keys == kEscapeKey) break;
        function = 3;  // read buttons and position
        MouseCall(function, buttons, x, y);
        boxX = boxUnder(x, boxX);
        if (boxX != previousBoxX) {
            putImageXor(previousBoxX, kBoxY, box);
            putImageXor(boxX, kBoxY, box);
        }
        previousBoxX = boxX;
        const Real value = textValue(keys);
        if ((value > 0 && value < 13) || buttons == 1) break;
    }
    if (textValue(keys) == 1) keys += secondDigit();
    if (keys.ends_with(kEscapeKey)) {
        clearScreen();
        throw ReturnToMenu{};
    }

    const Real value = textValue(keys);
    for (Whole month = 1; month <= 12; ++month) {
        const bool typed = value == static_cast<Real>(month);
        const bool clicked =
            boxX == kPlaces[static_cast<std::size_t>(month - 1)].boxX && buttons == 1;
        if (typed || clicked) {
            selectedMonth = month;
            break;
        }
    }
    clearScreen();
}

void chooseReportMonth() {
    // A month out of range, typed or picked (the picker's 0), starts the report over; once a
    // year is loaded the start only clears the screen.
    for (;;) {
        startReport();
        if (mousePresent != kFalse) {
            MonthPicker();
        } else {
            failureLocation = kAtMonthQuestion;
            setCursor(8, 1);
            if (!askLineOrEscape("ENTER THE MONTH TO BE GRAPHED (MO) ", false, selectedMonth))
                throw ReturnToMenu{};
            clearScreen();
        }
        if (selectedMonth >= 1 && selectedMonth <= 12) return;
    }
}

}  // namespace sm
