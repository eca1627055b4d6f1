// The steps of the companions' one `main`.
#include "command_line/companion_main.h"

#include <cstdio>

#include "base/version.h"
#include "command_line/companion_programs.h"

namespace sm {

namespace {

// The views need not end in a null character, so %.*s takes each length with its pointer.
void writeLine(std::string_view program, std::string_view text) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace

int refuseCommandLine(std::string_view program, const std::string& error, std::string_view usage) {
    writeLine(program, error);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(usage.size()), usage.data());
    return kCompanionUsageStatus;
}

// companionMain calls this only when the action is not Run, so whatever is not Help here is
// Version.
int answerRequest(std::string_view program, ProgramAction action, std::string_view help) {
    if (action == ProgramAction::Help) return printRequested(program, help);
    return printRequested(program, std::string(kVersionText) + "\n");
}

bool readyFolder(std::string_view program, bool dataFolder, std::string& folder, bool writing) {
    std::string why;
    // The order matters: companionFolder may replace `folder` and create it, and usableFolder then
    // checks the result. Whichever fails first ends the chain and leaves its reason in `why`.
    if (companionFolder(dataFolder, folder, why) && usableFolder(folder, why, writing)) return true;
    writeLine(program, why);
    return false;
}

int failedRun(std::string_view program, const std::exception& failure) {
    writeLine(program, failure.what());
    return 1;
}

}  // namespace sm
