// The colours the charts draw in: the program's own 16 colours, by what each mark stands for.
// The report command stands apart from the screens, so the few values it needs are here.
#pragma once

#include <array>
#include <cstdint>

#include "report_command/chart_layout.h"

namespace sm {

struct ChartRgb {
    uint8_t r, g, b;
};

// The program's palette, colour 0 to 15.
inline constexpr std::array<ChartRgb, 16> kChartPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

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
