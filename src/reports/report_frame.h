// What every report screen does around its own drawing: the start, the prompt to continue
// with its wait, and the two-column, paged layout of the month table and the race table.
//
// Nothing here sets a location code: a failure inside the kit names the stretch of the
// report that called it, which each report's file lists.
#pragma once

#include <cstddef>

namespace sm {

// Loads a year when none is loaded (after the new-year path of the year access it goes on
// with the file the entry form just wrote), then clears the screen.
void startReport();

// "TYPE ANY KEY TO CONTINUE" at row 25, column 50, the cursor left after it; then waits for
// any key or a left click. Ends every report, and every page of a report but its last.
void waitToContinue();

// =========================================================================================
// Tables of runs: a page holds a left column and a right one, parted by a divider at column
// 40 that is drawn, with the right-hand heading, when the first row of the right column is
// due. Further pages follow the prompt to continue, each with its heading.
// =========================================================================================

struct TableLayout {
    std::size_t leftRows;  // rows of the left column, from row 4
    std::size_t pageRows;  // rows of a page, both columns
    int lastDividerRow;    // the divider runs from row 3 to this row
};

// The divider (code 179) at column 40 of rows 3 to lastDividerRow, then the table heading at
// row 2, column 43; the cursor is left at row 4.
void openRightColumn(int lastDividerRow);

// The prompt to continue and its wait, then a cleared screen with the heading at row 2,
// column 1; the cursor is left at row 4, column 1.
void breakTablePage();

// Places the cursor for the next row, given how many rows the table has listed before it:
// a new page when a page is full, the right column opened when the left one is, and the
// cursor moved to column 1 or 43 of its row. The caller then prints the row, which ends its
// line.
void placeTableRow(const TableLayout& layout, std::size_t rowsListed);

}  // namespace sm
