// SPDX-License-Identifier: GPL-3.0-or-later
// The quenching page's plot and figure from runs with known pulse maxima.
#include "charts/curvechart.h"
#include "charts/plotmapping.h"
#include "charts/quenchfigure.h"
#include "sim/synthetic.h"

#include <QtCharts/QChart>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;

namespace {

// Line 0: a pulse-transient run, F0 500, Fm 2500, pulses peaking at 2500, 2000 and 1250,
// the samples before pulses 2 and 3 at 900 and 800: NPQ 0, 0.25, 1 at 0, 10, 20 s;
// Y(II) (2000 − 900)/2000 = 0.55 and (1250 − 800)/1250 = 0.36 from the second pulse.
// Line 1: a post-steady-state run, Fm 2400, curves peaking at 2400, 1600, 1200: NPQ 0, 0.5, 1.
// Line 2: a pulse-transient run whose Fm is not above F0: every NPQ absent.
struct Runs
{
    // The records are read from this buffer only after loadInto below, so the offsets returned by
    // the builder stay valid for quenchRecord.
    std::unique_ptr<MeasurementBuffer> buffer = std::make_unique<MeasurementBuffer>();
    std::vector<QuenchLine> lines;

    Runs()
    {
        DataBuilder b;
        HeaderFields h;
        h.F0 = 500;
        h.Fm = 2500;
        // The pulse-transient run and the flat run share these pulse maxima and tail samples. Only
        // F0 and Fm differ between them.
        const uint16_t pulses[] = {2500, 2000, 1250}, steady[] = {900, 800, 700};
        const uint32_t pt = addQuenchingRunRecord(b, h, pulses, steady);
        h.F0 = 400;
        h.Fm = 2400;
        const uint16_t curves[] = {2400, 1600, 1200};
        const uint32_t pss = addRelaxationRunRecord(b, h, curves, 1);
        // F0 2600 is above Fm 2500, which leaves every NPQ of this run absent.
        h.F0 = 2600;
        h.Fm = 2500;
        const uint32_t flat = addQuenchingRunRecord(b, h, pulses, steady);
        b.loadInto(*buffer);
        const struct
        {
            uint32_t offset;
            const char *name;
            uint32_t colour;
        } made[] = {{pt, "PT0001", 0x0000FF}, {pss, "PSS0002", 0x00FF00}, {flat, "FLAT0003", 0xFF0000}};
        for (const auto &m : made)
            lines.push_back({QString::fromLatin1(m.name), m.colour, quenchRecord(*buffer, m.offset).value()});
    }
    // Copies the chosen lines in the given order. A curve's line index then refers to a position
    // in this subset: with {1, 0}, position 1 is the pulse-transient run.
    std::vector<QuenchLine> only(const std::vector<size_t> &which) const
    {
        std::vector<QuenchLine> out;
        for (size_t i : which)
            out.push_back(lines[i]);
        return out;
    }
};

// Turns a brace list into a vector so each case's points can be written inline.
std::vector<QPointF> pts(std::initializer_list<QPointF> p)
{
    return p;
}

void expectPoints(const std::vector<QPointF> &got, const std::vector<QPointF> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].x(), want[i].x()) << i;
        // y is checked with a tolerance because it comes from divisions such as 1100/2000. x is
        // exact.
        EXPECT_NEAR(got[i].y(), want[i].y(), 1e-12) << i;
    }
}

} // namespace

