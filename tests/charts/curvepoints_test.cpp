// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/curvepoints.h"
#include "chartfixtures.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Owns the buffer for one test and a chart whose curve pool exists from construction, since the
// draw calls write into pool entries.
struct Drawn
{
    std::unique_ptr<MeasurementBuffer> buf;
    ChartModel chart;
    Drawn() { chart.createCurvePool(); }
    // Counts the pool series that hold any points. Each draw is expected to empty earlier series,
    // so the count reflects only the latest call.
    int curvesDrawn() const
    {
        int n = 0;
        for (const ChartSeries &s : chart.CurvePool)
            n += s.points.empty() ? 0 : 1;
        return n;
    }
};

// Writes a Kind 2 header and blocks, where block i has a curve ramp from 1000 + 10 i and a tail
// ramp from 500 + 20 i, so block 10 starts at 1100 and 700. Returns the header's offset.
uint32_t addPulseTransient(DataBuilder &b, int blocks, uint16_t ojipSeconds = 1, uint16_t f0p = 321)
{
    HeaderFields h;
    h.Kind = 2;
    h.OjipSeconds = ojipSeconds;
    h.F0P = f0p;
    const uint32_t at = b.addHeader(h);
    for (int i = 0; i < blocks; ++i)
        b.addCurve(rampCurve(uint16_t(1000 + 10 * i)), rampTail(uint16_t(500 + 20 * i)));
    return at;
}

// Post-steady-state: `total` saturating blocks, then `sections` actinic sections of one
// block (ojipSeconds 1) or a curve and an extension block (ojipSeconds 2).
uint32_t addPostSteadyState(DataBuilder &b, uint16_t total, int sections, uint16_t ojipSeconds)
{
    HeaderFields h;
    h.Kind = 3;
    h.Total = total;
    h.OjipSeconds = ojipSeconds;
    const uint32_t at = b.addHeader(h);
    // Saturating blocks are flat at 9000 so they are easy to tell from the actinic ramps.
    for (int i = 0; i < total; ++i)
        b.addCurve(flatCurve(9000));
    for (int s = 0; s < sections; ++s) {
        // Section s, counted from 0 here, ramps from 100 (s + 1), so the section the tests call 3
        // starts at 300 and the 70th at 7000.
        b.addCurve(rampCurve(uint16_t(100 * (s + 1))));
        if (ojipSeconds > 1)
            b.addExtension(extension(uint16_t(100 * (s + 1) + 50)));
    }
    return at;
}

} // namespace

TEST(CurvePoints, FirstCurveWithItsExtensionUpToTheFirstZeroSample)
{
    // Curve samples span x 10 to 1 000 000 over 118 points, and extension samples follow 100 000
    // apart from 1 100 000. Forty samples therefore end at 5 000 000 and all 90 at 10 000 000.
    struct Case { const char *what; uint16_t kind; int zeroAt; bool withExtension; size_t points; double lastX; } cases[] = {
        {"OJIP, 40 extension samples", 1, 40, true, 158, 5000000},
        {"OJIP, 90 extension samples", 1, 90, true, 208, 10000000},
        {"OJIP, extension starts with 0", 1, 0, true, 118, 1000000},
        {"OJIP without extension block", 1, 90, false, 118, 1000000},
        {"pulse-transient ignores the next block", 2, 90, true, 118, 1000000},
    };
    for (const Case &c : cases) {
        DataBuilder b;
        HeaderFields h;
        h.Kind = c.kind;
        h.OjipSeconds = 10;
        const uint32_t rec = b.addHeader(h);
        b.addCurve(rampCurve(400));
        if (c.withExtension)
            b.addExtension(extension(2000, c.zeroAt));
        // A following record with its own curve shows that the walk stops at the next header.
        b.addHeader(h);  // the next record
        b.addCurve(rampCurve(7000));
        Drawn d;
        d.buf = bufferOf(b);
        ChartSeries &s = d.chart.CurvePool[7];
        // A leftover point shows that the target series is cleared before it is filled.
        s.add(1, 1, 1);  // emptied first
        drawOjip(d.chart, *d.buf, DrawMode::FirstCurve, rec, s, 0x123456);
        ASSERT_EQ(s.points.size(), c.points) << c.what;
        EXPECT_EQ(s.points.front().x, 10) << c.what;
        EXPECT_EQ(s.points.front().y, 400) << c.what;
        EXPECT_EQ(s.points[117].x, 1000000) << c.what;
        // Sample 117 of a ramp from 400 is 517, the last point of the curve block.
        EXPECT_EQ(s.points[117].y, 517) << c.what;
        EXPECT_EQ(s.points.back().x, c.lastX) << c.what;
        if (c.points > 118) {
            EXPECT_EQ(s.points[118].x, 1100000) << c.what;
        }
        for (const ChartPoint &p : s.points)
            EXPECT_EQ(p.colour, 0x123456u) << c.what;
        EXPECT_EQ(d.curvesDrawn(), 1) << c.what;
    }
}

