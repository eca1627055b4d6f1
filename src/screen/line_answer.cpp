// Reading one item out of a typed answer line.
#include "screen/line_answer.h"

#include "base/number_format.h"

namespace sm {

namespace {

std::string_view skipBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

bool onlyBlanks(std::string_view text) {
    return skipBlanks(text).empty();
}

// The number of a number item, with what follows it checked; `scan` is empty for a blank line.
AnswerStatus scanNumberItem(std::string_view line, NumberScan& scan) {
    // Clearing the scan before the blank check makes a blank line count as Ok with an empty scan,
    // which the callers read as 0.
    const std::string_view text = skipBlanks(line);
    scan = NumberScan{};
    if (text.empty()) return AnswerStatus::Ok;
    scan = scanNumber(text);
    // This test comes before the range test, so an oversized number with text after it gives Redo,
    // not Overflow.
    if (scan.length == 0 || !onlyBlanks(text.substr(scan.length))) return AnswerStatus::Redo;
    if (!scan.fitsReal) return AnswerStatus::Overflow;
    return AnswerStatus::Ok;
}

}  // namespace

Answer<std::string> parseTextAnswer(std::string_view line) {
    const std::string_view text = skipBlanks(line);
    if (!text.empty() && text.front() == '"') {
        const auto close = text.find('"', 1);
        // Without a closing quote the rest of the line is the text, commas and trailing blanks
        // included.
        if (close == std::string_view::npos) return {AnswerStatus::Ok, std::string(text.substr(1))};
        if (!onlyBlanks(text.substr(close + 1))) return {AnswerStatus::Redo, {}};
        // The second argument is a length: for "ab" in quotes, close is 3 and two characters are
        // taken.
        return {AnswerStatus::Ok, std::string(text.substr(1, close - 1))};
    }
    if (text.find(',') != std::string_view::npos) return {AnswerStatus::Redo, {}};
    // For an empty text, last is npos and last + 1 wraps to 0, so the result is empty.
    const auto last = text.find_last_not_of(' ');
    return {AnswerStatus::Ok, std::string(text.substr(0, last + 1))};
}

Answer<Real> parseRealAnswer(std::string_view line) {
    NumberScan scan;
    const AnswerStatus status = scanNumberItem(line, scan);
    if (status != AnswerStatus::Ok) return {status, 0};
    return {AnswerStatus::Ok, scan.real};
}

Answer<Whole> parseWholeAnswer(std::string_view line) {
    NumberScan scan;
    const AnswerStatus status = scanNumberItem(line, scan);
    if (status != AnswerStatus::Ok) return {status, 0};
    const double rounded = roundHalfEven(scan.value);
    // Checked after rounding and before the cast, which is undefined out of range: -32768.5 rounds
    // to -32768 and passes, 32767.5 rounds to 32768 and overflows.
    if (rounded < -32768.0 || rounded > 32767.0) return {AnswerStatus::Overflow, 0};
    return {AnswerStatus::Ok, static_cast<Whole>(rounded)};
}

}  // namespace sm
