// xterm's SGR mouse reports read, and turned into the pointer events the window gives.
#include "backends/terminal/sgr_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sm {
namespace {

// A body is the code, column and row parted by semicolons, then M for a press or motion, or m for
// a release. A missing, empty, extra or non-numeric field, a column of 0 or another final letter
// gives no report at all.
TEST(SgrMouse, readsReports) {
    struct Case {
        const char* body;
        bool valid;
        SgrMouseReport expected;
    };
    const Case cases[] = {
        {"0;10;5M", true, {0, 10, 5, false}},
        {"0;10;5m", true, {0, 10, 5, true}},
        {"35;221;99M", true, {35, 221, 99, false}},
        {"", false, {}},
        {"M", false, {}},
        {"0;10M", false, {}},
        {"0;10;5", false, {}},
        {"0;10;5;7M", false, {}},
        {"a;1;1M", false, {}},
        {"0;;1M", false, {}},
        {"0;0;5M", false, {}},
        {"0;123456;1M", false, {}},
        {"0;10;5X", false, {}},
    };
    for (const Case& c : cases) {
        const auto report = parseSgrMouse(c.body);
        // A mismatch ends the test here, so the report is read below only when it is there.
        ASSERT_EQ(report.has_value(), c.valid) << c.body;
        if (!report) continue;
        EXPECT_EQ(report->code, c.expected.code) << c.body;
        EXPECT_EQ(report->column, c.expected.column) << c.body;
        EXPECT_EQ(report->row, c.expected.row) << c.body;
        EXPECT_EQ(report->release, c.expected.release) << c.body;
    }
}

TEST(SgrMouse, cellStandsForItsCentrePixel) {
    struct Case {
        int column, row;
        GridOrigin origin;
        int x, y;
    };
    // Cells count from 1 and are 8 pixels square: column 80 gives 79 * 8 + 4 = 636. The origin
    // holds rows first, then columns, so with {2, 10} column 11 gives (11 - 1 - 10) * 8 + 4 = 4.
    const Case cases[] = {
        {1, 1, {0, 0}, 4, 4},         {80, 25, {0, 0}, 636, 196},
        {11, 3, {2, 10}, 4, 4},  // a larger terminal: the grid centred
        {1, 1, {2, 10}, 0, 0},   // outside the grid: clamped to the canvas
        {200, 60, {2, 10}, 639, 199},
    };
    for (const Case& c : cases) {
        // -1 lies off the canvas, so a coordinate left unwritten cannot match.
        int x = -1, y = -1;
        cellToCanvas(c.column, c.row, c.origin, x, y);
        EXPECT_EQ(x, c.x) << c.column << "," << c.row;
        EXPECT_EQ(y, c.y) << c.column << "," << c.row;
    }
}

// Joins the events in order, so that one comparison checks their values, order and number. Events
// of other kinds leave no text.
std::string described(const std::vector<InputEvent>& events) {
    std::string text;
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::PointerMove) {
            text += "move " + std::to_string(e.x) + "," + std::to_string(e.y) + ";";
        } else if (e.kind == InputEvent::Kind::Buttons) {
            text += "buttons " + std::to_string(e.buttons) + ";";
        }
    }
    return text;
}

TEST(SgrMouse, reportsGiveTheWindowsEvents) {
    struct Case {
        const char* name;
        std::vector<const char*> bodies;  // read together
        const char* expected;
    };
    // The buttons are a mask of those held: left 1, right 2, middle 4. Right then middle gives 2
    // and 6, and letting go of right leaves 4. A second report from the same cell adds no move.
    const Case cases[] = {
        {"pressAndReleaseInOneRead", {"0;20;12M", "0;20;12m"}, "move 156,92;buttons 1;buttons 0;"},
        {"moveOnly", {"35;2;1M", "35;2;1M", "35;3;1M"}, "move 12,4;move 20,4;"},
        {"dragWithLeftHeld",
         {"0;1;1M", "32;2;1M", "0;2;1m"},
         "move 4,4;buttons 1;move 12,4;buttons 0;"},
        {"rightAndMiddle",
         {"2;1;1M", "1;1;1M", "2;1;1m"},
         "move 4,4;buttons 2;buttons 6;buttons 4;"},
        {"wheelMovesOnly", {"64;5;1M", "65;5;1M"}, "move 36,4;"},
        {"releaseOfNothingHeld", {"0;1;1m"}, "move 4,4;"},
    };
    for (const Case& c : cases) {
        // The last position and the held buttons carry over from report to report, so each case
        // starts with a new track.
        PointerTrack track;
        std::vector<InputEvent> events;
        for (const char* body : c.bodies)
            applySgrMouse(*parseSgrMouse(body), GridOrigin{}, track, events);
        EXPECT_EQ(described(events), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace sm
