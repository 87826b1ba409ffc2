// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/curvepoints.h"

#include "data/timebase.h"
#include "data/record.h"

#include <algorithm>

namespace corvane {

namespace {

// The blocks of one record: a block counts only while it lies inside the record's run
// of continuation blocks.
struct RecordBlocks
{
    RecordBlocks(const MeasurementBuffer &b, uint32_t record)
        : buffer(b)
        , header(b, record)
        , end(header.isHeader() ? recordEnd(b, record) : uint64_t(record) + kBlockSize)
    {
    }
    // Only the upper bound is checked; offsets are assumed to start at or after the record.
    bool has(uint64_t offset) const { return offset < end; }
    // A record without a curve starts its walks at its end, where no block counts.
    uint64_t firstCurveBlock() const { return header.firstCurveBlock().value_or(end); }

    const MeasurementBuffer &buffer;
    RecordHeader header;
    uint64_t end;
};

void addCurve(ChartSeries &s, const CurveBlock &block, uint32_t colour)
{
    for (int j = 0; j < kCurveSamples; ++j)
        s.add(sampleTimeUs(j), block.sample(j), colour);
}

// A zero sample ends the slow part of the curve.
void addExtension(ChartSeries &s, const ExtensionBlock &block, uint32_t colour)
{
    for (int k = 0; k < kExtensionSamples; ++k) {
        const uint16_t v = block.sample(k);
        if (v == 0)
            return;
        // Extension times continue the curve's sample index, so the two halves join into one line.
        s.add(sampleTimeUs(kCurveSamples + k), v, colour);
    }
}

void drawFirstCurve(const RecordBlocks &r, ChartSeries &series, uint32_t colour)
{
    // Cleared first, so a record without a curve leaves the series empty.
    series.clear();
    uint64_t block = r.firstCurveBlock();
    if (!r.has(block))
        return;
    addCurve(series, CurveBlock(r.buffer, block), colour);
    if (r.header.Kind() != Kind::Ojip)
        return;
    block += kBlockSize;
    if (!r.has(block))
        return;
    addExtension(series, ExtensionBlock(r.buffer, block), colour);
}

void drawAllCurves(ChartModel &chart, const RecordBlocks &r, uint32_t colour)
{
    const bool pulseTransient = r.header.Kind() == Kind::PulseTransient;
    // Post-steady-state records give their own curve count from the header, other kinds fill the
    // pool; either way the count is clamped to the pool size.
    int count = r.header.Kind() == Kind::PostSteadyState ? int(r.header.Total()) : kCurvePoolSize;
    count = std::min(count, chart.poolSize());
    uint64_t block = r.firstCurveBlock();
    uint32_t c = colour;
    for (int i = 0; i < count; ++i) {
        ChartSeries &s = chart.CurvePool[size_t(i)];
        // Reset before the range check, so a series at the record's end is left empty.
        s.resetAsPoolCurve();
        if (!r.has(block))
            return;
        // The curve whose following block lies outside the record is the last pulse.
        if (pulseTransient && !r.has(block + kBlockSize)) {
            // The last pulse stands out with small circles.
            s.marker = MarkerStyle::Circle;
            s.markerSize = 2;
        }
        addCurve(s, CurveBlock(r.buffer, block), c);
        // Repaints after curves 16, 32, 48, …, so a long drawing shows its progress.
        if (i % 16 == 15)
            chart.repaintNow();
        block += kBlockSize;
        // Each curve takes the next block and the colour one kCurveColourStep further on.
        c += kCurveColourStep;
    }
}

void drawActinicCurves(ChartModel &chart, const RecordBlocks &r, uint32_t colour, int section)
{
    const RecordHeader &h = r.header;
    // Needs a post-steady-state record with an actinic area; a negative section draws nothing.
    if (h.Kind() != Kind::PostSteadyState || !h.hasActinicArea() || section < 0)
        return;
    const bool tenSeconds = h.hasTenSecondCurves();
    uint64_t block = h.actinicAreaStart();
    int count = kAllActinicCurves;
    // Section 0 draws every actinic curve from the area's start; section n > 0 draws just the one
    // at actinicSectionStart(n - 1).
    if (section > 0) {
        block = h.actinicSectionStart(unsigned(section - 1));
        if (!r.has(block))
            return;
        count = 1;
    }
    count = std::min(count, chart.poolSize());
    uint32_t c = colour;
    for (int i = 0; i < count; ++i) {
        ChartSeries &s = chart.CurvePool[size_t(i)];
        s.resetAsPoolCurve();
        if (!r.has(block))
            return;
        addCurve(s, CurveBlock(r.buffer, block), c);
        // Ten-second curves take two blocks, curve then extension, so block advances twice per
        // curve.
        if (tenSeconds) {
            block += kBlockSize;
            if (!r.has(block))
                return;
            addExtension(s, ExtensionBlock(r.buffer, block), c);
        }
        if (i % 16 == 15)
            chart.repaintNow();
        block += kBlockSize;
        c += kCurveColourStep;
    }
}

} // namespace

void drawOjip(ChartModel &chart, const MeasurementBuffer &buffer, DrawMode mode, uint32_t record, ChartSeries &series,
              uint32_t colour, int alSection)
{
    const RecordBlocks r(buffer, record);
    if (mode == DrawMode::AllCurves || mode == DrawMode::ActinicCurves) {
        // The pool modes empty the pool and show that before anything is drawn.
        chart.resetCurvePool();
        chart.repaintNow();
        // An OJIP record has only one curve to show, its first (with extension), in pool slot 0.
        if (r.header.Kind() == Kind::Ojip) {
            if (chart.poolSize() > 0)
                drawFirstCurve(r, chart.CurvePool[0], colour);
            return;
        }
    }
    // FirstCurve draws into the caller's series, which for a selection is one pool slot.
    if (mode == DrawMode::FirstCurve)
        drawFirstCurve(r, series, colour);
    else if (mode == DrawMode::AllCurves)
        drawAllCurves(chart, r, colour);
    else if (mode == DrawMode::ActinicCurves)
        drawActinicCurves(chart, r, colour, alSection);
}

void drawAl(ChartModel &chart, const MeasurementBuffer &buffer, uint32_t record)
{
    // Puts the chart in time-course mode and empties every series before drawing.
    reDrawAxis(chart, buffer, AxisMode::TimeCourse, AxisInputs{{}, -1, record});
    const RecordBlocks r(buffer, record);
    if (!r.header.isHeader() || r.header.Kind() != Kind::PulseTransient)
        return;
    chart.Series1.clear();
    double t = 0;
    // The last cycle's tail is not part of the run (unless it is the only cycle).
    uint64_t block = r.firstCurveBlock();
    // At most 60 cycles of 10 s each: with three cycle blocks only the first two are used, so t
    // ends at 20, F0′ is drawn from 20 to 30 s and xMax becomes 30.
    for (int used = 0; used < 60 && r.has(block) && (used == 0 || r.has(block + kBlockSize)); ++used) {
        const CurveBlock b(buffer, block);
        ChartSeries &s = chart.Series1;
        s.add(t + 0.03, b.sample(83), kFirstCurveColour);
        s.add(t + 0.3, b.sample(110), kFirstCurveColour);
        s.add(t + 1, b.sample(117), kFirstCurveColour);
        // Two points at t + 1, the curve sample then the tail's first value, draw a vertical step
        // between them.
        s.add(t + 1, b.tail(0), kFirstCurveColour);
        for (int k = 0; k < kTailSamples; ++k)
            s.add(t + tailTimeSeconds(k), b.tail(k), kFirstCurveColour);
        t += 10;
        block += kBlockSize;
    }
    chart.Series2.add(t, r.header.F0P(), kFirstCurveColour);
    chart.Series2.add(t + 10, r.header.F0P(), kFirstCurveColour);
    // Widens the axis set by reDrawAxis to take in the F0′ level.
    chart.Axes.xMax = t + 10;
}

void drawSelectInChart(ChartModel &chart, const MeasurementBuffer &buffer, const AxisInputs &in)
{
    // Sets the OJIP axes and empties every series, so slots not reached stay empty.
    reDrawAxis(chart, buffer, AxisMode::Ojip, in);
    int n = 0;
    for (const RecordEntry &e : in.tickedRecords) {
        // Checked before drawing: exactly kCurvePoolSize ticked records all draw with no notice;
        // only one more sets the limit title and stops.
        if (n == kCurvePoolSize) {
            chart.Title = kCurveLimitTitle;
            return;
        }
        // A pool smaller than that, or not yet created, ends the drawing silently.
        if (n >= chart.poolSize())
            return;
        drawOjip(chart, buffer, DrawMode::FirstCurve, e.offset, chart.CurvePool[size_t(n)], e.colour);
        ++n;
    }
}

} // namespace corvane
