// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The quenching page's chart as data: NPQ or Y(II) of each ticked record step by step,
// one line per record in its list colour, on axes that fit them. The chart on screen
// (fillQuenchChart) and the figure for a paper (charts/quenchfigure) draw the same plot.
#include "analysis/quenching.h"
#include "charts/chartmodel.h"
#include "viewer/viewstate.h"

#include <QPointF>
#include <QString>

#include <span>
#include <vector>

namespace corvane {

// One ticked record of Kind 2 or 3, as the page holds it.
struct QuenchLine
{
    QString name;  // the list line text
    uint32_t colour = 0;
    QuenchRecord record;
};

struct QuenchPlotCurve
{
    size_t line = 0;  // into the lines the plot was built from
    QString name;
    uint32_t colour = 0;
    std::vector<QPointF> points;  // the steps with a value; an absent one is left out
};

struct QuenchPlot
{
    // Time in the run when every drawn line is a pulse-transient record; the cycle number
    // as soon as a post-steady-state record is drawn, since its cycles have no length.
    QuenchAxis axis = QuenchAxis::Seconds;
    AxisSetup axes{AxisScale::Linear, 0, 10, 0, 1};
    std::vector<QuenchPlotCurve> curves;  // the lines with at least one value, in line order
};

QuenchPlot quenchPlot(std::span<const QuenchLine> lines, QuenchChartView view);

// The plot in the chart's pool, a line with a ring on each step, and its title.
void fillQuenchChart(ChartModel &chart, const QuenchPlot &plot, const QString &title);

} // namespace corvane
