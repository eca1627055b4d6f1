// The entry form's rules: the kind, the miles, and the pace of the line as it will read back.
#include "data/entry_rules.h"

#include "base/failure.h"
#include "base/number_format.h"
#include "data/pace.h"
#include "data/year_file.h"

namespace sm {

namespace {

// Whether the line reads back as one entry whose pace every report can turn into a whole.
bool paceWillLoad(const LogEntry& entry, std::string_view yearField) {
    try {
        const auto entries = readAllEntries(entryLine(entry, yearField));
        return entries.size() == 1 && paceFitsWhole(entries.front());
    } catch (const Failure&) {
        return false;
    }
}

}  // namespace

CheckedEntry checkEntry(const LogEntry& typed, std::string_view yearField) {
    CheckedEntry checked{typed, EntryRefusal::None};
    LogEntry& entry = checked.entry;
    if (entry.kind == "t") entry.kind = "T";
    if (entry.kind == "r") entry.kind = "R";
    for (Real* value : {&entry.month, &entry.day, &entry.miles, &entry.minutes, &entry.seconds}) {
        *value = asWritten(*value);
    }
    if (!kindCanBeWritten(typed.kind)) {
        checked.refusal = EntryRefusal::Kind;
    } else if (entry.miles == 0) {
        checked.refusal = EntryRefusal::Miles;
    } else if (!paceWillLoad(entry, yearField)) {
        checked.refusal = EntryRefusal::Pace;
    }
    return checked;
}

}  // namespace sm
