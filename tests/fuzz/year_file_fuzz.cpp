// libFuzzer target for the year-file reader: any bytes read whole and in pieces, read as the
// reader it replaced reads them, each entry's pace, and each entry written back as a line and
// read again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/number_format.h"
#include "base/numeric.h"
#include "data/pace.h"
#include "data/reference_year_reader.h"
#include "data/year_file.h"

namespace {

// Holds what one reading of the input gave: the entries, the line number after each, and the code
// and line of the failure that ended it, if there was one. The fuzz target reads the bytes whole
// and in small pieces, with the current reader and the reference one, and the outcomes must agree.
// The entries then go through the pace and round-trip checks. A rule that fails aborts, which
// libFuzzer takes as a crash.
struct Outcome {
    std::vector<sm::LogEntry> entries;
    std::vector<int> lines;
    std::optional<int16_t> condition;
    int failureLine = 0;
};

// The reader pulls its input through a callback that hands over at most chunk bytes a call and
// returns 0 once the bytes are used up.
template <class Reader = sm::YearFileReader>
Outcome readInPieces(std::string_view bytes, std::size_t chunk) {
    Outcome outcome;
    Reader reader([bytes, chunk](char* buffer, std::size_t capacity) mutable {
        const std::size_t count = std::min({capacity, chunk, bytes.size()});
        // An empty input may come with a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (count > 0) std::memcpy(buffer, bytes.data(), count);
        bytes.remove_prefix(count);
        return count;
    });
    try {
        while (reader.dataLeft()) {
            reader.readEntry(outcome.entries.emplace_back());
            outcome.lines.push_back(reader.lineNumber());
        }
    } catch (const sm::Failure& failure) {
        // readEntry fills an entry already in the list, so the unfinished one is taken off when it
        // throws.
        outcome.entries.pop_back();
        outcome.condition = failure.condition;
        outcome.failureLine = reader.lineNumber();
    }
    return outcome;
}

// Comparing bytes tells 0 from -0 and lets identical NaNs match, which == would not.
bool sameBits(sm::Real a, sm::Real b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameFields(const sm::LogEntry& a, const sm::LogEntry& b) {
    return a.kind == b.kind && sameBits(a.month, b.month) && sameBits(a.day, b.day) &&
           sameBits(a.year, b.year) && sameBits(a.miles, b.miles) &&
           sameBits(a.minutes, b.minutes) && sameBits(a.seconds, b.seconds);
}

bool sameOutcome(const Outcome& a, const Outcome& b) {
    return a.lines == b.lines && a.condition == b.condition && a.failureLine == b.failureLine &&
           std::equal(a.entries.begin(), a.entries.end(), b.entries.begin(), b.entries.end(),
                      sameFields);
}

void check(bool holds) {
    if (!holds) std::abort();
}

// Takes a copy because derivePace changes the entry. The promise runs one way: a pace said to fit
// must not throw, while one said not to fit may do either.
void checkPace(sm::LogEntry entry) {
    const bool fits = sm::paceFitsWhole(entry);
    try {
        sm::derivePace(entry);
        if (fits) sm::toWhole(entry.pace);
    } catch (const sm::Failure&) {
        // A pace that fits must load and turn into a whole number.
        check(!fits);
    }
}

void checkRoundTrip(const sm::LogEntry& entry) {
    if (!sm::kindCanBeWritten(entry.kind)) return;
    std::vector<sm::LogEntry> back;
    try {
        back = sm::readAllEntries(sm::entryLine(entry, "88"));
    } catch (const sm::Failure&) {
        std::abort();
    }
    check(back.size() == 1);
    const sm::LogEntry& read = back.front();
    check(read.kind == entry.kind);
    check(read.year == 88);
    const sm::Real written[] = {entry.month, entry.day, entry.miles, entry.minutes, entry.seconds};
    const sm::Real again[] = {read.month, read.day, read.miles, read.minutes, read.seconds};
    for (std::size_t i = 0; i < 5; ++i) {
        // Seven digits name a single only most of the time: "1E+28" is nearest to a single
        // just under 10^28, which writes as "9.999999E+27". So the text may change once, but
        // only where what was read is the single nearest to what was written.
        const std::string text = sm::realForm(written[i]);
        check(text == sm::realForm(again[i]) || again[i] == std::strtof(text.c_str(), nullptr));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Outcome whole = readInPieces(bytes, SIZE_MAX);
    // The refill boundaries must not show in what is read.
    const std::size_t chunk = size > 0 ? 1 + data[0] % 7 : 1;
    // The first byte picks a piece size from 1 to 7: a value of 10 gives 1 + 10 % 7 = 4.
    check(sameOutcome(whole, readInPieces(bytes, chunk)));
    // Entries, codes and lines as the reader before gave them.
    check(sameOutcome(whole, readInPieces<sm::reference::YearFileReader>(bytes, SIZE_MAX)));
    check(sameOutcome(whole, readInPieces<sm::reference::YearFileReader>(bytes, chunk)));

    try {
        const std::vector<sm::LogEntry> all = sm::readAllEntries(bytes);
        check(!whole.condition && all.size() == whole.entries.size());
    } catch (const sm::Failure& failure) {
        // An empty condition never equals a code, so this also catches a failure that reading in
        // pieces did not meet.
        check(whole.condition == failure.condition);
    }

    // Entries read before a failure are checked too.
    for (const sm::LogEntry& entry : whole.entries) {
        checkPace(entry);
        checkRoundTrip(entry);
    }
    return 0;
}
