// Tests of the year file's line format: the line writer, the field reader and the round trip.
#include "data/year_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/number_format.h"

namespace sm {
namespace {

// When `SM_SOURCE_DIR` is not defined, the path is worked out from `__FILE__`:
// `tests/data/year_file_tests.cpp` loses its name, then `data`, and `files` is added, giving
// `tests/files`. A relative `__FILE__` therefore only works from the folder the compiler was run
// in.
std::filesystem::path fixtureFolder() {
#ifdef SM_SOURCE_DIR
    return std::filesystem::path(SM_SOURCE_DIR) / "tests" / "files";
#else
    // Built by hand without the definition: the fixtures sit beside this file's folder.
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "files";
#endif
}

// Binary mode matters here, since the tests count CR, LF and 0x1A bytes themselves. A file that
// cannot be opened gives an empty string, not an error, so a missing fixture shows up as a wrong
// entry count.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A source that hands out at most `chunk` bytes a call.
YearFileReader::Source sourceOf(std::string bytes, std::size_t chunk = SIZE_MAX) {
    // The closure owns both the bytes and the position, so the source outlives the string it was
    // made from. It is `mutable` because each call moves `at` forward.
    return [bytes = std::move(bytes), chunk, at = std::size_t{0}](char* buffer,
                                                                  std::size_t capacity) mutable {
        // `at` never passes the size, so the subtraction cannot wrap. Five bytes with a chunk of 2
        // come out as 2, 2, 1 and then 0, and a count of 0 is how the reader learns that the data
        // has ended.
        const std::size_t count = std::min({capacity, chunk, bytes.size() - at});
        std::copy_n(bytes.data() + at, count, buffer);
        at += count;
        return count;
    };
}

// The parameters follow the order of the fields on a line. The writing tests pass 0 for the year,
// because `entryLine` takes the year as separate text; the reading tests pass the year they expect
// back.
LogEntry entryOf(const char* kind, Real month, Real day, Real year, Real miles, Real minutes,
                 Real seconds) {
    LogEntry entry;
    entry.kind = kind;
    entry.month = month;
    entry.day = day;
    entry.year = year;
    entry.miles = miles;
    entry.minutes = minutes;
    entry.seconds = seconds;
    return entry;
}

// The fields the reader fills, with enough digits to tell any two singles apart.
std::string fieldsOf(const LogEntry& entry) {
    // The brackets make an empty kind, or blanks kept at either end of one, visible in a failure
    // message.
    std::string out = "[" + entry.kind + "]";
    for (const Real value :
         {entry.month, entry.day, entry.year, entry.miles, entry.minutes, entry.seconds}) {
        // The longest text, such as " -3.40282347e+38", has 16 characters and a terminator, so 32
        // bytes leave room to spare.
        char text[32];
        std::snprintf(text, sizeof text, " %.9g", static_cast<double>(value));
        out += text;
    }
    return out;
}

// Everything a read of some bytes gives: the entries, the line after each, and how it ended.
struct Outcome {
    // `entries` and `lines` run in parallel: `lines[i]` is the reader's line number just after
    // entry i was read.
    std::vector<std::string> entries;
    std::vector<int> lines;
    // Empty when the reader came to the end of the data without a failure; `failureLine` then
    // stays 0.
    std::optional<int16_t> condition;
    int failureLine = 0;

