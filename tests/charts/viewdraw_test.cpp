// SPDX-License-Identifier: GPL-3.0-or-later
// A chart view drawn from a clean chart: whatever the chart showed before, the same
// view gives the same chart.
#include "charts/axisrange.h"
#include "charts/viewdraw.h"
#include "sim/synthetic.h"
#include "viewer/viewermodel.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

bool sameSeries(const ChartSeries &a, const ChartSeries &b)
{
    if (a.points.size() != b.points.size() || a.marker != b.marker || a.markerSize != b.markerSize
        || a.lineWidth != b.lineWidth || a.smoothed != b.smoothed || a.dotted != b.dotted)
        return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y || a.points[i].colour != b.points[i].colour)
            return false;
    return true;
}

void expectSameChart(const ChartModel &a, const ChartModel &b)
{
    EXPECT_EQ(a.Axes, b.Axes);
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_TRUE(sameSeries(a.Series1, b.Series1));
    EXPECT_TRUE(sameSeries(a.Series2, b.Series2));
    ASSERT_EQ(a.poolSize(), b.poolSize());
    for (int i = 0; i < a.poolSize(); ++i)
        EXPECT_TRUE(sameSeries(a.CurvePool[size_t(i)], b.CurvePool[size_t(i)])) << "pool series " << i;
}

// An OJIP, a pulse-transient and a post-steady-state record, and 62 more OJIP ones so
// the selection can pass the chart's 61 curves.
struct Lines
{
    MeasurementBuffer buffer;
    RecordIndex index{};
    int listed = 0;
    Lines()
    {
        DataBuilder b;
        HeaderFields h;
        addOjipRecord(b, h, OjipShape{}, true);
        h.Kind = 2;
        addPulseTransientRecord(b, h, OjipShape{400, 900, 1400, 4000}, 3);
        h.Kind = 3;
        addPostSteadyStateRecord(b, h, OjipShape{4000, 9000, 14000, 60000}, 3, 10);
        h.Kind = 1;
        for (int i = 0; i < 62; ++i)
            addOjipRecord(b, h, OjipShape{}, false);
        b.loadInto(buffer);
        listed = buildRecordIndex(buffer, kCurrentVersion, index).listed;
    }
};

} // namespace

TEST(ViewDraw, AViewIsDrawnTheSameWhateverTheChartShowedBefore)
{
    Lines l;
    ViewerModel model(l.buffer, l.index);
    model.listRebuilt(l.listed);
    // The views the model publishes along one session, each drawn on a clean chart and
    // on a chart that shows every view before it.
    const std::vector<std::function<void()>> requests = {
        [&] { model.tickInOrder({0, 1, 2}); },
        [&] { model.chooseEntry(2); },
        [&] { model.chooseActinic(); },
        [&] { model.chooseEntry(3); },
        [&] { model.chooseActinic(); },
        [&] { model.chooseSection(2); },
        [&] { model.chooseOjip(); },
        [&] { model.chooseEntry(0); },
        [&] { model.setColour(1, 0x00ff00); },
        [&] {
            std::vector<int> all(size_t(l.listed));
            for (int i = 0; i < l.listed; ++i)
                all[size_t(i)] = i;
            model.tickInOrder(all);
        },
        [&] { model.setTicked(64, false); },
        [&] { model.listRebuilt(l.listed); },
    };
    ChartModel reused;
    reused.createCurvePool();
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        requests[i]();
        const std::vector<RecordEntry> ticked = model.tickedEntries();
        ChartModel fresh;
        fresh.createCurvePool();
        drawView(fresh, l.buffer, ticked, model.state().chart);
        drawView(reused, l.buffer, ticked, model.state().chart);
        expectSameChart(fresh, reused);
    }
    // The limit title stays; a new list leaves the chart's axes as a new chart has them.
    EXPECT_EQ(reused.Title, kCurveLimitTitle);
    EXPECT_EQ(reused.Axes, AxisSetup{});
    EXPECT_TRUE(reused.Series1.points.empty());
}
