// Start-up from the title screen to the main menu, and the display choice.
#pragma once

namespace sm {

// The whole run, start-up to end, on the installed backend; returns the exit status.
int runProgram();

// Chooses the 16-colour canvas, else the 2-colour one, else the no-graphics screen.
void selectDisplay();

}  // namespace sm
