// The report of the year's monthly averages as a graph.
#include "reports/year_graph.h"

namespace sm {

void showYearGraph() {}

}  // namespace sm
