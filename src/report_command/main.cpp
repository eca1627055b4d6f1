// stridemonitor-report: weeks, months, records, load, days and the Eddington number of year
// files, on the command line.
#include <clocale>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "base/version.h"
#include "report_command/report_run.h"

namespace {

sm::CalendarDate today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

int main(int argc, char** argv) {
    // The locale's character set says whether a chart may draw in block elements.
    std::setlocale(LC_CTYPE, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto command = sm::parseReportCommand(args, error);
    if (!command) {
        std::fprintf(stderr,
                     "stridemonitor-report: %s\nusage: stridemonitor-report [--dir FOLDER | "
                     "--data] [--km] [--csv | --json]\n       [--chart] [--svg FILE] [--goal "
                     "DISTANCE] REPORT [YEAR...]\n",
                     error.c_str());
        return 2;
    }
    if (command->action == sm::CompanionAction::Help) {
        return sm::printRequested("stridemonitor-report", sm::reportHelpText());
    }
    if (command->action == sm::CompanionAction::Version) {
        return sm::printRequested("stridemonitor-report", std::string(sm::kVersionText) + "\n");
    }
    if (std::string why; !sm::companionFolder(command->dataFolder, command->folder, why)) {
        std::fprintf(stderr, "stridemonitor-report: %s\n", why.c_str());
        return 2;
    }
    if (std::string why; !sm::usableFolder(command->folder, why)) {
        std::fprintf(stderr, "stridemonitor-report: %s\n", why.c_str());
        return 2;
    }
    try {
        return sm::runReport(*command, today(), stdout, stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "stridemonitor-report: %s\n", failure.what());
        return 1;
    }
}
