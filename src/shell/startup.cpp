// Start-up: the first values, the pointer reset, the title screen, the display choice, and
// the run from there to its end.
#include "shell/startup.h"

#include <cstdio>
#include <new>
#include <string_view>

#include "base/failure.h"
#include "data/training_log.h"
#include "data/year_file_access.h"
#include "log_screens/file_recovery.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "shell/banner.h"
#include "shell/main_menu.h"
#include "shell/program_end.h"
#include "shell/recovery.h"

namespace sm {

namespace {

// What the program is and how it is used, under the banner; no maker's name.
constexpr std::array<std::string_view, 7> kNotice{{
    "A training log for runners: training runs and races, one file for each year,",
    "shown as month graphs and tables, yearly averages, race results and coaching.",
    "",
    "Keys: type the letter shown beside a choice.   Mouse: point, then click.",
    "Year files such as 88.DAT are kept in the current folder, or as --help says.",
    "",
    "Version 4.1",
}};

void drawNotice() {
    for (std::size_t i = 0; i < kNotice.size(); ++i) {
        if (kNotice[i].empty()) continue;
        setCursor(17 + static_cast<int>(i), (80 - static_cast<int>(kNotice[i].size())) / 2 + 1);
        printText(kNotice[i]);
    }
}

void showNoGraphicsScreen() {
    exitStatus = 1;  // the close button here ends with 1 as well
    clearScreen();
    setCursor(10, 1);
    printText("PROGRAM REQUIRES COLOR GRAPHICS COMPATIBLE ADAPTER", Ending::NewLine);
    waitForKeyOrClick();
    endProgram();
}

[[noreturn]] void endOnClose() {
    endProgram();
}

void showTitle() {
    entryCount = 0;
    mouseFunction = 0;
    MouseCall(mouseFunction, mouseButtons, mouseX, mouseY);
    mousePresent = mouseFunction;
    clearScreen();
    drawBanner();
    drawNotice();
    setCursor(24, 50);
    printText("TYPE ANY KEY TO CONTINUE");
    waitForKeyOrClick();
}

// Once the display is chosen every failure that no year file's recovery took ends here.
[[noreturn]] void runMenu() {
    for (;;) {
        try {
            showMainMenu();
        } catch (const Failure& failure) {
            showGeneralErrorScreen(failure);
        } catch (const std::bad_alloc&) {
            showGeneralErrorScreen(Failure{kOutOfMemory, failureLocation});
        }
    }
}

// The in-use screen answers a lock held past the wait while the program runs, and only then:
// a companion in the same process (the tests run both) gives the step up instead.
class InUseScreenWhileRunning {
  public:
    InUseScreenWhileRunning() { setYearFileLockHeldHook(showFileInUseScreen); }
    ~InUseScreenWhileRunning() { setYearFileLockHeldHook(nullptr); }
    InUseScreenWhileRunning(const InUseScreenWhileRunning&) = delete;
    InUseScreenWhileRunning& operator=(const InUseScreenWhileRunning&) = delete;
};

}  // namespace

void selectDisplay() {
    failureLocation = kAtDisplayChoice;
    colorMode = kTrue;
    if (!setDisplayMode(DisplayMode::Color)) colorMode = kFalse;
    if (colorMode == kFalse) {
        if (!setDisplayMode(DisplayMode::Mono)) showNoGraphicsScreen();
    }
}

int runProgram() {
    const InUseScreenWhileRunning inUseScreen;
    resetScreen();
    resetInput();
    resetTrainingLog();
    failureLocation = kAtStartUp;
    exitStatus = 0;
    setCloseHandler(endOnClose);
    try {
        showTitle();
        selectDisplay();
        runMenu();
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "stridemonitor: could not start (condition %d at %d)\n",
                     failure.condition, failure.location);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "stridemonitor: out of memory\n");
    }
    return 1;
}

}  // namespace sm
