// The report of the year's race results.
#pragma once

namespace sm {

void showRaceTable();

}  // namespace sm
