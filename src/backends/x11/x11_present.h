// What a frame changes in the window: the canvas rows to send again, in runs, and the window
// rows that show them.
#pragma once

#include <bitset>
#include <optional>
#include <span>
#include <vector>

#include "screen/backend.h"
#include "screen/text_cursor.h"

namespace sm {

// The canvas rows to send for a frame: its changed rows, the rows where the text cursor stood
// and stands now (it is drawn over the frame), and all of them when the mode or the colour of
// colour 0 changed or nothing was shown yet.
struct ShownFrame {
    bool shown = false;
    DisplayMode mode = DisplayMode::Text;
    uint8_t background = 0;
    std::optional<CursorCell> cursor;
};
std::bitset<kCanvasHeight> rowsToSend(const Frame& frame, const ShownFrame& shown,
                                      std::optional<CursorCell> cursor);

// Neighbouring rows, as first row and count: each run goes to the server in one request.
struct RowRun {
    int first = 0;
    int count = 0;
    bool operator==(const RowRun&) const = default;
};
std::vector<RowRun> rowRuns(const std::bitset<kCanvasHeight>& rows);

// The rows of the canvas's area in the window (counted from its top) whose canvas row is among
// `rows`, with that canvas row: `rowSource` gives the canvas row of every window row.
struct RowCopy {
    int windowRow = 0;
    int canvasRow = 0;
    bool operator==(const RowCopy&) const = default;
};
std::vector<RowCopy> rowCopies(std::span<const int> rowSource,
                               const std::bitset<kCanvasHeight>& rows);

// A batch of neighbouring canvas rows that goes to the server in one request and is copied
// onto its window rows before the next batch takes its place: `copies[firstCopy, endCopy)` are
// the copies of its rows. Batches hold at most `batchRows` rows and never span two runs.
struct RowBatch {
    int first = 0;
    int count = 0;
    std::size_t firstCopy = 0;
    std::size_t endCopy = 0;
    bool operator==(const RowBatch&) const = default;
};
std::vector<RowBatch> rowBatches(std::span<const RowRun> runs, std::span<const RowCopy> copies,
                                 int batchRows);

// The window rows (counted from the canvas area's top) of canvas rows among `rows` that show
// one colour alone, in runs of one colour: such rows are filled in the window rather than sent
// and copied, which spares the server most of a screen of text on black. `rowColour` gives
// each canvas row's one colour, or -1 for a row of several.
struct RowFill {
    int firstWindowRow = 0;
    int count = 0;
    int colour = 0;
    bool operator==(const RowFill&) const = default;
};
std::vector<RowFill> rowFills(std::span<const int> rowSource,
                              const std::bitset<kCanvasHeight>& rows,
                              std::span<const int> rowColour);

}  // namespace sm