TEST(CurvePoints, AllPulseCurvesColoursMarkersAndRepaints)
{
    DataBuilder b;
    const uint32_t twelve = addPulseTransient(b, 12);
    const uint32_t many = addPulseTransient(b, 70);
    Drawn d;
    d.buf = bufferOf(b);

    // The series argument is pool entry 30, yet all-curves mode is expected to fill from entry 0.
    drawOjip(d.chart, *d.buf, DrawMode::AllCurves, twelve, d.chart.CurvePool[30], 255);
    EXPECT_EQ(d.curvesDrawn(), 12);
    for (int i = 0; i < 12; ++i) {
        const ChartSeries &s = d.chart.CurvePool[size_t(i)];
        ASSERT_EQ(s.points.size(), 118u);
        EXPECT_EQ(s.points[0].y, 1000 + 10 * i);
        // Each curve adds 3843 to the base colour, which is 3 to red and 15 to green in a value
        // with red in the low byte. Curve 11 is the last one and gets small circles.
        EXPECT_EQ(s.points[0].colour, 255u + 3843u * uint32_t(i));
        EXPECT_EQ(s.marker, i == 11 ? MarkerStyle::Circle : MarkerStyle::Cross) << i;
        EXPECT_EQ(s.markerSize, i == 11 ? 2 : 4) << i;
    }
    EXPECT_EQ(d.chart.repaintCount(), 1);  // after the pool reset only

    // 70 pulses fill the 61 series; red carries into green and green into blue.
    drawOjip(d.chart, *d.buf, DrawMode::AllCurves, many, d.chart.CurvePool[0], 255);
    EXPECT_EQ(d.curvesDrawn(), 61);
    EXPECT_EQ(d.chart.repaintCount(), 1 + 1 + 3);  // reset, then after curves 15, 31, 47
    // Curve 1 is 255 + 3843 = 4098 = 0x1002, so red 2 and green 16. Curve 60 is 255 + 3843 · 60 =
    // 230835, which gives blue 3, green 133 and red 179.
    struct Colour { int curve; int red, green, blue; } colours[] = {
        {0, 255, 0, 0}, {1, 2, 16, 0}, {2, 5, 31, 0}, {16, 47, 241, 0}, {60, 179, 133, 3},
    };
    for (const Colour &c : colours) {
        const uint32_t v = d.chart.CurvePool[size_t(c.curve)].points.back().colour;
        EXPECT_EQ(int(v & 0xFF), c.red) << c.curve;
        EXPECT_EQ(int((v >> 8) & 0xFF), c.green) << c.curve;
        EXPECT_EQ(int((v >> 16) & 0xFF), c.blue) << c.curve;
    }
    EXPECT_EQ(d.chart.CurvePool[60].marker, MarkerStyle::Cross) << "the record goes on past the pool";
}

