// stridemonitor-report: weeks, months, records, load, days and the Eddington number of year
// files, on the command line.
#include <clocale>
#include <cstdio>
#include <ctime>

#include "command_line/companion_main.h"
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
    return sm::companionMain<sm::ReportCommand>(
        argc, argv,
        {.name = "stridemonitor-report",
         .usage = "usage: stridemonitor-report [--dir FOLDER | --data] [--km] [--csv | --json]\n"
                  "       [--chart] [--svg FILE] [--goal DISTANCE] REPORT [YEAR...]",
         .help = sm::reportHelpText(),
         .read = sm::parseReportCommand,
         .run = [](const sm::ReportCommand& command) {
             return sm::runReport(command, today(), stdout, stderr);
         }});
}
