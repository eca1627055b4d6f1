// The year question, which the year access, the entry form and the file-error recovery ask.
#pragma once

#include <string>

namespace sm {

// Thrown when the runner leaves a year question or the not-found screen with Escape: whoever
// asked gives up, and the main menu, which catches it, draws itself again.
struct ReturnToMenu {};

// Clears the screen, asks for the last two digits of the year at row 8 (again while the
// answer is empty) and returns the year file name; sets yearText. A yearQuestionNotice is
// shown at row 6 above it, and forgotten once the answer is taken. Escape throws ReturnToMenu,
// with yearText as it was.
std::string askYearFileName();

}  // namespace sm
