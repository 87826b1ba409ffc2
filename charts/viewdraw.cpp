// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/viewdraw.h"

#include "charts/axisrange.h"
#include "charts/curvepoints.h"

namespace corvane {

namespace {

// Bundles the ticked entries, file index and record as AxisInputs for the drawers. A Curves step
// draws only into the first pool series and is skipped when the pool is empty.
void drawStep(ChartModel &chart, const MeasurementBuffer &buffer, std::span<const RecordEntry> ticked,
              const DrawStep &step)
{
    const AxisInputs in{ticked, step.fileIndex, step.record};
    switch (step.op) {
    case DrawStep::Op::Selection:
        drawSelectInChart(chart, buffer, in);
        break;
    case DrawStep::Op::Axis:
        reDrawAxis(chart, buffer, step.axis, in);
        break;
    case DrawStep::Op::Curves:
        if (chart.poolSize() > 0)
            drawOjip(chart, buffer, step.mode, step.record, chart.CurvePool[0], kFirstCurveColour, step.section);
        break;
    case DrawStep::Op::TimeCourse:
        drawAl(chart, buffer, step.record);
        break;
    }
}

} // namespace

// Pool, both series, axes and title are reset before drawing, so nothing of the previous view
// survives. The base step then runs before the curves step.
void drawView(ChartModel &chart, const MeasurementBuffer &buffer, std::span<const RecordEntry> ticked,
              const ChartView &view)
{
    chart.resetCurvePool();
    chart.Series1.clear();
    chart.Series2.clear();
    chart.Axes = AxisSetup{};
    // The limit title is set only where the pool could hold the curves it limits.
    chart.Title = view.limitTitle && chart.poolSize() == kCurvePoolSize ? kCurveLimitTitle : QString();
    if (view.base)
        drawStep(chart, buffer, ticked, *view.base);
    if (view.curves)
        drawStep(chart, buffer, ticked, *view.curves);
}

} // namespace corvane
