// Raising failures at the location the running routine last entered, and what each condition
// means in words.
#include "base/failure.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"

namespace sm {

// Turns a failed step into an exception and later into words. Routines store their location code
// in this variable as they enter a stretch, and fail() pairs it with a condition code, so shared
// helpers need not know who called them. A handler can then ask for a plain sentence, looked up by
// condition in one constant table, or for the bare codes. The value stays until the next store, so
// a stretch that sets none reports the one before it.
int16_t failureLocation = kAtStartUp;

// The location is copied at the throw, so handlers may enter other stretches without changing what
// is reported. The place, file and line stay empty here; unless they are filled in before the
// sentence is asked for, it is the row's general one.
void fail(int16_t condition) {
    throw Failure{condition, failureLocation};
}

namespace {

// One row for each condition the program can raise; the README's table of codes gives the
// same sentences, with 26.DAT and line 12 for the file and line.
constexpr std::array kSentences{
    ConditionSentence{kIllegalValue, "A number in line %l of %f cannot be read.", "",
                      "A value was given that this step does not accept."},
    ConditionSentence{kOverflow, "A number in line %l of %f is too large to show.", "",
                      "A number is too large to show."},
    ConditionSentence{kOutOfMemory,
                      "Line %l of %f is one entry more than a year file may hold (32766).", "",
                      "The program has run out of memory."},
    ConditionSentence{kDivisionByZero,
                      "Line %l of %f is a run of 0 miles, whose pace cannot be worked out.", "",
                      "A number was divided by zero."},
    ConditionSentence{kFileNotFound, "", "%f was not found.", "A file was not found."},
    ConditionSentence{kDeviceIoError, "",
                      "The device holding %f reported an input or output error.",
                      "The device reported an input or output error."},
    ConditionSentence{kDiskFull, "", "", "The disk is full."},
    ConditionSentence{kInputPastEnd,
                      "Line %l of %f ends before its entry does: each entry is a kind, a comma "
                      "and six numbers.",
                      "", "A file ended before its data did."},
    ConditionSentence{kBadFileName, "", "%f cannot be the name of a file in this folder.",
                      "A name was given that cannot be the name of a file."},
    ConditionSentence{kTooManyFiles, "", "", "Too many files are open."},
    ConditionSentence{kPermissionDenied, "",
                      "%f cannot be written: this user may not change it or its folder.",
                      "This user may not do what the step needs.",
                      "%f cannot be read: this user may not read it."},
    ConditionSentence{kDriveNotReady, "", "The drive holding %f is not ready.",
                      "The drive is not ready."},
    ConditionSentence{kPathFileAccessError, "",
                      "%f cannot be used: it is no plain file, or it holds data behind a "
                      "Ctrl-Z.",
                      "A file or folder cannot be used."},
    ConditionSentence{kPathNotFound, "", "The folder of %f is gone.", "The folder is gone."},
};

// Given for a condition without a row in the table, such as kIndexOutOfRange (9).
constexpr std::string_view kNoSentence = "The step failed for a reason that has no words here.";

// One pass over the sentence: inserted text is not scanned again, so a file name containing "%l"
// comes out unchanged. A "%" before any other character, or at the end, is copied as it stands.
std::string filledIn(std::string_view sentence, const Failure& failure) {
    std::string text;
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        if (sentence[i] == '%' && i + 1 < sentence.size()) {
            if (sentence[i + 1] == 'f') {
                text += failure.file;
                // Steps over the letter; the loop's own increment steps over the "%".
                ++i;
                continue;
            }
            if (sentence[i + 1] == 'l') {
                text += std::to_string(failure.line);
                ++i;
                continue;
            }
        }
        text += sentence[i];
    }
    return text;
}

// The year access reads its file; every other step on a file writes to it.
bool whileReading(int16_t location) {
    // Covers 100 to 104. Cutting off a last line (106) changes the file, so it lies outside and
    // gets the writing sentence.
    return location >= kAtYearQuestion && location <= kAtYearClose;
}

}  // namespace

// The span views the constant table, so it stays valid for the whole run.
std::span<const ConditionSentence> conditionSentences() {
    return kSentences;
}

std::string failureSentence(const Failure& failure) {
    const auto* row = std::find_if(
        kSentences.begin(), kSentences.end(),
        [&](const ConditionSentence& sentence) { return sentence.condition == failure.condition; });
    if (row == kSentences.end()) return std::string(kNoSentence);
    const bool file = !failure.file.empty();
    // The most specific text wins, and an empty one falls through: disk full (61) with a file and
    // line still ends at "The disk is full."
    if (file && failure.line > 0 && !row->aboutLine.empty())
        return filledIn(row->aboutLine, failure);
    // Only permission denied has a reading text: at 101 it says the file cannot be read, at 201
    // that it cannot be written.
    if (file && whileReading(failure.location) && !row->aboutFileRead.empty())
        return filledIn(row->aboutFileRead, failure);
    if (file && !row->aboutFile.empty()) return filledIn(row->aboutFile, failure);
    return std::string(row->alone);
}

std::string failureCodesText(const Failure& failure) {
    std::string text =
        "error " + std::to_string(failure.condition) + " at " + std::to_string(failure.location);
    if (!failure.where.empty()) text += ", " + cp437TextToUtf8(failure.where);
    return text;
}

}  // namespace sm
