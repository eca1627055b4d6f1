// The import record's lines for runs that an edit changed or took out, marked as done by
// hand, so that an import of the same files neither adds a changed run again nor brings a
// removed one back. Pure over the entries and the record's lines.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "data/log_entry.h"
#include "import/import_record.h"

namespace sm {

// The marked lines to add to the record: one for each run line of the year file
// `yearFileName` (either name of its year) that stood for an entry of `before` and stands for
// none of `after`, by the import's own rule (the same miles to the hundredth and time to the
// second, on the day of its start here, or a day either side of it in UTC). Marked "changed"
// when an entry that was not there before keeps that entry's day, or its miles and time (a
// run moved to another day), and is not taken for another run already, else "removed". A line
// already marked (a marked line of the same run) is left alone.
std::vector<RecordLine> handMarks(std::span<const LogEntry> before, std::span<const LogEntry> after,
                                  std::span<const RecordLine> record, std::string_view yearFileName,
                                  int fullYear);

}  // namespace sm
