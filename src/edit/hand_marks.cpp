// Which record lines an edit takes the entries of, by the import's rule for a line that stands.
#include "edit/hand_marks.h"

#include <algorithm>
#include <optional>

#include "data/calendar.h"
#include "data/year_file_access.h"
#include "import/import_policy.h"

namespace sm {

namespace {

// An entry as the import compares it: miles to the hundredth as the export prints them, the
// time to the second, and its day of the year from 0.
struct Run {
    double hundredths = 0;
    double seconds = 0;
    int day = 0;
};

Run runOf(const LogEntry& entry, int fullYear) {
    const RunKey key = keyOf(entry);
    return {key.hundredths, key.seconds, dayFromNewYear(fullYear, {fullYear, key.month, key.day})};
}

// Whether a record line's entry is this run, by the import's own rule for a line that stands.
bool standsFor(const RecordedEntry& line, const Run& run) {
    return run.hundredths == line.hundredths && run.seconds == line.seconds &&
           standsOnDay(line, run.day);
}

bool sameRun(const Run& a, const Run& b) {
    return a.hundredths == b.hundredths && a.seconds == b.seconds && a.day == b.day;
}

}  // namespace

std::vector<RecordLine> handMarks(std::span<const LogEntry> before, std::span<const LogEntry> after,
                                  std::span<const RecordLine> record, std::string_view yearFileName,
                                  int fullYear) {
    std::vector<Run> old;
    std::vector<Run> fresh;
    for (const LogEntry& entry : before)
        old.push_back(runOf(entry, fullYear));
    for (const LogEntry& entry : after)
        fresh.push_back(runOf(entry, fullYear));
    const auto isMarked = [&](const RecordLine& line) {
        return std::any_of(record.begin(), record.end(), [&](const RecordLine& other) {
            return other.byHand != ByHand::No && other.start == line.start &&
                   other.metres == line.metres && other.seconds == line.seconds;
        });
    };
    // A new entry is the changed form of one run at most: two runs of the same miles and
    // time, one moved and one taken out, are one changed and one removed.
    std::vector<bool> taken(fresh.size(), false);
    std::vector<RecordLine> marks;
    for (const RecordLine& line : record) {
        if (!line.isRun() || line.byHand != ByHand::No ||
            !namesSameYear(line.yearFile, yearFileName) || isMarked(line))
            continue;
        const std::optional<RecordedEntry> recorded = recordedEntryOf(line, fullYear);
        if (!recorded) continue;
        const auto stood = std::find_if(old.begin(), old.end(),
                                        [&](const Run& run) { return standsFor(*recorded, run); });
        if (stood == old.end() || std::any_of(fresh.begin(), fresh.end(), [&](const Run& run) {
                return standsFor(*recorded, run);
            }))
            continue;
        // A run that was not there before and keeps the day, or the miles and time, of the
        // one gone is that run changed; without one, the run was taken out.
        bool changed = false;
        for (std::size_t i = 0; i < fresh.size() && !changed; ++i) {
            const Run& run = fresh[i];
            const bool sameDay = run.day == stood->day;
            const bool sameDistanceAndTime =
                run.hundredths == stood->hundredths && run.seconds == stood->seconds;
            changed = !taken[i] && (sameDay || sameDistanceAndTime) &&
                      std::none_of(old.begin(), old.end(),
                                   [&](const Run& was) { return sameRun(was, run); });
            if (changed) taken[i] = true;
        }
        RecordLine marked = line;
        marked.byHand = changed ? ByHand::Changed : ByHand::Removed;
        marks.push_back(marked);
    }
    return marks;
}

}  // namespace sm
