// The banner's letters, drawn as six rows of strokes, and their rows of runs.
#include "shell/banner.h"

#include <string>

#include "screen/screen.h"

namespace sm {

namespace {

constexpr int kLetterHeight = 6;
constexpr int kLetterGap = 2;
constexpr char kHalfBlock = static_cast<char>(221);

struct Letter {
    char name;
    std::array<std::string_view, kLetterHeight> rows;
};

// Six cells wide each, so every stroke is a run the banner can print (1 to 4 or 6 half
// blocks) and every gap, with the two cells between letters, stays within 7 blanks.
constexpr std::array<Letter, 10> kLetters{{
    {'S', {".####.", "##..##", ".##...", "...##.", "##..##", ".####."}},
    {'T', {"######", "..##..", "..##..", "..##..", "..##..", "..##.."}},
    {'R', {"####..", "##..##", "##..##", "####..", "##.##.", "##..##"}},
    {'I', {"######", "..##..", "..##..", "..##..", "..##..", "######"}},
    {'D', {"####..", "##.##.", "##..##", "##..##", "##.##.", "####.."}},
    {'E', {"######", "##....", "####..", "##....", "##....", "######"}},
    {'M', {"#....#", "##..##", "######", "#.##.#", "#....#", "#....#"}},
    {'O', {".####.", "##..##", "##..##", "##..##", "##..##", ".####."}},
    {'N', {"##...#", "###..#", "##.#.#", "##..##", "##...#", "##...#"}},
    {'.', {"......", "......", "......", "......", "......", "......"}},
}};

const Letter& letter(char name) {
    for (const Letter& candidate : kLetters) {
        if (candidate.name == name) return candidate;
    }
    return kLetters.back();
}

// One band: the letters side by side, centred on the 80-column line; each row starts at
// its first stroke and ends at its last.
void addBand(std::string_view word, int firstRow, std::array<BannerRow, 12>& rows, int& next) {
    const int width = static_cast<int>(word.size()) * (6 + kLetterGap) - kLetterGap;
    const int bandColumn = (80 - width) / 2 + 1;
    for (int r = 0; r < kLetterHeight; ++r) {
        std::string strokes;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (i > 0) strokes += std::string(kLetterGap, '.');
            strokes += letter(word[i]).rows[static_cast<std::size_t>(r)];
        }
        const auto first = strokes.find('#');
        const auto last = strokes.rfind('#');
        BannerRow row{firstRow + r, bandColumn + static_cast<int>(first), {}, 0};
        for (std::size_t i = first; i <= last;) {
            const bool block = strokes[i] == '#';
            std::size_t end = i;
            while (end <= last && (strokes[end] == '#') == block)
                ++end;
            row.runs[static_cast<std::size_t>(row.runCount++)] = {block, static_cast<int>(end - i)};
            i = end;
        }
        rows[static_cast<std::size_t>(next++)] = row;
    }
}

std::array<BannerRow, 12> buildRows() {
    std::array<BannerRow, 12> rows{};
    int next = 0;
    addBand("STRIDE", 2, rows, next);
    addBand("MONITOR", 10, rows, next);
    return rows;
}

}  // namespace

const std::array<BannerRow, 12>& bannerRows() {
    static const std::array<BannerRow, 12> kRows = buildRows();
    return kRows;
}

void drawBanner() {
    for (const BannerRow& row : bannerRows()) {
        setCursor(row.row, row.firstColumn);
        for (int i = 0; i < row.runCount; ++i) {
            const BannerRun& run = row.runs[static_cast<std::size_t>(i)];
            printText(
                std::string(static_cast<std::size_t>(run.length), run.block ? kHalfBlock : ' '));
        }
    }
}

}  // namespace sm
