// The main menu: eight choices in a frame, by letter or by a click on the highlighted row.
#pragma once

namespace sm {

// Draws the menu and runs the chosen routines; returns only through a failure or the end.
void showMainMenu();

// Draws the menu afresh: title line, choices, frame, and the bar when a pointer is present.
void drawMainMenu();

}  // namespace sm
