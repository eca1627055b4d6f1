// Timings of pointer moves and window updates for the pointer-path figures, kept only when the
// environment names a file for them.
#pragma once

namespace sm::present_trace {

// With SM_PRESENT_TRACE set to a file name, the window notes when each pointer move reached
// it and when each update of the window started and ended, and the notes are written to that
// file when the program exits, however it exits: one line each, "move T" or "update T0 T1
// ROWS" (microseconds on a monotonic clock; ROWS the window rows sent). Without the variable
// nothing is noted or written.
bool enabled();
void move();
void updateStarts();
void updateEnds(int windowRows);

}  // namespace sm::present_trace
