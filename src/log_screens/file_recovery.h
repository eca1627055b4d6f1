// The file-error recovery: the screens for a bad file name, a drive that is not ready, a year
// file another program holds and a missing file, and the retry of the step that failed.
#pragma once

#include <string>

#include "base/failure.h"
#include "data/year_file_access.h"

namespace sm {

// A year question: askYearFileName, or the entry form's, which also wants a year field that
// reads as a number.
using YearQuestion = std::string (*)();

// "** ERROR - Invalid file name", then the year question; the answer goes to yearFileName.
void showInvalidNameScreen(YearQuestion askYear);

// The year question again, with the line that says the year is in two files above it: the
// second file was made between the question and the step.
void askAnotherYear(const YearInTwoFiles& two, YearQuestion askYear);

// "** ERROR - Disk drive not ready": returns on C; Q ends the run at once.
void showDriveNotReadyScreen();

// "** ERROR - Year file in use by another program", after the wait for its lock ran out:
// returns on C; Q ends the run at once.
void showFileInUseScreen();

// "** ERROR - The last line of 26.DAT is cut short:" with that line below it: C cuts it off
// (at `location`) and returns, so that the step that found it runs again; Q ends the run at
// once. For a last line that may be kept, K keeps it, ended as the program ends a line.
void showCutShortScreen(const CutShortLine& cut, int16_t location);

enum class NotFoundChoice { NewYear, OpenExisting };
// "Data file was not found." with the listing of the folder's year files; N or O, or Escape,
// which throws ReturnToMenu.
NotFoundChoice showFileNotFoundScreen();

// Ends the run at once, closing files but leaving the display as it is.
[[noreturn]] void quitAtOnce();

// Runs a step on a year file; after a bad file name (64) or a drive that is not ready (71) it
// shows that screen and runs the step again, as often as it fails. Any other failure passes
// on. Each run of the step starts at the location it was called at, so that a failure after a
// retry names the step and not the screen that asked for the retry.
template <typename Step>
auto retryingYearFileStep(YearQuestion askYear, Step step) -> decltype(step()) {
    const int16_t location = failureLocation;
    for (;;) {
        try {
            failureLocation = location;
            return step();
        } catch (const YearInTwoFiles& two) {
            askAnotherYear(two, askYear);
        } catch (const Failure& failure) {
            if (failure.condition == kBadFileName) {
                showInvalidNameScreen(askYear);
            } else if (failure.condition == kDriveNotReady) {
                showDriveNotReadyScreen();
            } else {
                throw;
            }
        }
    }
}

// Runs a step on a file that is open already, where another name would not help: after a
// drive that is not ready (71) it shows that screen and runs the step again, as often as it
// fails, from the location it was called at. Any other failure passes on.
template <typename Step>
auto retryingWhileDriveNotReady(Step step) -> decltype(step()) {
    const int16_t location = failureLocation;
    for (;;) {
        try {
            failureLocation = location;
            return step();
        } catch (const Failure& failure) {
            if (failure.condition != kDriveNotReady) throw;
            showDriveNotReadyScreen();
        }
    }
}

}  // namespace sm
