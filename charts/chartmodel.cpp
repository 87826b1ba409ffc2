// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chartmodel.h"

#include "data/timebase.h"

namespace corvane {

ChartModel::ChartModel()
{
    // Reserving only sets capacity: Series1 still grows if a drawing adds more points.
    Series1.lineWidth = 2;
    Series1.points.reserve(60 * 13);
    Series2.lineWidth = 4;
    Series2.dotted = true;
}

void ChartModel::createCurvePool()
{
    // A second call keeps the existing pool and whatever it holds.
    if (!CurvePool.empty())
        return;
    CurvePool.resize(kCurvePoolSize);
    for (ChartSeries &s : CurvePool) {
        s.smoothed = true;
        s.lineWidth = 2;
        // Room for the longest curve, so refilling never allocates.
        s.points.reserve(kAllCurveSamples);
        s.resetAsPoolCurve();
    }
}

void ChartModel::resetCurvePool()
{
    for (ChartSeries &s : CurvePool)
        s.resetAsPoolCurve();
}

// Frees the reserved capacity as well; poolSize() is then 0, so drawings that clamp to it put
// nothing in the pool until createCurvePool runs again.
void ChartModel::releaseCurvePool()
{
    CurvePool.clear();
    CurvePool.shrink_to_fit();
}

void ChartModel::repaintNow()
{
    // Counted even when no hook is installed.
    ++m_repaints;
    if (m_repaint)
        m_repaint();
}

} // namespace corvane
