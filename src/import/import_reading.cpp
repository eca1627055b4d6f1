// The activities of the files read, and their order for the writing.
#include "import/import_reading.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

#include "import/import_lines.h"

namespace sm {

// Pairs each activity of a file with its entry, then sorts the combined list by date and picks out
// other sports for twin matching. A fault of the whole file is tested before a foreign kind, and
// either returns with no activities.
FileActivities activitiesOfFile(const ActivityFile& read, const std::string& shown, bool race) {
    FileActivities taken;
    if (!read.fault.empty()) {
        taken.fault = read.fault;
        return taken;
    }
    if (!read.notActivities.empty()) {
        taken.notActivities = read.notActivities;
        return taken;
    }
    if (read.activities.empty()) {
        taken.fault = noActivityText();
        return taken;
    }
    taken.activities.reserve(read.activities.size());
    for (const Activity& activity : read.activities) {
        // An activity with a fault of its own is kept too, so one bad activity does not refuse its
        // neighbours.
        taken.activities.push_back(
            {activity, entryOfActivity(activity, race), shown, activityShown(shown, activity)});
    }
    return taken;
}

bool waitsForItsYear(const ReadActivity& item) {
    // An entry fault alone does not exclude the item: if it has a date it waits, and screen()
    // reports it.
    return item.activity.fault.empty() && item.imported.date.year != 0;
}

void sortByStarts(std::vector<ReadActivity>& read) {
    std::stable_sort(read.begin(), read.end(), [](const ReadActivity& a, const ReadActivity& b) {
        const CalendarDate& x = a.imported.date;
        const CalendarDate& y = b.imported.date;
        const auto start = [](const ReadActivity& item) {
            // The largest value puts a row without a start after that day's timed runs, yet before
            // the next day's.
            return item.activity.startUtc.value_or(INT64_MAX);
        };
        return std::tuple(x.year, x.month, x.day, start(a)) <
               std::tuple(y.year, y.month, y.day, start(b));
    });
}

std::vector<RecordLine> otherSportsOf(const std::vector<ReadActivity>& read) {
    std::vector<RecordLine> lines;
    for (const ReadActivity& other : read) {
        // sameRun() compares start and metres, so both must exist; it ignores seconds, hence the 0
        // below.
        if (!other.activity.otherSport.empty() && other.activity.startUtc && other.activity.meters)
            lines.push_back({*other.activity.startUtc,
                             0,
                             *other.activity.meters,
                             {},
                             other.shown,
                             other.activity.otherSport});
    }
    return lines;
}

}  // namespace sm
