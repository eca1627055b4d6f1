// The entry form's rules for the entries it takes, pure over the values typed, so that the
// form and its tests apply the very same ones.
#pragma once

#include <string_view>

#include "data/log_entry.h"

namespace sm {

// The first rule an entry breaks, in the order the form asks its questions.
enum class EntryRefusal {
    None,
    Kind,   // a kind that would not read back as typed: asked again at once
    Miles,  // 0 miles once written, whose pace no load can work out: asked again at once
    Pace,   // a pace no report could show, or a line that would not read back as one entry:
            // shown on the confirmation screen, which then writes nothing
};

struct CheckedEntry {
    LogEntry entry;
    EntryRefusal refusal;
};

// The entry as the form holds it once typed, and the first rule it breaks when written with
// `yearField` as its year. The kind "t" becomes "T" and "r" becomes "R"; each number becomes
// the value the year file will hold, so that an answer typed with more digits than the file
// keeps is confirmed, written and read back as the same value. The pace fields are left alone.
CheckedEntry checkEntry(const LogEntry& typed, std::string_view yearField);

}  // namespace sm
