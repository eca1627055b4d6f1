// The grid's place in a terminal, and the request a terminal too small for it shows.
#include "platform/terminal/terminal_size.h"

#include <gtest/gtest.h>

namespace sm {
namespace {

TEST(TerminalSize, requestLine) {
    EXPECT_EQ(sizeRequest(80, 24, true),
              "STRIDEMONITOR needs a terminal of 80 \u00D7 25; this one is 80 \u00D7 24");
    EXPECT_EQ(sizeRequest(132, 10, false),
              "STRIDEMONITOR needs a terminal of 80 x 25; this one is 132 x 10");
}

TEST(TerminalSize, fitsAndCentres) {
    EXPECT_TRUE(gridFits(80, 25));
    EXPECT_FALSE(gridFits(80, 24));
    EXPECT_FALSE(gridFits(79, 50));
    const GridOrigin exact = centredOrigin(80, 25);
    EXPECT_EQ(exact.row, 0);
    EXPECT_EQ(exact.column, 0);
    const GridOrigin large = centredOrigin(101, 30);
    EXPECT_EQ(large.row, 2);
    EXPECT_EQ(large.column, 10);
}

}  // namespace
}  // namespace sm
