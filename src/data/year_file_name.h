// The name of a year file: the year text as typed followed by ".DAT", the year field its lines
// carry, which names of a folder are year files, and the two names one year can have.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sm {

inline constexpr std::string_view kYearFileExtension = ".DAT";
// The names the not-found screen lists as the year files of the folder.
inline constexpr std::string_view kYearFilePattern = "*.DAT";

// The file of a year text: "26" names 26.DAT, "1988" 1988.DAT, "8" 8.DAT.
std::string yearFileNameOf(std::string_view yearText);

// Whether a name ends in the extension, in any case ("26.DAT", "26.dat").
bool hasYearFileExtension(std::string_view name);

// The year text of a file name: the text before its extension (in any case); a name without
// one stands as it is.
std::string_view yearTextOf(std::string_view fileName);

// The year field that a year file's name gives its lines: the last two digits of a year of four
// ("2026.DAT" gives "26", so that its lines do not carry the year 20 and every report 12/14/20),
// else the first two characters of the name ("88.DAT" gives "88", "8.DAT" gives "8.").
std::string yearFieldOf(std::string_view yearFileName);

// The full year of a name that is a year file's as the companions list them: two or four
// digits and the extension in any case ("26.DAT" 2026, "1988.dat" 1988); nothing for any other.
std::optional<int> yearOfFileName(std::string_view name);

// The other name of a year file's year: "2026.DAT" for "26.DAT" and "26.DAT" for "2026.DAT",
// in the extension's case as given; empty for a name of no such year ("1926.DAT", "8X.DAT").
std::string otherYearFileName(std::string_view yearFileName);

// The same name ignoring the case of A to Z, as names on the disk are matched.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// Whether two year file names name one year: the same name ignoring the case of A to Z, or
// one the other name of the other's year.
bool namesSameYear(std::string_view a, std::string_view b);

// Fails with a bad file name (64) unless the name stays in the current folder: a year text
// that is not empty, ".", or "..", with no path separator and no control character.
void checkYearFileName(std::string_view yearFileName);

}  // namespace sm
