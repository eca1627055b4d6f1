// The bounds of a run and the rules of the same run, over the record and the year's entries.
#include "import/import_policy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "base/number_format.h"
#include "base/numeric.h"
#include "data/calendar.h"
#include "data/year_file.h"
#include "data/year_file_access.h"
#include "data/year_file_name.h"
#include "import/activity_entry.h"
#include "import/iso_time.h"
#include "import/shown_text.h"

namespace sm {

namespace {

// Shorter or briefer than this is a fragment of a track (a watch started by mistake, a GPS
// that jumped after the stop), not a run.
constexpr int kShortestRunHundredths = 10;  // 0.1 mile
constexpr int kShortestRunSeconds = 60;
// Faster than this for a mile is no runner (the mile's record is a few seconds slower): a
// vehicle, or a track that jumps. Longer runs are held to it stretched by Riegel's exponent.
constexpr double kFastestMileSeconds = 223;  // 3:43
constexpr double kRiegelExponent = 1.06;

// The day of the year from 0, for the nearness of two dates of one year file.
int dayOfYear(int year, int month, int day) {
    return dayFromNewYear(year, {year, month, day});
}

// Shorter or briefer than this is a fragment; see kShortestRunHundredths.
bool tooShort(const RunKey& key) {
    return key.hundredths < kShortestRunHundredths || key.seconds < kShortestRunSeconds;
}

// What no runner has run: 3:43 for a mile, and for longer runs that time stretched by Riegel's
// exponent, as the records of longer races slow (a marathon in 2:00:35 is inside it, 25.26
// miles in 98:30 is not). Below a mile the mile's pace is the bound.
bool tooFast(const RunKey& key) {
    const double miles = key.hundredths / 100;
    const double bound = miles < 1 ? kFastestMileSeconds * miles
                                   : kFastestMileSeconds * std::pow(miles, kRiegelExponent);
    return key.seconds < bound;
}

// Whether a record line names this year's file: either file of the year (26.DAT or
// 2026.DAT), so that a year joined into one file imports nothing again.
bool namesYear(const RecordLine& line, const YearEntries& year) {
    return namesSameYear(line.yearFile, year.shownName) || namesSameYear(line.yearFile, year.name);
}

// Where a record line of the year's file puts its entry; nothing for a line of another file.
std::optional<RecordedEntry> recordedEntry(const RecordLine& line, const YearEntries& year) {
    if (!line.isRun() || !namesYear(line, year)) return std::nullopt;
    return recordedEntryOf(line, year.fullYear);
}

bool standsInItsYear(const RecordLine& line, const YearEntries& year) {
    const auto entry = recordedEntry(line, year);
    if (!entry) return false;
    const auto found = year.runs.find({entry->hundredths, entry->seconds});
    if (found == year.runs.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](int day) { return standsOnDay(*entry, day); });
}

// The record's lines and those of this import not written to it yet, each once.
template <class Visit>
void forEachRecordLine(const std::vector<RecordLine>& record,
                       const std::vector<RecordLine>& pending, Visit visit) {
    for (const RecordLine& line : record)
        visit(line);
    for (const RecordLine& line : pending)
        visit(line);
}

}  // namespace

RunKey keyOf(const LogEntry& entry) {
    const double hundredths = std::strtod(fixedForm(entry.miles, 2).c_str(), nullptr) * 100;
    const double seconds =
        static_cast<double>(entry.minutes) * 60 + static_cast<double>(entry.seconds);
    return {static_cast<int>(entry.month), static_cast<int>(entry.day), roundHalfEven(hundredths),
            roundHalfEven(seconds)};
}

std::optional<RecordedEntry> recordedEntryOf(const RecordLine& line, int fullYear) {
    Activity recorded;
    recorded.startUtc = line.start;
    recorded.seconds = line.seconds;
    recorded.meters = line.metres;
    const ImportedEntry here = entryOfActivity(recorded, false);
    if (!here.fault.empty()) return std::nullopt;
    recorded.utcOffsetSeconds = 0;
    const ImportedEntry inUtc = entryOfActivity(recorded, false);
    const RunKey key = keyOf(here.entry);
    return RecordedEntry{key.hundredths, key.seconds, dayFromNewYear(fullYear, here.date),
                         dayFromNewYear(fullYear, inUtc.date)};
}

