// Tests of the 8 x 8 font: blocks and box lines that tile, and letters that can be told apart.
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "screen/font8x8.h"

namespace sm {
namespace {

bool pixel(uint8_t code, int row, int col) {
    return (kFont8x8[code][static_cast<size_t>(row)] >> (7 - col) & 1) != 0;
}

int pixelCount(const Glyph& glyph) {
    int n = 0;
    for (uint8_t row : glyph)
        n += std::popcount(row);
    return n;
}

int pixelsApart(uint8_t a, uint8_t b) {
    int n = 0;
    for (size_t r = 0; r < 8; ++r)
        n += std::popcount(static_cast<uint8_t>(kFont8x8[a][r] ^ kFont8x8[b][r]));
    return n;
}

// Bits of one edge of a glyph, leftmost or topmost pixel as bit 7.
uint8_t topEdge(uint8_t code) {
    return kFont8x8[code][0];
}
uint8_t bottomEdge(uint8_t code) {
    return kFont8x8[code][7];
}
uint8_t sideEdge(uint8_t code, int col) {
    uint8_t bits = 0;
    for (int r = 0; r < 8; ++r)
        bits = static_cast<uint8_t>(bits << 1 | (pixel(code, r, col) ? 1 : 0));
    return bits;
}

TEST(Font8x8, blocksFillExactlyTheirPart) {
    struct Case {
        uint8_t code;
        bool (*inside)(int row, int col);
    };
    const Case cases[] = {
        {219, [](int, int) { return true; }},        {220, [](int row, int) { return row >= 4; }},
        {221, [](int, int col) { return col < 4; }}, {222, [](int, int col) { return col >= 4; }},
        {223, [](int row, int) { return row < 4; }},
    };
    for (const Case& c : cases) {
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                EXPECT_EQ(pixel(c.code, row, col), c.inside(row, col))
                    << "code " << int{c.code} << " row " << row << " col " << col;
            }
        }
    }
}

TEST(Font8x8, lightVerticalLineRunsThroughEveryRow) {
    for (size_t row = 0; row < 8; ++row)
        EXPECT_EQ(kFont8x8[179][row], 0b0001'1000) << row;
}

TEST(Font8x8, shadesDarkenInQuarterStepsAndTile) {
    EXPECT_EQ(pixelCount(kFont8x8[176]), 16);
    EXPECT_EQ(pixelCount(kFont8x8[177]), 32);
    EXPECT_EQ(pixelCount(kFont8x8[178]), 48);
    // A pattern whose rows repeat every two and whose columns repeat every four shows no seam
    // between neighbouring cells.
    for (size_t code = 176; code <= 178; ++code) {
        for (size_t row = 0; row < 8; ++row) {
            uint8_t bits = kFont8x8[code][row];
            EXPECT_EQ(bits, kFont8x8[code][row % 2]) << code;
            EXPECT_EQ(bits >> 4, bits & 0x0F) << code;
        }
    }
}

// Pieces of a glyph that touch edge to edge count as one.
int piecesIn(uint8_t code) {
    bool seen[8][8] = {};
    int pieces = 0;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            if (seen[row][col] || !pixel(code, row, col)) continue;
            ++pieces;
            std::vector<std::pair<int, int>> todo = {{row, col}};
            seen[row][col] = true;
            while (!todo.empty()) {
                auto [r, c] = todo.back();
                todo.pop_back();
                const std::pair<int, int> next[] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
                for (auto [nr, nc] : next) {
                    if (nr < 0 || nr > 7 || nc < 0 || nc > 7) continue;
                    if (seen[nr][nc] || !pixel(code, nr, nc)) continue;
                    seen[nr][nc] = true;
                    todo.push_back({nr, nc});
                }
            }
        }
    }
    return pieces;
}

