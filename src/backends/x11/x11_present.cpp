// The rows a frame changes, as the window sends them.
#include "backends/x11/x11_present.h"

#include <algorithm>

namespace sm {

namespace {

// Cursor rows count from 1, so row 1 covers canvas rows 0 to kCellHeight - 1. Rows outside the
// canvas are skipped, since bitset's set throws on an index past its end.
void setCursorRows(std::bitset<kCanvasHeight>& rows, std::optional<CursorCell> cursor) {
    if (!cursor) return;
    constexpr int kCellHeight = kCanvasHeight / kTextRows;
    for (int y = (cursor->row - 1) * kCellHeight; y < cursor->row * kCellHeight; ++y) {
        if (y >= 0 && y < kCanvasHeight) rows.set(static_cast<std::size_t>(y));
    }
}

}  // namespace

std::bitset<kCanvasHeight> rowsToSend(const Frame& frame, const ShownFrame& shown,
                                      std::optional<CursorCell> cursor) {
    std::bitset<kCanvasHeight> rows = frame.changedRows;
    if (!shown.shown || frame.mode != shown.mode || frame.background != shown.background)
        rows.set();
    // The old place is sent to wipe the cursor off, the new one to draw it, even where the frame
    // left both unchanged.
    setCursorRows(rows, shown.cursor);
    setCursorRows(rows, cursor);
    return rows;
}

// Rows 3, 4 and 7 give the runs {3, 2} and {7, 1}: a row lengthens the last run only if it follows
// it directly.
std::vector<RowRun> rowRuns(const std::bitset<kCanvasHeight>& rows) {
    std::vector<RowRun> runs;
    for (int y = 0; y < kCanvasHeight; ++y) {
        if (!rows.test(static_cast<std::size_t>(y))) continue;
        if (!runs.empty() && runs.back().first + runs.back().count == y) {
            ++runs.back().count;
        } else {
            runs.push_back({y, 1});
        }
    }
    return runs;
}

// Goes through the window rows from the top, so a canvas row shown on several window rows gives
// one copy for each. A source outside the canvas gives none, and is ruled out before `test`, which
// would throw on it.
std::vector<RowCopy> rowCopies(std::span<const int> rowSource,
                               const std::bitset<kCanvasHeight>& rows) {
    std::vector<RowCopy> copies;
    for (std::size_t y = 0; y < rowSource.size(); ++y) {
        const int source = rowSource[y];
        if (source >= 0 && source < kCanvasHeight && rows.test(static_cast<std::size_t>(source)))
            copies.push_back({static_cast<int>(y), source});
    }
    return copies;
}

// A run of 5 rows from 10 with `batchRows` 2 gives batches at 10, 12 and 14, the last of one row.
// `batchRows` must be above zero, or `from` would never move on. Runs and copies must both ascend
// by canvas row, because `next` passes over the copies just once for all batches.
std::vector<RowBatch> rowBatches(std::span<const RowRun> runs, std::span<const RowCopy> copies,
                                 int batchRows) {
    std::vector<RowBatch> batches;
    std::size_t next = 0;
    for (const RowRun& run : runs) {
        for (int from = run.first; from < run.first + run.count; from += batchRows) {
            RowBatch batch{from, std::min(batchRows, run.first + run.count - from), next, next};
            // Copies come in window order, so their canvas rows never go back: those of rows
            // before this batch belong to no batch and are passed over.
            while (next < copies.size() && copies[next].canvasRow < from)
                ++next;
            batch.firstCopy = next;
            while (next < copies.size() && copies[next].canvasRow < from + batch.count)
                ++next;
            // A batch whose rows have no copies ends with `firstCopy` equal to `endCopy`.
            batch.endCopy = next;
            batches.push_back(batch);
        }
    }
    return batches;
}

// With sources {0, 0, 1, 2} and row colours {4, 4, -1}, all rows changed, the result is one fill
// of 3 window rows in colour 4. Window row 3 is left out, as its canvas row has several colours. A
// window row left out also ends the run, since the next one no longer adjoins it.
std::vector<RowFill> rowFills(std::span<const int> rowSource,
                              const std::bitset<kCanvasHeight>& rows,
                              std::span<const int> rowColour) {
    std::vector<RowFill> fills;
    for (std::size_t y = 0; y < rowSource.size(); ++y) {
        const int source = rowSource[y];
        if (source < 0 || source >= kCanvasHeight || !rows.test(static_cast<std::size_t>(source)))
            continue;
        const int colour = rowColour[static_cast<std::size_t>(source)];
        if (colour < 0) continue;
        const int row = static_cast<int>(y);
        if (!fills.empty() && fills.back().colour == colour &&
            fills.back().firstWindowRow + fills.back().count == row) {
            ++fills.back().count;
        } else {
            fills.push_back({row, 1, colour});
        }
    }
    return fills;
}

}  // namespace sm
