// File-name patterns with * and ?, matched ignoring case: pure.
#pragma once

#include <string_view>

namespace sm {

bool matchesPattern(std::string_view name, std::string_view pattern);

}  // namespace sm
