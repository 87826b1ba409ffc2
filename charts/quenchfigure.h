// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The quenching page's chart as a figure for a paper: the same plot, with axis titles
// and the records' list names in the legend.
#include "charts/figure.h"
#include "charts/quenchplot.h"

namespace corvane {

// "NPQ" or "Y(II)".
QString quenchYTitle(QuenchChartView view);

Figure quenchFigure(const QuenchPlot &plot, QuenchChartView view);

} // namespace corvane
