// SPDX-License-Identifier: GPL-3.0-or-later
// The quenching steps of a pulse-transient run sit where the time course draws them.
#include "analysis/quenching.h"
#include "charts/curvepoints.h"
#include "sim/synthetic.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;

TEST(QuenchingTime, StepsSitWhereTheTimeCourseDrawsTheirPulseAndFs)
{
    DataBuilder b;
    HeaderFields h;
    h.F0 = 500;
    h.Fm = 2500;
    const std::vector<uint16_t> maxima = {2500, 1900, 1600, 1500};
    const std::vector<uint16_t> steady = {910, 720, 660, 650};
    const uint32_t off = addQuenchingRunRecord(b, h, maxima, steady);
    auto buf = std::make_unique<MeasurementBuffer>();
    b.loadInto(*buf);

    ChartModel chart;
    drawAl(chart, *buf, off);
    const std::vector<ChartPoint> &p = chart.Series1.points;
    const std::optional<QuenchRecord> r = quenchRecord(*buf, off);
    ASSERT_TRUE(r);
    // The time course leaves out the last cycle; every cycle it draws has 13 points.
    ASSERT_EQ(p.size(), 13u * (maxima.size() - 1));
    for (size_t i = 0; i + 1 < maxima.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QuenchStep &s = r->steps[i];
        ASSERT_TRUE(s.timeS);
        // The cycle's pulse is drawn from its start: 30 ms, 300 ms and 1 s after it.
        EXPECT_DOUBLE_EQ(p[13 * i].x, *s.timeS + 0.03);
        // The tail sample the next step takes as Fs is drawn at that step's time.
        const ChartPoint &last = p[13 * i + 12];
        const QuenchStep &next = r->steps[i + 1];
        EXPECT_DOUBLE_EQ(last.x, *next.timeS);
        EXPECT_EQ(last.y, next.values[QuenchParam::Fs].value());
    }
}
