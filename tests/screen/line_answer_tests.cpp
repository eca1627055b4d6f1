// How answer lines read as text, whole and real items.
#include "screen/line_answer.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

// Feeds typed lines to the real, whole and text parsers and checks the status and value each
// returns. The three tests share one pattern: a table row holds the line, the expected status and
// the expected value. The value is compared only where the expected status is Ok, so the 0 or
// empty text in Redo and Overflow rows is just a filler.
struct RealCase {
    const char* line;
    AnswerStatus status;
    float value;
};

TEST(LineAnswer, realItems) {
    // A blank line reads as zero, but a lone sign or point must be asked again. Too large for a
    // float is Overflow (1e39), while too small quietly becomes 0 (1e-60).
    const RealCase cases[] = {
        {"6.2", AnswerStatus::Ok, 6.2F},
        {"  -1.5  ", AnswerStatus::Ok, -1.5F},
        {"", AnswerStatus::Ok, 0},
        {"   ", AnswerStatus::Ok, 0},
        {"1E3", AnswerStatus::Ok, 1000},
        {".5", AnswerStatus::Ok, 0.5F},
        {"abc", AnswerStatus::Redo, 0},
        {"12abc", AnswerStatus::Redo, 0},
        {"1,2", AnswerStatus::Redo, 0},
        {"6.2 7", AnswerStatus::Redo, 0},
        {".", AnswerStatus::Redo, 0},
        {"-", AnswerStatus::Redo, 0},
        {"nan", AnswerStatus::Redo, 0},
        {"inf", AnswerStatus::Redo, 0},
        {"0x10", AnswerStatus::Redo, 0},
        {"1e39", AnswerStatus::Overflow, 0},
        {"-3.5e38", AnswerStatus::Overflow, 0},
        {"1e-60", AnswerStatus::Ok, 0},
    };
    for (const RealCase& c : cases) {
        const Answer<Real> answer = parseRealAnswer(c.line);
        EXPECT_EQ(answer.status, c.status) << '"' << c.line << '"';
        if (c.status == AnswerStatus::Ok) {
            EXPECT_EQ(answer.value, c.value) << c.line;
        }
    }
}

struct WholeCase {
    const char* line;
    AnswerStatus status;
    Whole value;
};

TEST(LineAnswer, wholeItemsRoundTiesToEven) {
    // The range is tested after rounding: -32768.5 ties to the even -32768 and fits, while 32767.5
    // ties to 32768 and overflows.
    const WholeCase cases[] = {
        {"2.5", AnswerStatus::Ok, 2},
        {"3.5", AnswerStatus::Ok, 4},
        {"-2.5", AnswerStatus::Ok, -2},
        {"7.51", AnswerStatus::Ok, 8},
        {"32767", AnswerStatus::Ok, 32767},
        {"-32768", AnswerStatus::Ok, -32768},
        {"32767.5", AnswerStatus::Overflow, 0},
        {"40000", AnswerStatus::Overflow, 0},
        {"-32768.5", AnswerStatus::Ok, -32768},
        {"-32769", AnswerStatus::Overflow, 0},
        {"", AnswerStatus::Ok, 0},
        {"4x", AnswerStatus::Redo, 0},
    };
    for (const WholeCase& c : cases) {
        const Answer<Whole> answer = parseWholeAnswer(c.line);
        EXPECT_EQ(answer.status, c.status) << c.line;
        if (c.status == AnswerStatus::Ok) {
            EXPECT_EQ(answer.value, c.value) << c.line;
        }
    }
}

struct TextCase {
    const char* line;
    AnswerStatus status;
    const char* value;
};

TEST(LineAnswer, textItems) {
    // Blanks around an unquoted item are dropped and a comma means Redo. Quotes keep both commas
    // and inner blanks; a missing closing quote runs to the end of the line, but text after a
    // closing quote means Redo.
    const TextCase cases[] = {
        {"  88  ", AnswerStatus::Ok, "88"},
        {"t", AnswerStatus::Ok, "t"},
        {"", AnswerStatus::Ok, ""},
        {"two words ", AnswerStatus::Ok, "two words"},
        {"a,b", AnswerStatus::Redo, ""},
        {"a,", AnswerStatus::Redo, ""},
        {"\"a,b\"", AnswerStatus::Ok, "a,b"},
        {"  \" padded \"  ", AnswerStatus::Ok, " padded "},
        {"\"a\" b", AnswerStatus::Redo, ""},
        {"\"open to the end", AnswerStatus::Ok, "open to the end"},
    };
    for (const TextCase& c : cases) {
        const Answer<std::string> answer = parseTextAnswer(c.line);
        EXPECT_EQ(answer.status, c.status) << c.line;
        if (c.status == AnswerStatus::Ok) {
            EXPECT_EQ(answer.value, c.value) << c.line;
        }
    }
}

}  // namespace
}  // namespace sm
