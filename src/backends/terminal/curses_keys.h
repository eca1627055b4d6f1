// The keys curses names (its KEY_ codes, from the terminal's description) as key texts.
#pragma once

#include <string>

namespace sm {

// The key text of a key curses names, or empty for one the program has no key for.
std::string cursesKeyText(int key);

}  // namespace sm
