// The entry form: its prompts, the confirmation and next-step screens, and the writing of
// each confirmed entry.
#include "log_screens/entry_form.h"

#include <array>
#include <string_view>

#include "base/failure.h"
#include "base/file_io.h"
#include "data/calendar.h"
#include "data/entry_rules.h"
#include "data/training_log.h"
#include "data/year_file.h"
#include "data/year_file_access.h"
#include "data/year_file_name.h"
#include "log_screens/file_recovery.h"
#include "log_screens/year_question.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace sm {

namespace {

enum class Confirmation { Write, Again, Cancel, Leave };
enum class NextStep { Another, Return, Leave };

// Escape at any of the form's questions leaves it as its cancel does, and then goes on to the
// menu: whoever opened the form (a report, through the new-year choice) gives up too.
struct LeftWithEscape {};

// The entry as the form holds it, and the first rule it breaks, with this year file's year.
CheckedEntry checked(const LogEntry& draft) {
    return checkEntry(draft, yearFieldOf(yearFileName));
}

template <typename Item>
void askOrLeave(std::string_view prompt, bool questionMark, Item& item) {
    if (!askLineOrEscape(prompt, questionMark, item)) throw LeftWithEscape{};
}

void askKind(LogEntry& draft) {
    for (;;) {
        askOrLeave("ENTER `T' FOR TRAINING RUN, `R' FOR RACE ", false, draft.kind);
        if (checked(draft).refusal != EntryRefusal::Kind) return;
        printText("Redo from start", Ending::NewLine);
    }
}

void askMiles(LogEntry& draft) {
    for (;;) {
        askOrLeave("MILES RUN ", true, draft.miles);
        if (checked(draft).refusal != EntryRefusal::Miles) return;
        printText("Redo from start", Ending::NewLine);
    }
}

LogEntry askEntry(bool clearFirst) {
    failureLocation = kAtFormPrompts;
    if (clearFirst) {
        clearScreen();
        setCursor(8, 1);
    }
    LogEntry draft;
    askKind(draft);
    askOrLeave("ENTER MONTH (MO) ", false, draft.month);
    askOrLeave("ENTER DAY (DA) ", false, draft.day);
    askMiles(draft);
    askOrLeave("TIME IN MINUTES ", true, draft.minutes);
    askOrLeave("SECONDS ", true, draft.seconds);
    return checked(draft).entry;
}

std::string_view kindText(const RunKind& kind) {
    if (kind == "T") return "TRAINING RUN";
    if (kind == "R") return "RACE";
    return "UNKNOWN RUN CODE, REDO";
}

Confirmation confirm(const LogEntry& draft, const AppendFile& file) {
    failureLocation = kAtFormConfirm;
    clearScreen();
    setCursor(4, 24);
    printText("RUN TYPE:");
    setCursor(4, 34);
    printText(kindText(draft.kind));
    setCursor(5, 28);
    printText("DATE:");
    setCursor(5, 34);
    printMasked("##/##/", {draft.month, draft.day});
    printText(yearText);
    setCursor(6, 23);
    printText("MILES RUN:");
    printReal(draft.miles);
    setCursor(7, 28);
    printText("TIME:");
    setCursor(7, 34);
    printMasked("###:##", {draft.minutes, draft.seconds});
    // A pace that no report could show, or one entry more than a year file may hold, would
    // make the whole year file fail later, and a day that is no day would show in no month:
    // such an entry can be typed again or cancelled, not written.
    const bool full = yearFileFull(file);
    const bool dateIsReal = canBeDate(draft.month, draft.day, yearText);
    const bool paceLoads = checked(draft).refusal == EntryRefusal::None;
    if (full || !dateIsReal || !paceLoads) {
        setCursor(9, 23);
        printText(full          ? "YEAR FILE IS FULL"
                  : !dateIsReal ? "DATE OUT OF RANGE, REDO"
                                : "PACE OUT OF RANGE, REDO");
    }
    const bool writable = !full && dateIsReal && paceLoads;
    setCursor(15, 1);
    printText("           IF CORRECT,                                     TYPE `C'");
    setCursor(16, 1);
    printText("           IF INCORRECT,                                   TYPE `I'");
    setCursor(17, 1);
    printText("           TO CANCEL ENTRY AND RETURN TO MAIN MENU,        TYPE `R'");
    constexpr std::array kOrder{Confirmation::Write, Confirmation::Again, Confirmation::Cancel};
    const auto chosen = pollBarChoices(std::array<BarChoice, 3>{{
        {"C", 112, writable},
        {"I", 120, true},
        {"R", 128, true},
    }});
    return chosen ? kOrder[*chosen] : Confirmation::Leave;
}

NextStep askNextStep() {
    failureLocation = kAtFormNextStep;
    clearScreen();
    setCursor(15, 1);
    printText("                     TO ADD ANOTHER ENTRY,        TYPE `A'");
    setCursor(16, 1);
    printText("                     TO RETURN TO MAIN MENU,      TYPE `R'");
    constexpr std::array kOrder{NextStep::Another, NextStep::Return};
    const auto chosen = pollBarChoices(std::array<BarChoice, 2>{{
        {"A", 112, true},
        {"R", 120, true},
    }});
    return chosen ? kOrder[*chosen] : NextStep::Leave;
}

// The line is on the disk when this returns. A drive that is not ready lets the user retry:
// the file is cut back and opened again first, so a half-written line never stays.
void writeEntry(AppendFile& file, const LogEntry& draft) {
    failureLocation = kAtFormWrite;
    for (;;) {
        try {
            appendEntry(file, draft, yearFieldOf(yearFileName));
            return;
        } catch (const CutShortLine& cut) {
            // The file at the name now (another one was put there) ends in a line cut short:
            // the entry would make it unloadable, so the cut is offered first.
            showCutShortScreen(cut, kAtFormCut);
            failureLocation = kAtFormWrite;
        } catch (const Failure& failure) {
            if (failure.condition != kDriveNotReady) throw;
            showDriveNotReadyScreen();
            failureLocation = kAtFormWrite;
            retryingYearFileStep(askFormYearFileName, [&file] { reopenAfterFailedWrite(file); });
        }
    }
}

void runForm(AppendFile& file, bool clearFirst) {
    bool clear = clearFirst;
    bool escaped = false;
    try {
        for (;;) {
            const LogEntry draft = askEntry(clear);
            clear = true;
            const Confirmation confirmation = confirm(draft, file);
            if (confirmation == Confirmation::Again) continue;
            if (confirmation == Confirmation::Cancel) break;
            if (confirmation == Confirmation::Leave) throw LeftWithEscape{};
            writeEntry(file, draft);
            const NextStep next = askNextStep();
            if (next == NextStep::Leave) throw LeftWithEscape{};
            if (next == NextStep::Return) break;
        }
    } catch (const LeftWithEscape&) {
        // Only what was confirmed is in the file, each line whole: the draft goes.
        escaped = true;
    } catch (const ReturnToMenu&) {
        // Left at the year question of a reopen: what was written is on the disk already.
        if (file.fd >= 0) (void)fileClose(file.fd);
        file.fd = -1;
        entryCount = 0;
        throw;
    }
    failureLocation = kAtFormClose;
    retryingWhileDriveNotReady([&file] { closeAppendFile(file); });
    entryCount = 0;
    if (escaped) throw ReturnToMenu{};
}

}  // namespace

std::string askFormYearFileName() {
    for (;;) {
        std::string name = askYearFileName();
        if (yearFieldReadsAsNumber(yearFieldOf(name))) return name;
    }
}

void showEntryForm() {
    failureLocation = kAtFormYearQuestion;
    clearScreen();
    yearFileName = askFormYearFileName();
    failureLocation = kAtFormOpen;
    AppendFile file = openFormYearFile();
    runForm(file, true);
}

AppendFile openFormYearFile() {
    // A line behind a last line cut short would make the year unloadable: it is cut off first.
    const auto open = [] {
        for (;;) {
            try {
                failureLocation = kAtFormOpen;
                return openYearFileForAppending(yearFileName);
            } catch (const CutShortLine& cut) {
                showCutShortScreen(cut, kAtFormCut);
            }
        }
    };
    AppendFile file = retryingYearFileStep(askFormYearFileName, open);
    // Apart from the open: the retried open finds the file there and would never flush again.
    retryingWhileDriveNotReady([&file] { flushNewYearFile(file); });
    return file;
}

void continueEntryForm(AppendFile& file) {
    runForm(file, false);
}

}  // namespace sm
