// The century of a year text: the year as a runner reads it where the screens print one.
#pragma once

#include <string>
#include <string_view>

namespace sm {

// "26" is 2026 and "88" is 1988: two digits from 00 to 49 are this century, 50 to 99 the last
// one, so a log kept today does not read as a hundred years old. Four digits are the year as
// it is. Any other text ("8", "8X") keeps the "19" the screens have always put before it.
std::string fullYear(std::string_view yearText);

}  // namespace sm
