// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/axisrange.h"

#include "data/record.h"

#include <algorithm>
#include <cmath>

namespace corvane {

// Derives a chart's axes from the measurement data: verticalTop finds the highest value to show,
// axisSetup turns it into ranges and a scale, and reDrawAxis empties the chart's curves before
// applying both. niceTickInterval picks a tick step of 1, 2 or 5 times a power of ten.
uint32_t verticalTop(const MeasurementBuffer &buffer, AxisMode mode, const AxisInputs &in)
{
    uint32_t top = 500;
    // In Ojip mode at fnIndex 0 the top is the largest Fm over all ticked records, never below
    // 500; every other case starts from the current record's Fm.
    if (mode == AxisMode::Ojip && in.fnIndex == 0) {
        for (const RecordEntry &e : in.tickedRecords)
            top = std::max<uint32_t>(top, RecordHeader(buffer, e.offset).Fm());
    } else {
        const RecordHeader current(buffer, in.currentRecord);
        top = current.Fm();
        if (mode == AxisMode::ActinicOjip) {
            // The first actinic-light curve sets the range, when the record has one.
            const uint64_t block = current.actinicAreaStart();
            // An actinic area starting at or past the record's end means the record has none, and
            // the top stays at Fm.
            if (block < recordEnd(buffer, in.currentRecord)) {
                const CurveBlock curve(buffer, block);
                uint32_t m = 0;
                for (int j = 0; j < kCurveSamples; ++j)
                    m = std::max<uint32_t>(m, curve.sample(j));
                // The highest sample plus 100: a peak of 1800 gives a top of 1900.
                top = m + 100;
            }
        }
    }
    // The floor of 500 holds in every branch, so an empty or dim record still gets a usable axis.
    return std::max<uint32_t>(top, 500);
}

AxisSetup axisSetup(AxisMode mode, uint32_t top)
{
    AxisSetup a;
    a.yMin = 0;
    // A further 100 of headroom: a top of 2000 gives yMax 2100.
    a.yMax = double(top) + 100;
    if (mode == AxisMode::TimeCourse) {
        a.scale = AxisScale::Linear;
        a.xMin = 0;
        a.xMax = 600;
    } else {
        a.scale = AxisScale::Logarithmic;
        a.xMin = 10;
        // Every mode but TimeCourse gets a logarithmic x axis from 10 to 10000000.
        a.xMax = 10000000;
    }
    return a;
}

void reDrawAxis(ChartModel &chart, const MeasurementBuffer &buffer, AxisMode mode, const AxisInputs &in)
{
    chart.resetCurvePool();
    chart.Series1.clear();
    chart.Series2.clear();
    chart.Axes = axisSetup(mode, verticalTop(buffer, mode, in));
}

double niceTickInterval(double span, int maxIntervals)
{
    // A span that is zero, negative or NaN, or fewer than one interval, falls back to a step of 1.
    if (!(span > 0) || maxIntervals < 1)
        return 1;
    const double raw = span / maxIntervals;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    // The first of 1, 2, 5, 10 times the decade that covers the raw step wins: span 7 over 5
    // intervals gives raw 1.4 and decade 1, so 2; the small tolerance lets a raw step that lands a
    // hair above a nice value still pick it.
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * decade >= raw * (1 - 1e-9))
            return f * decade;
    return 10 * decade;
}

} // namespace corvane
