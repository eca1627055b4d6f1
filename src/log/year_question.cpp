// The year question, which names the year file from the last two digits of the year.
#include "log/year_question.h"

#include <string_view>

#include "log/training_log.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace sm {

namespace {

constexpr std::string_view kYearPrompt = "Enter the last two digits of the year of new data (YR) ";

}  // namespace

std::string askYearFileName() {
    clearScreen();
    if (!yearQuestionNotice.empty()) {
        setCursor(6, 1);
        printText(yearQuestionNotice, Ending::NewLine);
    }
    setCursor(8, 1);
    const std::string before = yearText;
    do {
        if (!askLineOrEscape(kYearPrompt, false, yearText)) {
            yearText = before;
            yearQuestionNotice.clear();
            throw ReturnToMenu{};
        }
    } while (yearText.empty());
    yearQuestionNotice.clear();
    return yearText + ".DAT";
}

}  // namespace sm