    // Covers all four members, so two reads are equal only if their entries, line numbers and way
    // of ending all agree.
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this operator through the namespace of `Outcome` and uses it to print both
// sides of a failed comparison.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    for (std::size_t i = 0; i < outcome.entries.size(); ++i) {
        out << outcome.entries[i] << " @" << outcome.lines[i] << "\n";
    }
    if (outcome.condition) out << "failed " << *outcome.condition << " @" << outcome.failureLine;
    return out;
}

// Runs a reader to its end or to its first `Failure`. Entries read before a failure are kept, so a
// test can check both what was read and where it stopped. Exceptions of other types pass through
// to the test.
Outcome readWith(YearFileReader::Source source) {
    Outcome outcome;
    // Declared outside the `try` so that the handler can still ask it for the line of the failure.
    YearFileReader reader(std::move(source));
    try {
        // `dataLeft` has to come before each `readEntry`: it is what passes over blank lines and
        // finds the end. Without it, a file ending in blank lines would look like an entry cut
        // short.
        while (reader.dataLeft()) {
            LogEntry entry;
            reader.readEntry(entry);
            // Reached only when the whole entry was read, so an entry that fails halfway adds to
            // neither list and the two stay the same length.
            outcome.entries.push_back(fieldsOf(entry));
            outcome.lines.push_back(reader.lineNumber());
        }
    } catch (const Failure& failure) {
        outcome.condition = failure.condition;
        outcome.failureLine = reader.lineNumber();
    }
    return outcome;
}

Outcome readText(std::string bytes) {
    return readWith(sourceOf(std::move(bytes)));
}

// ---- writing ----------------------------------------------------------------------------

TEST(EntryLine, writesTheKindThenTheNumbersInTheirRealForms) {
    struct Case {
        LogEntry entry;
        const char* yearField;
        const char* expected;
    };
    // A number is written with a blank or a minus sign before it and a blank after it, while the
    // year text goes in bare. Hence two blanks between 3 and 5, and none in "88-1.5", which the
    // reader must split at the sign. A kind holding a comma or starting with a quote is put in
    // quotes, and a quote inside it is not doubled.
    const Case cases[] = {
        {entryOf("T", 3, 5, 0, 6.2f, 45, 30), "88", "T, 3  5 88 6.2  45  30 \r\n"},
        {entryOf("R", 10, 12, 0, 3.1f, 19, 48), "88", "R, 10  12 88 3.1  19  48 \r\n"},
        {entryOf("T", 3, 5, 0, 0.5f, 45, 30.5f), "88", "T, 3  5 88 .5  45  30.5 \r\n"},
        {entryOf("T", 3, 5, 0, -1.5f, 45, 30), "88", "T, 3  5 88-1.5  45  30 \r\n"},
        {entryOf("T", 3, 5, 0, 6.2f, 1.5e20f, 30), "8.", "T, 3  5 8. 6.2  1.5E+20  30 \r\n"},
        {entryOf("", 1, 2, 0, 3, 4, 5), "-1", ", 1  2 -1 3  4  5 \r\n"},
        {entryOf("a,b", 1, 2, 0, 3, 4, 5), "88", "\"a,b\", 1  2 88 3  4  5 \r\n"},
        {entryOf("\"x", 1, 2, 0, 3, 4, 5), "88", "\"\"x\", 1  2 88 3  4  5 \r\n"},
        {entryOf("race day", 1, 2, 0, 3, 4, 5), "88", "race day, 1  2 88 3  4  5 \r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entryLine(c.entry, c.yearField), c.expected);
    }
}

TEST(YearField, readsAsANumberOnlyWhenTheWholeFieldIsOne) {
    struct Case {
        const char* field;
        bool number;
    };
    // "1e39" has the form of a number but is too large for a single. The empty field counts as no
    // number here, although the reader takes an empty field between commas as 0.
    const Case cases[] = {
        {"88", true},  {"8.", true},  {"-1", true}, {".5", true},  {"1e5", true},
        {"ab", false}, {"1e", false}, {"", false},  {"8a", false}, {"1e39", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(yearFieldReadsAsNumber(c.field), c.number) << c.field;
    }
}

// The predicate is checked against the reader itself: a kind is writable exactly when its
// line reads back with the same kind.
TEST(KindCanBeWritten, isTrueExactlyForKindsThatReadBackTheSame) {
    struct Case {
        std::string kind;
        bool writable;
    };
    // Quotes protect a comma or outer blanks, but there is no way to write a quote inside quotes,
    // so `a,"b` is refused while `x"y`, which needs no quotes, is fine. Line ends and 0x1A would
    // cut the kind short, and 255 characters is the longest kind. The last case loses its first
    // three bytes because at the start of a file they are taken as a byte-order mark.
    const Case cases[] = {
        {"T", true},
        {"", true},
        {"race day", true},
        {"a,b", true},
        {"x\"y", true},
        {" a,b ", true},  // quoted, so its blanks are kept
        {std::string(255, 'k'), true},
        {"a,\"b", false},
        {"\"a", false},
        {"\"a\"", false},
        {" T", false},
        {"T ", false},
        {"a\r\nb", false},
        {"a\rb", false},
        {"a\x1a", false},
        {std::string(256, 'k'), false},
        {"\xEF\xBB\xBFT", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kindCanBeWritten(c.kind), c.writable) << c.kind;
        LogEntry entry = entryOf("", 1, 2, 0, 3, 4, 5);
        entry.kind = c.kind;
        // Stays false if a `Failure` is thrown, so the empty handler below is part of the check: a
        // line that cannot be read counts as one that does not read back.
        bool readsBack = false;
        try {
            const auto entries = readAllEntries(entryLine(entry, "88"));
            // The size is tested first, which keeps `entries[0]` from being reached on an empty
            // list and also rejects a kind that breaks the line into several entries.
            readsBack = entries.size() == 1 && entries[0].kind == c.kind;
        } catch (const Failure&) {
        }
        EXPECT_EQ(readsBack, c.writable) << c.kind;
    }
}

// Generated entries of every shape the entry form lets through read back with the same
// kind and the same printed numbers; numbers typed with up to six digits come back as the
// very same single.
TEST(EntryLine, generatedEntriesReadBackAsWritten) {
    // The fixed seed and the plain remainders give the same entries on each run, so a failure can
    // be repeated.
    std::mt19937 random(20240615);
    const char* const kinds[] = {"T", "R", "", "race", "a,b", "x\"y", "long run, hills"};
    const char* const yearFields[] = {"88", "8.", "-1", "19", ".5"};
    // `sixDigits` tells whether the value must come back as the identical single, or need only
    // print the same.
    struct Typed {
        Real value;
        bool sixDigits;
    };
    const auto typed = [&]() -> Typed {
        if (random() % 10 == 0) return {1.5e20f, true};
        if (random() % 20 == 0) return {0, true};
        // The first digit is 1 to 9, so there are no leading zeros to spoil the count of
        // significant digits; up to six more digits follow.
        std::string digits(1, static_cast<char>('1' + random() % 9));
        for (auto count = random() % 7; count > 0; --count) {
            digits += static_cast<char>('0' + random() % 10);
        }
        // Trailing zeros do not count: "1200" has its last other digit at index 1 and so 2
        // significant digits, while "1234567" has 7. The search finds something each time because
        // the first digit is not 0.
        const std::size_t significant = digits.find_last_not_of('0') + 1;
        const std::string sign = random() % 4 == 0 ? "-" : "";
        // The exponent runs from -15 to 24, so the largest number is just under 1e31, well inside
        // the range of a single. The cast comes before the subtraction because the generator's
        // numbers are unsigned and would wrap below 15.
        const std::string text =
            sign + digits + "e" + std::to_string(static_cast<int>(random() % 40) - 15);
        return {scanNumber(text).real, significant <= 6};
    };

    std::vector<LogEntry> written;
    std::vector<std::vector<bool>> sixDigits;
    std::vector<const char*> fields;
    std::string file;
    for (int i = 0; i < 4000; ++i) {
        LogEntry entry;
        entry.kind = kinds[random() % std::size(kinds)];
        std::vector<bool> six;
        // The year is left out because it goes into the file as the text of `yearField`, not from
        // the entry.
        for (Real* number :
             {&entry.month, &entry.day, &entry.miles, &entry.minutes, &entry.seconds}) {
            const Typed t = typed();
            *number = t.value;
            six.push_back(t.sixDigits);
        }
        const char* yearField = yearFields[random() % std::size(yearFields)];
        // All lines go into one string, so each entry is also read straight after another, across
        // whatever refills the reader makes.
        file += entryLine(entry, yearField);
        written.push_back(entry);
        sixDigits.push_back(six);
        fields.push_back(yearField);
    }

    const std::vector<LogEntry> read = readAllEntries(file);
    // An assertion rather than an expectation, because the loop indexes `written`, `fields` and
    // `sixDigits` by the position in `read`.
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const LogEntry& w = written[i];
        const LogEntry& r = read[i];
        SCOPED_TRACE(entryLine(w, fields[i]));
        EXPECT_EQ(r.kind, w.kind);
        // Compared with the scanned field text, since `w.year` was not set: "8." must read as 8.
        EXPECT_EQ(realForm(r.year), realForm(scanNumber(fields[i]).real));
        const Real writtenNumbers[] = {w.month, w.day, w.miles, w.minutes, w.seconds};
        const Real readNumbers[] = {r.month, r.day, r.miles, r.minutes, r.seconds};
        for (std::size_t n = 0; n < 5; ++n) {
            EXPECT_EQ(realForm(readNumbers[n]), realForm(writtenNumbers[n]));
            if (sixDigits[i][n]) {
                EXPECT_EQ(readNumbers[n], writtenNumbers[n]);
            }
        }
    }
}

// ---- reading ----------------------------------------------------------------------------

TEST(YearFileReader, readsOneEntryInEachAcceptedForm) {
    const std::string plain = fieldsOf(entryOf("T", 3, 5, 88, 6.2f, 45, 30));
    struct Case {
        const char* bytes;
        std::string expected;
    };
    // A comma with blanks around it is one separator, but two commas in a row enclose an empty
    // field, read as 0. A minus sign starts a new number even without a blank before it. An
    // unclosed quote ends at the line end, and 0x1A ends the data, so the text after it is
    // ignored. 1e-50 is too small for a single and becomes 0 without a failure, whereas a number
    // too large does fail.
    const Case cases[] = {
        {"T, 3  5 88 6.2  45  30 \r\n", plain},
        {"T,3,5,88,6.2,45,30", plain},  // commas only, no last line end
        {"T ,3 5 88 6.2 45 30\n", plain},
        {"   T, 3 5 88 6.2 45 30\r", plain},
        {"T, 3 5\r\n88 6.2 45 30\r\n", plain},  // fields counted across lines
        {"T,\r\n\r\n3 ,5,  88\n6.2 45\r30", plain},
        {"\xEF\xBB\xBFT, 3 5 88 6.2 45 30\r\n", plain},
        {"T, 3 5 88 6.2 45 30\x1a, 1 2 88", plain},
        {"T, +3 5. 88 6.2 45 30e0", plain},
        {"T, 3  5 88-1.5  45  30 ", fieldsOf(entryOf("T", 3, 5, 88, -1.5f, 45, 30))},
        {"T, 3-5-88-1.5-45-30", fieldsOf(entryOf("T", 3, -5, -88, -1.5f, -45, -30))},
        {"T,,5,88,6.2,,30", fieldsOf(entryOf("T", 0, 5, 88, 6.2f, 0, 30))},
        {", 3 5 88 6.2 45 30", fieldsOf(entryOf("", 3, 5, 88, 6.2f, 45, 30))},
        {"\"a,b\", 3 5 88 6.2 45 30", fieldsOf(entryOf("a,b", 3, 5, 88, 6.2f, 45, 30))},
        {"  \" a,b \"  , 3 5 88 6.2 45 30", fieldsOf(entryOf(" a,b ", 3, 5, 88, 6.2f, 45, 30))},
        {"\"unclosed\r\n3 5 88 6.2 45 30", fieldsOf(entryOf("unclosed", 3, 5, 88, 6.2f, 45, 30))},
        {"x\"y, 3 5 88 6.2 45 30", fieldsOf(entryOf("x\"y", 3, 5, 88, 6.2f, 45, 30))},
        {"race  day  , 3 5 88 6.2 45 30", fieldsOf(entryOf("race  day", 3, 5, 88, 6.2f, 45, 30))},
        {"T, 1.5E+20 5 88 1e-50 45 3.4028234e38",
         fieldsOf(entryOf("T", 1.5e20f, 5, 88, 0, 45, 3.4028234e38f))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readText(c.bytes).entries, std::vector<std::string>{c.expected}) << c.bytes;
    }
}

TEST(YearFileReader, failsWithTheConditionOnTheLineOfTheField) {
    const std::string longKind(300, 'k');
    // Three hundred ones are also far beyond a single's range, yet the expected condition is
    // `kIllegalValue`, not `kOverflow`: the length of the field is what decides.
    const std::string longNumber(300, '1');
    struct Case {
        std::string bytes;
        int16_t condition;
        int line;
    };
    const Case cases[] = {
        {"T, 12abc 5 88 6.2 45 30\r\n", kIllegalValue, 1},
        {"T, 3 5 88 1.2.3 45 30\r\n", kIllegalValue, 1},
        {"T, 3 5 88 x 45 30\r\n", kIllegalValue, 1},
        {"T, 3 5 88 1e 45 30\r\n", kIllegalValue, 1},
        {"T, 3 5 88 - 45 30\r\n", kIllegalValue, 1},
        {"T, 3 5 88 . 45 30\r\n", kIllegalValue, 1},
        {"T, 3 5\r\n88 6.2 45;30\r\n", kIllegalValue, 2},
        {"\"a\"x, 3 5 88 6.2 45 30\r\n", kIllegalValue, 1},
        {longKind + ", 3 5 88 6.2 45 30\r\n", kIllegalValue, 1},
        {"T, 3 5 88 " + longNumber + " 45 30\r\n", kIllegalValue, 1},
        {"T, 3 5 88 1e39 45 30\r\n", kOverflow, 1},
        {"T, 3 5 88 -3.5e38 45 30\r\n", kOverflow, 1},
        {"T, 3 5 88 6.2 45\r\n", kInputPastEnd, 1},
        {"T, 3 5 88 6.2 45 30\r\nR, 1 2 88\x1a 3.1 19 48\r\n", kInputPastEnd, 2},
        // Blank lines still count, so a failure after them names its own line.
        {"T, 3 5 88 6.2 45 30\r\n\r\n  \r\n\nR, 1 x 88 3.1 19 48\r\n", kIllegalValue, 5},
        {"T, 3 5 88 6.2 45 30\r\n\r\n  \r\nR, 1 2", kInputPastEnd, 4},
        // A line without its comma is one kind, whose numbers then run out.
        {"\r\n3 5 88 6.2 45 30", kInputPastEnd, 2},
        {"\xEF\xBB", kInputPastEnd, 1},  // not a byte-order mark: a kind
    };
    for (const Case& c : cases) {
        const Outcome outcome = readText(c.bytes);
        EXPECT_EQ(outcome.condition, c.condition) << c.bytes;
        EXPECT_EQ(outcome.failureLine, c.line) << c.bytes;
    }
}

// Editors leave empty lines and lines of blanks behind; they hold no entry, wherever they are.
TEST(YearFileReader, passesOverBlankLines) {
    const std::string t = "T, 3 5 88 6.2 45 30";
    const std::string r = "R, 1 2 88 3.1 19 48";
    struct Case {
        std::string bytes;
        std::vector<int> lines;  // of the entries read, all of them without a failure
    };
    const Case cases[] = {
        {t + "\r\n" + r + "\r\n\r\n", {1, 2}},
        {t + "\r\n   ", {1}},
        {t + "\r\n\r\n  \r\n\n", {1}},
        {t + "\r\n\r\n" + r + "\r\n", {1, 3}},
        {t + "\r\r\n" + r, {1, 3}},
        {t + "\n   \n\n" + r + "\n", {1, 4}},
        {"\r\n  \r\n" + t, {3}},
        {"\xEF\xBB\xBF\r\n" + t + "\r\n\x1a\r\n", {2}},
        {"  \r\n\n", {}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = readText(c.bytes);
        EXPECT_EQ(outcome.lines, c.lines) << c.bytes;
        EXPECT_FALSE(outcome.condition) << c.bytes;
    }
}

TEST(YearFileReader, keepsLongBlankRunsBetweenFields) {
    // A thousand blanks are far more than the 255 characters a kind may have, so this shows that
    // blanks around a field do not count towards its length.
    const std::string blanks(1000, ' ');
    const Outcome outcome = readText("T" + blanks + "," + blanks + "3 5 88 6.2 45 30" + blanks);
    EXPECT_EQ(outcome.entries, std::vector{fieldsOf(entryOf("T", 3, 5, 88, 6.2f, 45, 30))});
    EXPECT_FALSE(outcome.condition);
}

TEST(YearFileReader, countsOneLineForEachKindOfLineEnd) {
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        std::string bytes;
        for (int i = 1; i <= 3; ++i) {
            bytes += "T, 3 " + std::to_string(i) + " 88 6.2 45 30" + lineEnd;
        }
        const Outcome outcome = readText(bytes + lineEnd + "R, 1");
        EXPECT_EQ(outcome.lines, (std::vector{1, 2, 3})) << outcome;
        EXPECT_EQ(outcome.condition, kInputPastEnd);
        EXPECT_EQ(outcome.failureLine, 5);
    }
}

TEST(YearFileReader, dataThatIsGoneAtOnceHoldsNoEntries) {
    // In the last case the end mark comes directly after the byte-order mark, so the complete
    // entry behind it must not be read.
    for (const char* bytes : {"", "\xEF\xBB\xBF", "\x1a", "\xEF\xBB\xBF\x1aT, 3 5 88 6.2 45 30"}) {
        YearFileReader reader(sourceOf(bytes));
        EXPECT_FALSE(reader.dataLeft());
        EXPECT_TRUE(readAllEntries(bytes).empty());
    }
}

TEST(YearFileReader, readsAYearOfDailyLines) {
    for (const int days : {365, 366}) {
        std::string bytes;
        for (int day = 1; day <= days; ++day) {
            // The remainders keep the month in 1 to 12 and the day in 1 to 31; they do not form a
            // real calendar. Day 365 gives month 6, day 25 and 36.5 miles.
            bytes += entryLine(entryOf(day % 2 ? "T" : "R", Real(day % 12 + 1), Real(day % 31 + 1),
                                       0, Real(day) / 10, 45, 30),
                               "88");
        }
        const Outcome outcome = readText(bytes);
        ASSERT_EQ(outcome.lines.size(), static_cast<std::size_t>(days));
        EXPECT_EQ(outcome.lines.back(), days);
        EXPECT_FALSE(outcome.condition);
        // The year expected is 88 although the entries were made with 0, because what is read
        // comes from the year text given to `entryLine`.
        EXPECT_EQ(outcome.entries.back(),
                  fieldsOf(entryOf(days % 2 ? "T" : "R", Real(days % 12 + 1), Real(days % 31 + 1),
                                   88, Real(days) / 10, 45, 30)));
    }
}

// The load gives the slots their room from the file's size before reading it; no file may
// then hold more entries than that, or the slots would be moved while it loads. The densest
// entry is an empty kind and six empty numbers: seven commas.
TEST(YearFileReader, noFileHoldsMoreEntriesThanItsSizeAllows) {
    for (const std::size_t entries : {0u, 1u, 2u, 1000u}) {
        std::string densest;
        // The first comma ends the empty kind and the other six each end an empty number. No line
        // end is needed between entries, so each one takes exactly seven bytes.
        for (std::size_t i = 0; i < entries; ++i)
            densest += ",,,,,,,";
        EXPECT_EQ(readAllEntries(densest).size(), entries);
        EXPECT_EQ(entriesThatFit(densest.size()), entries);
        // Six bytes more are one short of another entry, so the bound must not rise: 2 entries
        // take 14 bytes, and 20 bytes still allow 2.
        EXPECT_EQ(entriesThatFit(densest.size() + 6), entries);
    }
    // 2^40 bytes would have room for about 157 billion entries, so here the result is held at
    // `kMostEntries`.
    EXPECT_EQ(entriesThatFit(std::uintmax_t{1} << 40), static_cast<std::size_t>(kMostEntries));
}

TEST(YearFileReader, passesASourceFailureThroughUnchanged) {
    int calls = 0;
    YearFileReader reader([&calls](char* buffer, std::size_t capacity) -> std::size_t {
        // The first call hands over one whole entry and the start of a second; the next call
        // fails. The 123 is only a mark, to show that the location arrives unaltered as well as
        // the condition.
        if (++calls > 1) throw Failure{kDeviceIoError, 123};
        const std::string_view first = "T, 3 5 88 6.2 45 30\r\nR, 1";
        // The text has 25 bytes and is handed over only once, so the test relies on the reader's
        // buffer being at least that large.
        const std::size_t count = std::min(capacity, first.size());
        std::memcpy(buffer, first.data(), count);
        return count;
    });
    LogEntry entry;
    ASSERT_TRUE(reader.dataLeft());
    reader.readEntry(entry);
    EXPECT_EQ(entry.kind, "T");
    try {
        // The piece ends right after "1", where the number might still go on, so the reader has to
        // call the source again and meets the failure in the middle of the entry.
        reader.readEntry(entry);
        FAIL() << "the source's failure was lost";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.condition, kDeviceIoError);
        EXPECT_EQ(failure.location, 123);
    }
}

// ---- the fixture files ------------------------------------------------------------------

TEST(YearFileFixtures, readAsExpected) {
    struct Case {
        const char* name;
        std::size_t entries;
        std::optional<int16_t> condition;
        int lastLine;  // of the last entry, or of the failure
    };
    const Case cases[] = {
        {"reader_plain.DAT", 12, std::nullopt, 12},
        {"reader_quirks.DAT", 6, std::nullopt, 7},
        {"reader_final_empty_line.DAT", 3, std::nullopt, 3},
        {"reader_bad_number.DAT", 2, kIllegalValue, 3},
    };
    for (const Case& c : cases) {
        const Outcome outcome = readText(fileBytes(fixtureFolder() / c.name));
        EXPECT_EQ(outcome.entries.size(), c.entries) << c.name;
        EXPECT_EQ(outcome.condition, c.condition) << c.name;
        // `failureLine` is 0 after a full read, so the line to compare is chosen by whether a
        // failure is expected.
        EXPECT_EQ(c.condition ? outcome.failureLine : outcome.lines.back(), c.lastLine) << c.name;
    }
}

TEST(YearFileFixtures, quirksReadAsTheirPlainEquivalents) {
    const Outcome outcome = readText(fileBytes(fixtureFolder() / "reader_quirks.DAT"));
    const std::vector<std::string> expected = {
        fieldsOf(entryOf("T", 3, 5, 88, 6.2f, 45, 30)),
        fieldsOf(entryOf("R", 10, 12, 88, 3.1f, 19, 48)),
        fieldsOf(entryOf("T", 3, 9, 88, 5, 39, 59.7f)),
        fieldsOf(entryOf("a,b", 1, 1, 88, -1.5f, 10, 0)),
        fieldsOf(entryOf("", 0, 2, 88, 1.5e20f, 0, 0)),
        fieldsOf(entryOf("T", 6, 7, 88, 3, 24, 0)),
    };
    EXPECT_EQ(outcome.entries, expected);
    EXPECT_EQ(outcome.lines, (std::vector{1, 2, 4, 5, 6, 7}));
}

// Every year file in the fixture folder, handed over in tiny pieces, reads exactly as it
// does from one full buffer: no byte-order mark, CR LF or field is lost at a refill.
TEST(YearFileFixtures, readTheSameInPiecesOfAnySize) {
    // Counted so that the test cannot pass by finding no files; the four that `readAsExpected`
    // names are the least there must be.
    int files = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(fixtureFolder())) {
        if (!item.is_regular_file() || item.path().extension() != ".DAT") continue;
        ++files;
        const std::string bytes = fileBytes(item.path());
        const Outcome whole = readWith(sourceOf(bytes));
        // Pieces of 1 and 2 bytes split a byte-order mark, while 3 bytes deliver it whole with
        // nothing after it. With 1 byte each CR LF is split too, and 7 moves the breaks to other
        // places in the fields.
        for (const std::size_t chunk : {1u, 2u, 3u, 7u}) {
            EXPECT_EQ(readWith(sourceOf(bytes, chunk)), whole)
                << item.path() << " in pieces of " << chunk;
        }
    }
    EXPECT_GE(files, 4);
}

}  // namespace
}  // namespace sm
