// Code page 437 and Unicode: for text dumps, and for turning typed text into key codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sm {

// The Unicode character that code page 437 code `code` shows (0 shows as a blank).
char32_t cp437ToUnicode(uint8_t code);

// The code page 437 code of a Unicode character, if it has one.
std::optional<uint8_t> unicodeToCp437(char32_t ch);

// UTF-8 encoding of one character.
std::string utf8(char32_t ch);

// The characters of a UTF-8 text; nothing when it is not well-formed UTF-8: a stray or missing
// continuation byte, a text cut short, an overlong form, a surrogate or a value past U+10FFFF.
// The one decoder of the program: file names, the runner's scripts and the window's text.
std::optional<std::u32string> decodeUtf8(std::string_view text);

// A text of code page 437 codes, as the screen holds and shows it, in UTF-8: the name a typed
// answer gives a file on disk.
std::string cp437TextToUtf8(std::string_view codes);

// A UTF-8 text (a file name) as code page 437 codes for the screen: '?' for a character the
// code page lacks or a control character, and for every byte of a text that is not UTF-8.
std::string utf8TextToCp437(std::string_view text);

}  // namespace sm
