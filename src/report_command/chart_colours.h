// The colours the charts draw in: the program's own 16 colours, by what each mark stands for.
#pragma once

#include <cstdint>

#include "base/colours.h"
#include "report_command/chart_layout.h"

namespace sm {

// The screens' ground, blue, under the SVG's chart.
inline constexpr uint8_t kChartGround = 1;

// An ink's colour number. The texts are the screens' grey and white, the bars light cyan; last
// year, a ramp and the marked E stand out in light red and yellow on the blue; the calendar's
// four steps go from cyan to yellow.
constexpr uint8_t colourOf(Ink ink) {
    switch (ink) {
        case Ink::None:
        case Ink::Plain:
            return 7;
        case Ink::Title:
        case Ink::Goal:
        case Ink::Average:
            return 15;
        case Ink::Bar:
        case Ink::Steady:
            return 11;
        case Ink::LastYear:
        case Ink::Ramp:
            return 12;
        case Ink::SoFar:
        case Ink::Marked:
        case Ink::Shade4:
            return 14;
        case Ink::Easier:
        case Ink::Shade3:
            return 10;
        case Ink::Shade1:
            return 3;
        case Ink::Shade2:
            return 2;
    }
    return 7;
}

}  // namespace sm
