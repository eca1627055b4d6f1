// Trimming and number fields for the activity readers.
#include "import/field_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/number_format.h"

namespace sm {

// Turns raw field text into values for the readers: a trimmed view, a finite number, a sport class
// or a UTF-8 verdict. Trimming comes first for both numbers and sport words, so blanks around them
// do not matter. The trimmed result is a view into the caller's text and lives only as long as
// that text.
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
    // The scan has to cover the whole field, so a number with text left after it gives nothing
    // rather than its leading part.
    if (scan.length != field.size() || !std::isfinite(scan.value)) return std::nullopt;
    return scan.value;
}

SportWord sportOfWord(std::string_view word) {
    std::string lower(trimmed(word));
    for (char& ch : lower) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    // Tested before the other stems, so "running_workout" is a run although it also holds
    // "workout".
    if (lower.empty() || lower.find("run") != std::string::npos) return SportWord::Run;
    // The stems of the sports that apps write in words, in English as the apps write them;
    // a stem matches inside a longer word ("mountain_biking", "e_bike_ride", "nordic_ski").
    constexpr std::array<std::string_view, 34> kOtherSports = {
        "ride",       "cycl",    "bik",      "hik",        "walk",      "swim",     "ski",
        "row",        "paddl",   "kayak",    "canoe",      "skat",      "driv",     "motor",
        "sail",       "surf",    "golf",     "climb",      "snowboard", "snowshoe", "mountaineer",
        "boat",       "yoga",    "ellipt",   "transition", "horse",     "fly",      "flight",
        "wheelchair", "workout", "strength", "tennis",     "soccer",    "football"};
    for (const std::string_view stem : kOtherSports) {
        if (lower.find(stem) != std::string::npos) return SportWord::Other;
    }
    return SportWord::Unknown;
}

bool isUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 0;
        uint32_t code = 0;
        // C0 and C1 could only start overlong forms, so two-byte leads begin at C2; a stray
        // continuation byte falls through to the refusal.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1FU;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0FU;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07U;
        } else {
            return false;
        }
        if (bytes.size() - at < length) return false;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if ((next & 0xC0U) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6U) | (next & 0x3FU);
        }
        const uint32_t least = length == 3 ? 0x800 : 0x10000;
        // Two-byte forms need no check here, as a lead of C2 already gives at least 0x80. E0 80 80
        // decodes to 0, below 0x800, and is refused.
        if (length > 2 && code < least) return false;
        // ED A0 80 decodes to 0xD800 and F4 90 80 80 to 0x110000; both pass the lead-byte ranges
        // and are stopped only here.
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        at += length;
    }
    return true;
}

}  // namespace sm
