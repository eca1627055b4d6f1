// ISO 8601 dates and instants as activity files and tables write them, read into civil dates
// and Unix seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "data/calendar.h"

namespace sm {

// "2026-03-05" as a date; nothing for any other text, or for a day the month does not have.
std::optional<CalendarDate> parseIsoDate(std::string_view text);

// An instant, "2026-03-05T07:30:00Z" and its kin, as seconds since 1970-01-01 00:00:00 UTC.
// The date is yyyy-mm-dd, then T (or t, or one blank), then hh:mm or hh:mm:ss, the seconds
// with an optional fraction after a point or a comma, then an optional zone: Z (or z), +hh:mm,
// -hh:mm, +hhmm or +hh. A text without a zone is taken as UTC, which is what the activity files
// that leave it out mean. A leap second (ss = 60) reads as the first second of the next minute. The
// fraction is kept, so that spans between two instants keep it too.
std::optional<double> parseIsoInstant(std::string_view text);

// The offset from UTC, in seconds, that an instant is written in: -18000 for
// "2026-03-05T18:30:00-05:00". Nothing when it says no local time: Z, no zone, or -00:00
// (which says the offset is not known), and for a text that is no instant.
std::optional<int64_t> isoZoneOffset(std::string_view text);

// The date written at the head of a date or a date-time, as it is written (no time zone is
// applied): "2026-03-05" and "2026-03-05T23:30:00-05:00" both give 2026-03-05. The rest of a
// date-time must still be a valid instant.
std::optional<CalendarDate> parseIsoDateOrDateTime(std::string_view text);

}  // namespace sm