// Each box-drawing code must leave its cell through exactly the edges its character names, with
// the line where its neighbour expects it: a single line on the middle two pixels, a double line
// on pixels 2 and 5. Inside the cell the strokes must meet without gaps, and the two strokes of a
// double line must stay apart, which the number of separate pieces shows.
TEST(Font8x8, boxLinesJoinInsideTheCellAndMeetTheirNeighboursAtItsEdges) {
    // Up, down, left, right ('-' none, 's' single, 'd' double), then the number of pieces.
    const std::map<char32_t, std::string> boxes = {
        {U'│', "ss--1"}, {U'┤', "sss-1"}, {U'╡', "ssd-1"}, {U'╢', "dds-2"}, {U'╖', "-ds-1"},
        {U'╕', "-sd-1"}, {U'╣', "ddd-3"}, {U'║', "dd--2"}, {U'╗', "-dd-2"}, {U'╝', "d-d-2"},
        {U'╜', "d-s-1"}, {U'╛', "s-d-1"}, {U'┐', "-ss-1"}, {U'└', "s--s1"}, {U'┴', "s-ss1"},
        {U'┬', "-sss1"}, {U'├', "ss-s1"}, {U'─', "--ss1"}, {U'┼', "ssss1"}, {U'╞', "ss-d1"},
        {U'╟', "dd-s2"}, {U'╚', "d--d2"}, {U'╔', "-d-d2"}, {U'╩', "d-dd3"}, {U'╦', "-ddd3"},
        {U'╠', "dd-d3"}, {U'═', "--dd2"}, {U'╬', "dddd4"}, {U'╧', "s-dd2"}, {U'╨', "d-ss1"},
        {U'╤', "-sdd2"}, {U'╥', "-dss1"}, {U'╙', "d--s1"}, {U'╘', "s--d1"}, {U'╒', "-s-d1"},
        {U'╓', "-d-s1"}, {U'╫', "ddss1"}, {U'╪', "ssdd1"}, {U'┘', "s-s-1"}, {U'┌', "-s-s1"},
    };
    auto edge = [](char kind) -> uint8_t {
        return kind == 's' ? 0b0001'1000 : kind == 'd' ? 0b0010'0100 : 0;
    };
    for (int code = 179; code <= 218; ++code) {
        const auto c = static_cast<uint8_t>(code);
        const auto found = boxes.find(cp437ToUnicode(c));
        ASSERT_NE(found, boxes.end()) << code;
        const std::string& box = found->second;
        EXPECT_EQ(topEdge(c), edge(box[0])) << "top of " << code;
        EXPECT_EQ(bottomEdge(c), edge(box[1])) << "bottom of " << code;
        EXPECT_EQ(sideEdge(c, 0), edge(box[2])) << "left of " << code;
        EXPECT_EQ(sideEdge(c, 7), edge(box[3])) << "right of " << code;
        EXPECT_EQ(piecesIn(c), box[4] - '0') << "pieces of " << code;
    }
}

TEST(Font8x8, integralHalvesJoin) {
    EXPECT_NE(bottomEdge(244) & topEdge(245), 0);
}

TEST(Font8x8, blankCodesDrawNothingAndAllOthersDrawSomething) {
    for (int code = 0; code < 256; ++code) {
        const bool blank = code == 0 || code == 32 || code == 255;
        EXPECT_EQ(pixelCount(kFont8x8[static_cast<size_t>(code)]) == 0, blank) << code;
    }
}

TEST(Font8x8, printableAsciiGlyphsAreAllDifferent) {
    for (int a = 33; a < 127; ++a) {
        for (int b = a + 1; b < 127; ++b) {
            EXPECT_NE(kFont8x8[static_cast<size_t>(a)], kFont8x8[static_cast<size_t>(b)])
                << "'" << char(a) << "' and '" << char(b) << "'";
        }
    }
}

TEST(Font8x8, easilyConfusedCharactersDifferByMoreThanAPixelOrTwo) {
    const char* pairs[] = {"Il", "I1", "l1", "I|", "l|", "1|", "O0", "B8", "S5", "Z2", "co"};
    for (const char* pair : pairs) {
        EXPECT_GE(pixelsApart(static_cast<uint8_t>(pair[0]), static_cast<uint8_t>(pair[1])), 4)
            << pair;
    }
}

// Text in adjacent cells must not touch: only underscore reaches the right-hand column, and only
// descenders reach the bottom row.
TEST(Font8x8, printableAsciiLeavesTheGapBetweenCells) {
    const std::string descenders = ",;_gjpqy";
    for (int code = 33; code < 127; ++code) {
        const auto c = static_cast<uint8_t>(code);
        EXPECT_EQ(sideEdge(c, 7) != 0, code == '_') << "'" << char(code) << "'";
        EXPECT_EQ(bottomEdge(c) != 0, descenders.find(char(code)) != std::string::npos)
            << "'" << char(code) << "'";
    }
}

TEST(Font8x8, accentedLettersKeepTheirBaseLetterUnderTheMark) {
    const std::pair<uint8_t, char> letters[] = {
        {129, 'u'}, {130, 'e'}, {133, 'a'}, {139, 'i'}, {152, 'y'}, {161, 'i'}, {164, 'n'},
    };
    for (const auto& [code, base] : letters) {
        for (size_t row = 2; row < 8; ++row) {
            EXPECT_EQ(kFont8x8[code][row], kFont8x8[static_cast<uint8_t>(base)][row]) << int{code};
        }
        EXPECT_NE(kFont8x8[code][0] | kFont8x8[code][1], 0) << int{code};
    }
    // The accent replaces the dot of an i rather than stacking on it.
    EXPECT_NE(kFont8x8[161][0], kFont8x8['i'][0]);
}

}  // namespace
}  // namespace sm
