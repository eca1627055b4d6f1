// The main menu: its texts, frame and bar, and the loop that turns keys and clicks into
// the routines they choose.
#include "shell/main_menu.h"

#include <array>
#include <string_view>

#include "base/failure.h"
#include "coaching/coaching_advice.h"
#include "data/full_year.h"
#include "data/training_log.h"
#include "data/year_file_name.h"
#include "log_screens/entry_form.h"
#include "log_screens/year_access.h"
#include "log_screens/year_question.h"
#include "reports/month_graph.h"
#include "reports/month_table.h"
#include "reports/race_table.h"
#include "reports/year_graph.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "shell/program_end.h"

namespace sm {

namespace {

struct Choice {
    int row;
    std::string_view text;
};

constexpr std::array<Choice, 8> kChoices{{
    {11, "To add data to the file,                      type `A'"},
    {12, "For a graph of a specific month's training,   type `G'"},
    {13, "For a table of a specific month's training,   type `T'"},
    {14, "For a year's graph of monthly averages,       type `M'"},
    {15, "For a table of race results,                  type `R'"},
    {16, "To access a different year of data,           type `Y'"},
    {17, "For coaching advice,                          type `C'"},
    {18, "To end,                                       type `E'"},
}};

struct Action {
    std::string_view key;
    Whole bar;
    void (*routine)();
};

// The order in which the choices are tested: when a key and a click name different rows in
// one pass, the first of these wins.
constexpr std::array<Action, 8> kActions{{
    {"A", 80, showEntryForm},
    {"C", 128, showCoachingAdvice},
    {"E", 136, endProgram},
    {"Y", 120, accessYear},
    {"G", 88, showMonthGraph},
    {"T", 96, showMonthTable},
    {"M", 104, showYearGraph},
    {"R", 112, showRaceTable},
}};

}  // namespace

void drawMainMenu() {
    failureLocation = kAtMenuDraw;
    clearScreen();
    if (colorMode != kFalse) setColors(7, 1);
    setCursor(8, 23);
    if (entryCount == 0) {
        printText("STRIDEMONITOR Version 4.1", Ending::NewLine);
    } else {
        printText("Ready to access data from " + yearFileNameOf(fullYear(yearText)),
                  Ending::NewLine);
    }
    for (const Choice& choice : kChoices) {
        setCursor(choice.row, 13);
        printText(choice.text, Ending::NewLine);
    }
    drawLine(40, 47, 580, 47);
    drawLine(580, 47, 580, 150);
    drawLine(580, 150, 40, 150);
    drawLine(40, 150, 40, 47);
    drawLine(40, 70, 580, 70);
    if (mousePresent != kFalse) {
        barY = 80;
        previousBarY = 80;
        captureSelectionBar();
        putSelectionBar(80);
        mouseFunction = 4;
        mouseX = 62;
        mouseY = 80;
        MouseCall(mouseFunction, mouseButtons, mouseX, mouseY);
    }
}

namespace {

// The band of pixel rows under the pointer, rows 11 to 18; outside them the bar stays.
void followPointer() {
    mouseFunction = 3;
    MouseCall(mouseFunction, mouseButtons, mouseX, mouseY);
    for (int k = 0; k < 8; ++k) {
        if (mouseY >= 80 + 8 * k && mouseY < 88 + 8 * k) {
            barY = static_cast<Whole>(80 + 8 * k);
            break;
        }
    }
    if (barY != previousBarY) {
        hidePointer();
        putSelectionBar(previousBarY);
        putSelectionBar(barY);
        showPointerAtBar();
    }
}

// The routine that this pass chose, if any.
const Action* chosenAction(const std::string& key) {
    for (const Action& action : kActions) {
        if (key == action.key || (barY == action.bar && mouseButtons == 1)) return &action;
    }
    return nullptr;
}

// Escape at a question gives the routine up. At a year question the year named and the log
// stay as they were before it asked; a year that the routine loaded before the question Escape
// left (a report's month) stays loaded, with its name.
void runChosen(const Action& action) {
    const std::string name = yearFileName;
    const std::string text = yearText;
    const bool loadedBefore = entryCount != 0;
    try {
        action.routine();
    } catch (const ReturnToMenu&) {
        if (loadedBefore || entryCount == 0) {
            yearFileName = name;
            yearText = text;
        }
    }
}

}  // namespace

void showMainMenu() {
    for (;;) {
        drawMainMenu();
        failureLocation = kAtMenuLoop;
        for (;;) {
            std::string key = readKeyNow();
            if (mousePresent != kFalse) followPointer();
            key = upperCase(key);
            if (const Action* action = chosenAction(key)) {
                runChosen(*action);
                break;
            }
            previousBarY = barY;
        }
    }
}

}  // namespace sm
