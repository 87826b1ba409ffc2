// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/quenchplot.h"

#include <algorithm>

namespace corvane {

namespace {

QuenchParam quenchChartParam(QuenchChartView view)
{
    return view == QuenchChartView::YII ? QuenchParam::YII : QuenchParam::NPQ;
}

} // namespace

// Works in two passes. The first computes every line's series and picks the x axis; the second
// collects the points against that axis and tracks the ranges. `series` stays index-parallel to
// `lines`, one entry per line even when a line draws nothing.
QuenchPlot quenchPlot(std::span<const QuenchLine> lines, QuenchChartView view)
{
    QuenchPlot plot;
    const QuenchParam param = quenchChartParam(view);
    std::vector<QuenchSeries> series;
    series.reserve(lines.size());
    for (const QuenchLine &l : lines) {
        series.push_back(quenchSeries(l.record, param));
        const bool drawn = std::any_of(series.back().points.begin(), series.back().points.end(),
                                       [](const QuenchPoint &p) { return p.y.has_value(); });
        // Only a series with at least one value can switch the axis, so a record with no values
        // leaves seconds in place.
        if (drawn && series.back().axis == QuenchAxis::Cycle)
            plot.axis = QuenchAxis::Cycle;
    }

    // Starting at 0 keeps 0 inside the tracked ranges, matching the axes that start at 0.
    double xMax = 0, yLo = 0, yHi = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        QuenchPlotCurve c{i, lines[i].name, lines[i].colour, {}};
        const std::vector<QuenchStep> &steps = lines[i].record.steps;
        for (size_t k = 0; k < series[i].points.size(); ++k) {
            const QuenchPoint &p = series[i].points[k];
            if (!p.y)
                continue;
            // On the cycle axis, x comes from the record's step with the same index k as the
            // point.
            const double x = plot.axis == QuenchAxis::Cycle ? double(steps[k].cycle) : p.x;
            c.points.emplace_back(x, *p.y);
            xMax = std::max(xMax, x);
            yLo = std::min(yLo, *p.y);
            yHi = std::max(yHi, *p.y);
        }
        if (!c.points.empty())
            plot.curves.push_back(std::move(c));
    }

    // From 0 on both axes, so lines of different records compare at a glance; a yield
    // is read against 1. A little room above the highest step.
    AxisSetup &a = plot.axes;
    a.xMin = 0;
    // Example: cycles up to 5 give xMax 6. With no values at all, the minimum is 2 for cycles or
    // 20 for seconds.
    a.xMax = plot.axis == QuenchAxis::Cycle ? std::max(xMax + 1, 2.0) : std::max(xMax + 10, 20.0);
    if (view == QuenchChartView::YII)
        yHi = std::max(yHi, 1.0);
    else
        yHi = std::max(yHi, 0.1);
    // Example: Y(II) values from 0.2 to 0.8 raise yHi to 1, so pad is 0.04 and the axis runs 0 to
    // 1.04. A negative low also gets the pad below it.
    const double pad = 0.05 * (yHi - yLo);
    a.yMin = yLo < 0 ? yLo - pad : 0.0;
    a.yMax = yHi + pad;
    return plot;
}

// Every pool series is cleared and restyled, even past the plot's curves, so nothing from an
// earlier fill remains. Series i takes curve i; curves beyond the pool size are not shown.
void fillQuenchChart(ChartModel &chart, const QuenchPlot &plot, const QString &title)
{
    chart.Axes = plot.axes;
    chart.Title = title;
    for (size_t i = 0; i < chart.CurvePool.size(); ++i) {
        ChartSeries &s = chart.CurvePool[i];
        s.clear();
        // Steps are single measurements: straight lines between them, each one marked.
        s.straight = true;
        s.dotted = false;
        s.lineWidth = 2;
        s.marker = MarkerStyle::Circle;
        s.markerSize = 2;
        if (i >= plot.curves.size())
            continue;
        for (const QPointF &p : plot.curves[i].points)
            s.add(p.x(), p.y(), plot.curves[i].colour);
    }
}

} // namespace corvane
