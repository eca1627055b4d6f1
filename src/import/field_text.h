// The small text helpers the activity readers share: trimming and reading one number field.
#pragma once

#include <optional>
#include <string_view>

namespace sm {

// `text` without the blanks, tabs, CRs and LFs around it.
std::string_view trimmed(std::string_view text);

// The number a whole field holds (blanks around it allowed) through the program's own number
// reader, so that it reads the same under every locale; nothing when the field holds anything
// else or a value beyond the double range.
std::optional<double> fieldNumber(std::string_view text);

}  // namespace sm
