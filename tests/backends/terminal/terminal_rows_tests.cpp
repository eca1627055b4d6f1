// What is sent to bring a row from what the terminal shows to what it is to show.
#include "backends/terminal/terminal_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sm {
namespace {

// Codes written out as words, so that a case reads as what goes to the terminal.
TerminalCodes wordCodes(bool erases) {
    // Each code is a short readable word, and its length matters: the expected strings below are
    // the shorter of several ways to change the row, counted in bytes of these words. Making a
    // word longer or shorter can change which way wins.
    TerminalCodes codes;
    codes.moveTo = [](int row, int column) {
        return "<" + std::to_string(row) + "," + std::to_string(column) + ">";
    };
    // At equal length the column move is the one expected: from column 1 to 11, <c11> and <r10>
    // are both five bytes, and the cases expect <c11>.
    codes.moveToColumn = [](int column) { return "<c" + std::to_string(column) + ">"; };
    codes.moveRight = [](int count) { return "<r" + std::to_string(count) + ">"; };
    codes.foreground = [](int colour) { return "{f" + std::to_string(colour) + "}"; };
    codes.background = [](int colour) { return "{b" + std::to_string(colour) + "}"; };
    codes.bold = "{bold}";
    codes.normal = "{0}";
    // Without erasing, both members stay as TerminalCodes leaves them, and blanks are then
    // expected to be written out as spaces.
    if (erases) {
        codes.eraseCharacters = [](int count) { return "{X" + std::to_string(count) + "}"; };
        codes.eraseLine = "{K}";
    }
    // One byte a cell, so the rows in these tests hold ASCII glyphs only.
    codes.glyph = [](std::string& out, char32_t glyph) { out.push_back(static_cast<char>(glyph)); };
    return codes;
}

// A row from text and one colour letter a cell: a..z foreground 1.., upper case bold; the
// background is 9 unless `background` gives a digit a cell.
std::vector<ShownCell> cells(const std::string& text, const std::string& colours,
                             const std::string& background = "") {
    // `colours`, and `background` when given, need a character for each character of `text`, as
    // they are read by the same index.
    std::vector<ShownCell> row;
    for (std::size_t i = 0; i < text.size(); ++i) {
        ShownCell cell;
        cell.glyph = static_cast<char32_t>(text[i]);
        const char c = colours[i];
        cell.bold = c >= 'A' && c <= 'Z';
        // 'b' gives 2, and 'B' gives 2 in bold.
        cell.foreground = (cell.bold ? c - 'A' : c - 'a') + 1;
        cell.background = background.empty() ? 9 : background[i] - '0';
        row.push_back(cell);
    }
    return row;
}

// Compares the exact bytes, so a row that would look right but costs more also fails.
TEST(TerminalRows, writesTheFewestChangesForARow) {
    struct Case {
        const char* what;
        std::vector<ShownCell> was;
        std::vector<ShownCell> now;
        bool erases;
        // True where the end of the row is the terminal's right edge, which is what lets {K} stand
        // for the rest of it.
        bool edge;
        // What is known of the cursor and the colours in force before the row is written.
        Pen pen;
        const char* expected;
    };
    // Nothing is known, so the first cell written needs a full move and its colours first.
    const Pen unknown{};
    // The cursor is at row 3, column 0, in foreground 1 on background 9: what cells() gives for
    // 'a' with no background, so such a cell needs no code before it.
    const Pen atStart{3, 0, 1, 9, false};
    const std::vector<ShownCell> cleared(12, ShownCell{});
    // An erase leaves the cursor where it was, so a move has to follow if more cells come. Twelve
    // blanks become {X12}<c14>, ten bytes instead of twelve, while four blanks before a change of
    // background stay spaces, as {X4}<c6> would take eight. Likewise "bc" is written again in two
    // bytes where <c3> takes four, but in "a{f2}b<c3>d" the unchanged c is skipped, because
    // writing it would need {f1} before it and {f2} after it.
    const Case cases[] = {
        {"nothing changed", cells("ab cd", "aaaaa"), cells("ab cd", "aaaaa"), true, true, unknown,
         ""},
        {"a new row: one move, each colour once; a blank keeps the foreground before it", cleared,
         cells("ab cd  xy  z", "aabbbbccccdd"), false, false, unknown,
         "<3,0>{f1}{b9}ab {f2}cd  {f3}xy  {f4}z"},
        {"only the foreground changes: the background is not sent again", cells("abcd", "aaaa"),
         cells("abcd", "abab"), false, false, atStart, "a{f2}b<c3>d"},
        {"a short run of cells already right is written again rather than skipped",
         cells("abcdef", "aaaaaa"), cells("xbcyef", "aaaaaa"), false, false, atStart, "xbcy"},
        {"a long run already right is skipped by the shortest move",
         cells("abcdefghijkl", "aaaaaaaaaaaa"), cells("xbcdefghijky", "aaaaaaaaaaaa"), false, false,
         atStart, "x<c11>y"},
        {"blanks in the middle are erased where the terminal erases in the background",
         cells("abcdefghijklmncd", "aaaaaaaaaaaaaaaa"),
         cells("xy            zw", "aaaaaaaaaaaaaaaa"), true, false, unknown,
         "<3,0>{f1}{b9}xy{X12}<c14>zw"},
        {"the same blanks are written where it does not",
         cells("abcdefghijklmncd", "aaaaaaaaaaaaaaaa"),
         cells("xy            zw", "aaaaaaaaaaaaaaaa"), false, false, unknown,
         "<3,0>{f1}{b9}xy            zw"},
        {"blanks already shown are not erased again", cells("ab        cd", "aaaaaaaaaaaa"),
         cells("xb        cw", "aaaaaaaaaaaa"), true, false, atStart, "x<c11>w"},
        {"the rest of a row in one background is one erase of the line, in that background",
         cleared, cells("ab          ", "aaaaaaaaaaaa", "111111222222"), true, true, unknown,
         "<3,0>{f1}{b1}ab    {b2}{K}"},
        {"not at the terminal's right edge, the rest is erased as a count", cleared,
         cells("ab          ", "aaaaaaaaaaaa"), true, false, unknown, "<3,0>{f1}{b9}ab{X10}"},
        {"bold goes off only with everything else", cleared, cells("AbA", "AbA"), false, false,
         unknown, "<3,0>{bold}{f1}{b9}A{0}{f2}{b9}b{bold}{f1}A"},
        {"a blank whose foreground alone differs shows the same and is left", cells("a b", "aaa"),
         cells("a b", "aba"), true, true, unknown, ""},
        {"a blank on another background is written in it, the foreground kept",
         cells("a bc", "aaaa"), cells("a bc", "aaaa", "9199"), false, false, atStart, "a{b1} "},
        {"after the terminal's last column the cursor is not known", cells("abcd", "aaaa"),
         cells("abcx", "aaaa"), false, true, Pen{3, 3, 1, 9, false}, "x"},
    };
    for (const Case& c : cases) {
        const TerminalCodes codes = wordCodes(c.erases);
        // A copy, since writeRow brings the pen up to date as it writes.
        Pen pen = c.pen;
        std::string out;
        writeRow(out, 3, 0, c.was, c.now, c.edge, codes, pen);
        EXPECT_EQ(out, c.expected) << c.what;
        // Picks out the last case, the one that starts at column 3 and fills the right edge.
        // Terminals differ in where the cursor stands after that, so the column must become -1 and
        // the next write has to move first.
        if (c.pen.column == 3) {
            EXPECT_EQ(pen.column, -1) << c.what;
        }
    }
}

TEST(TerminalRows, aRunOfOneGlyphIsOneRepeatWhereThatIsShorter) {
    TerminalCodes codes = wordCodes(true);
    // The glyph goes out once and the code asks for the others: six dashes are "-{R5}", five
    // bytes. Three dashes would be "-{R2}", also five, so they are written as they are.
    codes.repeat = [](char32_t glyph, int count) {
        return std::string(1, static_cast<char>(glyph)) + "{R" + std::to_string(count - 1) + "}";
    };
    const std::vector<ShownCell> cleared(12, ShownCell{});
    struct Case {
        std::vector<ShownCell> now;
        const char* expected;
    };
    const Case cases[] = {
        // Six dashes in six bytes or fewer; a change of colour ends the run.
        {cells("+------+ab", "aaaaaaaaab"), "<3,0>{f1}{b9}+-{R5}+a{f2}b"},
        {cells("+---+", "aaaaa"), "<3,0>{f1}{b9}+---+"},
        {cells("+---bbbb", "aaaaaaba"), "<3,0>{f1}{b9}+---bb{f2}b{f1}b"},
    };
    for (const Case& c : cases) {
        Pen pen;
        std::string out;
        // The cleared row is cut to the length of the case's row, so both describe the same cells.
        writeRow(out, 3, 0, std::span(cleared).first(c.now.size()), c.now, false, codes, pen);
        EXPECT_EQ(out, c.expected);
    }
}

// What the bytes do, played on a row of cells that erases in the background in force: the
// result is what the row is to show, whatever it showed before.
TEST(TerminalRows, theBytesBringTheRowToWhatItShows) {
    // The two rows differ in text, colours and background, so the bytes must combine moves, writes
    // and, where allowed, erases.
    const std::vector<ShownCell> was = cells("ab    cd    ef  gh", "aaaaaabbbbbbccccdd");
    const std::vector<ShownCell> now =
        cells("ab xy      zz     ", "ababababababababab", "999999111111222222");
    for (const bool erases : {false, true}) {
        const TerminalCodes codes = wordCodes(erases);
        Pen pen;
        std::string out;
        writeRow(out, 0, 0, was, now, true, codes, pen);
        // Played back: cells keep what they showed unless written or erased.
        std::vector<ShownCell> shown = was;
        int column = 0;
        // -1 is no colour of the rows: a cell written before its colour was sent keeps it and
        // fails the comparison.
        int background = -1;
        int foreground = -1;
        for (std::size_t i = 0; i < out.size();) {
            // std::stoi stops at the first character that is no digit, so the closing bracket
            // needs no cutting off.
            const auto number = [&](std::size_t from) { return std::stoi(out.substr(from)); };
            if (out[i] == '<') {
                const std::size_t comma = out.find(',', i);
                column = out[i + 1] == 'c' ? number(i + 2) : number(comma + 1);
                i = out.find('>', i) + 1;
            } else if (out[i] == '{') {
                const std::size_t end = out.find('}', i);
                const char what = out[i + 1];
                // These rows have lower-case colours only, so no {bold} arrives here and a 'b' is
                // followed by a number.
                if (what == 'b') background = number(i + 2);
                if (what == 'f') foreground = number(i + 2);
                // Erased cells take the background in force and `column` stays put, as the cursor
                // does on a terminal.
                if (what == 'X' || what == 'K') {
                    const int count =
                        what == 'X' ? number(i + 2) : static_cast<int>(shown.size()) - column;
                    for (int k = column; k < column + count; ++k)
                        shown[static_cast<std::size_t>(k)] = ShownCell{U' ', -1, background};
                }
                i = end + 1;
            } else {
                // A glyph takes the colours sent last, which catches a colour change that was left
                // out or sent too late.
                shown[static_cast<std::size_t>(column)] =
                    ShownCell{static_cast<char32_t>(out[i]), foreground, background};
                ++column;
                ++i;
            }
        }
        for (std::size_t k = 0; k < now.size(); ++k) {
            EXPECT_EQ(shown[k].glyph, now[k].glyph) << k;
            EXPECT_EQ(shown[k].background, now[k].background) << k;
            // The foreground of a blank cannot be seen, and writeRow may leave the old one there,
            // so it is not compared.
            if (now[k].glyph != U' ') {
                EXPECT_EQ(shown[k].foreground, now[k].foreground) << k;
            }
        }
    }
}

}  // namespace
}  // namespace sm
