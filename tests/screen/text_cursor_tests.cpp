// The text cursor as the window and the runner's pictures show it while a line is typed.
#include <gtest/gtest.h>

#include <string>

#include "support/replay_run.h"

namespace sm {
namespace {

const std::vector<int> kGrey{0xAA, 0xAA, 0xAA};
const std::vector<int> kBlue{0x00, 0x00, 0xAA};

// The year question fills columns 1 to 55 of row 8; 24 more characters reach column 79.
TEST(TextCursor, showsWhereTheNextCharacterGoesAlsoAfterARowIsFull) {
    const auto run = testing::runReplay("key x\nkey y\ntype " + std::string(24, '8') +
                                        "\nshot column80\ntype 8\nshot full\ntype 8\nshot wrapped\n"
                                        "key Backspace\nkey Backspace\nshot back\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    struct Case {
        const char* shot;
        int x;  // the cell the cursor should show in, by its left pixel and bottom row
        int y;
    };
    const Case cases[] = {
        {"column80", 632, 63},
        {"full", 0, 71},
        {"wrapped", 8, 71},
        {"back", 632, 63},
    };
    for (const Case& c : cases) {
        for (int x = c.x; x < c.x + 8; ++x) {
            EXPECT_EQ(run.pixel(c.shot, x, c.y), kGrey) << c.shot << " at " << x;
            EXPECT_EQ(run.pixel(c.shot, x, c.y - 1), kGrey) << c.shot << " at " << x;
        }
    }
    EXPECT_EQ(run.headerLine("full", 1), "cursor 8 81");
    // No cursor under the last character typed on the full row.
    EXPECT_EQ(run.pixel("full", 636, 63), kBlue);
}

}  // namespace
}  // namespace sm
