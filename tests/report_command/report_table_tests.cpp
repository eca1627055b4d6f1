// How the reports write their numbers: sums of typed decimals rounded as the runner rounds
// them, and times that carry into the next minute and hour.
#include <gtest/gtest.h>

#include "report_command/report_table.h"

namespace sm {
namespace {

TEST(ReportTable, sumsRoundOnTheirDecimalDigits) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {2.345, "2.35"},      // a hair below 2.345 in binary
        {1.1 + 2.2, "3.30"},  // 3.3000000000000003
        {0.765, "0.77"},     {-1.005, "-1.01"},           {-0.001, "0.00"},  // no sign on a zero
        {33.48, "33.48"},    {1e13, "10000000000000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(twoDecimals(c.value), c.shown) << c.value;
}

TEST(ReportTable, timesShowAsMinutesOrHours) {
    const struct {
        double seconds;
        const char* shown;
    } cases[] = {
        {0, "0:00"},       {59.4, "0:59"},       {59.5, "1:00"},
        {480, "8:00"},     {3599.5, "1:00:00"},  {3600, "1:00:00"},
        {3723, "1:02:03"}, {10526.7, "2:55:27"}, {360000, "100:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(durationText(c.seconds), c.shown) << c.seconds;
}

}  // namespace
}  // namespace sm
