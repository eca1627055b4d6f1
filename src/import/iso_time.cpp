// ISO 8601 dates and instants read by hand: the C library's readers follow the locale and
// the TZ variable, and these texts must read the same everywhere.
#include "import/iso_time.h"

#include <cstddef>

namespace sm {
namespace {

// Turns a fixed-layout text into numbers by character position, each piece read by the same
// bounded digit reader. The instant reader checks the date at the head, walks a cursor over
// seconds, fraction and zone, and accepts the text only when the cursor ends exactly at its end.
// The zone and date-or-time readers run that check first and then index or re-read the text,
// relying on the layout it has proved. No state is kept between calls.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Exactly `count` digits at `at`, as a number.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The date at the head of `text` (ten characters), or nothing.
std::optional<CalendarDate> dateAtHead(std::string_view text) {
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto day = digitsAt(text, 8, 2);
    // The three reads come first in the test: a day read at 8 proves ten characters, so indexing 4
    // and 7 stays in bounds.
    if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!isCalendarDay(*year, *month, *day)) return std::nullopt;
    return CalendarDate{*year, *month, *day};
}

}  // namespace

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    return dateAtHead(text);
}

std::optional<double> parseIsoInstant(std::string_view text) {
    const auto date = dateAtHead(text);
    // Sixteen characters are the date, the separator and hh:mm, the shortest instant; the fixed
    // positions below need them.
    if (!date || text.size() < 16) return std::nullopt;
    if (text[10] != 'T' && text[10] != 't' && text[10] != ' ') return std::nullopt;
    const auto hour = digitsAt(text, 11, 2);
    const auto minute = digitsAt(text, 14, 2);
    if (!hour || !minute || text[13] != ':') return std::nullopt;
    std::size_t at = 16;
    std::optional<int> second = 0;
    if (at < text.size() && text[at] == ':') {
        second = digitsAt(text, at + 1, 2);
        if (!second) return std::nullopt;
        at += 3;
    }
    if (*hour > 23 || *minute > 59 || *second > 60) return std::nullopt;

    double fraction = 0;
    // The cursor is at 19 only after seconds were read, so a fraction straight after hh:mm is
    // refused.
    if (at == 19 && at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        const std::size_t first = at;
        // Nine digits (nanoseconds) are more than any file means; the rest only have to be
        // digits. One division keeps 0.5 and 0.25 exact.
        int64_t digits = 0;
        double scale = 1;
        while (at < text.size() && isDigit(text[at])) {
            if (at - first < 9) {
                digits = digits * 10 + (text[at] - '0');
                scale *= 10;
            }
            ++at;
        }
        // A point or comma with no digit after it is refused.
        if (at == first) return std::nullopt;
        fraction = static_cast<double>(digits) / scale;
    }

    int offsetMinutes = 0;
    if (at < text.size()) {
        const char zone = text[at];
        if (zone == 'Z' || zone == 'z') {
            ++at;
        } else if (zone == '+' || zone == '-') {
            const auto zoneHour = digitsAt(text, at + 1, 2);
            if (!zoneHour) return std::nullopt;
            at += 3;
            int zoneMinute = 0;
            if (at < text.size()) {
                // For "+05:30" the colon moves the read one on, to 30, giving 330 minutes; "+0530"
                // reads in place. A colon with nothing after it fails in the read.
                const std::size_t minuteAt = text[at] == ':' ? at + 1 : at;
                const auto read = digitsAt(text, minuteAt, 2);
                if (!read) return std::nullopt;
                zoneMinute = *read;
                at = minuteAt + 2;
            }
            if (*zoneHour > 23 || zoneMinute > 59) return std::nullopt;
            offsetMinutes = (*zoneHour * 60 + zoneMinute) * (zone == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    if (at != text.size()) return std::nullopt;

    const int64_t days = dayNumberOf(*date);
    // This may be negative or pass 1440: 01:00+05:30 gives 60 - 330 = -270, which the sum below
    // carries into the day before.
    const int64_t minutes = static_cast<int64_t>(*hour) * 60 + *minute - offsetMinutes;
    const int64_t seconds = days * 86400 + minutes * 60 + *second;
    // The fraction is added, never subtracted, so it counts forward before 1970 too: -1 and .5
    // give -0.5.
    return static_cast<double>(seconds) + fraction;
}

std::optional<int64_t> isoZoneOffset(std::string_view text) {
    // The full parse proves two digits after a sign and two more if anything follows, so the reads
    // below need no bounds checks.
    if (!parseIsoInstant(text)) return std::nullopt;
    // The time holds no sign, so one after it starts the zone.
    const std::size_t sign = text.find_first_of("+-", 16);
    if (sign == std::string_view::npos) return std::nullopt;
    std::string_view zone = text.substr(sign + 1);
    const int hours = (zone[0] - '0') * 10 + (zone[1] - '0');
    zone.remove_prefix(2);
    if (!zone.empty() && zone.front() == ':') zone.remove_prefix(1);
    const int minutes = zone.empty() ? 0 : (zone[0] - '0') * 10 + (zone[1] - '0');
    // Only the minus form of zero gives nothing; +00:00 goes on and returns 0.
    if (hours == 0 && minutes == 0 && text[sign] == '-') return std::nullopt;
    const int64_t seconds = (int64_t{hours} * 60 + minutes) * 60;
    return text[sign] == '-' ? -seconds : seconds;
}

std::optional<CalendarDate> parseIsoDateOrDateTime(std::string_view text) {
    if (text.size() == 10) return parseIsoDate(text);
    if (!parseIsoInstant(text)) return std::nullopt;
    return dateAtHead(text);
}

}  // namespace sm
