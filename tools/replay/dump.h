// Text and picture dumps of a shown frame, as the scripted runner writes them.
#pragma once

#include <string>

#include "platform/backend.h"

namespace sm::replay {

// "mode ...", "cursor ROW COL", 25 rows of characters in UTF-8, an empty line, and 25 rows
// of colour digits ('.' where nothing was printed).
std::string textDump(const Frame& frame);

// 640 x 200 RGB, one pixel per canvas pixel, in the colours shown. False when it could not
// be written.
bool writePng(const Frame& frame, const std::string& path);

}  // namespace sm::replay
