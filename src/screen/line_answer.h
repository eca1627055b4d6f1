// How a typed answer line reads as one text, whole or real item: pure, shared by the line input.
#pragma once

#include <string>
#include <string_view>

#include "base/numeric.h"

namespace sm {

enum class AnswerStatus {
    Ok,
    Redo,      // not an item of that kind, or more than blanks after it
    Overflow,  // a number outside the item's range
};

template <typename T>
struct Answer {
    AnswerStatus status = AnswerStatus::Ok;
    T value{};
};

// Leading blanks skipped; an unquoted comma ends the text, which drops its trailing blanks;
// a text in double quotes may hold commas. Only blanks may follow the item.
Answer<std::string> parseTextAnswer(std::string_view line);
// An empty answer gives 0.
Answer<Real> parseRealAnswer(std::string_view line);
// The typed value rounded to the nearest whole, ties to even; -32768 to 32767.
Answer<Whole> parseWholeAnswer(std::string_view line);

}  // namespace sm
