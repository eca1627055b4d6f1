// The start of a report, the prompt to continue, and the paged two-column table layout.
#include "reports/report_frame.h"

#include "log_screens/year_access.h"
#include "reports/report_row.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace sm {

namespace {

constexpr int kDividerColumn = 40;
constexpr int kRightColumn = 43;
constexpr int kFirstDividerRow = 3;
constexpr std::string_view kDivider = "\xB3";  // a light vertical line in code page 437

}  // namespace

void startReport() {
    ensureYearLoaded();
    clearScreen();
}

void waitToContinue() {
    setCursor(25, 50);
    printText("TYPE ANY KEY TO CONTINUE");
    waitForKeyOrClick();
}

void openRightColumn(int lastDividerRow) {
    for (int row = kFirstDividerRow; row <= lastDividerRow; ++row) {
        setCursor(row, kDividerColumn);
        printText(kDivider, Ending::NewLine);
    }
    printTableHeading(kRightColumn);
}

void breakTablePage() {
    waitToContinue();
    clearScreen();
    printTableHeading(1);
}

void placeTableRow(const TableLayout& layout, std::size_t rowsListed) {
    const std::size_t onPage = rowsListed % layout.pageRows;
    if (onPage == 0 && rowsListed > 0) breakTablePage();
    if (onPage == layout.leftRows) openRightColumn(layout.lastDividerRow);
    setCursorColumn(onPage < layout.leftRows ? 1 : kRightColumn);
}

}  // namespace sm
