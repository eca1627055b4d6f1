// Trimming and number fields for the activity readers.
#include "import/field_text.h"

#include <cmath>

#include "platform/number_format.h"

namespace sm {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::optional<double> fieldNumber(std::string_view text) {
    const std::string_view field = trimmed(text);
    if (field.empty()) return std::nullopt;
    const NumberScan scan = scanNumber(field);
    if (scan.length != field.size() || !std::isfinite(scan.value)) return std::nullopt;
    return scan.value;
}

}  // namespace sm
