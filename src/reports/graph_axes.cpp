// The axes, scale labels and quarter dashes that both graphs draw.
#include "reports/graph_axes.h"

#include "reports/report_math.h"
#include "screen/screen.h"

namespace sm {

namespace {

constexpr int kAxisX = 50;
constexpr int kBaseLineStartX = 45;

// The value a fraction of the way up the scale, worked out in double precision and stored as
// a real, so a 32-bit scale loses nothing before the store.
Real valueAt(Whole32 bottom, Whole32 top, double fraction) {
    return toReal((static_cast<double>(top) - static_cast<double>(bottom)) * fraction +
                  static_cast<double>(bottom));
}

}  // namespace

void drawGraphAxes(int baseLineEndX) {
    drawLine(kAxisX, 0, kAxisX, kGraphBaseY);
    drawLine(kBaseLineStartX, kGraphBaseY, baseLineEndX, kGraphBaseY);
}

void printScaleLabels(int column, Whole32 bottom, Whole32 top) {
    setCursor(1, column);
    printWhole(top, Ending::NewLine);
    setCursor(6, column);
    printReal(valueAt(bottom, top, 0.75), Ending::NewLine);
    setCursor(11, column);
    printReal(valueAt(bottom, top, 0.5), Ending::NewLine);
    setCursor(17, column);
    printReal(valueAt(bottom, top, 0.25), Ending::NewLine);
    setCursor(22, column);
    printWhole(bottom, Ending::NewLine);
}

void printPaceUnit() {
    setCursor(13, 1);
    printText("MINUTES");
    setCursor(14, 1);
    printText("/MILE");
}

void drawQuarterDashes(int firstX, int lastX, int step, int length) {
    for (int x = firstX; x <= lastX; x += step) {
        for (const double y : {kGraphBaseY * 0.25, kGraphBaseY * 0.5, kGraphBaseY * 0.75}) {
            drawLine(x, y, x + length, y);
        }
    }
}

}  // namespace sm