void YearEntries::add(const LogEntry& entry) {
    const RunKey key = keyOf(entry);
    runs[{key.hundredths, key.seconds}].push_back(dayOfYear(fullYear, key.month, key.day));
}

Screening SameRunPolicy::screen(const ReadActivity& item, SportTwin& twin) const {
    const Activity& activity = item.activity;
    const ImportedEntry& imported = item.imported;
    if (!activity.fault.empty()) return Screening::Fault;
    if (!activity.passOver.empty()) return Screening::PassOver;
    if (!activity.otherSport.empty()) return Screening::OtherSport;
    // Tables are runs as the runner typed them; files recorded by a device may hold
    // fragments, checks of the heart that go nowhere, and tracks that jumped.
    if (activity.startUtc && imported.date.year != 0 &&
        (!activity.meters || !(*activity.meters > 0)))
        return Screening::NoDistance;
    if (!imported.fault.empty()) return Screening::EntryFault;
    if (!activity.startUtc) return Screening::Run;
    const RunKey key = keyOf(imported.entry);
    if (tooShort(key)) return Screening::TooShort;
    if (!activity.namesRun) {
        // A passed-over activity of another sport that is the same as this one: met in this
        // import (in any file, before or after it), or remembered in the record.
        for (const RecordLine& line : otherSports_) {
            if (sameRun(line, *activity.startUtc, *activity.meters)) {
                twin = {line.sport, line.source, false};
                return Screening::TwinOfOtherSport;
            }
        }
        for (const std::vector<RecordLine>* lines : known()) {
            for (const RecordLine& line : *lines) {
                if (!line.isRun() && sameRun(line, *activity.startUtc, *activity.meters)) {
                    twin = {line.sport, line.source, true};
                    return Screening::TwinOfOtherSport;
                }
            }
        }
    }
    // A file that says it is a run has a broken track; one that says nothing was no run.
    if (tooFast(key))
        return activity.namesRun ? Screening::TooFastRefused : Screening::TooFastPassedOver;
    return Screening::Run;
}

std::optional<RecordLine> SameRunPolicy::passedOverLine(const ReadActivity& item) const {
    const Activity& activity = item.activity;
    if (activity.otherSport.empty() || !activity.passOver.empty() || !activity.startUtc ||
        !activity.meters || !(*activity.meters > 0) || !activity.fault.empty())
        return std::nullopt;
    const std::string sport = escapedText(activity.otherSport, false);
    for (const std::vector<RecordLine>* lines : known()) {
        for (const RecordLine& line : *lines) {
            if (!line.isRun() && line.sport == sport &&
                sameRun(line, *activity.startUtc, *activity.meters))
                return std::nullopt;
        }
    }
    const double seconds =
        activity.seconds && std::isfinite(*activity.seconds) ? *activity.seconds : 0;
    return RecordLine{*activity.startUtc, seconds, *activity.meters, {}, item.file, sport};
}

// Whether a record line still stands for an entry: one of its miles and time on one of its
// days, in its year file as it is now, whichever year that is (a run near midnight at the
// turn of the year may be given the other year under another time zone). A line whose
// entry was taken out (its year file deleted, the line edited) stands for nothing, and the
// run goes in again, unless the line says the entry was changed or removed by hand. A year
// file that cannot be read leaves the line standing: nothing can be told against it.
bool SameRunPolicy::standsInYear(const RecordLine& line, const YearEntries& year) const {
    if (line.byHand != ByHand::No) return true;
    if (!namesYear(line, year)) {
        // A name that is no year's of two or four digits is no file an import writes.
        if (otherYearFileName(line.yearFile).empty()) return true;
        const YearEntries* its =
            otherYear_(yearFieldOf(line.yearFile), *yearOfFileName(line.yearFile));
        if (its == nullptr) return true;
        return namesYear(line, *its) && standsInItsYear(line, *its);
    }
    return standsInItsYear(line, year);
}

