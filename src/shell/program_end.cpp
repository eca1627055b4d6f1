// The end routine: back to the text screen, every file closed, then out to the entry point.
#include "shell/program_end.h"

#include "base/failure.h"
#include "base/file_io.h"
#include "screen/screen.h"

namespace sm {

int exitStatus = 0;

void endProgram() {
    setDisplayMode(DisplayMode::Text);
    closeAllFiles();
    throw ProgramEnd{exitStatus};
}

}  // namespace sm
