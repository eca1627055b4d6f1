// The century of a year text: the year as a runner reads it where the screens print one.
#pragma once

#include <string>
#include <string_view>

namespace sm {

// The year the text names (yearOfText: "26" is 2026 and "88" is 1988; four digits are the year
// as it is). Any other text ("8", "8X") keeps the "19" the screens have always put before it.
std::string fullYear(std::string_view yearText);

}  // namespace sm
