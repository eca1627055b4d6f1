// The CSV table reader: columns by name, one activity a row.
#include "import/csv_activities.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "import/csv_records.h"
#include "import/field_text.h"
#include "import/iso_time.h"

namespace sm {
namespace {

// The header row is turned into a Columns, the index of each name it knows, and the rows fetch
// their cells through it, so the order of columns and unknown ones do not matter. A fault of the
// header refuses the whole file in `file.fault`; a fault of a row stays with its activity and the
// rows after it are still read. Distances end up in miles and times in seconds, whatever the
// columns hold. The separator found in the bytes decides both how records split and how a comma in
// a number is read, so both must use the same one.
constexpr double kKilometersPerMile = 1.609344;
// The largest size_t, which no real column reaches; 0 would be the first column.
constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// Where the columns a row is read from stand in the table.
struct Columns {
    std::size_t date = kNoColumn;
    // Several distance columns may stand in one table; readRow takes the first of miles, km,
    // metres and bare distance that has a filled cell in the row.
    std::size_t miles = kNoColumn;
    std::size_t km = kNoColumn;
    // Minutes and seconds count only as a pair; with either column missing, `time` is read.
    std::size_t minutes = kNoColumn;
    std::size_t seconds = kNoColumn;
    std::size_t time = kNoColumn;
    std::size_t kind = kNoColumn;
    std::size_t sport = kNoColumn;
    std::size_t metres = kNoColumn;
    std::size_t bareDistance = kNoColumn;  // "Distance": its unit comes from the command line
    std::string bareName;                  // that column's name as the header writes it
};

// None is a column that is no distance at all, Bare a distance whose name leaves out the unit.
enum class HeaderUnit { None, Miles, Km, Metres, Bare };

// The words of a header name, split at anything that is not a letter: "Distance (km)" and
// "distance_km" are both {distance, km}.
std::vector<std::string> wordsOf(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter) word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // Only a word with letters is stored, so a run of spaces and brackets adds no empty ones.
        // The clear is needed because a moved-from string has no set content.
        if (!letter && !word.empty()) words.push_back(std::move(word)), word.clear();
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Compares with small letters only, which wordsOf has already made of the name.
HeaderUnit unitWord(const std::string& word) {
    if (word == "mi" || word == "mile" || word == "miles") return HeaderUnit::Miles;
    if (word == "km" || word == "kms" || word == "kilometers" || word == "kilometres")
        return HeaderUnit::Km;
    if (word == "m" || word == "meters" || word == "metres") return HeaderUnit::Metres;
    return HeaderUnit::None;
}

// What a header name says of a distance column, its unit wherever it stands: "Miles",
// "Distance (km)", "distance_km", "Distance [mi]", "Total distance (m)"; "Distance" alone is
// Bare. Any other word ("Max Speed (km/h)") makes it no distance column.
HeaderUnit distanceColumnUnit(std::string_view name) {
    const std::vector<std::string> words = wordsOf(name);
    bool distance = false;
    HeaderUnit unit = HeaderUnit::None;
    for (const std::string& word : words) {
        const HeaderUnit named = unitWord(word);
        if (word == "distance") {
            distance = true;
        } else if (named != HeaderUnit::None && unit == HeaderUnit::None) {
            // Only the first unit is taken. A second one falls to the branch below and rules the
            // column out: "km miles" gives None.
            unit = named;
        } else if (word != "total") {
            return HeaderUnit::None;
        }
    }
    if (unit == HeaderUnit::Metres && !distance) return HeaderUnit::None;  // "m" alone
    // A unit is enough without the word distance, so "Total km" is Km.
    if (unit != HeaderUnit::None) return unit;
    return distance ? HeaderUnit::Bare : HeaderUnit::None;
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    // Done by hand so that the locale has no say and bytes outside ASCII stay as they are.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// Exact names are tried first, and the words of a distance only for a name that matched none of
// them. The header "Date,Distance (km),Time" gives date 0, km 1 and time 2.
Columns columnsOf(const CsvRecord& header) {
    Columns columns;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name = lowerAscii(trimmed(header.fields[i]));
        // The first column of a name is the one read.
        std::size_t* slot = nullptr;
        if (name == "date") slot = &columns.date;
        if (name == "miles") slot = &columns.miles;
        if (name == "km") slot = &columns.km;
        if (name == "minutes") slot = &columns.minutes;
        if (name == "seconds") slot = &columns.seconds;
        if (name == "time") slot = &columns.time;
        if (name == "kind") slot = &columns.kind;
        if (name == "activity type" || name == "type" || name == "sport" ||
            name == "kind of activity")
            slot = &columns.sport;
        if (slot == nullptr) {
            switch (distanceColumnUnit(name)) {
                case HeaderUnit::Miles:
                    slot = &columns.miles;
                    break;
                case HeaderUnit::Km:
                    slot = &columns.km;
                    break;
                case HeaderUnit::Metres:
                    slot = &columns.metres;
                    break;
                case HeaderUnit::Bare:
                    // Kept for the first such column only, in step with the index set below, and
                    // from the header's own field, as `name` is already in small letters.
                    if (columns.bareDistance == kNoColumn)
                        columns.bareName = std::string(trimmed(header.fields[i]));
                    slot = &columns.bareDistance;
                    break;
                case HeaderUnit::None:
                    break;
            }
        }
        // Different spellings share a slot: with "Miles" and then "Distance (mi)", the left one is
        // read and the other ignored.
        if (slot != nullptr && *slot == kNoColumn) *slot = i;
    }
    return columns;
}

// The header row and its columns; false when the bytes hold no row at all.
bool readHeader(CsvRecords& records, CsvRecord& header, Columns& columns) {
    if (!records.next(header)) return false;
    columns = columnsOf(header);
    return true;
}

std::string_view cell(const CsvRecord& row, std::size_t column) {
    // A column the table lacks, a row too short to reach it and an empty cell all look the same to
    // the caller: empty text.
    if (column == kNoColumn || column >= row.fields.size()) return {};
    return trimmed(row.fields[column]);
}

// A number of a cell, not below 0; under semicolons a decimal comma is the point.
std::optional<double> cellNumber(std::string_view text, char separator) {
    std::optional<double> value;
    // Only where the comma is not the separator can it be a decimal mark: "5,25" becomes 5.25.
    if (separator == ';' && text.find(',') != std::string_view::npos) {
        std::string number(text);
        std::replace(number.begin(), number.end(), ',', '.');
        value = fieldNumber(number);
    } else {
        value = fieldNumber(text);
    }
    // Text that is no number and a number below 0 give the same nothing; the caller words the
    // fault.
    if (!value || *value < 0) return std::nullopt;
    return value;
}

bool allDigits(std::string_view text) {
    // The test for empty is needed, as all_of is true of an empty range; it is what refuses ":30",
    // whose first part has no digits.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "h:mm:ss" or "m:ss" as seconds, the last part with an optional fraction.
std::optional<double> clockSeconds(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    // The text after the last colon is a part too, so "30" gives one part and is refused below. At
    // the last part the length passed to substr is huge, and substr cuts it to the end of the
    // text.
    while (true) {
        const auto colon = text.find(':', from);
        parts.push_back(text.substr(from, colon - from));
        if (colon == std::string_view::npos) break;
        from = colon + 1;
    }
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    double total = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const bool last = i + 1 == parts.size();
        // Past the first part: two digits below 60, the seconds perhaps with a fraction.
        const std::string_view whole = last ? part.substr(0, part.find_first_of(".,")) : part;
        // The first part may have any number of digits, so "125:30" is 7530 seconds, while "7:5"
        // is refused for its single digit. Signs and exponents before the fraction fail the digit
        // test.
        if (!allDigits(whole) || (i > 0 && whole.size() != 2)) return std::nullopt;
        const auto value = cellNumber(part, last ? separator : ',');
        if (!value || (i > 0 && *value >= 60)) return std::nullopt;
        // Each step moves the sum up one unit: "1:02:03.5" goes 1, then 62, then 3723.5.
        total = total * 60 + *value;
    }
    return total;
}

// Reads one row into `activity`; gives the fault text (without the line) or nothing.
std::optional<std::string> readRow(const CsvRecord& row, const Columns& columns, char separator,
                                   const ReadOptions& options, Activity& activity) {
    // Tested before any cell is read, as an open quote leaves it unknown where the cells end.
    if (row.quoteOpen) return "quote not closed";

    // A row of another sport is passed over by its word, whatever else it holds.
    const std::string_view sport = cell(row, columns.sport);
    // Found anywhere in the word, so "Trail Run" and "running" both count as runs; an empty cell
    // or no such column does too. The row is still read on, so an activity of another sport can
    // carry a fault as well.
    if (!sport.empty() && lowerAscii(sport).find("run") == std::string::npos) {
        activity.otherSport = std::string(sport);
    }

    const std::string_view date = cell(row, columns.date);
    if (date.empty()) return "no date";
    activity.date = parseIsoDateOrDateTime(date);
    if (!activity.date) return "bad date";

    const std::string_view miles = cell(row, columns.miles);
    const std::string_view km = cell(row, columns.km);
    const std::string_view metres = cell(row, columns.metres);
    const std::string_view bare =
        options.distanceUnit ? cell(row, columns.bareDistance) : std::string_view{};
    // An empty cell passes on to the next distance column, but a filled one that cannot be read
    // ends the row with a fault, even if another column holds a good value.
    if (!miles.empty()) {
        activity.miles = cellNumber(miles, separator);
        if (!activity.miles) return "bad miles";
    } else if (!km.empty()) {
        const auto kilometers = cellNumber(km, separator);
        if (!kilometers) return "bad km";
        activity.miles = *kilometers / kKilometersPerMile;
    } else if (!metres.empty()) {
        const auto value = cellNumber(metres, separator);
        if (!value) return "bad distance";
        // Metres to kilometres to miles: 5000 becomes 5, then about 3.107.
        activity.miles = *value / 1000 / kKilometersPerMile;
    } else if (!bare.empty()) {
        const auto value = cellNumber(bare, separator);
        if (!value) return "bad distance";
        // Reached only with a unit in the options, since `bare` is left empty without one; a unit
        // other than Km means the value is already miles.
        activity.miles =
            options.distanceUnit == DistanceUnit::Km ? *value / kKilometersPerMile : *value;
    } else {
        return "no distance";
    }

    // The columns decide here, not the cells: where the table has both, `time` is not read even if
    // both cells are empty.
    if (columns.minutes != kNoColumn && columns.seconds != kNoColumn) {
        const std::string_view minutes = cell(row, columns.minutes);
        const std::string_view seconds = cell(row, columns.seconds);
        if (minutes.empty() && seconds.empty()) return "no time";
        // One empty cell of the two counts as 0: minutes "42" with no seconds is 2520. The minutes
        // may pass 59, the seconds may not.
        const auto minuteValue = minutes.empty() ? 0.0 : cellNumber(minutes, separator);
        if (!minuteValue) return "bad minutes";
        const auto secondValue = seconds.empty() ? 0.0 : cellNumber(seconds, separator);
        if (!secondValue || *secondValue >= 60) return "bad seconds";
        activity.seconds = *minuteValue * 60 + *secondValue;
    } else {
        const std::string_view time = cell(row, columns.time);
        if (time.empty()) return "no time";
        activity.seconds = clockSeconds(time, separator);
        if (!activity.seconds) return "bad time";
    }

    // An empty cell leaves `activity.kind` at its default; anything but T or R is a fault.
    const std::string_view kind = cell(row, columns.kind);
    if (kind == "T" || kind == "t") {
        activity.kind = 'T';
    } else if (kind == "R" || kind == "r") {
        activity.kind = 'R';
    } else if (!kind.empty()) {
        return "bad kind";
    }
    return std::nullopt;
}

// True also of a row with no fields, so blank lines and rows of bare separators are passed over
// rather than reported as having no date.
bool allEmpty(const CsvRecord& row) {
    return std::all_of(row.fields.begin(), row.fields.end(),
                       [](const std::string& field) { return trimmed(field).empty(); });
}

}  // namespace

// Needs no more than a date column, so a table that lacks a distance or time still counts and
// readCsv can say what is missing.
bool looksLikeCsv(std::string_view bytes) {
    CsvRecords records(bytes, detectSeparator(bytes));
    CsvRecord header;
    Columns columns;
    return readHeader(records, header, columns) && columns.date != kNoColumn;
}

// The stricter test, with the columns readCsv asks for. A bare "Distance" is enough here, though
// readCsv refuses such a table when it has no other distance column and no unit is given.
bool looksLikeRunTable(std::string_view bytes) {
    CsvRecords records(bytes, detectSeparator(bytes));
    CsvRecord header;
    Columns columns;
    return readHeader(records, header, columns) && columns.date != kNoColumn &&
           (columns.miles != kNoColumn || columns.km != kNoColumn || columns.metres != kNoColumn ||
            columns.bareDistance != kNoColumn) &&
           (columns.time != kNoColumn ||
            (columns.minutes != kNoColumn && columns.seconds != kNoColumn));
}

ActivityFile readCsv(std::string_view bytes) {
    return readCsv(bytes, {});
}

ActivityFile readCsv(std::string_view bytes, const ReadOptions& options) {
    ActivityFile file;
    const char separator = detectSeparator(bytes);
    CsvRecords records(bytes, separator);
    CsvRecord row;
    Columns columns;
    if (!readHeader(records, row, columns)) {
        file.fault = "empty table";
        return file;
    }
    // Only the first thing missing is named, in the order date, distance, time. A bare distance is
    // looked at only where no column with a unit exists.
    if (columns.date == kNoColumn) {
        file.fault = "no date column";
    } else if (columns.miles == kNoColumn && columns.km == kNoColumn &&
               columns.metres == kNoColumn) {
        if (columns.bareDistance == kNoColumn) {
            file.fault = "no miles or km column";
        } else if (!options.distanceUnit) {
            file.fault = "column \"" + columns.bareName + "\" has no unit: give --km or --miles";
        }
    } else if (columns.time == kNoColumn &&
               (columns.minutes == kNoColumn || columns.seconds == kNoColumn)) {
        file.fault = "no time column (minutes and seconds, or time)";
    }
    if (!file.fault.empty()) return file;

    // A row a line, mostly: room for them all at once rather than moves as the list grows.
    file.activities.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    while (records.next(row)) {
        if (allEmpty(row)) continue;
        Activity activity;
        activity.where = "line " + std::to_string(row.line);
        if (const auto fault = readRow(row, columns, separator, options, activity)) {
            activity.fault = activity.where + ": " + *fault;
        }
        // A row with a fault is kept in the list, with whatever was read before the fault, so the
        // caller has to look at `fault` before using the values.
        file.activities.push_back(std::move(activity));
    }
    return file;
}

}  // namespace sm
