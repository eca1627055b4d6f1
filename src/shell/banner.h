// The block-letter banner of the title screen: runs of half blocks and blanks.
#pragma once

#include <array>
#include <string_view>

namespace sm {

// One banner row: where it starts and its runs, printed left to right. A run is a count of
// character 221 (the strokes) or of blanks (the gaps).
struct BannerRun {
    bool block;
    int length;
};

struct BannerRow {
    int row;
    int firstColumn;
    std::array<BannerRun, 24> runs;
    int runCount;
};

// The twelve rows, 2 to 7 and 10 to 15.
const std::array<BannerRow, 12>& bannerRows();

// Prints the banner on the text screen.
void drawBanner();

}  // namespace sm
