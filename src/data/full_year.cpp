// The century of a year text.
#include "data/full_year.h"

#include "data/calendar.h"

namespace sm {

std::string fullYear(std::string_view yearText) {
    const auto year = yearOfText(yearText);
    if (!year) return "19" + std::string(yearText);
    // Four digits stand as typed: "0026" is not "26".
    return yearText.size() == 4 ? std::string(yearText) : std::to_string(*year);
}

}  // namespace sm
