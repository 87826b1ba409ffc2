// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The curve page as a figure: the samples the chart holds after a draw (the ticked
// lines' first curves, one record's pulse or actinic-light curves, or a time course),
// on the chart's own axis ranges, with the names the legend shows.
#include "charts/chartmodel.h"
#include "charts/figure.h"

#include <QString>

#include <span>

namespace corvane {

// `poolNames[i]` names the curve in pool series i, `courseName` the time course; a
// series without a name stays out of the legend.
Figure curvePageFigure(const ChartModel &chart, std::span<const QString> poolNames, const QString &courseName);

} // namespace corvane
