// The version every program of the system prints for --version.
#pragma once

#include <string_view>

namespace sm {

inline constexpr std::string_view kVersionText = "STRIDEMONITOR Version 4.1";

}  // namespace sm
