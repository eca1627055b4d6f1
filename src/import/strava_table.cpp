// The service's table of activities, read by the names of its columns.
#include "import/strava_table.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/calendar.h"
#include "import/csv_records.h"
#include "import/field_text.h"
#include "import/iso_time.h"

namespace sm {
namespace {

// Reads a comma-separated table by first mapping its header names to column positions, then
// turning each row into an activity through that map. A header lacking a required column stops the
// reading before any row, which is what lets the row code use the positions unchecked. A fault in
// one row stays with that row, and the rows after it are still read. Dates go through a small
// cursor parser of their own, or through the ISO reader when they open with a digit.
constexpr double kMetresPerKm = 1000;
constexpr double kMetresPerMile = 1609.344;

struct Columns {
    // The first match wins for these; the names below may repeat in a header, so every position is
    // kept in header order.
    std::optional<std::size_t> id, date, type, filename;
    std::vector<std::size_t> distance, moving, elapsed;
};

Columns columnsOf(const CsvRecord& header) {
    Columns columns;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string_view name = trimmed(header.fields[i]);
        if (name == "Activity ID" && !columns.id) columns.id = i;
        if (name == "Activity Date" && !columns.date) columns.date = i;
        if (name == "Activity Type" && !columns.type) columns.type = i;
        if (name == "Filename" && !columns.filename) columns.filename = i;
        if (name == "Distance") columns.distance.push_back(i);
        if (name == "Moving Time") columns.moving.push_back(i);
        if (name == "Elapsed Time") columns.elapsed.push_back(i);
    }
    return columns;
}

std::string_view cell(const CsvRecord& row, std::size_t column) {
    // A row may have fewer fields than the header; a missing cell reads as blank. The view points
    // into the row, so it lasts only until the row changes.
    if (column >= row.fields.size()) return {};
    return trimmed(row.fields[column]);
}

// The first of the columns the row fills, as a number of 0 or more.
std::optional<double> firstNumber(const CsvRecord& row, const std::vector<std::size_t>& columns,
                                  bool& bad) {
    for (const std::size_t column : columns) {
        const std::string_view text = cell(row, column);
        // Only blank cells pass on to the next column. A 0 is returned as a value, and a malformed
        // or negative cell ends the search with `bad` set, even if a later column is good.
        if (text.empty()) continue;
        const auto value = fieldNumber(text);
        if (!value || *value < 0) {
            bad = true;
            return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

// The activity the row gives by itself; a fault names what it lacks.
void readRowActivity(const CsvRecord& row, const Columns& columns, const ReadOptions& options,
                     StravaRow& read) {
    Activity& activity = read.activity;
    const auto fault = [&activity](const std::string& why) {
        activity.fault = activity.where + ": " + why;
    };
    // Needs the date column to be present, which the header check in readStravaTable ensures
    // before any row comes here.
    const std::string_view date = cell(row, *columns.date);
    activity.startUtc = parseStravaDate(date);
    if (!activity.startUtc) return fault(date.empty() ? "no date" : "bad date");
    bool bad = false;
    if (columns.distance.size() >= 2) {
        // The braces make a list of one position, so a blank last column leaves the metres empty
        // instead of falling back to the first, whose unit differs.
        activity.meters = firstNumber(row, {columns.distance.back()}, bad);
    } else if (options.distanceUnit) {
        const auto value = firstNumber(row, columns.distance, bad);
        if (value) {
            // With miles, 5 becomes 5 * 1609.344 = 8046.72 metres.
            activity.meters =
                *value * (options.distanceUnit == DistanceUnit::Km ? kMetresPerKm : kMetresPerMile);
        }
    } else {
        read.needsUnit = true;  // its time is still read, for a ride's line
    }
    if (bad) return fault("bad distance");
    activity.seconds = firstNumber(row, columns.moving, bad);
    // A blank or zero moving time falls back to the elapsed one; a malformed moving time does not,
    // and is a fault.
    if (!bad && (!activity.seconds || *activity.seconds == 0)) {
        activity.seconds = firstNumber(row, columns.elapsed, bad);
    }
    if (bad) return fault("bad time");
}

int monthOfWord(std::string_view word) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "january", "february", "march",     "april",   "may",      "june",
        "july",    "august",   "september", "october", "november", "december"};
    std::string lower(word);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        // Short forms need exactly three letters, as "ju" would fit both June and July; "sept" is
        // the one four-letter form, tied to index 8. The result counts from 1, leaving 0 for no
        // month.
        if (lower == kMonths[i] || (lower.size() == 3 && kMonths[i].starts_with(lower)) ||
            (lower == "sept" && i == 8))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// Reads a run of digits of at most `most` at `at`.
std::optional<int> digits(std::string_view text, std::size_t& at, std::size_t most) {
    int value = 0;
    std::size_t count = 0;
    // Stops after `most` digits even if more follow: "123" with a limit of 2 gives 12 and leaves
    // the 3, which then fails the separator the caller expects. The cursor moves past what was
    // read.
    while (at < text.size() && count < most && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++count;
    }
    if (count == 0) return std::nullopt;
    return value;
}

// Steps over `c` only when it is there. Callers that test the result make the character required;
// those that ignore it make it optional.
bool take(std::string_view text, std::size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

void blanks(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
}

}  // namespace

bool looksLikeStravaTable(std::string_view bytes) {
    CsvRecords records(bytes, ',');
    CsvRecord header;
    if (!records.next(header)) return false;
    const Columns columns = columnsOf(header);
    // Two columns are enough to recognise the table, so one lacking others is still claimed here
    // and readStravaTable can name what is missing.
    return columns.id && columns.filename;
}

StravaTable readStravaTable(std::string_view bytes, const ReadOptions& options) {
    StravaTable table;
    CsvRecords records(bytes, ',');
    CsvRecord row;
    if (!records.next(row)) {
        table.fault = "empty table";
        return table;
    }
    const Columns columns = columnsOf(row);
    std::string missing;
    const auto need = [&missing](bool found, const char* name) {
        // Gathers all the absent names, joined by commas, so that one message lists them together.
        if (!found) missing += (missing.empty() ? "" : ", ") + std::string(name);
    };
    need(columns.id.has_value(), "Activity ID");
    need(columns.date.has_value(), "Activity Date");
    need(columns.type.has_value(), "Activity Type");
    // "Moving Time" is not asked for, since a row without it takes the elapsed time.
    need(!columns.elapsed.empty(), "Elapsed Time");
    need(!columns.distance.empty(), "Distance");
    need(columns.filename.has_value(), "Filename");
    if (!missing.empty()) {
        table.fault = "columns not found: " + missing +
                      " (the table is written in the account's language: ask for the archive "
                      "with the account set to English)";
        return table;
    }
    while (records.next(row)) {
        // Rows of blank cells only, or of no cells, are dropped without a fault.
        if (std::all_of(row.fields.begin(), row.fields.end(),
                        [](const std::string& field) { return trimmed(field).empty(); }))
            continue;
        StravaRow read;
        read.line = row.line;
        read.filename = std::string(cell(row, *columns.filename));
        read.type = std::string(cell(row, *columns.type));
        read.activity.where = "line " + std::to_string(row.line);
        // Another sport is marked, not skipped: its date, distance and time are read below as a
        // run's are.
        if (!isStravaRun(read.type)) read.activity.otherSport = read.type;
        // With a quote left open the cells' bounds are in doubt, so no date or numbers are read
        // from the row; it is still kept, with its line and fault.
        if (row.quoteOpen) {
            read.activity.fault = read.activity.where + ": quote not closed";
        } else {
            readRowActivity(row, columns, options, read);
        }
        table.rows.push_back(std::move(read));
    }
    return table;
}

bool isStravaRun(std::string_view type) {
    return type.empty() || type == "Run" || type == "Trail Run" || type == "Virtual Run";
}

std::optional<std::int64_t> parseStravaDate(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        const auto instant = parseIsoInstant(text);
        if (!instant) return std::nullopt;
        // Rounds down, not toward zero, so an instant before 1970 with a fraction falls in the
        // second that holds it.
        return static_cast<std::int64_t>(std::floor(*instant));
    }
    std::size_t at = 0;
    while (at < text.size() &&
           ((text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z')))
        ++at;
    const int month = monthOfWord(text.substr(0, at));
    if (month == 0) return std::nullopt;
    // The result is ignored: "Sep." and "Sep" both pass. The comma after the year is optional in
    // the same way.
    take(text, at, '.');
    blanks(text, at);
    const auto day = digits(text, at, 2);
    if (!day || !take(text, at, ',')) return std::nullopt;
    blanks(text, at);
    const auto year = digits(text, at, 4);
    // Refuses years written with fewer than four digits, such as "18".
    if (!year || *year < 1000) return std::nullopt;
    take(text, at, ',');
    blanks(text, at);
    auto hour = digits(text, at, 2);
    if (!hour || !take(text, at, ':')) return std::nullopt;
    const auto minute = digits(text, at, 2);
    if (!minute || !take(text, at, ':')) return std::nullopt;
    const auto second = digits(text, at, 2);
    if (!second) return std::nullopt;
    blanks(text, at);
    // Takes all that is left, so any text other than an exact AM or PM mark refuses the date.
    const std::string_view half = text.substr(at);
    if (half == "PM" || half == "pm") {
        if (*hour < 1 || *hour > 12) return std::nullopt;
        // The remainder turns 12 into 0 first: 12 PM gives 12 and 3 PM gives 15, while 12 AM below
        // gives 0.
        hour = *hour % 12 + 12;
    } else if (half == "AM" || half == "am") {
        if (*hour < 1 || *hour > 12) return std::nullopt;
        hour = *hour % 12;
    } else if (!half.empty()) {
        return std::nullopt;
    }
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    if (!isCalendarDay(*year, month, *day)) return std::nullopt;
    // For 3:02:23 PM the day's start gains 54000 + 120 + 23 = 54143 seconds. The 64-bit terms keep
    // days * 86400 from overflowing an int for dates past early 2038.
    return std::int64_t{dayNumberOf({*year, month, *day})} * 86400 + std::int64_t{*hour} * 3600 +
           std::int64_t{*minute} * 60 + *second;
}

}  // namespace sm
