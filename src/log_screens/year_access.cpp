// The year access: the open of the year asked for, under the file-error recovery with its
// new-year choice, and the load of the file into the training log.
#include "log_screens/year_access.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "base/failure.h"
#include "base/file_io.h"
#include "data/pace.h"
#include "data/training_log.h"
#include "data/year_file.h"
#include "data/year_file_access.h"
#include "data/year_load.h"
#include "log_screens/entry_form.h"
#include "log_screens/file_recovery.h"
#include "log_screens/year_question.h"
#include "screen/screen.h"

namespace sm {

namespace {

// The new-year choice of the not-found screen: a fresh year question, the file opened for
// appending (created when missing), and the entry form from its kind prompt.
void startNewYear() {
    yearFileName = askFormYearFileName();
    failureLocation = kAtFormOpen;
    AppendFile file = openFormYearFile();
    continueEntryForm(file);
}

// Opens yearFileName for reading under the file-error recovery; nothing when the user chose
// a new year instead, which has run the entry form by the time this returns.
std::optional<ReadFile> openWithRecovery() {
    for (;;) {
        try {
            failureLocation = kAtYearOpen;
            return retryingYearFileStep(askYearFileName,
                                        [] { return openYearFileForReading(yearFileName); });
        } catch (const Failure& failure) {
            if (failure.condition != kFileNotFound) throw;
            if (showFileNotFoundScreen() == NotFoundChoice::NewYear) {
                startNewYear();
                return std::nullopt;
            }
            yearFileName = askYearFileName();
        }
    }
}

// Clears the kind and the six numbers of every slot; the pace fields stay as they were.
void clearSlots() {
    for (LogEntry& slot : trainingLog.slots) {
        // Field by field: a copy of the slot set aside and a fresh slot put in its place took
        // a twentieth of the load of a short file.
        slot.kind.clear();
        slot.month = 0;
        slot.day = 0;
        slot.year = 0;
        slot.miles = 0;
        slot.minutes = 0;
        slot.seconds = 0;
    }
}

// The training log's slots for the load: a cleared slot past the last entry is always there
// for the reports to visit. Slots are added within the room reserved, so they do not move, and
// several at a time, so that adding them is one loop rather than a few steps every entry;
// entryCount counts each entry loaded. Each entry has a slot of its own, found again by its
// number.
struct TrainingLogSlots {
    LogEntry& entry(int n) { return trainingLog.slots[static_cast<std::size_t>(n)]; }
    LogEntry& slot(int n) {
        std::vector<LogEntry>& slots = trainingLog.slots;
        const auto at = static_cast<std::size_t>(n);
        constexpr std::size_t kSlotsAtATime = 64;
        if (at + 1 >= slots.size())
            slots.resize(std::max(at + 2, std::min(slots.capacity(), at + kSlotsAtATime)));
        return slots[at];
    }
    void loaded(const LogEntry& /*entry*/) { ++entryCount; }
};

void load(const ReadFile& file) {
    setCursor(10, 20);
    printText("ACCESSING FILE: " + yearFileName, Ending::NewLine);
    clearSlots();
    // Room for all the entries the file can hold, so that no slot is moved while it loads.
    if (off_t bytes = 0; fileSize(file.fd, bytes) == 0)
        trainingLog.slots.reserve(entriesThatFit(static_cast<std::uintmax_t>(bytes)) + 2);
    entryCount = 1;
    TrainingLogSlots slots;
    loadYearEntries(file, slots);
}

// A drive that stops answering part way through the load, or at its close, leaves a log that
// cannot be trusted: after C the whole load runs again from the open, which clears it first.
// So does the load after the cut of a last line cut short.
void openAndLoad() {
    for (;;) {
        std::optional<ReadFile> file = openWithRecovery();
        if (!file) break;
        try {
            load(*file);
            failureLocation = kAtYearClose;
            closeReadFile(*file);
            break;
        } catch (const CutShortLine& cut) {
            file.reset();
            showCutShortScreen(cut, kAtYearCut);
        } catch (const Failure& failure) {
            if (failure.condition != kDriveNotReady) throw;
            showDriveNotReadyScreen();
        }
    }
}

}  // namespace

void accessYear() {
    failureLocation = kAtYearQuestion;
    yearFileName = askYearFileName();
    openAndLoad();
}

void ensureYearLoaded() {
    if (entryCount != 0) return;
    accessYear();
    if (entryCount != 0) return;
    clearScreen();
    openAndLoad();
}

}  // namespace sm
