// The report of a graph of one month's runs.
#pragma once

namespace sm {

void showMonthGraph();

}  // namespace sm
