// Each line of a year file read alone by the program's reader, then held to the entry rules.
#include "edit/line_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/cp437.h"
#include "base/failure.h"
#include "base/number_format.h"
#include "data/calendar.h"
#include "data/entry_rules.h"
#include "data/full_year.h"
#include "data/pace.h"
#include "data/year_file.h"
#include "data/year_file_name.h"
#include "edit/year_lines.h"

namespace sm {

namespace {

// Reads a year file's text line by line and reports what is wrong with each line as a numbered
// problem. checkYearLines splits the text, has readLineEntry parse each line that is not blank,
// and then puts the entry through the count, date and pace rules and the milder checks of
// addWarnings. Faults and warnings share one list and differ by a flag, which anyFault reads to
// tell whether a fault is among them. lineEntries walks the same split with the same parser, so
// its line numbers agree with those of the problems.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Strips the blanks around the real form, then sets the sign aside so that the 0 goes between it
// and the point: " -.5 " becomes "-0.5".
std::string number(Real value) {
    const std::string form = realForm(value);
    std::string_view digits = form;
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ')
        digits.remove_suffix(1);
    std::string text;
    if (digits.starts_with('-')) {
        text += '-';
        digits.remove_prefix(1);
    }
    // The real form drops the 0 before the point, as the year file holds it; a runner reads
    // "0.5" more easily in a sentence.
    if (digits.starts_with('.')) text += '0';
    text += digits;
    return text;
}

// 11, 12 and 13 are tested before the last digit, or they would end in st, nd and rd: 12 gives
// 12th, 22 gives 22nd.
std::string ordinal(int day) {
    const int tens = day % 100;
    const int ones = day % 10;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                         : ones == 1                ? "st"
                         : ones == 2                ? "nd"
                         : ones == 3                ? "rd"
                                                    : "th";
    return std::to_string(day) + suffix;
}

// The one entry of a line, read alone by the year file's reader; the reason it is none.
std::string readLineEntry(std::string_view line, LogEntry& entry) {
    // The reader pulls its bytes through the callback, which eats `rest` from the front; a count
    // of 0 marks the end. The reader therefore cannot run on into the next line to complete a
    // short entry.
    std::string_view rest = line;
    YearFileReader reader([&rest](char* buffer, std::size_t capacity) {
        const std::size_t count = std::min(capacity, rest.size());
        std::memcpy(buffer, rest.data(), count);
        rest.remove_prefix(count);
        return count;
    });
    try {
        reader.readEntry(entry);
        // Reading one entry succeeds even when more text follows it, so the remainder has to be
        // asked for separately.
        if (reader.dataLeft()) return "more follows the six numbers of its entry";
    } catch (const Failure& failure) {
        switch (failure.condition) {
            case kInputPastEnd:
                return "the line ends before its entry does: an entry is a kind, a comma and "
                       "six numbers";
            case kOverflow:
                return "a number is too large";
            default:
                return "a number cannot be read (or a field is longer than 255 characters)";
        }
    }
    // An empty text means the entry was read; both callers test for that before they use `entry`.
    return {};
}

void addWarnings(std::vector<LineProblem>& problems, int line, const LogEntry& entry,
                 std::string_view yearField) {
    // The true sets the flag that anyFault passes over, so a line with nothing but warnings does
    // not count as faulty.
    const auto warn = [&](std::string reason) {
        problems.push_back({line, "warning: " + std::move(reason), true});
    };
    if (entry.kind != "T" && entry.kind != "R") {
        // The kind holds the file's code page 437 bytes, converted here so that the message is
        // UTF-8 throughout.
        warn("the kind \"" + cp437TextToUtf8(entry.kind) +
             "\" is neither T (a training run) nor R (a race)");
    }
    // The years are compared only when the file's own year field reads as a number; otherwise
    // there is nothing to hold the entry's year against.
    if (yearFieldReadsAsNumber(yearField) && scanReal(yearField).real != entry.year) {
        warn("its year " + number(entry.year) + " is not this file's (" + std::string(yearField) +
             ")");
    }
    if (entry.miles < 0) warn("its miles are below 0");
    if (entry.minutes < 0 || entry.seconds < 0) warn("its time is below 0");
    if (entry.seconds >= 60) warn("its seconds are 60 or more");
}

}  // namespace

// canBeDate alone decides whether the date is good; the tests after it only find the words for a
// refusal. Their order matters, since the day's message names a month that must already be known
// to be valid.
std::string dateFault(Real month, Real day, std::string_view yearText) {
    if (canBeDate(month, day, yearText)) return {};
    if (!(month >= 1 && month <= 12 && month == std::floor(month)))
        return "there is no month " + number(month);
    if (!(day >= 1 && day == std::floor(day)) || day > 31) return "there is no day " + number(day);
    // The month is a whole number from 1 to 12 by now, so the cast loses nothing and the index
    // below stays within the twelve names. Month 4 with day 31 gives "April has no 31st".
    const auto monthNumber = static_cast<std::size_t>(month);
    const std::string name(kMonthNames[monthNumber - 1]);
    const int dayNumber = static_cast<int>(day);
    // Only a February 29th needs the year to be told why.
    if (monthNumber == 2 && dayNumber == 29)
        return name + " " + fullYear(yearText) + " has no " + ordinal(dayNumber);
    return name + " has no " + ordinal(dayNumber);
}

std::vector<LineProblem> checkYearLines(std::string_view bytes, std::string_view yearFileName) {
    const YearLines split = splitYearLines(bytes);
    const std::string_view yearText = yearTextOf(yearFileName);
    const std::string yearField = yearFieldOf(yearFileName);
    std::vector<LineProblem> problems;
    int entries = 0;
    for (std::size_t i = 0; i < split.lines.size(); ++i) {
        const std::string_view text = split.lines[i];
        // Blank lines are skipped but still counted, so the number matches what an editor shows
        // for the same file.
        const int line = static_cast<int>(i) + 1;
        if (isBlankLine(text)) continue;
        LogEntry entry;
        // A line that cannot be read gets this one problem: its fields may be half filled, so no
        // further rule is applied and it does not count as an entry.
        if (std::string fault = readLineEntry(text, entry); !fault.empty()) {
            problems.push_back({line, std::move(fault)});
            continue;
        }
        // Equality, not "greater than", reports the excess once, at the first entry over the
        // limit, instead of on each one after it.
        if (++entries == kMostEntries + 1) {
            problems.push_back({line, "it is one entry more than a year file may hold (" +
                                          std::to_string(kMostEntries) + ")"});
        }
        if (std::string fault = dateFault(entry.month, entry.day, yearText); !fault.empty()) {
            problems.push_back({line, std::move(fault)});
        }
        // Zero miles is split off first, so paceFitsWhole is asked only about entries that have a
        // distance to divide by. A line can collect a date fault, a pace fault and warnings
        // together.
        if (entry.miles == 0) {
            problems.push_back({line, "a run of 0 miles has no pace"});
        } else if (!paceFitsWhole(entry)) {
            problems.push_back({line, "its pace (the minutes over the miles) is too large"});
        }
        addWarnings(problems, line, entry, yearField);
    }
    // Added after the loop, so it comes last in the list whatever its line number; 0 means that no
    // line is hidden.
    if (split.hiddenFrom > 0) {
        problems.push_back({split.hiddenFrom,
                            "a Ctrl-Z (byte 26) ends the data here, and the lines after it "
                            "would never be read"});
    }
    return problems;
}

// False for an empty list as well as for one of warnings alone.
bool anyFault(const std::vector<LineProblem>& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const LineProblem& problem) { return !problem.warning; });
}

std::string problemText(const LineProblem& problem) {
    return "line " + std::to_string(problem.line) + ": " + problem.reason;
}

// Lines that cannot be read are left out silently, and no date or pace rule is applied, so an
// entry listed here may still have faults in checkYearLines. Use the stored line number, not the
// position in the list, to find its line.
std::vector<LineEntry> lineEntries(std::string_view bytes) {
    const YearLines split = splitYearLines(bytes);
    std::vector<LineEntry> entries;
    for (std::size_t i = 0; i < split.lines.size(); ++i) {
        if (isBlankLine(split.lines[i])) continue;
        LineEntry entry{static_cast<int>(i) + 1, {}};
        if (readLineEntry(split.lines[i], entry.entry).empty()) entries.push_back(entry);
    }
    return entries;
}

}  // namespace sm
