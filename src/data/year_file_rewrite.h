// A year file written anew as a whole, as the editor saves one: under the file's lock, only
// over the bytes it was read with, the old file kept beside it, never half written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sm {

// A year file read whole, as a rewrite starts from.
struct WholeYearFile {
    std::string name;   // its name on disk in the current folder ("26.DAT")
    std::string bytes;  // all it held when read
};

// Opens the year file by the name rule of the year access (53 when it is missing, 75 for no
// plain file, YearInTwoFiles for a year in two files) and reads all of it; failures name it.
WholeYearFile readWholeYearFile(const std::string& yearFileName);

struct YearFileRewrite {
    bool written = false;
    // Not written: another program changed the file since it was read. `found` is what it
    // holds now; `gone` when no file is at its name any more.
    bool gone = false;
    std::string found;
    std::string keptAs;  // written: the old file's copy ("26.DAT~")
};

// Replaces the year file with `bytes`, when it still holds what it held when read: under its
// lock (taken as every step takes it, on the file the name shows), the old bytes go to a new
// file that then takes the name NAME~ (an older copy there is replaced, a link there is
// replaced and not followed), then `bytes` go to a new file beside the year file (beside the
// link's target when the name is a link, which stays), flushed, renamed over it, and the
// folders flushed. A program that waits for the lock meanwhile finds the new file at the
// name once it has the lock. `beforeWriting` runs under the lock once the file is found as it
// was read, before anything is written; a failure there writes nothing. Failures are the
// condition of the call that failed, naming the file.
YearFileRewrite rewriteYearFile(const WholeYearFile& before, std::string_view bytes,
                                const std::function<void()>& beforeWriting);

}  // namespace sm
