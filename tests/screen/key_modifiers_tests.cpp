// Tests of what Ctrl, Alt and AltGr make of a key: the chord of each set of modifiers, the Alt
// codes by place, and the right Alt told from AltGr by what it typed.
#include "screen/key_modifiers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "screen/pc_keys.h"

namespace sm {
namespace {

TEST(KeyModifiersTest, eachSetOfModifiersMakesOneChord) {
    struct ChordCase {
        KeyModifiers held;
        KeyChord expected;
    };
    const ChordCase cases[] = {
        {{false, false, false}, KeyChord::Plain}, {{true, false, false}, KeyChord::Control},
        {{false, true, false}, KeyChord::Alt},    {{false, false, true}, KeyChord::RightAlt},
        {{false, true, true}, KeyChord::Alt},    // the left Alt is surely Alt
        {{true, true, false}, KeyChord::Plain},  // Ctrl+Alt, as AltGr reaches some systems
        {{true, false, true}, KeyChord::Plain},   {{true, true, true}, KeyChord::Plain},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Ctrl " << c.held.control << ", Alt " << c.held.alt
                                        << ", right Alt " << c.held.rightAlt);
        EXPECT_EQ(keyChord(c.held), c.expected);
    }
}

TEST(KeyModifiersTest, altGivesTheAltCodeOfTheKeysPlace) {
    struct AltCase {
        const char* what;
        KeyChord chord;
        std::optional<uint8_t> place;
        std::optional<std::string> expected;
    };
    const AltCase cases[] = {
        {"Alt+A", KeyChord::Alt, 30, extendedKey(30)},
        {"right Alt+A", KeyChord::RightAlt, 30, extendedKey(30)},
        {"Alt+1", KeyChord::Alt, 2, extendedKey(120)},
        {"Alt+F1", KeyChord::Alt, 59, extendedKey(104)},
        {"Alt+Up", KeyChord::Alt, 72, extendedKey(152)},
        {"Alt+Space has no Alt code", KeyChord::Alt, 57, std::nullopt},
        {"Alt with a key of no known place", KeyChord::Alt, std::nullopt, std::nullopt},
        {"Ctrl+A", KeyChord::Control, 30, std::nullopt},
        {"A alone", KeyChord::Plain, 30, std::nullopt},
    };
    for (const AltCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(altKeyText(c.chord, c.place), c.expected);
    }
}

TEST(KeyModifiersTest, theRightAltIsAltWhenTheKeyTypedItsOwn) {
    struct TypedCase {
        const char* typed;
        char32_t plain;
        bool expected;
    };
    const TypedCase cases[] = {
        {"q", U'q', true},         {"Q", U'q', true},   // with Shift held too
        {"1", U'1', true},         {"@", U'q', false},  // AltGr on a German Q
        {"\xc3\xa9", U'e', false},                      // é: AltGr on US international
        {"q", U'Q', false},                             // no small letter from a capital's key
        {"!", U'1', false},                             // a capital of letters alone
        {"qq", U'q', false},       {"", U'q', false},
        {"\xff", U'q', false},  // not UTF-8: text, not a guess
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "\"" << c.typed << "\" for " << static_cast<uint32_t>(c.plain));
        EXPECT_EQ(altTypedItsOwn(c.typed, c.plain), c.expected);
    }
}

}  // namespace
}  // namespace sm
