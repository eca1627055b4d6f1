// The general error screen.
#include "shell/recovery.h"

#include "platform/input.h"
#include "platform/screen.h"
#include "shell/startup.h"

namespace sm {

void showGeneralErrorScreen(const Failure& failure) {
    failureLocation = kAtErrorScreen;
    armedRecovery = Recovery::GeneralError;
    clearScreen();
    setCursor(5, 1);
    printWhole(failure.condition, Ending::NextZone);
    printWhole(failure.location, Ending::NewLine);
    printText("ERROR IN OPERATION, READ MANUAL", Ending::NewLine);
    if (!failure.where.empty()) printText(failure.where, Ending::NewLine);
    exitStatus = 1;
    waitForKeyOrClick();
    endProgram();
}

}  // namespace sm
