// The title banner: only the runs it may print, centred bands, the name spelled out.
#include "shell/banner.h"

#include <gtest/gtest.h>

#include <set>

namespace sm {
namespace {

TEST(Banner, rowsUseOnlyTheAllowedRunsAndFitTheLine) {
    const std::set<int> blockLengths{1, 2, 3, 4, 6};
    // Two bands of six rows each, 2 to 7 and 10 to 15; rows 8 and 9 between them must stay empty.
    const std::set<int> expectedRows{2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15};
    std::set<int> rows;
    for (const BannerRow& row : bannerRows()) {
        rows.insert(row.row);
        int width = 0;
        for (int i = 0; i < row.runCount; ++i) {
            const BannerRun& run = row.runs[static_cast<std::size_t>(i)];
            if (run.block) {
                EXPECT_TRUE(blockLengths.contains(run.length)) << "row " << row.row;
            } else {
                EXPECT_GE(run.length, 1);
                EXPECT_LE(run.length, 7) << "row " << row.row;
            }
            // Neighbouring runs must alternate between block and gap; two of a kind in a row would
            // make one longer run that the length checks miss.
            if (i > 0) {
                EXPECT_NE(run.block, row.runs[static_cast<std::size_t>(i - 1)].block);
            }
            width += run.length;
        }
        EXPECT_TRUE(row.runs[0].block);
        EXPECT_GE(row.firstColumn, 1);
        EXPECT_LE(row.firstColumn + width - 1, 80);
    }
    EXPECT_EQ(rows, expectedRows);
}

TEST(Banner, eachBandIsCentred) {
    // The widest extent over a band's six rows is what gets centred, not each row by itself.
    for (int band : {2, 10}) {
        int left = 80, right = 0;
        for (const BannerRow& row : bannerRows()) {
            if (row.row < band || row.row > band + 5) continue;
            int width = 0;
            for (int i = 0; i < row.runCount; ++i)
                width += row.runs[static_cast<std::size_t>(i)].length;
            left = std::min(left, row.firstColumn);
            right = std::max(right, row.firstColumn + width - 1);
        }
        // The blank columns on the left and right may differ by one, because an odd remainder
        // cannot be split evenly: a band 75 wide leaves 5 columns, 2 and 3.
        EXPECT_LE(std::abs((left - 1) - (80 - right)), 1) << "band at row " << band;
    }
}

}  // namespace
}  // namespace sm
