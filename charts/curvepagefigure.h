// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The curve page as a figure: the samples the chart holds after a draw (the ticked
// lines' first curves, one record's pulse or actinic-light curves, or a time course),
// on the chart's own axis ranges, with the names the legend shows.
#include "charts/chartmodel.h"
#include "charts/figure.h"
#include "data/measurementbuffer.h"
#include "viewer/viewstate.h"

#include <QString>

#include <span>

namespace corvane {

// `poolNames[i]` names the curve in pool series i, `courseName` the time course; a
// series without a name stays out of the legend.
Figure curvePageFigure(const ChartModel &chart, std::span<const QString> poolNames, const QString &courseName);

// The figure of the chart once `view` is drawn into it, its legend naming what the last
// drawing put there: the ticked lines (`tickedNames`, in list order) for the selection,
// else the chosen record's curves, numbered as in the selector, or its time course.
// What the window and corvane-cli plot both save.
Figure curvePageFigure(const ChartModel &chart, const MeasurementBuffer &buffer, const ChartView &view,
                       std::span<const QString> tickedNames);

} // namespace corvane
