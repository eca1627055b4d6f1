// The terminal's description, read on its own, apart from curses' screens.
#include "backends/terminal/terminal_description.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdint>

namespace sm {

bool terminalDescribedForScreens() {
    int setupError = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &setupError) != OK) return false;
    // tigetstr gives (char*)-1 for a name that is not a string capability.
    const char* address = tigetstr("cup");
    const bool addressable = address != nullptr &&
                             reinterpret_cast<std::uintptr_t>(address) != UINTPTR_MAX &&
                             address[0] != '\0';
    del_curterm(cur_term);
    return addressable;
}

}  // namespace sm
