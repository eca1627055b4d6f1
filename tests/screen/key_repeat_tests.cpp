// Tests of held keys and their repeats: a repeat runs on until the screen is cleared, a key
// pressed after the clear keeps its repeats, and a lost keyboard lets every key go.
#include "screen/key_repeat.h"

#include <gtest/gtest.h>

#include <vector>

namespace sm {
namespace {

// One thing the window system reports, and what the press is to the program.
enum class Op { Held, Told, Release, ReleaseAll, Clear };

// The defaults let a step be written as short as its operation needs: {Op::Clear} alone,
// {Op::Release, kA} with a place. A Held step is written with told as false, but that value is
// never passed on.
struct Step {
    Op op;
    std::size_t place = 0;
    bool told = false;  // Told: the system says the press is a repeat
    // Compared for Held and Told alone; the other operations are judged by what a later press
    // returns.
    KeyPressKind expected = KeyPressKind::First;
};

// The two places must differ, and both must lie among those the tracker follows: at kPlaces a
// second plain press gives First again, not Repeat.
constexpr std::size_t kA = 38;
constexpr std::size_t kB = 56;
constexpr auto kFirst = KeyPressKind::First;
constexpr auto kRepeat = KeyPressKind::Repeat;
constexpr auto kDropped = KeyPressKind::Dropped;

struct RepeatCase {
    const char* what;
    std::vector<Step> steps;
};

// Each case is a script played in order on one tracker. In the first, kA gives First, then Repeat;
// after the clear it is still held, so its presses give Dropped until the release, and the next
// press is First again.
TEST(KeyRepeatTest, aKeyHeldAcrossAClearRepeatsNoFurther) {
    const RepeatCase cases[] = {
        {"presses alone: a second press of a held key is its repeat; a clear stops it",
         {{Op::Held, kA, false, kFirst},
          {Op::Held, kA, false, kRepeat},
          {Op::Clear},
          {Op::Held, kA, false, kDropped},
          {Op::Held, kA, false, kDropped},
          {Op::Release, kA},
          {Op::Held, kA, false, kFirst},
          {Op::Held, kA, false, kRepeat}}},
        {"a key pressed after the clear, or not held at it, keeps its repeats",
         {{Op::Held, kA, false, kFirst},
          {Op::Clear},
          {Op::Held, kB, false, kFirst},
          {Op::Held, kA, false, kDropped},
          {Op::Held, kB, false, kRepeat}}},
        {"a lost keyboard lets every key go: the next press is a first one",
         {{Op::Held, kA, false, kFirst},
          {Op::Clear},
          {Op::ReleaseAll},
          {Op::Held, kA, false, kFirst},
          {Op::Held, kA, false, kRepeat}}},
        {"a clear after the release holds nothing back",
         {{Op::Held, kA, false, kFirst},
          {Op::Release, kA},
          {Op::Clear},
          {Op::Held, kA, false, kFirst}}},
        {"the system tells repeats: a fresh press after the clear repeats again",
         {{Op::Told, kA, false, kFirst},
          {Op::Told, kA, true, kRepeat},
          {Op::Clear},
          {Op::Told, kA, true, kDropped},
          {Op::Told, kA, false, kFirst},
          {Op::Told, kA, true, kRepeat}}},
        {"the system tells a fresh press of a key whose release went missing",
         {{Op::Told, kA, false, kFirst}, {Op::Told, kA, false, kFirst}}},
        {"a place past those followed counts as the system says, and is never dropped",
         {{Op::Held, KeyRepeat::kPlaces, false, kFirst},
          {Op::Held, KeyRepeat::kPlaces, false, kFirst},
          {Op::Told, KeyRepeat::kPlaces, true, kRepeat},
          {Op::Clear},
          {Op::Told, KeyRepeat::kPlaces, true, kRepeat},
          {Op::Release, KeyRepeat::kPlaces}}},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tracker for each case, so that no held key or clear leaks into the next; within a
        // case the steps build on one another.
        KeyRepeat keys;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i);
            switch (step.op) {
                case Op::Held:
                    // Without the second argument the tracker has to tell a repeat by itself, from
                    // whether the place is still held.
                    EXPECT_EQ(keys.press(step.place), step.expected);
                    break;
                case Op::Told:
                    // Here the system's word decides: after a clear, a press of the held kA told
                    // as false gives First, where the plain form gives Dropped.
                    EXPECT_EQ(keys.press(step.place, step.told), step.expected);
                    break;
                case Op::Release:
                    keys.release(step.place);
                    break;
                case Op::ReleaseAll:
                    keys.releaseAll();
                    break;
                case Op::Clear:
                    keys.screenCleared();
                    break;
            }
        }
    }
}

}  // namespace
}  // namespace sm
