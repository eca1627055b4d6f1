// The export's cells of text: formulas kept from a spreadsheet, control characters from a
// terminal; the numbers as they are.
#include "export/export_csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/replay_run.h"
#include "support/year_files.h"

namespace sm {
namespace {

TEST(ExportCsv, textCellsAreSafeInASpreadsheetAndOnATerminal) {
    const struct {
        const char* kind;
        const char* cell;
    } cases[] = {
        {"T", "T"},
        {"R", "R"},
        {"", ""},
        {"=HYPERLINK(\"http://x\",\"T\")", "'=HYPERLINK(\"http://x\",\"T\")"},
        {"+1", "'+1"},
        {"-1+2", "'-1+2"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"  =1+1", "'  =1+1"},
        {"T=1", "T=1"},
        {"'quoted", "'quoted"},
        {"\x1b[31mred\x1b[0m", "\\033[31mred\\033[0m"},
        {"a\tb\rc\nd", "a\\tb\\rc\\nd"},
        {"\x7f\x01", "\\177\\001"},
        {"\xc2\x9b"
         "2J",
         "\\302\\2332J"},                            // U+009B, a terminal's CSI
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},  // letters beyond ASCII stay
        {"\x82t\x82", "\x82t\x82"},                  // as the form writes them, code page 437
        {"a\\b", "a\\b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textCell(c.kind), c.cell) << c.kind;
    }
}

// Through the program: kinds an editor or the form may have put into a year file, and numbers
// below 0 that stay as they are.
TEST(ExportCsv, formulaKindsAndEscapesInAYearFile) {
    const auto folder = testing::scratchFolder("export");
    testing::writeFile(folder / "26.DAT",
                       "=HYPERLINK(\"http://x\";\"y\"), 3  5 26 6.2  45  30 \r\n"
                       "@SUM(A1), 3  6 26 -1  45  30 \r\n"
                       "\"-2+3,x\", 3  7 26 5  40  0 \r\n"
                       "\x1b]0;owned\x07, 3  8 26 5  40  0 \r\n");
    const auto run = testing::runProgram(SM_EXPORT_PATH, "26", folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.out,
              "date,month,day,year,kind,miles,km,minutes,seconds,pace_per_mile,pace_per_km\r\n"
              "2026-03-05,3,5,2026,\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\",6.20,9.98,45,30,"
              "7:20,4:34\r\n"
              "2026-03-06,3,6,2026,'@SUM(A1),-1.00,-1.61,45,30,-46:30,-29:44\r\n"
              "2026-03-07,3,7,2026,\"'-2+3,x\",5.00,8.05,40,0,8:00,4:58\r\n"
              "2026-03-08,3,8,2026,\\033]0;owned\\007,5.00,8.05,40,0,8:00,4:58\r\n");
}

}  // namespace
}  // namespace sm
