// The general error screen.
#include "shell/recovery.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "shell/program_end.h"

namespace sm {

namespace {

constexpr int kSentenceRow = 9;
constexpr int kPromptRow = 11;

}  // namespace

void showGeneralErrorScreen(const Failure& failure) {
    failureLocation = kAtErrorScreen;
    clearScreen();
    setCursor(5, 1);
    printWhole(failure.condition, Ending::NextZone);
    printWhole(failure.location, Ending::NewLine);
    printText("ERROR IN OPERATION, READ MANUAL", Ending::NewLine);
    if (!failure.where.empty()) printText(failure.where, Ending::NewLine);
    const std::string sentence = failureSentence(failure);
    setCursor(kSentenceRow, 1);
    printWrapped(sentence);
    setCursor(std::max(kPromptRow, cursorRow()), 1);
    printText("Press any key to end the program.");
    exitStatus = 1;
    // The window is gone once the program ends; a runner who started it from a terminal can
    // still read there what went wrong. Written now, so that a close during the wait keeps it.
    // The screen's text is in its own character set; the terminal reads UTF-8.
    std::fprintf(stderr, "stridemonitor: %s\nstridemonitor: %s\n",
                 failureCodesText(failure).c_str(), cp437TextToUtf8(sentence).c_str());
    std::fflush(stderr);
    waitForKeyOrClick();
    endProgram();
}

}  // namespace sm