TEST(QuenchPlot, StepsOfEachLineOnTheAxisItsKindsAllow)
{
    const Runs r;
    // Each case gives the chosen runs, the expected axis and, for each drawn curve, its subset
    // index and points. NPQ is Fm/Fm' − 1: 2500/2000 − 1 = 0.25 and 2400/1600 − 1 = 0.5.
    const struct
    {
        const char *what;
        std::vector<size_t> lines;
        QuenchChartView view;
        QuenchAxis axis;
        std::vector<size_t> drawn;  // the lines with a curve
        std::vector<std::vector<QPointF>> points;
    } cases[] = {
        {"NPQ of a pulse-transient run against its time", {0}, QuenchChartView::Npq, QuenchAxis::Seconds, {0},
         {pts({{0, 0}, {10, 0.25}, {20, 1}})}},
        {"Y(II) from the second pulse on, the first having no Fs", {0}, QuenchChartView::YII, QuenchAxis::Seconds, {0},
         {pts({{10, 0.55}, {20, 0.36}})}},
        {"a post-steady-state run puts every line on the cycle axis", {0, 1}, QuenchChartView::Npq, QuenchAxis::Cycle,
         {0, 1}, {pts({{1, 0}, {2, 0.25}, {3, 1}}), pts({{1, 0}, {2, 0.5}, {3, 1}})}},
        {"Y(II) draws only the pulse-transient run, on its time", {1, 0}, QuenchChartView::YII, QuenchAxis::Seconds,
         {1}, {pts({{10, 0.55}, {20, 0.36}})}},
        {"a run without any value draws no line", {2, 1}, QuenchChartView::Npq, QuenchAxis::Cycle, {1},
         {pts({{1, 0}, {2, 0.5}, {3, 1}})}},
        {"nothing drawn keeps the time axis", {2}, QuenchChartView::Npq, QuenchAxis::Seconds, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QuenchLine> lines = r.only(c.lines);
        const QuenchPlot plot = quenchPlot(lines, c.view);
        // Any post-steady-state run switches every line to the cycle axis, numbered from 1.
        // Otherwise the axis stays in seconds.
        EXPECT_EQ(plot.axis, c.axis);
        ASSERT_EQ(plot.curves.size(), c.drawn.size());
        for (size_t k = 0; k < c.drawn.size(); ++k) {
            const QuenchPlotCurve &curve = plot.curves[k];
            EXPECT_EQ(curve.line, c.drawn[k]);
            EXPECT_EQ(curve.name, lines[curve.line].name);
            EXPECT_EQ(curve.colour, lines[curve.line].colour);
            expectPoints(curve.points, c.points[k]);
            // Every step inside the axes, which start at 0.
            for (const QPointF &p : curve.points) {
                // Points must lie strictly inside the upper ends, so the last step is never drawn
                // on the frame.
                EXPECT_GE(p.x(), plot.axes.xMin);
                EXPECT_LT(p.x(), plot.axes.xMax);
                EXPECT_LT(p.y(), plot.axes.yMax);
            }
        }
        EXPECT_EQ(plot.axes.scale, AxisScale::Linear);
        EXPECT_EQ(plot.axes.xMin, 0.0);
        EXPECT_EQ(plot.axes.yMin, 0.0);
        if (c.view == QuenchChartView::YII) {
            EXPECT_GE(plot.axes.yMax, 1.0) << "a yield is read against 1";
        }
    }
}

TEST(QuenchPlot, ANegativeNpqOpensTheAxisBelowZero)
{
    DataBuilder b;
    HeaderFields h;
    h.F0 = 500;
    h.Fm = 2000;
    // Fm' 2500 above Fm 2000 gives 2000/2500 − 1 = −0.2 at the second step.
    const uint16_t pulses[] = {2000, 2500}, steady[] = {900, 800};  // Fm' above Fm: NPQ −0.2
    const uint32_t off = addQuenchingRunRecord(b, h, pulses, steady);
    auto buffer = std::make_unique<MeasurementBuffer>();
    b.loadInto(*buffer);
    const std::vector<QuenchLine> lines{{QStringLiteral("N"), 1, quenchRecord(*buffer, off).value()}};
    const QuenchPlot plot = quenchPlot(lines, QuenchChartView::Npq);
    ASSERT_EQ(plot.curves.size(), 1u);
    EXPECT_NEAR(plot.curves[0].points[1].y(), -0.2, 1e-12);
    // The lower end must open strictly below the negative value, not stop at zero.
    EXPECT_LT(plot.axes.yMin, -0.2);
}

TEST(QuenchFigure, AxisTitlesWithUnitsAndTheListNamesInTheLegend)
{
    const Runs r;
    // The x title follows the axis: "cycle" when a post-steady-state run is present, "t / s"
    // otherwise. The legend lists only the drawn curves, so FLAT0003 is missing.
    const struct
    {
        const char *what;
        std::vector<size_t> lines;
        QuenchChartView view;
        const char *x, *y;
        QStringList names;
    } cases[] = {
        {"NPQ of mixed kinds", {0, 1, 2}, QuenchChartView::Npq, "cycle", "NPQ", {"PT0001", "PSS0002"}},
        {"Y(II)", {0, 1}, QuenchChartView::YII, "t / s", "Y(II)", {"PT0001"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QuenchPlot plot = quenchPlot(r.only(c.lines), c.view);
        const Figure f = quenchFigure(plot, c.view);
        EXPECT_EQ(f.kind, FigureKind::Lines);
        EXPECT_EQ(f.x.title, QString::fromUtf8(c.x));
        EXPECT_EQ(f.y.title, QString::fromUtf8(c.y));
        EXPECT_EQ(f.x.min, plot.axes.xMin);
        EXPECT_EQ(f.y.max, plot.axes.yMax);
        QStringList names;
        for (const FigureCurve &fc : f.curves)
            names << fc.name;
        EXPECT_EQ(names, c.names);
        ASSERT_FALSE(f.curves.empty());
        EXPECT_EQ(f.curves[0].listColour, 0x0000FFu);
        EXPECT_EQ(f.curves[0].points, plot.curves[0].points);
    }
}

TEST(QuenchPlot, FillsTheChartPoolInTheLinesColours)
{
    const Runs r;
    ChartModel chart;
    chart.createCurvePool();
    // A stale point in series 2 must be cleared by fillQuenchChart.
    chart.CurvePool[2].add(1, 1, 0);  // left from an earlier plot
    const QuenchPlot plot = quenchPlot(r.only({0, 1}), QuenchChartView::Npq);
    fillQuenchChart(chart, plot, QStringLiteral("NPQ"));
    EXPECT_EQ(chart.Title, QStringLiteral("NPQ"));
    EXPECT_EQ(chart.Axes, plot.axes);
    for (size_t i = 0; i < chart.CurvePool.size(); ++i) {
        const ChartSeries &s = chart.CurvePool[i];
        // Only the two drawn curves fill series. Every later series, including the one seeded
        // above, must end up empty.
        if (i >= 2) {
            EXPECT_TRUE(s.points.empty()) << i;
            continue;
        }
        ASSERT_EQ(s.points.size(), 3u) << i;
        EXPECT_EQ(s.marker, MarkerStyle::Circle);
        EXPECT_TRUE(s.straight) << "every step on the line, not the pool's Bézier";
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(s.points[k].colour, r.lines[i].colour);
            EXPECT_EQ(s.points[k].x, plot.curves[i].points[k].x());
            EXPECT_EQ(s.points[k].y, plot.curves[i].points[k].y());
        }
    }
}

// The pool's Bézier draws no line past its last group of three points: the steps are
// joined by straight lines up to the last one.
TEST(QuenchPlot, TheChartJoinsEveryStepUpToTheLast)
{
    QuenchPlot plot;
    // x runs to 60, leaving plot room past the last step at 40 so that x 50 can be probed.
    plot.axes = {AxisScale::Linear, 0, 60, 0, 1};
    // Five steps: the Bézier would end at the fourth.
    plot.curves.push_back({0, QStringLiteral("A"), 0x0000FF, {{0, 0.5}, {10, 0.5}, {20, 0.5}, {30, 0.5}, {40, 0.5}}});
    CurveChart chart;
    chart.resize(600, 400);
    chart.model().createCurvePool();
    fillQuenchChart(chart.model(), plot, QStringLiteral("NPQ"));
    const QImage img = chart.renderImage().convertToFormat(QImage::Format_RGB32);
    // Maps data values to pixels inside the rendered chart's plot area.
    const PlotMapping map(chart.chart()->plotArea(), plot.axes);
    ASSERT_TRUE(map.valid());
    // Halfway between the fourth and the fifth step, and past the fifth.
    const auto redNear = [&](double x) {
        const QPointF c = map.map(x, 0.5);
        // Five pixel rows around the line's position allow for line width and rounding.
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor p = img.pixelColor(int(c.x()), int(c.y()) + dy);
            if (p.red() > 200 && p.green() < 80 && p.blue() < 80)
                return true;
        }
        return false;
    };
    // x 15 lies on an early segment, between the second and third steps.
    EXPECT_TRUE(redNear(15));
    EXPECT_TRUE(redNear(35)) << "the last step is joined";
    // x 50 is past the last step at 40, where the line must end.
    EXPECT_FALSE(redNear(50)) << "nothing past the last step";
}
