// The year question, which names the year file from the last two digits of the year.
#include "log_screens/year_question.h"

#include <string_view>

#include "base/cp437.h"
#include "data/training_log.h"
#include "data/year_file_access.h"
#include "data/year_file_name.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace sm {

namespace {

constexpr std::string_view kYearPrompt = "Enter the last two digits of the year of new data (YR) ";

}  // namespace

std::string askYearFileName() {
    const std::string before = yearText;
    for (;;) {
        clearScreen();
        if (!yearQuestionNotice.empty()) {
            setCursor(6, 1);
            // A notice that needs two rows (a year in two files) is broken between words.
            printWrapped(yearQuestionNotice);
        }
        setCursor(8, 1);
        do {
            if (!askLineOrEscape(kYearPrompt, false, yearText)) {
                yearText = before;
                yearQuestionNotice.clear();
                throw ReturnToMenu{};
            }
        } while (yearText.empty());
        yearQuestionNotice.clear();
        std::string name = yearFileNameOf(yearText);
        // A year kept in two files (26.DAT and 2026.DAT) is refused until they are joined:
        // either alone would show only part of the year, and an entry would go to one of them.
        const std::string twoFiles = yearInTwoFilesTextFor(name);
        if (twoFiles.empty()) return name;
        yearQuestionNotice = utf8TextToCp437(twoFiles);
    }
}

}  // namespace sm
