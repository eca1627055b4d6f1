// Failures of the program's steps, as condition and location codes, and the end of the run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sm {

// Condition codes, the numbers the general error screen shows.
enum Condition : int16_t {
    kIllegalValue = 5,  // a value that an operation does not accept
    kOverflow = 6,
    kOutOfMemory = 7,
    kIndexOutOfRange = 9,
    kDivisionByZero = 11,
    kFileNotFound = 53,
    kDeviceIoError = 57,
    kDiskFull = 61,
    kInputPastEnd = 62,
    kBadFileName = 64,
    kTooManyFiles = 67,
    kDeviceUnavailable = 68,
    kPermissionDenied = 70,
    kDriveNotReady = 71,
    kDiskMediaError = 72,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
};

// Location codes: in which stretch of which routine a failing step lies. Routines set
// `failureLocation` as they enter a stretch, so a failure raised deep in a shared helper
// still names the place that asked for the work.
//
//   code  stretch
//   ----  -----------------------------------------------------------
//      0  start-up, before the display is chosen
//     10  choosing the display
//     20  drawing the main menu
//     21  the main menu's loop
//     30  the general error screen and the end
//   1xx   year access: 100 asking the year, 101 opening the file, 102 reading an entry,
//         103 working out a pace, 104 closing the file, 105 the recovery screens, 106 cutting
//         off a last line cut short
//   2xx   entry form: 200 asking the year, 201 opening for appending, 202 the prompts,
//         203 the confirmation screen, 204 writing a line, 205 the next-step screen,
//         206 closing the file, 207 cutting off a last line cut short; the import's writing
//         of a year file gives the same numbers to its same steps, as its refusals have
//         always printed them: 201 opening for appending, 204 writing its lines, 206 closing
//   3xx   month reports: 300 the month picker, 301 the month question; 310 the table's
//         rows, 311 its totals; 320 the graph's scale, 321 its bars, 322 its texts, 323 a
//         month without runs
//   4xx   year reports: 400 the year graph's sums, 401 its scales, 402 its drawing, 403 its
//         wait; 410 the race list, 411 the racing average, 412 the race table's wait
//   5xx   coaching advice: 500 the race time, 501 the distance, 502 the workings, 503 the
//         advice
enum Location : int16_t {
    kAtStartUp = 0,
    kAtDisplayChoice = 10,
    kAtMenuDraw = 20,
    kAtMenuLoop = 21,
    kAtErrorScreen = 30,
    kAtYearQuestion = 100,
    kAtYearOpen = 101,
    kAtYearRead = 102,
    kAtYearPace = 103,
    kAtYearClose = 104,
    kAtRecoveryScreen = 105,
    kAtYearCut = 106,
    kAtFormYearQuestion = 200,
    kAtFormOpen = 201,
    kAtFormPrompts = 202,
    kAtFormConfirm = 203,
    kAtFormWrite = 204,
    kAtFormNextStep = 205,
    kAtFormClose = 206,
    kAtFormCut = 207,
    kAtImportOpen = kAtFormOpen,
    kAtImportWrite = kAtFormWrite,
    kAtImportClose = kAtFormClose,
    kAtMonthPicker = 300,
    kAtMonthQuestion = 301,
    kAtTableRows = 310,
    kAtTableTotals = 311,
    kAtGraphScale = 320,
    kAtGraphBars = 321,
    kAtGraphTexts = 322,
    kAtGraphNoData = 323,
    kAtYearGraphSums = 400,
    kAtYearGraphScales = 401,
    kAtYearGraphDrawing = 402,
    kAtYearGraphWait = 403,
    kAtRaceList = 410,
    kAtRaceAverage = 411,
    kAtRaceWait = 412,
    kAtCoachingTime = 500,
    kAtCoachingDistance = 501,
    kAtCoachingWorkings = 502,
    kAtCoachingAdvice = 503,
};

extern int16_t failureLocation;

// A failed step, thrown to the recovery in force where it is raised: the file-error recovery
// catches it around each step on a year file (log_screens/file_recovery.h), the general error
// screen everything else once the display is chosen, and before that the entry point ends the run.
struct Failure {
    int16_t condition;
    int16_t location;
    // Where in a year file the failure lies ("IN 88.DAT, LINE 12"), so the user can mend it;
    // empty for every other failure.
    std::string where = {};
    // The file the failing step worked on, in the screen's characters, and the line of it
    // (from 1; 0 for none), for the sentence that says what went wrong.
    std::string file = {};
    int line = 0;
};

// What a condition means to the runner, one row for each code the program can give: the
// sentence when the failure names a line of a file, when it names a file, and when it names
// neither. "%f" stands for the file, "%l" for the line; an empty text falls back to the next.
// Permission denied reads differently while a file is read than while it is written.
struct ConditionSentence {
    int16_t condition;
    std::string_view aboutLine;
    std::string_view aboutFile;
    std::string_view alone;
    std::string_view aboutFileRead = {};  // while reading, when it differs from aboutFile
};
std::span<const ConditionSentence> conditionSentences();

// The one plain sentence for a failure, naming its file and line where it has them.
std::string failureSentence(const Failure& failure);

// A failure's codes and place as the error screen's line on standard error and the companions
// give them: "error 62 at 102, IN 25.DAT, LINE 2", the place in UTF-8.
std::string failureCodesText(const Failure& failure);

// Raises a failure at the current location.
[[noreturn]] void fail(int16_t condition);

// Ends the run: thrown by the end routines and caught at the program's entry point only.
struct ProgramEnd {
    int status;
};

}  // namespace sm