TEST(CurvePoints, SingleRecordViewPerKind)
{
    DataBuilder b;
    HeaderFields h;
    h.OjipSeconds = 10;
    const uint32_t ojip = b.addHeader(h);
    b.addCurve(rampCurve(400));
    b.addExtension(extension(900));
    // Five saturating blocks and four one-block actinic sections. Only the saturating ones are
    // expected in all-curves mode.
    const uint32_t post = addPostSteadyState(b, 5, 4, 1);
    // Total 0 and no blocks, at the end of the buffer.
    const uint32_t noTotal = addPostSteadyState(b, 0, 0, 1);
    Drawn d;
    d.buf = bufferOf(b);

    // This header sets only OjipSeconds 10, and it draws one curve with its full extension, 118 +
    // 90 = 208 points.
    drawOjip(d.chart, *d.buf, DrawMode::AllCurves, ojip, d.chart.CurvePool[0], 255);
    EXPECT_EQ(d.curvesDrawn(), 1);
    EXPECT_EQ(d.chart.CurvePool[0].points.size(), 208u) << "an OJIP record draws its first curve in red";
    EXPECT_EQ(d.chart.CurvePool[0].points[0].colour, 255u);

    drawOjip(d.chart, *d.buf, DrawMode::AllCurves, post, d.chart.CurvePool[0], 255);
    EXPECT_EQ(d.curvesDrawn(), 5) << "Total saturating-light curves, not the actinic ones";
    EXPECT_EQ(d.chart.CurvePool[4].points[0].y, 9000);

    drawOjip(d.chart, *d.buf, DrawMode::AllCurves, noTotal, d.chart.CurvePool[0], 255);
    EXPECT_EQ(d.curvesDrawn(), 0);
}

