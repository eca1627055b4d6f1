// The end of a run: the routine every normal end goes through, and the status it ends with.
#pragma once

namespace sm {

// Returns to the text screen and ends the run with `exitStatus`.
[[noreturn]] void endProgram();

// 0 for a normal end, 1 after the general error or no-graphics screen.
extern int exitStatus;

}  // namespace sm
