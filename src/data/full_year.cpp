// The century of a year text.
#include "data/full_year.h"

#include <algorithm>

namespace sm {

namespace {

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

std::string fullYear(std::string_view yearText) {
    if (yearText.size() == 4 && allDigits(yearText)) return std::string(yearText);
    if (yearText.size() == 2 && allDigits(yearText)) {
        return (yearText < "50" ? "20" : "19") + std::string(yearText);
    }
    return "19" + std::string(yearText);
}

}  // namespace sm
