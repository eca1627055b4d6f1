// Tests of what a frame sends to the window: the canvas rows, their runs, and the window rows
// that show them.
#include "backends/x11/x11_present.h"

#include <gtest/gtest.h>

#include <memory>

#include "screen/letterbox.h"

namespace sm {
namespace {

std::bitset<kCanvasHeight> rowsOf(std::initializer_list<int> rows) {
    std::bitset<kCanvasHeight> set;
    for (const int row : rows)
        set.set(static_cast<std::size_t>(row));
    return set;
}

std::bitset<kCanvasHeight> cellRows(int textRow) {
    std::bitset<kCanvasHeight> set;
    for (int y = (textRow - 1) * 8; y < textRow * 8; ++y)
        set.set(static_cast<std::size_t>(y));
    return set;
}

TEST(X11PresentTest, framesSendTheirChangedRowsAndTheCursorsRows) {
    auto frame = std::make_unique<Frame>();
    frame->mode = DisplayMode::Color;
    frame->background = 1;
    frame->changedRows = rowsOf({3, 100});
    const ShownFrame shown{true, DisplayMode::Color, 1, std::nullopt};

    EXPECT_EQ(rowsToSend(*frame, ShownFrame{}, std::nullopt).count(), kCanvasHeight)
        << "nothing shown yet";
    EXPECT_EQ(rowsToSend(*frame, shown, std::nullopt), rowsOf({3, 100}));
    EXPECT_EQ(rowsToSend(*frame, {true, DisplayMode::Color, 0, std::nullopt}, std::nullopt).count(),
              kCanvasHeight)
        << "colour 0 shows in another colour";
    EXPECT_EQ(rowsToSend(*frame, {true, DisplayMode::Mono, 1, std::nullopt}, std::nullopt).count(),
              kCanvasHeight)
        << "another mode";
    // The cursor moved from row 2 to row 25: both cells are sent again.
    EXPECT_EQ(
        rowsToSend(*frame, {true, DisplayMode::Color, 1, CursorCell{2, 5}}, CursorCell{25, 1}),
        rowsOf({3, 100}) | cellRows(2) | cellRows(25));
}

TEST(X11PresentTest, neighbouringRowsMakeOneRun) {
    EXPECT_EQ(rowRuns({}), std::vector<RowRun>{});
    EXPECT_EQ(rowRuns(rowsOf({0, 1, 2, 5, 199})), (std::vector<RowRun>{{0, 3}, {5, 1}, {199, 1}}));
    EXPECT_EQ(rowRuns(std::bitset<kCanvasHeight>{}.set()),
              (std::vector<RowRun>{{0, kCanvasHeight}}));
}

TEST(X11PresentTest, rowsOfOneColourAreFilledInRunsOfTheirColour) {
    // 480 window rows for 200: canvas rows 0 and 1 cover window rows 0 to 4.
    const std::vector<int> source = sourceIndices(480, kCanvasHeight);
    std::vector<int> colour(kCanvasHeight, -1);
    colour[0] = 0;
    colour[1] = 0;
    colour[2] = 4;
    colour[199] = 0;
    const struct {
        std::bitset<kCanvasHeight> rows;
        std::vector<RowFill> fills;
    } cases[] = {
        // Neighbouring rows of one colour are one fill; a new colour starts another.
        {rowsOf({0, 1, 2}), {{0, 5, 0}, {5, 3, 4}}},
        // A row of several colours is sent, not filled, and parts the runs around it.
        {rowsOf({0, 3}), {{0, 3, 0}}},
        {rowsOf({1, 199}), {{3, 2, 0}, {478, 2, 0}}},
        // Only rows that are to be shown again are filled.
        {rowsOf({5, 6}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowFills(source, c.rows, colour), c.fills) << c.rows;
}

TEST(X11PresentTest, eachChangedRowIsCopiedOntoEveryWindowRowItCovers) {
    // The smallest window: 480 rows for 200, each canvas row on two or three.
    const std::vector<int> source = sourceIndices(480, kCanvasHeight);
    EXPECT_EQ(rowCopies(source, rowsOf({0, 1})),
              (std::vector<RowCopy>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}));
    EXPECT_EQ(rowCopies(source, rowsOf({199})), (std::vector<RowCopy>{{478, 199}, {479, 199}}));
    EXPECT_EQ(rowCopies(source, std::bitset<kCanvasHeight>{}.set()).size(), source.size());
    EXPECT_TRUE(rowCopies(source, {}).empty());
    // A window smaller than the canvas skips rows: an unshown row copies nothing.
    const std::vector<int> small = sourceIndices(100, kCanvasHeight);
    EXPECT_TRUE(rowCopies(small, rowsOf({1})).empty());
    EXPECT_EQ(rowCopies(small, rowsOf({2})), (std::vector<RowCopy>{{1, 2}}));
}

TEST(X11PresentTest, batchesSplitRunsAndTakeTheCopiesOfTheirOwnRows) {
    // The smallest window: canvas rows 0 and 1 show on window rows 0 to 2 and 3 to 4.
    const std::vector<int> source = sourceIndices(480, kCanvasHeight);
    struct Case {
        std::bitset<kCanvasHeight> rows;
        int batchRows;
        std::vector<RowBatch> expected;
    };
    const std::vector<Case> cases{
        {rowsOf({0, 1}), 20, {{0, 2, 0, 5}}},
        {rowsOf({0, 1}), 1, {{0, 1, 0, 3}, {1, 1, 3, 5}}},
        // Two runs, the first longer than a batch.
        {rowsOf({0, 1, 2, 9}), 2, {{0, 2, 0, 5}, {2, 1, 5, 8}, {9, 1, 8, 10}}},
        {{}, 20, {}},
    };
    for (const Case& c : cases) {
        const std::vector<RowCopy> copies = rowCopies(source, c.rows);
        EXPECT_EQ(rowBatches(rowRuns(c.rows), copies, c.batchRows), c.expected);
    }
    // The whole canvas: every copy in exactly one batch, whose rows hold its canvas row.
    const std::bitset<kCanvasHeight> all = std::bitset<kCanvasHeight>{}.set();
    const std::vector<RowCopy> copies = rowCopies(source, all);
    const std::vector<RowBatch> batches = rowBatches(rowRuns(all), copies, 20);
    ASSERT_EQ(batches.size(), 10U);
    std::size_t expectedFirst = 0;
    for (const RowBatch& batch : batches) {
        EXPECT_EQ(batch.count, 20);
        EXPECT_EQ(batch.firstCopy, expectedFirst);
        for (std::size_t i = batch.firstCopy; i < batch.endCopy; ++i) {
            EXPECT_GE(copies[i].canvasRow, batch.first);
            EXPECT_LT(copies[i].canvasRow, batch.first + batch.count);
        }
        expectedFirst = batch.endCopy;
    }
    EXPECT_EQ(expectedFirst, copies.size());
    // A window smaller than the canvas skips rows: a batch of an unshown row copies nothing.
    const std::vector<int> small = sourceIndices(100, kCanvasHeight);
    const std::bitset<kCanvasHeight> rows = rowsOf({1, 2});
    EXPECT_EQ(rowBatches(rowRuns(rows), rowCopies(small, rows), 1),
              (std::vector<RowBatch>{{1, 1, 0, 0}, {2, 1, 0, 1}}));
}

}  // namespace
}  // namespace sm
