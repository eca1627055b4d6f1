// Every entry the form accepts reads back from its line as the very same entry: a property
// over many generated answers, parsed as the line input parses them.
#include <gtest/gtest.h>

#include <random>

#include "log/pace.h"
#include "log/year_file.h"
#include "platform/failure.h"
#include "platform/line_answer.h"
#include "platform/number_format.h"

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

// The entry as the form would accept it from these answers, if it would.
std::optional<LogEntry> accepted(const std::string& kindAnswer,
                                 const std::array<std::string, 5>& numbers) {
    const auto kind = parseTextAnswer(kindAnswer);
    if (kind.status != AnswerStatus::Ok || !kindCanBeWritten(kind.value)) return std::nullopt;
    LogEntry entry;
    entry.kind = kind.value == "t" ? "T" : kind.value == "r" ? "R" : kind.value;
    Real* fields[] = {&entry.month, &entry.day, &entry.miles, &entry.minutes, &entry.seconds};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto answer = parseRealAnswer(numbers[i]);
        if (answer.status != AnswerStatus::Ok) return std::nullopt;
        *fields[i] = asWritten(answer.value);
    }
    if (entry.miles == 0) return std::nullopt;
    return entry;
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
        const auto entry = accepted(kind, numbers);
        if (!entry) continue;
        const std::string year = years[random() % std::size(years)];
        const std::string line = entryLine(*entry, year);
        std::vector<LogEntry> back;
        try {
            back = readAllEntries(line);
        } catch (const Failure& failure) {
            // Only a value past the single range once rounded may fail, and the form refuses
            // to write such an entry.
            EXPECT_EQ(failure.condition, kOverflow) << line;
            continue;
        }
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
