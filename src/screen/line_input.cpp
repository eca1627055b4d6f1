// Prompted line input with echo, and the small text helpers beside it.
#include <optional>

#include "base/failure.h"
#include "base/number_format.h"
#include "screen/input.h"
#include "screen/line_answer.h"

namespace sm {

namespace {

void eraseLastEchoed() {
    int row = cursorRow();
    int column = cursorColumn() - 1;
    if (column < 1) {
        if (row == 1) return;
        --row;
        column = kTextColumns;
    }
    eraseCell(row, column);
    setCursor(row, column);
}

constexpr unsigned char kEscape = 27;

// The typed line; nothing when `escapeLeaves` and Escape was pressed.
std::optional<std::string> readAnswerLine(std::string_view prompt, bool questionMark,
                                          bool escapeLeaves = false) {
    printText(prompt);
    if (questionMark) printText("? ");
    std::string answer;
    setTextCursorVisible(true);
    for (;;) {
        const std::string key = readKeyWait();
        if (key.size() != 1) continue;  // extended keys do not edit the line
        const auto code = static_cast<unsigned char>(key[0]);
        if (code == 13) break;
        if (code == kEscape && escapeLeaves) {
            setTextCursorVisible(false);
            newLine();
            return std::nullopt;
        }
        if (code == 8) {
            if (!answer.empty()) {
                answer.pop_back();
                eraseLastEchoed();
            }
            continue;
        }
        // Control characters (Ctrl-Z among them) never enter an answer.
        if (code < 32 || code == 127 || answer.size() >= kLongestAnswer) continue;
        answer.push_back(key[0]);
        printText(key);
    }
    setTextCursorVisible(false);
    newLine();
    return answer;
}

// False when Escape left the question (only where `escapeLeaves`), with the item unchanged.
template <typename T, typename Parse>
bool ask(std::string_view prompt, bool questionMark, T& item, Parse parse,
         bool escapeLeaves = false) {
    for (;;) {
        const std::optional<std::string> line = readAnswerLine(prompt, questionMark, escapeLeaves);
        if (!line) return false;
        const auto answer = parse(*line);
        if (answer.status == AnswerStatus::Ok) {
            item = answer.value;
            return true;
        }
        if (answer.status == AnswerStatus::Overflow) printText("Overflow", Ending::NewLine);
        printText("Redo from start", Ending::NewLine);
    }
}

}  // namespace

void askLine(std::string_view prompt, bool questionMark, std::string& text) {
    ask(prompt, questionMark, text, parseTextAnswer);
}

bool askLineOrEscape(std::string_view prompt, bool questionMark, std::string& text) {
    return ask(prompt, questionMark, text, parseTextAnswer, true);
}

void askLine(std::string_view prompt, bool questionMark, Whole& value) {
    ask(prompt, questionMark, value, parseWholeAnswer);
}

void askLine(std::string_view prompt, bool questionMark, Real& value) {
    ask(prompt, questionMark, value, parseRealAnswer);
}

bool askLineOrEscape(std::string_view prompt, bool questionMark, Whole& value) {
    return ask(prompt, questionMark, value, parseWholeAnswer, true);
}

bool askLineOrEscape(std::string_view prompt, bool questionMark, Real& value) {
    return ask(prompt, questionMark, value, parseRealAnswer, true);
}

Real textValue(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    const NumberScan scan = scanNumber(text.substr(first));
    if (scan.length == 0) return 0;
    if (!scan.fitsReal) fail(kOverflow);
    return scan.real;
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& ch : upper) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return upper;
}

}  // namespace sm
