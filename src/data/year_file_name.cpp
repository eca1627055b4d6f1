// The name rule of the year files, pure over the names.
#include "data/year_file_name.h"

#include <algorithm>

#include "base/failure.h"
#include "data/calendar.h"
#include "data/full_year.h"

namespace sm {

namespace {

// Holds for empty text too, so callers test the length as well.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Folds only a to z, whatever the locale; bytes from 128 up must match exactly.
char folded(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

}  // namespace

std::string yearFileNameOf(std::string_view yearText) {
    std::string name(yearText);
    name += kYearFileExtension;
    return name;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (folded(a[i]) != folded(b[i])) return false;
    }
    return true;
}

bool hasYearFileExtension(std::string_view name) {
    // The length test must come first: for a shorter name the unsigned subtraction would wrap and
    // substr would throw.
    return name.size() >= kYearFileExtension.size() &&
           sameNameIgnoringCase(name.substr(name.size() - kYearFileExtension.size()),
                                kYearFileExtension);
}

std::string_view yearTextOf(std::string_view fileName) {
    // Only the local view shrinks; the result still points into the caller's characters and must
    // not outlive them.
    if (hasYearFileExtension(fileName)) fileName.remove_suffix(kYearFileExtension.size());
    return fileName;
}

std::string yearFieldOf(std::string_view yearFileName) {
    const std::string_view stem = yearTextOf(yearFileName);
    // Both tests matter: "198X.DAT" has a stem of four but falls through and gives "19".
    if (stem.size() == 4 && allDigits(stem)) return std::string(stem.substr(2));
    return std::string(yearFileName.substr(0, 2));
}

std::optional<int> yearOfFileName(std::string_view name) {
    if (!hasYearFileExtension(name)) return std::nullopt;
    const std::string_view stem = yearTextOf(name);
    if (stem.size() != 2 && stem.size() != 4) return std::nullopt;
    // Only the length was tested above; yearOfText judges the characters.
    return yearOfText(stem);
}

std::string otherYearFileName(std::string_view yearFileName) {
    if (!hasYearFileExtension(yearFileName)) return {};
    const std::string_view stem = yearTextOf(yearFileName);
    const std::string_view extension = yearFileName.substr(stem.size());
    if (!allDigits(stem)) return {};
    if (stem.size() == 2) return fullYear(stem) + std::string(extension);
    // The short form must lead back to the same year: "1926" shortens to "26", which stands for
    // 2026, so it gets no other name.
    if (stem.size() == 4 && fullYear(stem.substr(2)) == stem)
        return std::string(stem.substr(2)) + std::string(extension);
    return {};
}

bool namesSameYear(std::string_view a, std::string_view b) {
    return sameNameIgnoringCase(a, b) || sameNameIgnoringCase(otherYearFileName(a), b);
}

void checkYearFileName(std::string_view yearFileName) {
    const std::string_view stem = yearTextOf(yearFileName);
    // The stem is tested, not the whole name, so ".DAT" and "..DAT" fail here.
    if (stem.empty() || stem == "." || stem == "..") fail(kBadFileName);
    for (const char ch : stem) {
        // Where char is signed, bytes from 128 up would be negative and fail the test below 32
        // without this cast.
        const auto code = static_cast<unsigned char>(ch);
        if (ch == '/' || ch == '\\' || code < 32 || code == 127) fail(kBadFileName);
    }
}

}  // namespace sm
