// What the terminal's description says before curses takes the terminal over.
#pragma once

namespace sm {

// Whether TERM names a description that the program can draw with: one that is known and can
// place the cursor (a dumb terminal cannot). Sends nothing to the terminal.
bool terminalDescribedForScreens();

}  // namespace sm
