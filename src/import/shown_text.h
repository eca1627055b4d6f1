// Text from outside made safe to print, and UTF-16 files read as UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sm {

// A file's name or any text taken from a file as it may appear on a terminal: a backslash
// doubled, the control characters as \n, \r, \t or three octal digits (\033), and every byte
// that is not part of well-formed UTF-8, or that encodes a C1 control, as three octal digits,
// so that nothing in a name can move the cursor, change colours or split a line.
// A text escaped once already (the record's names) keeps its backslashes with `doubleBackslash`
// false.
std::string escapedText(std::string_view text, bool doubleBackslash = true);

enum class Utf16 { No, Decoded, Broken };

// Bytes that open with a UTF-16 byte-order mark, or with "<" in either UTF-16 byte order as an
// XML document without one does, are decoded into `utf8` (the mark becomes UTF-8's): Decoded,
// or Broken for an odd length or a lone surrogate. No for any other bytes.
Utf16 decodeUtf16(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& utf8);

}  // namespace sm
