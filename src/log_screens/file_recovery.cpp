// The screens of the file-error recovery.
#include "log_screens/file_recovery.h"

#include <string_view>

#include "base/cp437.h"
#include "base/file_io.h"
#include "data/training_log.h"
#include "data/year_file_access.h"
#include "data/year_file_name.h"
#include "log_screens/year_question.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace sm {

// The notice and yearFileName are shared state: the question shows the first, and the step that is
// run again opens the second.
void showInvalidNameScreen(YearQuestion askYear) {
    failureLocation = kAtRecoveryScreen;
    clearScreen();
    setCursor(10, 1);
    printText("** ERROR - Invalid file name", Ending::NewLine);
    // Set before the question is asked, because askYearFileName clears the screen and with it the
    // line just printed at row 10; the notice brings the same words back at row 6.
    yearQuestionNotice = "** ERROR - Invalid file name";
    // Escape throws ReturnToMenu out of the question before the assignment, so yearFileName then
    // keeps the refused name.
    yearFileName = askYear();
}

void askAnotherYear(const YearInTwoFiles& two, YearQuestion askYear) {
    failureLocation = kAtRecoveryScreen;
    // The notice goes to the screen as code page 437, while the text comes as UTF-8.
    yearQuestionNotice = utf8TextToCp437(yearInTwoFilesText(two));
    yearFileName = askYear();
}

namespace {

// The message at row 10, then the question below it: C returns, Q ends the run.
void continueOrQuit(std::string_view message) {
    failureLocation = kAtRecoveryScreen;
    clearScreen();
    setCursor(10, 1);
    printText(message, Ending::NewLine);
    printText("Press C to continue, Q to quit: ", Ending::NewLine);
    for (;;) {
        // Either case of a letter counts, and a key that is not offered only leads to the next
        // wait.
        const std::string key = upperCase(readKeyWait());
        if (key == "C") return;
        if (key == "Q") quitAtOnce();
    }
}

}  // namespace

void showDriveNotReadyScreen() {
    continueOrQuit("** ERROR - Disk drive not ready");
}

void showFileInUseScreen() {
    continueOrQuit("** ERROR - Year file in use by another program");
}

void showCutShortScreen(const CutShortLine& cut, int16_t location) {
    failureLocation = kAtRecoveryScreen;
    clearScreen();
    setCursor(10, 1);
    printText("** ERROR - The last line of " + utf8TextToCp437(cut.path) +
                  (cut.mayKeep ? " may be cut short:" : " is cut short:"),
              Ending::NewLine);
    // The bytes as they stand: the screen shows every code, control characters and 0 too, as
    // its picture.
    printText(std::string_view(cut.bytes).substr(0, kTextColumns));
    // The bytes are printed without a line end, so the question sets its own row.
    setCursor(13, 1);
    printText(cut.mayKeep ? "Press K to keep it, C to cut it off, Q to quit: "
                          : "Press C to cut it off, Q to quit: ",
              Ending::NewLine);
    for (;;) {
        const std::string key = upperCase(readKeyWait());
        if (key == "C") break;
        // Where the line may not be kept, K is passed over like a key with no meaning, matching
        // the shorter prompt.
        if (key == "K" && cut.mayKeep) {
            // Set back before the file is touched, so a failure while keeping the line names the
            // caller's step, such as kAtFormCut, and not this screen.
            failureLocation = location;
            keepCutShortLine(cut);
            return;
        }
        if (key == "Q") quitAtOnce();
    }
    failureLocation = location;
    cutOffCutShortLine(cut);
}

// Only reports the choice: openWithRecovery starts the new year or asks for another name.
NotFoundChoice showFileNotFoundScreen() {
    failureLocation = kAtRecoveryScreen;
    clearScreen();
    setCursor(10, 1);
    printText("Data file was not found.", Ending::NewLine);
    newLine();
    printText("DATA FILES AVAILABLE IN CURRENT DRIVE:", Ending::NewLine);
    listFiles(kYearFilePattern);
    newLine();
    printText("Press N to open a new year of data.", Ending::NewLine);
    printText("Press O to open an existing file.", Ending::NewLine);
    printText("Press Esc to return to the menu.", Ending::NewLine);
    for (;;) {
        const std::string key = upperCase(readKeyWait());
        if (key == "N") return NotFoundChoice::NewYear;
        if (key == "O") return NotFoundChoice::OpenExisting;
        if (key == "\x1b") throw ReturnToMenu{};
    }
}

// Does not return, so the key loops need no exit after Q.
void quitAtOnce() {
    closeAllFiles();
    throw ProgramEnd{1};
}

}  // namespace sm
