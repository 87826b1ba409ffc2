// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/curvepagefigure.h"

#include "data/record.h"
#include "data/recordtext.h"

#include <vector>

namespace corvane {

namespace {

FigureCurve curveOf(const ChartSeries &s, const QString &name)
{
    FigureCurve c;
    c.name = name;
    // The legend colour is the first point's colour, 0 for an empty series; only x and y are
    // copied, so per-point colours are dropped.
    c.listColour = s.points.empty() ? 0 : s.points.front().colour;
    c.points.reserve(s.points.size());
    for (const ChartPoint &p : s.points)
        c.points.emplace_back(p.x, p.y);
    return c;
}

// The legend's names of what `view`'s last drawing put on the chart.
struct CurvePageNames
{
    std::vector<QString> pool;
    QString course;
};

CurvePageNames curvePageNames(const MeasurementBuffer &buffer, const ChartView &view, std::span<const QString> tickedNames)
{
    CurvePageNames names;
    // The last drawing is the curves step when present, else the base step unless it only drew
    // axes; with neither, both names stay empty.
    const DrawStep *last = view.curves ? &*view.curves : view.base && view.base->op != DrawStep::Op::Axis ? &*view.base : nullptr;
    if (!last)
        return names;
    if (last->op == DrawStep::Op::Selection) {
        // Slot n of the pool holds the nth ticked record, as drawSelectInChart fills it, so the
        // names line up by index.
        names.pool.assign(tickedNames.begin(), tickedNames.end());
        return names;
    }
    const RecordHeader h(buffer, last->record);
    const QString record = listLineText(h);
    if (last->op == DrawStep::Op::TimeCourse) {
        names.course = record;
        return names;
    }
    // One OJIP curve (its extension too) is the record; others are numbered as in the selector.
    if (last->mode == DrawMode::AllCurves && h.Kind() == Kind::Ojip) {
        names.pool.push_back(record);
        return names;
    }
    const bool actinic = last->mode == DrawMode::ActinicCurves;
    // A chosen actinic section n numbers from n, so section 3 reads "…, AL 3"; all sections and
    // pulse curves number from 1.
    const int first = actinic && last->section > 0 ? last->section : 1;
    // Always kCurvePoolSize names; pool series left empty are skipped by curvePageFigure, so
    // surplus names go unused.
    for (int i = 0; i < kCurvePoolSize; ++i)
        names.pool.push_back(QStringLiteral("%1, %2 %3").arg(record, actinic ? QStringLiteral("AL") : QStringLiteral("curve")).arg(first + i));
    return names;
}

} // namespace

Figure curvePageFigure(const ChartModel &chart, std::span<const QString> poolNames, const QString &courseName)
{
    Figure f;
    const AxisSetup &a = chart.Axes;
    // Log axes keep microsecond labels; linear time courses are in seconds.
    if (a.scale == AxisScale::Logarithmic)
        f.x = {QStringLiteral("t"), AxisScale::Logarithmic, a.xMin, a.xMax, FigureLabels::TimeUs};
    else
        f.x = {QStringLiteral("t / s"), AxisScale::Linear, a.xMin, a.xMax, FigureLabels::Number};
    f.y = {QStringLiteral("F / counts"), AxisScale::Linear, a.yMin, a.yMax, FigureLabels::Number};
    // The F0′ level is only listed alongside a time course.
    if (!chart.Series1.points.empty()) {
        f.curves.push_back(curveOf(chart.Series1, courseName));
        if (!chart.Series2.points.empty()) {
            FigureCurve level = curveOf(chart.Series2, QStringLiteral("F0′"));
            level.level = true;
            f.curves.push_back(std::move(level));
        }
    }
    for (size_t i = 0; i < chart.CurvePool.size(); ++i) {
        const ChartSeries &s = chart.CurvePool[i];
        if (!s.points.empty())
            f.curves.push_back(curveOf(s, i < poolNames.size() ? poolNames[i] : QString()));
    }
    return f;
}

Figure curvePageFigure(const ChartModel &chart, const MeasurementBuffer &buffer, const ChartView &view,
                       std::span<const QString> tickedNames)
{
    // Works out the names first, then builds the same figure as the name-taking overload.
    const CurvePageNames names = curvePageNames(buffer, view, tickedNames);
    return curvePageFigure(chart, names.pool, names.course);
}

} // namespace corvane
