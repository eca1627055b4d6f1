// The runs the reports read.
#include "report_command/report_log.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "base/number_format.h"
#include "command_line/companion_programs.h"
#include "data/full_year.h"
#include "data/year_load.h"

namespace sm {

namespace {

// The value a single was typed as: the decimal digits of its seven-significant-digit form.
double typedValue(float value) {
    return printedValue(value);
}

// Takes the entries of one year file as the load hands them out.
struct RunSink {
    RunLog& log;
    std::optional<int> year;  // none: the file's name gives no year, and no entry has a date
    std::vector<int> undatedLines;
    int entries = 0;
    LogEntry current;
    LogEntry& slot(int /*n*/) {
        current = LogEntry{};
        return current;
    }
    void loaded(const LogEntry& entry, int line) {
        ++entries;
        if (!year) return;
        const auto date = typedDate(entry.month, entry.day, *year);
        if (!date) {
            undatedLines.push_back(line);
            return;
        }
        log.runs.push_back({dayNumberOf(*date), typedValue(entry.miles),
                            typedValue(entry.minutes) * 60 + typedValue(entry.seconds),
                            entry.kind == "R"});
    }
};

}  // namespace

RunLog readRunLog(const std::vector<std::string>& years) {
    RunLog log;
    const auto here = yearFilesHere();
    std::set<std::string> read;
    // Loads one file. One that holds no entry and is not named is passed over, as if it were
    // not there: the entry form leaves an empty file for a year mistyped.
    const auto load = [&](const std::string& fileName, const std::string& fullYearText, bool shown,
                          bool named) {
        const std::optional<int> year = fourDigitYear(fullYearText);
        const bool dated = year.has_value();
        RunSink sink{log, year, {}, 0, {}};
        const std::size_t runsBefore = log.runs.size();
        std::string onDisk;
        try {
            onDisk = loadYearFileNamed(fileName, sink);
        } catch (const YearInTwoFiles& two) {
            // Refused where it was named; over every year, and as a neighbour, it is left out
            // and said, and the others go on.
            log.runs.resize(runsBefore);
            if (named) throw;
            log.yearsInTwoFiles.insert(yearInTwoFilesText(two));
            read.insert(fileName);
            return;
        } catch (const Failure& failure) {
            log.runs.resize(runsBefore);
            throw UnloadedYear{fileName, failure};
        }
        // A file named twice ("26 26.DAT") counts once: which file a name opens is known
        // once it is open.
        if (!read.insert(onDisk).second || (sink.entries == 0 && !named)) {
            log.runs.resize(runsBefore);
            return;
        }
        if (shown && !dated) log.yearless.push_back(onDisk);
        if (shown) {
            for (const int line : sink.undatedLines)
                log.undated.push_back({onDisk, line});
        }
        if (dated) {
            log.loadedYears.insert(*year);
            if (shown) log.shownYears.insert(*year);
        }
    };
    if (years.empty()) {
        // Every year that loads; the report names each that does not and goes on without it.
        for (const auto& [year, names] : here) {
            for (const std::string& name : names) {
                try {
                    load(name, std::to_string(year), true, false);
                } catch (const UnloadedYear& unloaded) {
                    read.insert(name);
                    log.unloaded.push_back(unloaded);
                }
            }
        }
    } else {
        for (const std::string& argument : years) {
            const YearArgument named = yearArgument(argument);
            load(named.fileName, fullYear(named.yearText), true, true);
        }
    }
    // The neighbours, each file once, whatever name brought it in before: the year before for
    // its weeks and months, the one before that for the first week a year before, which may
    // begin in it, and the year after for the last week.
    const std::set<int> shown = log.shownYears;
    for (const int year : shown) {
        for (const int near : {year - 2, year - 1, year + 1}) {
            const auto found = here.find(near);
            if (found == here.end() || shown.contains(near)) continue;
            for (const std::string& name : found->second) {
                if (read.contains(name)) continue;
                // A neighbour only fills the columns beside the year asked for: one that does
                // not load is named and left out, as a file not there, and the year goes on.
                try {
                    load(name, std::to_string(near), false, false);
                } catch (const UnloadedYear& unloaded) {
                    read.insert(name);
                    log.unloaded.push_back(unloaded);
                }
            }
        }
    }
    // Year files in year order hold their runs by day nearly always; the sort of an ordered
    // log, which would change nothing, still moves every run several times.
    const auto byDay = [](const DatedRun& a, const DatedRun& b) { return a.day < b.day; };
    if (!std::is_sorted(log.runs.begin(), log.runs.end(), byDay))
        std::stable_sort(log.runs.begin(), log.runs.end(), byDay);
    return log;
}

}  // namespace sm
