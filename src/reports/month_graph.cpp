// The report of a graph of one month's runs.
#include "reports/month_graph.h"

namespace sm {

void showMonthGraph() {}

}  // namespace sm
