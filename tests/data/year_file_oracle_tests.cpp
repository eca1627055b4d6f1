// The year-file reader against the reader it replaced, kept in tests as the oracle: over the
// fuzz corpus, the fixtures and generated files, both give the same entries bit for bit, the
// same line after each, and the same condition code on the same line, however the bytes come.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/failure.h"
#include "data/reference_year_reader.h"
#include "data/year_file.h"

namespace sm {
namespace {

// A source that hands out at most `chunk` bytes a call, and fails as a read error would on
// call number `failingCall` (never when 0).
template <class Reader>
typename Reader::Source sourceOf(const std::string& bytes, std::size_t chunk, int failingCall) {
    return [&bytes, chunk, failingCall, at = std::size_t{0}, calls = 0](
               char* buffer, std::size_t capacity) mutable {
        if (++calls == failingCall) throw Failure{kDeviceIoError, 0};
        const std::size_t count = std::min({capacity, chunk, bytes.size() - at});
        if (count > 0) std::copy_n(bytes.data() + at, count, buffer);
        at += count;
        return count;
    };
}

struct Outcome {
    std::vector<std::string> kinds;
    std::vector<std::uint32_t> numberBits;  // six for each entry, compared as bits
    std::vector<int> lines;                 // the line after each entry
    std::optional<int16_t> condition;
    int failureLine = 0;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    out << outcome.kinds.size() << " entries";
    if (!outcome.lines.empty()) out << ", the last before line " << outcome.lines.back();
    if (outcome.condition) out << ", failed " << *outcome.condition << " @" << outcome.failureLine;
    return out;
}

template <class Reader>
Outcome readWith(const std::string& bytes, std::size_t chunk, int failingCall = 0) {
    Outcome outcome;
    Reader reader(sourceOf<Reader>(bytes, chunk, failingCall));
    try {
        while (reader.dataLeft()) {
            LogEntry entry;
            reader.readEntry(entry);
            outcome.kinds.push_back(entry.kind);
            for (const Real number :
                 {entry.month, entry.day, entry.year, entry.miles, entry.minutes, entry.seconds}) {
                outcome.numberBits.push_back(std::bit_cast<std::uint32_t>(number));
            }
            outcome.lines.push_back(reader.lineNumber());
        }
    } catch (const Failure& failure) {
        outcome.condition = failure.condition;
        outcome.failureLine = reader.lineNumber();
    }
    return outcome;
}

testing::AssertionResult readsAsBefore(const std::string& bytes, std::size_t chunk,
                                       int failingCall = 0) {
    const Outcome now = readWith<YearFileReader>(bytes, chunk, failingCall);
    const Outcome before = readWith<reference::YearFileReader>(bytes, chunk, failingCall);
    if (now == before) return testing::AssertionSuccess();
    auto failure = testing::AssertionFailure() << "now " << now << ", before " << before;
    for (std::size_t i = 0; i < std::min(now.kinds.size(), before.kinds.size()); ++i) {
        if (now.kinds[i] != before.kinds[i] || now.lines[i] != before.lines[i] ||
            !std::equal(now.numberBits.begin() + static_cast<std::ptrdiff_t>(6 * i),
                        now.numberBits.begin() + static_cast<std::ptrdiff_t>(6 * i + 6),
                        before.numberBits.begin() + static_cast<std::ptrdiff_t>(6 * i))) {
            failure << "; entry " << i + 1 << " differs";
            break;
        }
    }
    return failure;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Year-file text made of the pieces the reader tells apart: kinds plain, quoted and overlong;
// numbers plain, signed, with exponents, of many digits, beyond the single range or no numbers
// at all; blanks, commas and every line end; a byte-order mark, Ctrl-Z, blank lines and
// entries cut short. Each file has its own rate of faults, none in some, so that most files
// get far before one.
class YearText {
  public:
    explicit YearText(std::uint32_t seed) : random_(seed) {}

    std::string file(int entries) {
        faultRate_ = pick({0u, 0u, 2000u, 200u});
        std::string bytes = oneIn(8) ? "\xEF\xBB\xBF" : "";
        for (int i = 0; i < entries; ++i) {
            bytes += entry();
            if (fault()) bytes += pick({"\r\n", "\n", "  \r\n", "\r"});
        }
        if (oneIn(10)) bytes.insert(pickIndex(bytes.size() + 1), 1, '\x1a');
        if (oneIn(10)) bytes.resize(pickIndex(bytes.size() + 1));
        return bytes;
    }

  private:
    bool oneIn(unsigned n) { return random_() % n == 0; }
    bool fault() { return faultRate_ != 0 && oneIn(faultRate_); }
    std::size_t pickIndex(std::size_t count) { return random_() % count; }
    template <class T>
    T pick(std::initializer_list<T> choices) {
        return choices.begin()[pickIndex(choices.size())];
    }
    std::string digits(std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) {
            out += static_cast<char>('0' + random_() % 10);
        }
        return out;
    }

    std::string kind() {
        if (fault()) return pick<std::string>({std::string(256, 'k'), "\"a\"x", "\"a\"\"b\""});
        if (oneIn(20)) {
            return pick<std::string>({std::string(255, 'k'), "\"a,b\"", "\" quoted \"  ",
                                      "\"unclosed", "\"\"", "x\"y", "T\t", "\xEF\xBB\xBF"});
        }
        return pick<std::string>({"T", "R", "T", "R", "", " T ", "race day"});
    }

    std::string kindEnd(const std::string& kind) {
        // An unclosed quote runs to the line end; an empty kind before a line end is a line
        // holding nothing.
        if (kind == "\"unclosed") return "\r\n";
        if (kind.empty() && !fault()) return ",";
        return oneIn(20) ? pick({"\r\n", " ,", "\n"}) : ",";
    }

    std::string number() {
        if (fault()) {
            return pick<std::string>({"1E", "1e+", "3e", "3.4028236e38", "-3.5e38", "1e39", "1e999",
                                      "x", "1.2.3", "-", ".", "+", "nan", "0x10", "12abc", "--1",
                                      "+-2", digits(256)});
        }
        if (oneIn(10)) {
            return pick<std::string>({"1e5", "1.5E+20", "2.5e-1", "5.e3", "1e-50", "1e-40",
                                      "-1e-999", "3.4028235e38", "16777216", "16777217", "9999999",
                                      "0.0000001", "-0", "-0.0", "+.5", "5.",
                                      digits(1 + random_() % 12),
                                      digits(random_() % 6) + "." + digits(1 + random_() % 6),
                                      "0." + digits(248 + random_() % 6)});
        }
        std::string text = oneIn(8) ? pick({"-", "+"}) : "";
        if (oneIn(10)) return text + "." + digits(1 + random_() % 2);
        text += std::to_string(random_() % 120);
        if (oneIn(3)) text += "." + digits(random_() % 3);
        return text;
    }

    // What parts a number from the next one; nothing only before a sign, as in '88-1.5'.
    std::string separator(const std::string& next) {
        if (fault()) return pick({"\t", ";", "x", ",,", ""});
        if (!next.empty() && (next[0] == '-' || next[0] == '+') && oneIn(4)) return "";
        switch (random_() % 12) {
            case 0:
                return ",";
            case 1:
                return pick({" , ", " ,", ", "});
            case 2:
                return pick({"\r\n", "\n", "\r", "\r\n\r\n", " \r\n "});
            default:
                return pick({" ", "  ", "   "});
        }
    }

    std::string entry() {
        const std::string first = kind();
        std::string text = first + kindEnd(first);
        std::string next = number();
        for (int field = 0; field < 6; ++field) {
            // A field that is a comma alone is a 0, and only a comma may come before it.
            if (text.back() == ',' && oneIn(30)) {
                text += pick({",", ", "});
                continue;
            }
            const std::string current = next;
            next = number();
            text += current;
            text += field < 5 ? separator(next) : pick({"\r\n", "\r\n", " \r\n", "\n", "\r", ","});
        }
        return text;
    }

    std::mt19937 random_;
    unsigned faultRate_ = 0;  // one piece in this many is a fault; none when 0
};

TEST(YearFileOracle, corpusAndFixturesReadAsBefore) {
    const std::filesystem::path tests = std::filesystem::path(SM_SOURCE_DIR) / "tests";
    int files = 0;
    for (const auto& folder : {tests / "fuzz" / "corpus", tests / "files"}) {
        for (const auto& item : std::filesystem::directory_iterator(folder)) {
            if (!item.is_regular_file()) continue;
            ++files;
            const std::string bytes = fileBytes(item.path());
            for (const std::size_t chunk : {SIZE_MAX, std::size_t{1}, std::size_t{3}}) {
                EXPECT_TRUE(readsAsBefore(bytes, chunk)) << item.path() << " by " << chunk;
            }
        }
    }
    EXPECT_GE(files, 10);
}

TEST(YearFileOracle, generatedFilesReadAsBefore) {
    YearText text(20240701);
    for (int i = 0; i < 3000; ++i) {
        const std::string bytes = text.file(1 + i % 25);
        const std::size_t chunk = i % 3 == 0 ? SIZE_MAX : 1 + static_cast<std::size_t>(i % 11);
        ASSERT_TRUE(readsAsBefore(bytes, chunk)) << testing::PrintToString(bytes);
    }
}

// Files far longer than the reader's buffer, so that fields and line ends are cut at its
// refills wherever they fall.
TEST(YearFileOracle, longFilesReadAsBeforeAcrossRefills) {
    YearText text(7);
    for (int i = 0; i < 6; ++i) {
        const std::string bytes = text.file(4000 + i * 1000);
        for (const std::size_t chunk : {SIZE_MAX, std::size_t{4093}, std::size_t{65535}}) {
            EXPECT_TRUE(readsAsBefore(bytes, chunk)) << "file " << i << " by " << chunk;
        }
    }
}

// The source is asked for bytes exactly when the earlier reader asked: a read error lands on
// the same entry and names the same line.
TEST(YearFileOracle, aReadErrorStrikesAtTheSameLine) {
    YearText text(99);
    for (int i = 0; i < 100; ++i) {
        const std::string bytes = text.file(1 + i % 12);
        const std::size_t chunk = 1 + static_cast<std::size_t>(i % 13);
        const int calls = static_cast<int>(bytes.size() / chunk) + 2;
        for (int failingCall = 1; failingCall <= calls; ++failingCall) {
            ASSERT_TRUE(readsAsBefore(bytes, chunk, failingCall))
                << testing::PrintToString(bytes) << " failing at call " << failingCall;
        }
    }
}

}  // namespace
}  // namespace sm
