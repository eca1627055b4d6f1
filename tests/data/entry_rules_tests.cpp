// The entry form's rules over typed values: the entry as the form holds it, and the first rule
// it breaks, in the order the form asks.
#include "data/entry_rules.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

LogEntry typed(const char* kind, Real miles, Real minutes) {
    LogEntry entry;
    entry.kind = kind;
    entry.month = 3;
    entry.day = 5;
    entry.miles = miles;
    entry.minutes = minutes;
    return entry;
}

TEST(CheckEntry, refusesByTheFirstRuleBrokenInTheOrderAsked) {
    struct Case {
        LogEntry entry;
        EntryRefusal refusal;
        const char* kind;  // as the form holds it
    };
    const Case cases[] = {
        {typed("t", 6.2F, 45), EntryRefusal::None, "T"},
        {typed("r", 3.1F, 19), EntryRefusal::None, "R"},
        {typed("race", 3.1F, 19), EntryRefusal::None, "race"},  // unknown, yet written
        {typed("\"open", 0, 0), EntryRefusal::Kind, "\"open"},  // the kind comes first
        {typed("T", 0, 45), EntryRefusal::Miles, "T"},
        {typed("T", 1e-9F, 45), EntryRefusal::Pace, "T"},     // 1E-09 is written, not 0
        {typed("T", 1, 32767.6F), EntryRefusal::Pace, "T"},   // rounds to 32768 minutes a mile
        {typed("T", -1, 32768.4F), EntryRefusal::None, "T"},  // -32768 fits
        {typed("T", 1, 3e38F), EntryRefusal::Pace, "T"},      // a single, far beyond a whole
    };
    for (const Case& c : cases) {
        const CheckedEntry checked = checkEntry(c.entry, "88");
        EXPECT_EQ(checked.refusal, c.refusal) << c.entry.kind << " " << c.entry.miles;
        EXPECT_EQ(checked.entry.kind, c.kind) << c.entry.kind;
    }
}

TEST(CheckEntry, holdsEachNumberAsTheYearFileWill) {
    LogEntry entry = typed("T", 6.2000003F, 45.123456789F);
    entry.seconds = 0.30000001F;
    const CheckedEntry checked = checkEntry(entry, "88");
    EXPECT_EQ(checked.entry.miles, 6.2F);
    EXPECT_EQ(checked.entry.minutes, 45.12346F);
    EXPECT_EQ(checked.entry.seconds, 0.3F);
    EXPECT_EQ(checked.refusal, EntryRefusal::None);
}

}  // namespace
}  // namespace sm
