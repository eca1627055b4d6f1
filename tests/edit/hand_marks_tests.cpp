// Which imported runs an edit marks, and whether each was changed or taken out.
#include "edit/hand_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/calendar.h"
#include "support/time_zone.h"

namespace sm {
namespace {

// Days of a run are given in TZ: the test's are given in UTC.
class HandMarks : public ::testing::Test {
    testing::TimeZoneForTest zone_{"UTC"};
};

// A 20-minute run of 3335.85 m (2.07 miles) imported at 07:00 UTC on a day of March 2026.
RecordLine imported(int day) {
    RecordLine line;
    line.start = int64_t{dayNumberOf({2026, 3, day})} * 86400 + int64_t{7} * 3600;
    line.seconds = 1200;
    line.metres = 3335.85;
    line.yearFile = "26.DAT";
    line.source = "watch/" + std::to_string(day) + ".gpx";
    return line;
}

LogEntry entry(int month, int day, Real miles = 2.07F) {
    LogEntry run;
    run.kind = "T";
    run.month = static_cast<Real>(month);
    run.day = static_cast<Real>(day);
    run.year = 26;
    run.miles = miles;
    run.minutes = 20;
    return run;
}

TEST_F(HandMarks, eachNewEntryStandsForOneChangedRunAtMost) {
    const std::vector<RecordLine> record = {imported(5), imported(7), imported(9)};
    const std::vector<LogEntry> before = {entry(3, 5), entry(3, 7), entry(3, 9)};
    const struct {
        const char* what;
        std::vector<LogEntry> after;
        std::vector<std::string> marks;  // "source by" for each mark, in the record's order
    } cases[] = {
        {"nothing changed", before, {}},
        {"one taken out", {entry(3, 5), entry(3, 9)}, {"watch/7.gpx removed"}},
        {"one's miles mended", {entry(3, 5), entry(3, 7), entry(3, 9, 3)}, {"watch/9.gpx changed"}},
        // The run moved to April is the one changed; the other one of the same miles and
        // time is taken out, not counted as changed into that same entry again.
        {"one moved and one taken out",
         {entry(4, 5), entry(3, 9)},
         {"watch/5.gpx changed", "watch/7.gpx removed"}},
        {"one moved and two taken out",
         {entry(4, 5)},
         {"watch/5.gpx changed", "watch/7.gpx removed", "watch/9.gpx removed"}},
        {"two moved",
         {entry(4, 5), entry(4, 7), entry(3, 9)},
         {"watch/5.gpx changed", "watch/7.gpx changed"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> said;
        for (const RecordLine& mark : handMarks(before, c.after, record, "26.DAT", 2026))
            said.push_back(mark.source + (mark.byHand == ByHand::Changed   ? " changed"
                                          : mark.byHand == ByHand::Removed ? " removed"
                                                                           : " not marked"));
        EXPECT_EQ(said, c.marks) << c.what;
    }
}

}  // namespace
}  // namespace sm
