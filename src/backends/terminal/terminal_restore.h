// Giving the terminal back as it was on every way out: the backend's end, exit(), an uncaught
// exception, and the signals that end a process with a core.
#pragma once

#include <string>

namespace sm {

// Called once curses has the terminal. `offBytes` undo what the backend turned on that curses
// does not know of (mouse reporting); `fatalBytes` are all a signal handler writes, as it may
// not call curses: those and curses' own way back (attributes, cursor, the main screen). Holds what
// the program writes to standard error meanwhile, when it goes to the terminal, so that no message
// lands in the middle of a screen; the held text is written once the terminal is back.
void armTerminalRestore(std::string offBytes, std::string fatalBytes);

// Gives the terminal back now (curses ended, reports off, held messages written); later
// calls do nothing.
void restoreTerminal();

}  // namespace sm