// Whether an entry of the year with the run's month, day, miles and time is one that no
// record line stands for, so that today's rule still decides for it. Each record line of
// the year file with the same miles and time stands for one entry of them: the one on its
// start's date here, else in UTC, else a day either side.
bool SameRunPolicy::unrecordedEntryAlike(const YearEntries& year, const RunKey& key) const {
    const auto found = year.runs.find({key.hundredths, key.seconds});
    if (found == year.runs.end()) return false;
    const std::vector<int>& days = found->second;
    const int day = dayOfYear(year.fullYear, key.month, key.day);
    if (std::find(days.begin(), days.end(), day) == days.end()) return false;
    std::vector<bool> claimed(days.size(), false);
    forEachRecordLine(record_, pending_, [&](const RecordLine& line) {
        const auto entry = recordedEntry(line, year);
        if (!entry || entry->hundredths != key.hundredths || entry->seconds != key.seconds) return;
        for (const int wanted :
             {entry->hereDay, entry->utcDay, entry->utcDay - 1, entry->utcDay + 1}) {
            bool took = false;
            for (std::size_t i = 0; i < days.size() && !took; ++i) {
                if (!claimed[i] && days[i] == wanted) claimed[i] = took = true;
            }
            if (took) break;
        }
    });
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (!claimed[i] && days[i] == day) return true;
    }
    return false;
}

Verdict SameRunPolicy::check(const ReadActivity& item, const YearEntries& year,
                             RecordLine& recorded, int rowsBefore) const {
    const Activity& activity = item.activity;
    const RunKey key = keyOf(item.imported.entry);
    if (!activity.startUtc) {
        // A table's row has no start: its month, day, miles and time alone decide, and each
        // alike entry stands for one row, so that two runs of one loop in a day stay two.
        const auto found = year.runs.find({key.hundredths, key.seconds});
        if (found == year.runs.end()) return Verdict::Add;
        const int day = dayOfYear(year.fullYear, key.month, key.day);
        const auto alike = std::count(found->second.begin(), found->second.end(), day);
        return alike > rowsBefore ? Verdict::InYear : Verdict::Add;
    }
    bool known = false;
    forEachRecordLine(record_, pending_, [&](const RecordLine& line) {
        if (known || !line.isRun() || !sameRun(line, *activity.startUtc, *activity.meters) ||
            !standsInYear(line, year))
            return;
        recorded = line;
        known = true;
    });
    if (known) return Verdict::Recorded;
    return unrecordedEntryAlike(year, key) ? Verdict::InYear : Verdict::Add;
}

void SameRunPolicy::decide(const std::vector<const ReadActivity*>& runs, YearEntries& year,
                           std::optional<int> entriesInFile, YearBatch& batch) {
    batch.verdicts.assign(runs.size(), Verdict::Add);
    batch.recorded.assign(runs.size(), RecordLine{});
    batch.entries.clear();
    std::map<std::tuple<double, double, int>, int> rowsSeen;  // by miles, time and day
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ReadActivity& item = *runs[i];
        int* rowsBefore = nullptr;
        if (!item.activity.startUtc) {
            const RunKey key = keyOf(item.imported.entry);
            rowsBefore = &rowsSeen[{key.hundredths, key.seconds,
                                    dayOfYear(year.fullYear, key.month, key.day)}];
        }
        const Verdict verdict =
            check(item, year, batch.recorded[i], rowsBefore ? (*rowsBefore)++ : 0);
        batch.verdicts[i] = verdict;
        if (verdict == Verdict::Recorded) continue;
        if (verdict == Verdict::Add) {
            if (entriesInFile && *entriesInFile + std::ssize(batch.entries) >= kMostEntries) {
                batch.verdicts[i] = Verdict::Full;
                continue;
            }
            year.add(item.imported.entry);
            batch.entries.push_back(item.imported.entry);
        }
        // A run skipped as in the year is that entry: the record stands for it from now
        // on, whatever the time zone of a later import.
        if (item.activity.startUtc) {
            batch.lines.push_back({*item.activity.startUtc, *item.activity.seconds,
                                   *item.activity.meters, year.shownName, item.file, kRunSport});
            pending_.push_back(batch.lines.back());
        }
    }
}

std::vector<bool> SameRunPolicy::notInYearAfterAll(const std::vector<const ReadActivity*>& runs,
                                                   const YearEntries& year,
                                                   YearBatch& batch) const {
    if (batch.verdicts.size() != runs.size()) {
        batch.verdicts.assign(runs.size(), Verdict::Add);
        batch.recorded.assign(runs.size(), RecordLine{});
    }
    std::vector<bool> notIn(runs.size(), false);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // A run the year had no room for is refused for that.
        if (batch.verdicts[i] == Verdict::Full) continue;
        RecordLine unused;
        notIn[i] =
            batch.verdicts[i] == Verdict::Add || check(*runs[i], year, unused) == Verdict::Add;
    }
    return notIn;
}

}  // namespace sm
