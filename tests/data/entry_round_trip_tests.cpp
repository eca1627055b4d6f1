// Every entry the form accepts reads back from its line as the very same entry: a property
// over many generated answers, parsed as the line input parses them and judged by the form's
// own rules.
#include <gtest/gtest.h>

#include <random>

#include "base/number_format.h"
#include "data/entry_rules.h"
#include "data/year_file.h"
#include "screen/line_answer.h"

namespace sm {
namespace {

// A number as someone might type it: up to nine digits, a sign, a point, an exponent.
std::string typedNumber(std::mt19937& random) {
    std::uniform_int_distribution<int> digitCount(1, 9), digit(0, 9), coin(0, 3), exponent(-40, 40);
    std::string text = coin(random) == 0 ? "-" : "";
    const int digits = digitCount(random);
    const int point = std::uniform_int_distribution<int>(0, digits)(random);
    for (int i = 0; i < digits; ++i) {
        if (i == point && coin(random) != 0) text += '.';
        text += static_cast<char>('0' + digit(random));
    }
    if (coin(random) == 0) text += "E" + std::to_string(exponent(random));
    return text;
}

// The entry as the form would write it from these answers, if it would.
std::optional<LogEntry> accepted(const std::string& kindAnswer,
                                 const std::array<std::string, 5>& numbers,
                                 std::string_view yearField) {
    const auto kind = parseTextAnswer(kindAnswer);
    if (kind.status != AnswerStatus::Ok) return std::nullopt;
    LogEntry typed;
    typed.kind = kind.value;
    Real* fields[] = {&typed.month, &typed.day, &typed.miles, &typed.minutes, &typed.seconds};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto answer = parseRealAnswer(numbers[i]);
        if (answer.status != AnswerStatus::Ok) return std::nullopt;
        *fields[i] = answer.value;
    }
    const CheckedEntry checked = checkEntry(typed, yearField);
    if (checked.refusal != EntryRefusal::None) return std::nullopt;
    return checked.entry;
}

TEST(EntryRoundTrip, everyAcceptedEntryReadsBackTheSame) {
    std::mt19937 random(20261220);
    const char* kinds[] = {"t", "r", "T", "race", "", "  x y  ", "\"a,b\"", "x\"y", "\"open"};
    const char* years[] = {"88", "8.", "19", "-1", "00"};
    int checked = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string kind = kinds[random() % std::size(kinds)];
        const std::array<std::string, 5> numbers{typedNumber(random), typedNumber(random),
                                                 typedNumber(random), typedNumber(random),
                                                 typedNumber(random)};
        const std::string year = years[random() % std::size(years)];
        const auto entry = accepted(kind, numbers, year);
        if (!entry) continue;
        const std::string line = entryLine(*entry, year);
        const std::vector<LogEntry> back = readAllEntries(line);
        ASSERT_EQ(back.size(), 1U) << line;
        EXPECT_EQ(back[0].kind, entry->kind) << line;
        EXPECT_EQ(back[0].month, entry->month) << line;
        EXPECT_EQ(back[0].day, entry->day) << line;
        EXPECT_EQ(back[0].year, scanNumber(year).real) << line;
        EXPECT_EQ(back[0].miles, entry->miles) << line;
        EXPECT_EQ(back[0].minutes, entry->minutes) << line;
        EXPECT_EQ(back[0].seconds, entry->seconds) << line;
        ++checked;
    }
    EXPECT_GT(checked, 10000);
}

}  // namespace
}  // namespace sm
