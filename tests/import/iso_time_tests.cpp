// Tests of the ISO 8601 date and instant readers.
#include "import/iso_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace sm {
namespace {

// Runs tables of texts through three readers: parseIsoInstant gives seconds since 1970 in UTC,
// isoZoneOffset the offset as written, and parseIsoDateOrDateTime the calendar day as written. An
// empty optional in a table means that the reader must give nothing for that text. Each test walks
// its own table and prints the text of a failing case; the tests share no state, so a new form is
// covered by adding a row.
struct InstantCase {
    std::string_view text;
    std::optional<double> unixSeconds;
};

// The offset is taken off to reach UTC: 08:30 at +01:00 and 02:00 at -05:30 are both 07:30Z. The
// leap second 23:59:60 counts as the first second of the next day, while 24:00:00 is refused.
TEST(IsoInstant, readsZonesFractionsAndRejectsTheRest) {
    const InstantCase cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-03-05T07:30:00Z", 1772695800},
        {"2026-03-05t07:30:00z", 1772695800},
        {"2026-03-05 07:30:00Z", 1772695800},
        {"2026-03-05T07:30:00", 1772695800},  // no zone: UTC
        {"2026-03-05T07:30Z", 1772695800},    // no seconds
        {"2026-03-05T08:30:00+01:00", 1772695800},
        {"2026-03-05T02:00:00-05:30", 1772695800},
        {"2026-03-05T08:30:00+0100", 1772695800},
        {"2026-03-05T09:30:00+02", 1772695800},
        {"2026-03-05T07:30:00.25Z", 1772695800.25},
        {"2026-03-05T07:30:00,5Z", 1772695800.5},
        {"2026-03-05T07:30:00.1234567890123Z", 1772695800.123456789},
        {"2024-02-29T00:00:00Z", 1709164800},       // a leap day
        {"2000-03-01T00:00:00Z", 951868800},        // after the 400-year leap day
        {"1969-12-31T23:59:59Z", -1},               // before the epoch
        {"2016-12-31T23:59:60Z", 1483228800},       // a leap second
        {"2026-03-05T00:30:00+01:00", 1772667000},  // the day before in UTC
        {"2023-02-29T00:00:00Z", std::nullopt},     // no such day
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-03-05T24:00:00Z", std::nullopt},
        {"2026-03-05T07:60:00Z", std::nullopt},
        {"2026-03-05T07:30:00.Z", std::nullopt},
        {"2026-03-05T07:30:00+1:00", std::nullopt},
        {"2026-03-05T07:30:00+01:00x", std::nullopt},
        {"2026-03-05T07:30:00 Z", std::nullopt},
        {"2026-03-05", std::nullopt},
        {"2026-3-05T07:30:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const InstantCase& c : cases) {
        const auto read = parseIsoInstant(c.text);
        // Ends the test on a mismatch, so below this line a value read means that the case has one
        // to dereference too.
        ASSERT_EQ(read.has_value(), c.unixSeconds.has_value()) << c.text;
        if (read) {
            // Doubles near 1.77e9 lie about 2.4e-7 apart, so 1e-6 leaves room for a few steps of
            // rounding in the fraction.
            EXPECT_NEAR(*read, *c.unixSeconds, 1e-6) << c.text;
        }
    }
}

// Offsets are seconds east of UTC: +05:30 is 19800. A written +00:00 gives 0, but -00:00, Z and no
// zone give nothing, as does text that does not parse, so an empty result alone does not prove the
// text valid.
TEST(IsoZone, givesTheOffsetWrittenAndNothingForUtcOrAnOffsetNotKnown) {
    const struct {
        std::string_view text;
        std::optional<int64_t> offset;
    } cases[] = {
        {"2026-03-05T18:30:00-05:00", -5 * 3600},
        {"2026-03-05T08:30:00+0100", 3600},
        {"2026-03-05T09:30:00.5+02", 2 * 3600},
        {"2026-03-05T13:00:00+05:30", 5 * 3600 + 1800},
        {"2026-03-05T07:30:00+00:00", 0},
        {"2026-03-05T07:30:00-00:00", std::nullopt},
        {"2026-03-05T07:30:00Z", std::nullopt},
        {"2026-03-05T07:30:00", std::nullopt},
        {"2026-03-05T07:30:00+01:00x", std::nullopt},
        {"2026-03-05", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isoZoneOffset(c.text), c.offset) << c.text;
    }
}

struct DateCase {
    std::string_view text;
    std::optional<CalendarDate> date;
};

// The time is dropped from the result but still checked: hour 25 refuses the whole text.
TEST(IsoDate, takesTheDateOfADateTimeAsWritten) {
    const DateCase cases[] = {
        {"2026-03-05", CalendarDate{2026, 3, 5}},
        {"1988-12-31", CalendarDate{1988, 12, 31}},
        // The zone does not move the date: the runner wrote the day it was.
        {"2026-03-05T23:30:00-05:00", CalendarDate{2026, 3, 5}},
        {"2026-03-05 07:15", CalendarDate{2026, 3, 5}},
        {"2026-03-05T25:00:00", std::nullopt},
        {"2026-02-29", std::nullopt},
        {"2026-03-5", std::nullopt},
        {"05.03.2026", std::nullopt},
        {"2026-03-05x", std::nullopt},
    };
    for (const DateCase& c : cases) {
        const auto read = parseIsoDateOrDateTime(c.text);
        ASSERT_EQ(read.has_value(), c.date.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(read->year, c.date->year) << c.text;
            EXPECT_EQ(read->month, c.date->month) << c.text;
            EXPECT_EQ(read->day, c.date->day) << c.text;
        }
    }
}

}  // namespace
}  // namespace sm
