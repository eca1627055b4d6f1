// The report of the year's monthly averages as a graph.
#pragma once

namespace sm {

void showYearGraph();

}  // namespace sm
