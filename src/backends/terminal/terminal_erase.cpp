// An erase of the rest of a line sent through curses' own output.
#include "backends/terminal/terminal_erase.h"

#include <term.h>

#include <cstdio>

namespace sm {

void sendEraseOfRest(SCREEN* screen, int y, int x, attr_t attributes, int pair,
                     const char* eraseLine) {
    // These keep curses' record of where the cursor is and which attributes are set, but
    // write to the C library's buffer rather than to the one an update empties: emptied here,
    // before the update that follows, so that the bytes go out in order.
    mvcur_sp(screen, -1, -1, y, x);
    vid_attr_sp(screen, attributes, 0, &pair);
    putp_sp(screen, eraseLine);
    std::fflush(stdout);
}

}  // namespace sm
