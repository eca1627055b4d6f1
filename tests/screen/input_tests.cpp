// Keys, line input, the pointer driver and the shared waits, on the headless backend.
#include <gtest/gtest.h>

#include "screen/input.h"
#include "screen/pc_keys.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"

namespace sm {
namespace {

using InputTest = testing::HeadlessTest;

TEST_F(InputTest, askLineReadsARealAndEchoesIt) {
    setCursor(8, 1);
    headless->queueText("6.2\r");
    Real miles = -1;
    askLine("MILES RUN ", true, miles);
    EXPECT_EQ(miles, 6.2F);
    EXPECT_EQ(textRow(8).substr(0, 16), "MILES RUN ? 6.2 ");
    EXPECT_EQ(cursorRow(), 9);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(InputTest, badAnswersAskAgainBelowWithRedoFromStart) {
    setCursor(8, 1);
    headless->queueText("12abc\r1,2\r7\r");
    Real value = 0;
    askLine("ENTER DAY (DA) ", false, value);
    EXPECT_EQ(value, 7.0F);
    EXPECT_EQ(textRow(8).substr(0, 20), "ENTER DAY (DA) 12abc");
    EXPECT_EQ(textRow(9).substr(0, 16), "Redo from start ");
    EXPECT_EQ(textRow(10).substr(0, 18), "ENTER DAY (DA) 1,2");
    EXPECT_EQ(textRow(11).substr(0, 15), "Redo from start");
    EXPECT_EQ(textRow(12).substr(0, 16), "ENTER DAY (DA) 7");
}

TEST_F(InputTest, wholeOutOfRangeSaysOverflowThenRedo) {
    setCursor(1, 1);
    headless->queueText("40000\r2.5\r");
    Whole value = 0;
    askLine("N", true, value);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(textRow(2).substr(0, 9), "Overflow ");
    EXPECT_EQ(textRow(3).substr(0, 16), "Redo from start ");
    EXPECT_EQ(textRow(4).substr(0, 6), "N? 2.5");
}

TEST_F(InputTest, backspaceRemovesTheLastCharacterAndControlKeysNeverEnter) {
    setCursor(8, 1);
    headless->queueText("8x\b");
    headless->queueKey("\x1a");  // Ctrl-Z
    headless->queueKey(keyTextNamed("Left"));
    headless->queueText("8\b\b\b88\r");
    std::string year;
    askLine("YR ", false, year);
    EXPECT_EQ(year, "88");
    EXPECT_EQ(textRow(8).substr(0, 6), "YR 88 ");
    EXPECT_FALSE(textCell(8, 6).printed);
}

TEST_F(InputTest, answersStopAtTheLongestLength) {
    setCursor(1, 1);
    headless->queueText(std::string(300, 'k') + "\r");
    std::string text;
    askLine("", false, text);
    EXPECT_EQ(text.size(), kLongestAnswer);
}

TEST_F(InputTest, aTextCursorShowsOnlyWhileALineIsTyped) {
    headless->queueText("a");
    headless->onIdle = [this] {
        EXPECT_TRUE(headless->shownFrame().cursorVisible);
        headless->queueKey("\r");
        headless->onIdle = nullptr;
    };
    std::string text;
    askLine("", false, text);
    EXPECT_FALSE(currentFrame().cursorVisible);
}

TEST_F(InputTest, textValueAndUpperCase) {
    EXPECT_EQ(textValue("  12x"), 12.0F);
    EXPECT_EQ(textValue("7"), 7.0F);
    EXPECT_EQ(textValue("x"), 0.0F);
    EXPECT_EQ(textValue(""), 0.0F);
    EXPECT_EQ(textValue(keyTextNamed("Up")), 0.0F);
    EXPECT_EQ(upperCase("aZ`{ y"), "AZ`{ Y");
}

TEST_F(InputTest, readKeyNowDoesNotSpinWhenNothingChanged) {
    int idleCalls = 0;
    headless->onIdle = [&] {
        if (++idleCalls == 3) {
            headless->queueKey("q");
        } else {
            headless->queueMove(idleCalls, 0);
        }
    };
    std::string key;
    int passes = 0;
    while (key.empty()) {
        key = readKeyNow();
        ++passes;
    }
    EXPECT_EQ(key, "q");
    // A pass that finds nothing new blocks; the pass after an event looks once more without
    // blocking, so every event costs at most two passes.
    EXPECT_EQ(idleCalls, 3);
    EXPECT_LE(passes, 2 * idleCalls);
}

// Counts the polls that found nothing: on the window each is a round of reads on its socket.
class CountingBackend : public HeadlessBackend {
  public:
    using HeadlessBackend::HeadlessBackend;
    bool poll(InputEvent& event) override {
        const bool taken = HeadlessBackend::poll(event);
        if (!taken) ++emptyPolls;
        return taken;
    }
    int emptyPolls = 0;
};

// The bar choice reads the key and then the pointer (function 3) in every pass, and the bar it
// moves makes the next pass look again without waiting: all of that reads what the wake-up
// drained, so the backend is asked once per wake-up.
TEST_F(InputTest, eachWakeUpAsksTheBackendOnce) {
    auto counting = std::make_unique<CountingBackend>(HeadlessBackend::Options{});
    installBackend(counting.get());
    resetScreen();
    resetInput();
    setDisplayMode(DisplayMode::Color);
    mousePresent = kTrue;
    captureSelectionBar();
    int moves = 0;
    counting->onIdle = [&] {
        if (moves == 40) {
            counting->queueKey("B");
        } else {
            counting->queueMove(300, moves % 2 == 0 ? 88 : 80);
            ++moves;
        }
    };
    const BarChoice choices[] = {{"A", 80}, {"B", 88}};
    EXPECT_EQ(pollBarChoices(choices), 1U);
    EXPECT_EQ(moves, 40);
    EXPECT_LE(counting->emptyPolls, counting->waitCount() + 1);
    installBackend(headless.get());
}

TEST_F(InputTest, aPassThatDrewSomethingDoesNotBlock) {
    EXPECT_EQ(readKeyNow(), "");
    printText("x");
    const int waits = headless->waitCount();
    EXPECT_EQ(readKeyNow(), "");
    EXPECT_EQ(headless->waitCount(), waits);
}

TEST_F(InputTest, timedReadsRunOnTheBackendClock) {
    const uint64_t deadline = keyClockMs() + 500;
    std::string collected;
    for (int i = 0; i < 2000; ++i)
        collected += readKeyNowBefore(deadline);
    EXPECT_EQ(collected, "");
    EXPECT_GE(keyClockMs(), deadline);
}

TEST_F(InputTest, driverResetAnswersWithAndWithoutAPointer) {
    Whole f = 0, b = 0, x = 5, y = 6;
    MouseCall(f, b, x, y);
    EXPECT_EQ(f, -1);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(pointerVisibilityCount(), -1);
    useBackend({.pointer = false});
    f = 0;
    b = 0;
    MouseCall(f, b, x, y);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(b, -1);
}

TEST_F(InputTest, visibilityCountNeverRisesAboveZero) {
    Whole f = 0, b = 0, x = 0, y = 0;
    MouseCall(f, b, x, y);
    for (int shows = 0; shows < 3; ++shows) {
        f = 1;
        MouseCall(f, b, x, y);
    }
    EXPECT_EQ(pointerVisibilityCount(), 0);
    f = 2;
    MouseCall(f, b, x, y);
    f = 2;
    MouseCall(f, b, x, y);
    EXPECT_EQ(pointerVisibilityCount(), -2);
}

TEST_F(InputTest, placedPositionHoldsUntilTheRealPointerMoves) {
    headless->queueMove(300, 150);
    Whole f = 3, b = 0, x = 0, y = 0;
    MouseCall(f, b, x, y);
    EXPECT_EQ(x, 300);
    f = 4;
    x = 62;
    y = 80;
    MouseCall(f, b, x, y);
    f = 3;
    MouseCall(f, b, x, y);
    EXPECT_EQ(x, 62);
    EXPECT_EQ(y, 80);
    headless->queueMove(301, 150);
    f = 3;
    MouseCall(f, b, x, y);
    EXPECT_EQ(x, 301);
    EXPECT_EQ(y, 150);
}

TEST_F(InputTest, aButtonHeldOverAClearReadsReleasedUntilLetGo) {
    headless->queueButtons(1);
    Whole f = 3, b = 0, x = 0, y = 0;
    MouseCall(f, b, x, y);
    EXPECT_EQ(b, 1);
    clearScreen();
    MouseCall(f, b, x, y);
    EXPECT_EQ(b, 0);
    headless->queueButtons(3);  // the right one joins: still no left
    MouseCall(f, b, x, y);
    EXPECT_EQ(b, 2);
    headless->queueButtons(0);
    headless->queueButtons(1);
    MouseCall(f, b, x, y);
    EXPECT_EQ(b, 1);
}

TEST_F(InputTest, aPressReleasedInTheSameBatchReadsDownOnceThenUp) {
    Whole f = 3, b = 0, x = 0, y = 0;
    headless->queueMove(300, 84);
    headless->queueButtons(1);
    headless->queueButtons(0);
    MouseCall(f, b, x, y);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(y, 84);
    MouseCall(f, b, x, y);
    EXPECT_EQ(b, 0);
    // The right button tapped while the left is held: both show once, then the left alone.
    headless->queueButtons(1);
    MouseCall(f, b, x, y);
    headless->queueButtons(3);
    headless->queueButtons(1);
    MouseCall(f, b, x, y);
    EXPECT_EQ(b, 3);
    MouseCall(f, b, x, y);
    EXPECT_EQ(b, 1);
}

TEST_F(InputTest, pressesNotReadBeforeAClearDoNotCountAfterIt) {
    Whole f = 3, b = 0, x = 0, y = 0;
    // A tap that no read took, as during a line input.
    headless->queueButtons(1);
    headless->queueButtons(0);
    clearScreen();
    MouseCall(f, b, x, y);
    EXPECT_EQ(b, 0);
    // The same, with the button pressed again and held over the clear.
    headless->queueButtons(1);
    headless->queueButtons(0);
    headless->queueButtons(1);
    clearScreen();
    MouseCall(f, b, x, y);
    EXPECT_EQ(b, 0);
    // Let go and tapped again, all before the next read: that is a new click.
    headless->queueButtons(0);
    headless->queueButtons(1);
    headless->queueButtons(0);
    MouseCall(f, b, x, y);
    EXPECT_EQ(b, 1);
}

struct WaitCase {
    const char* name;
    bool pointer;
    std::vector<int> buttons;  // button states fed one per wait
    bool keyAfter;             // a key is fed after the buttons
    int endsAfter;             // how many fed items the wait takes before it ends
};

TEST_F(InputTest, waitForKeyOrClickEndsOnAKeyOrTheLeftButtonAlone) {
    const WaitCase cases[] = {
        {"left alone", true, {1}, false, 1},
        {"right alone, then a key", true, {2}, true, 2},
        {"both, then left alone", true, {3, 1}, false, 2},
        {"no pointer: only a key", false, {}, true, 1},
    };
    for (const WaitCase& c : cases) {
        useBackend({.pointer = c.pointer});
        std::size_t fed = 0;
        int taken = 0;
        headless->onIdle = [&] {
            if (fed < c.buttons.size()) {
                headless->queueButtons(c.buttons[fed++]);
                ++taken;
            } else if (c.keyAfter) {
                headless->queueKey(keyTextNamed("Up"));  // an arrow key also ends it
                ++taken;
            }
        };
        waitForKeyOrClick();
        EXPECT_EQ(taken, c.endsAfter) << c.name;
    }
}

TEST_F(InputTest, showPointerAtBarKeepsTheLastReadX) {
    headless->queueMove(200, 20);
    Whole f = 3, b = 0, x = 0, y = 0;
    MouseCall(f, b, x, y);
    barY = 96;
    hidePointer();
    showPointerAtBar();
    f = 3;
    MouseCall(f, b, x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 96);
    EXPECT_EQ(pointerVisibilityCount(), -1);
}

TEST_F(InputTest, selectionBarPutTwiceRestores) {
    setColors(7, 1);
    setCursor(11, 13);
    printText("To add data to the file");
    const Frame before = currentFrame();
    captureSelectionBar();
    EXPECT_EQ(currentFrame().pixels, before.pixels);
    putSelectionBar(80);
    EXPECT_EQ(canvasPixel(60, 80), 14);
    EXPECT_EQ(canvasPixel(560, 87), 14);
    EXPECT_EQ(canvasPixel(561, 87), 0);
    putSelectionBar(80);
    EXPECT_EQ(currentFrame().pixels, before.pixels);
}

}  // namespace
}  // namespace sm
