// The main menu: eight choices in a frame, by letter or by a click on the highlighted row.
#pragma once

namespace sm {

// Draws the menu and runs the chosen routines; returns only through a failure or the end.
void showMainMenu();

}  // namespace sm
