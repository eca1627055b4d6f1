// The small text helpers the activity readers share: trimming, one number field, the sport a
// file's own word names, and whether text is UTF-8.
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

// What a file's word for its sport says (a GPX track's `type`, a TCX activity's `Sport`).
enum class SportWord {
    Run,      // names running, or is empty
    Other,    // names another sport in words: a ride, a hike, a swim
    Unknown,  // a number or a word the importer does not know: taken as a run, and named
};
SportWord sportOfWord(std::string_view word);

// Whether the bytes are well-formed UTF-8 (no overlong form, no surrogate, nothing past
// U+10FFFF).
bool isUtf8(std::string_view bytes);

}  // namespace sm
