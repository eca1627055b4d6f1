// Start-up from the title screen to the main menu, the display choice, and the end.
#pragma once

namespace sm {

// The whole run, start-up to end, on the installed backend; returns the exit status.
int runProgram();

// Chooses the 16-colour canvas, else the 2-colour one, else the no-graphics screen.
void selectDisplay();

// Returns to the text screen and ends the run with `exitStatus`.
[[noreturn]] void endProgram();

// 0 for a normal end, 1 after the general error or no-graphics screen.
extern int exitStatus;

}  // namespace sm