TEST(CurvePoints, ActinicLightSections)
{
    DataBuilder b;
    const uint32_t oneSecond = addPostSteadyState(b, 5, 4, 1);
    const uint32_t tenSeconds = addPostSteadyState(b, 5, 4, 2);
    const uint32_t seventy = addPostSteadyState(b, 71, 70, 1);
    const uint32_t none = addPostSteadyState(b, 5, 0, 0);
    const uint32_t pulse = addPulseTransient(b, 3);
    Drawn d;
    d.buf = bufferOf(b);
    // All cases draw into one chart, so each call must clear the previous curves for the counts to
    // hold. Section 0 draws every section, a positive number draws that section alone, and -1
    // draws nothing.
    struct Case
    {
        const char *what;
        uint32_t record;
        int section;
        int curves;
        size_t points;          // of the first curve
        uint16_t firstSample;   // of the first curve
    } cases[] = {
        {"entry 3, one block per section", oneSecond, 3, 1, 118, 300},
        {"entry 3, curve and extension per section", tenSeconds, 3, 1, 208, 300},
        {"all, one block per section", oneSecond, 0, 4, 118, 100},
        {"all, ten-second sections", tenSeconds, 0, 4, 208, 100},
        {"all of 70 sections draws 59", seventy, 0, 59, 118, 100},
        {"the 70th alone", seventy, 70, 1, 118, uint16_t(7000)},
        {"OjipSeconds 0 has no actinic curves", none, 0, 0, 0, 0},
        {"only post-steady-state records have them", pulse, 0, 0, 0, 0},
        {"no selection draws nothing", oneSecond, -1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        drawOjip(d.chart, *d.buf, DrawMode::ActinicCurves, c.record, d.chart.CurvePool[0], 255, c.section);
        EXPECT_EQ(d.curvesDrawn(), c.curves) << c.what;
        if (c.curves == 0)
            continue;
        const ChartSeries &s = d.chart.CurvePool[0];
        EXPECT_EQ(s.points.size(), c.points) << c.what;
        EXPECT_EQ(s.points[0].y, c.firstSample) << c.what;
        // The last curve drawn gets the base colour plus 3843 for each curve before it.
        EXPECT_EQ(d.chart.CurvePool[size_t(c.curves - 1)].points[0].colour, 255u + 3843u * uint32_t(c.curves - 1)) << c.what;
    }
}

TEST(CurvePoints, TimeCourseOfAPulseTransientRecord)
{
    DataBuilder b;
    const uint32_t twelve = addPulseTransient(b, 12, 1, 321);
    const uint32_t one = addPulseTransient(b, 1, 1, 50);
    const uint32_t seventy = addPulseTransient(b, 70, 1, 60);
    Drawn d;
    d.buf = bufferOf(b);

    // Each block gives 13 points. The first three are at x 0.03, 0.3 and 1 and read samples 83,
    // 110 and 117 of the curve ramp from 1000, and ten tail points follow at x 1 to 10.
    drawAl(d.chart, *d.buf, twelve);
    const std::vector<ChartPoint> &p = d.chart.Series1.points;
    ASSERT_EQ(p.size(), 11u * 13u) << "the last of 12 blocks is not part of the run";
    const double xs[13] = {0.03, 0.3, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const double ys[13] = {1083, 1110, 1117, 500, 500, 501, 502, 503, 504, 505, 506, 507, 508};
    for (int i = 0; i < 13; ++i) {
        EXPECT_DOUBLE_EQ(p[size_t(i)].x, xs[i]) << i;
        EXPECT_EQ(p[size_t(i)].y, ys[i]) << i;
        // Block 10 is shifted by 100 in x. It reads 100 more on the curve and 200 more on the
        // tail, from bases 1100 and 700.
        EXPECT_DOUBLE_EQ(p[size_t(13 * 10 + i)].x, 100 + xs[i]) << i;
        EXPECT_EQ(p[size_t(13 * 10 + i)].y, ys[i] + (i < 3 ? 100 : 200)) << i;
    }
    EXPECT_EQ(p.back().x, 110);
    // Series2 is a level at the record's F0P of 321. It runs from the last drawn x, 110, to 10
    // beyond it, which is also the expected xMax.
    ASSERT_EQ(d.chart.Series2.points.size(), 2u);
    EXPECT_EQ(d.chart.Series2.points[0].x, 110);
    EXPECT_EQ(d.chart.Series2.points[1].x, 120);
    EXPECT_EQ(d.chart.Series2.points[0].y, 321);
    EXPECT_EQ(d.chart.Series2.points[1].y, 321);
    EXPECT_EQ(d.chart.Series2.points[0].colour, 255u);
    EXPECT_EQ(d.chart.Axes.scale, AxisScale::Linear);
    EXPECT_EQ(d.chart.Axes.xMax, 120);

    drawAl(d.chart, *d.buf, one);
    EXPECT_EQ(d.chart.Series1.points.size(), 13u) << "a single block is drawn";
    // One block ends at x 10, so xMax is 20.
    EXPECT_EQ(d.chart.Axes.xMax, 20);

    drawAl(d.chart, *d.buf, seventy);
    EXPECT_EQ(d.chart.Series1.points.size(), 60u * 13u) << "at most 60 blocks";
    // Sixty blocks end at x 600, which gives xMax 610.
    EXPECT_EQ(d.chart.Axes.xMax, 610);
}

TEST(CurvePoints, ListViewDrawsAtMost61AndTheLimitTitleStays)
{
    DataBuilder b;
    std::vector<RecordEntry> entries;
    // Each entry's second value, 1000 + i, is expected as the colour of that record's curve, as
    // the 1060 of pool entry 60 shows. Headers carry Number i and curves ramp from i.
    for (int i = 0; i < 62; ++i) {
        HeaderFields h;
        h.Number = uint16_t(i);
        entries.push_back({b.addHeader(h), uint32_t(1000 + i)});
        b.addCurve(rampCurve(uint16_t(i)));
    }
    Drawn d;
    d.buf = bufferOf(b);
    const std::vector<RecordEntry> first61(entries.begin(), entries.begin() + 61);

    drawSelectInChart(d.chart, *d.buf, AxisInputs{first61, 0, 0});
    EXPECT_EQ(d.curvesDrawn(), 61);
    EXPECT_TRUE(d.chart.Title.isEmpty());
    EXPECT_EQ(d.chart.CurvePool[60].points[0].colour, 1060u);

    drawSelectInChart(d.chart, *d.buf, AxisInputs{entries, 0, 0});
    EXPECT_EQ(d.curvesDrawn(), 61);
    EXPECT_EQ(d.chart.CurvePool[60].points[0].y, 60) << "the first 61 in list order";
    EXPECT_EQ(d.chart.Title, QStringLiteral("最多同时显示61条曲线"));

    const std::vector<RecordEntry> two(entries.begin(), entries.begin() + 2);
    // Two entries fit within the limit, yet the limit title set by the call before is expected to
    // remain.
    drawSelectInChart(d.chart, *d.buf, AxisInputs{two, 0, 0});
    EXPECT_EQ(d.curvesDrawn(), 2);
    EXPECT_EQ(d.chart.Title, QStringLiteral("最多同时显示61条曲线"));
}

TEST(CurvePoints, WalksStayInsideTheRecordAndTheBuffer)
{
    // A pulse-transient record whose blocks run to the very end of the buffer.
    {
        DataBuilder b;
        addPulseTransient(b, 12);
        Drawn d;
        d.buf = std::make_unique<MeasurementBuffer>();
        // The blocks sit flush with the buffer's end, and the counts match the same record placed
        // at the start, so no walk may read past the end.
        const uint32_t at = placeAtEnd(b, *d.buf);
        drawOjip(d.chart, *d.buf, DrawMode::AllCurves, at, d.chart.CurvePool[0], 255);
        EXPECT_EQ(d.curvesDrawn(), 12);
        EXPECT_EQ(d.chart.CurvePool[11].marker, MarkerStyle::Circle);
        drawAl(d.chart, *d.buf, at);
        EXPECT_EQ(d.chart.Series1.points.size(), 11u * 13u);
    }
    // An OJIP record whose curve block is the buffer's last block: no extension beyond.
    {
        DataBuilder b;
        HeaderFields h;
        h.OjipSeconds = 10;
        b.addHeader(h);
        b.addCurve(rampCurve(1));
        Drawn d;
        d.buf = std::make_unique<MeasurementBuffer>();
        const uint32_t at = placeAtEnd(b, *d.buf);
        // Nothing follows the curve block, so there is no extension to read and only the 118 curve
        // points appear.
        drawOjip(d.chart, *d.buf, DrawMode::FirstCurve, at, d.chart.CurvePool[0], 255);
        EXPECT_EQ(d.chart.CurvePool[0].points.size(), 118u);
    }
    // A header promising more actinic sections than the record holds: the section
    // pointer would land in the next record's curve blocks.
    {
        DataBuilder b;
        // Two sections of curve and extension, then a 20-block pulse-transient record. Asking for
        // section 5 must draw nothing rather than blocks of the next record.
        const uint32_t shortRecord = addPostSteadyState(b, 9, 2, 2);
        addPulseTransient(b, 20);
        Drawn d;
        d.buf = bufferOf(b);
        drawOjip(d.chart, *d.buf, DrawMode::ActinicCurves, shortRecord, d.chart.CurvePool[0], 255, 5);
        EXPECT_EQ(d.curvesDrawn(), 0);
        drawOjip(d.chart, *d.buf, DrawMode::ActinicCurves, shortRecord, d.chart.CurvePool[0], 255, 0);
        EXPECT_EQ(d.curvesDrawn(), 2);
    }
    // A current record that is no header (a stale offset into the middle of a record).
    {
        DataBuilder b;
        addPulseTransient(b, 12);
        Drawn d;
        d.buf = bufferOf(b);
        // Both views are expected to draw nothing from an offset that is not a header.
        drawOjip(d.chart, *d.buf, DrawMode::AllCurves, 512, d.chart.CurvePool[0], 255);
        EXPECT_EQ(d.curvesDrawn(), 0);
        drawAl(d.chart, *d.buf, 512);
        EXPECT_TRUE(d.chart.Series1.points.empty());
        EXPECT_TRUE(d.chart.Series2.points.empty());
    }
}

// A header block followed at once by the next record's header: no curve to draw, in
// any view, and nothing of the next record.
TEST(CurvePoints, RecordWithoutCurveBlockDrawsNothing)
{
    // Each kind sets Total 3 and OjipSeconds 2, so every mode has something it could look for. The
    // 5-block record that follows must not be drawn in its place.
    for (uint16_t kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        DataBuilder b;
        HeaderFields h;
        h.Kind = kind;
        h.Total = 3;
        h.OjipSeconds = 2;
        const uint32_t at = b.addHeader(h);
        addPulseTransient(b, 5);
        Drawn d;
        d.buf = bufferOf(b);
        for (DrawMode mode : {DrawMode::FirstCurve, DrawMode::AllCurves, DrawMode::ActinicCurves}) {
            SCOPED_TRACE(int(mode));
            drawOjip(d.chart, *d.buf, mode, at, d.chart.CurvePool[0], 255, 0);
            EXPECT_EQ(d.curvesDrawn(), 0);
        }
        drawAl(d.chart, *d.buf, at);
        EXPECT_TRUE(d.chart.Series1.points.empty());
    }
}
