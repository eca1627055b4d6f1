// Text and picture dumps of a shown frame, as the scripted runner writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/backend.h"

namespace sm::replay {

// "mode ...", "cursor ROW COL", 25 rows of characters in UTF-8, an empty line, and 25 rows
// of colour digits ('.' where nothing was printed).
std::string textDump(const Frame& frame);

// The size of a picture shown as the window shows the canvas.
struct PngSize {
    int width = 0;
    int height = 0;
};

// "WIDTHxHEIGHT", each from 1 to 10000, as the runner's --png-size takes it.
std::optional<PngSize> parsePngSize(std::string_view text);

// The frame in the colours shown, as a 16-colour palette picture: one pixel per canvas pixel,
// or, given a size, the canvas stretched nearest-neighbour into the largest 4:3 area of a
// picture of that size with black bars around it, as the window shows it. False when it could
// not be written.
bool writePng(const Frame& frame, const std::string& path,
              std::optional<PngSize> shownSize = std::nullopt);

}  // namespace sm::replay
