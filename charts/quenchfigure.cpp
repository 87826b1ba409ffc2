// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/quenchfigure.h"

namespace corvane {

namespace {

// The x title follows the axis the plot chose: a cycle number has no unit, time is in seconds.
QString quenchXTitle(QuenchAxis axis)
{
    return axis == QuenchAxis::Cycle ? QStringLiteral("cycle") : QStringLiteral("t / s");
}

} // namespace

// Both are ratios of fluorescence levels: no unit.
QString quenchYTitle(QuenchChartView view)
{
    return view == QuenchChartView::YII ? QStringLiteral("Y(II)") : QStringLiteral("NPQ");
}

// Copies the plot's axis limits and curves unchanged, so the figure shows the same lines and
// ranges as the screen chart. Both axes are linear with number labels, and each curve keeps its
// list name and colour for the legend.
Figure quenchFigure(const QuenchPlot &plot, QuenchChartView view)
{
    Figure f;
    const AxisSetup &a = plot.axes;
    f.x = {quenchXTitle(plot.axis), AxisScale::Linear, a.xMin, a.xMax, FigureLabels::Number};
    f.y = {quenchYTitle(view), AxisScale::Linear, a.yMin, a.yMax, FigureLabels::Number};
    for (const QuenchPlotCurve &c : plot.curves) {
        FigureCurve fc;
        fc.name = c.name;
        fc.listColour = c.colour;
        fc.points = c.points;
        f.curves.push_back(std::move(fc));
    }
    return f;
}

} // namespace corvane
