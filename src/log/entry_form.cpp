// The entry form: its prompts, the confirmation and next-step screens, and the writing of
// each confirmed entry.
#include "log/entry_form.h"

#include <string_view>

#include "log/file_recovery.h"
#include "log/pace.h"
#include "log/training_log.h"
#include "log/year_file.h"
#include "platform/failure.h"
#include "platform/input.h"
#include "platform/screen.h"

namespace sm {

namespace {

enum class Confirmation { Write, Again, Cancel };
enum class NextStep { Another, Return };

// The entry as the year file will hold it once written and read back; nothing when the line
// would not read back (which the form's own checks rule out) or its pace would not load.
bool paceWillLoad(const LogEntry& draft) {
    try {
        const auto entries = readAllEntries(entryLine(draft, yearFieldOf(yearFileName)));
        return entries.size() == 1 && paceFitsWhole(entries.front());
    } catch (const Failure&) {
        return false;
    }
}

void askKind(LogEntry& draft) {
    for (;;) {
        askLine("ENTER `T' FOR TRAINING RUN, `R' FOR RACE ", false, draft.kind);
        if (kindCanBeWritten(draft.kind)) break;
        printText("Redo from start", Ending::NewLine);
    }
    if (draft.kind == "t") draft.kind = "T";
    if (draft.kind == "r") draft.kind = "R";
}

// 0 miles would stop the year file from loading (its pace divides by zero): asked again.
void askMiles(LogEntry& draft) {
    for (;;) {
        askLine("MILES RUN ", true, draft.miles);
        if (draft.miles != 0) return;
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
    askLine("ENTER MONTH (MO) ", false, draft.month);
    askLine("ENTER DAY (DA) ", false, draft.day);
    askMiles(draft);
    askLine("TIME IN MINUTES ", true, draft.minutes);
    askLine("SECONDS ", true, draft.seconds);
    return draft;
}

std::string_view kindText(const RunKind& kind) {
    if (kind == "T") return "TRAINING RUN";
    if (kind == "R") return "RACE";
    return "UNKNOWN RUN CODE, REDO";
}

void readPointer() {
    mouseFunction = 3;
    MouseCall(mouseFunction, mouseButtons, mouseX, mouseY);
}

void moveBarTo(Whole y) {
    barY = y;
    if (barY != previousBarY) {
        putSelectionBar(previousBarY);
        putSelectionBar(barY);
    }
}

void showBarOnRow15() {
    if (mousePresent == kFalse) return;
    barY = 112;
    previousBarY = 112;
    putSelectionBar(112);
}

Confirmation confirm(const LogEntry& draft) {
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
    // A pace that no report could show would make the whole year file fail later: such an
    // entry can be typed again or cancelled, not written.
    const bool writable = paceWillLoad(draft);
    if (!writable) {
        setCursor(9, 23);
        printText("PACE OUT OF RANGE, REDO");
    }
    setCursor(15, 1);
    printText("           IF CORRECT,                                     TYPE `C'");
    setCursor(16, 1);
    printText("           IF INCORRECT,                                   TYPE `I'");
    setCursor(17, 1);
    printText("           TO CANCEL ENTRY AND RETURN TO MAIN MENU,        TYPE `R'");
    showBarOnRow15();

    for (;;) {
        const std::string key = readKeyNow();
        const bool pointer = mousePresent != kFalse;
        if (pointer) {
            readPointer();
            moveBarTo(mouseY < 120 ? 112 : mouseY < 128 ? 120 : 128);
        }
        const bool click = pointer && mouseButtons == 1;
        if ((key == "C" || key == "c" || (click && barY == 112)) && writable) {
            return Confirmation::Write;
        }
        if (key == "I" || key == "i" || (click && barY == 120)) return Confirmation::Again;
        if (key == "R" || key == "r" || (click && barY == 128)) return Confirmation::Cancel;
        previousBarY = barY;
    }
}

NextStep askNextStep() {
    failureLocation = kAtFormNextStep;
    clearScreen();
    setCursor(15, 1);
    printText("                     TO ADD ANOTHER ENTRY,        TYPE `A'");
    setCursor(16, 1);
    printText("                     TO RETURN TO MAIN MENU,      TYPE `R'");
    showBarOnRow15();
    for (;;) {
        const std::string key = readKeyNow();
        const bool pointer = mousePresent != kFalse;
        if (pointer) {
            readPointer();
            moveBarTo(mouseY < 120 ? 112 : 120);
        }
        const bool click = pointer && mouseButtons == 1;
        if (key == "A" || key == "a" || (click && barY == 112)) return NextStep::Another;
        if (key == "R" || key == "r" || (click && barY == 120)) return NextStep::Return;
        previousBarY = barY;
    }
}

// The line is on the disk when this returns. A drive that is not ready lets the user retry:
// the file is cut back and opened again first, so a half-written line never stays.
void writeEntry(AppendFile& file, const LogEntry& draft) {
    failureLocation = kAtFormWrite;
    const std::string line = entryLine(draft, yearFieldOf(yearFileName));
    for (;;) {
        try {
            appendLine(file, line);
            return;
        } catch (const Failure& failure) {
            if (failure.condition != kDriveNotReady) throw;
            showDriveNotReadyScreen();
            retryingYearFileStep(askFormYearFileName, [&file] {
                reopenAfterFailedWrite(file);
                return 0;
            });
            failureLocation = kAtFormWrite;
        }
    }
}

void runForm(AppendFile& file, bool clearFirst) {
    bool clear = clearFirst;
    for (;;) {
        const LogEntry draft = askEntry(clear);
        clear = true;
        const Confirmation confirmation = confirm(draft);
        if (confirmation == Confirmation::Again) continue;
        if (confirmation == Confirmation::Cancel) break;
        writeEntry(file, draft);
        if (askNextStep() == NextStep::Return) break;
    }
    failureLocation = kAtFormClose;
    closeAppendFile(file);
    entryCount = 0;
    armedRecovery = Recovery::GeneralError;
}

}  // namespace

std::string askFormYearFileName() {
    for (;;) {
        std::string name = askYearFileName();
        if (yearFieldReadsAsNumber(yearFieldOf(name))) return name;
    }
}

void showEntryForm() {
    armedRecovery = Recovery::FileError;
    failureLocation = kAtFormYearQuestion;
    clearScreen();
    yearFileName = askFormYearFileName();
    failureLocation = kAtFormOpen;
    AppendFile file = retryingYearFileStep(
        askFormYearFileName, [] { return openYearFileForAppending(yearFileName); });
    runForm(file, true);
}

void continueEntryForm(AppendFile& file) { runForm(file, false); }

}  // namespace sm
