// The number reader as it was before the year-file load was made fast, kept as the oracle
// that the fast reader is checked against.
#pragma once

#include <string_view>

#include "base/number_format.h"

namespace sm::reference {

// Grammar and results exactly as the earlier scanNumber: a double and a single, each from
// std::from_chars, with overflow and underflow told apart by the digits.
NumberScan scanNumber(std::string_view text);

}  // namespace sm::reference
