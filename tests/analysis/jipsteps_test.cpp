// SPDX-License-Identifier: GPL-3.0-or-later
// J and I found on the curve: curves built with bends at known samples.
#include "analysis/jipsteps.h"
#include "data/timebase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace corvane;

namespace {

double logMs(int j)
{
    return std::log10(double(sampleTimeUs(j)) / 1000.0);
}

// F piecewise linear in log10 time through the points (x, F), flat beyond the last.
std::vector<uint16_t> polyline(const std::vector<std::pair<double, double>> &points, int samples = kCurveSamples)
{
    std::vector<uint16_t> f(static_cast<size_t>(samples));
    for (int j = 0; j < samples; ++j) {
        const double x = logMs(j);
        double v = points.back().second;
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            const auto [xa, fa] = points[k];
            const auto [xb, fb] = points[k + 1];
            if (x <= xb) {
                v = x <= xa ? fa : fa + (fb - fa) * (x - xa) / (xb - xa);
                break;
            }
        }
        f[size_t(j)] = uint16_t(std::lround(v));
    }
    return f;
}

// An OJIP-like rise whose slope drops sharply at sample j (J) and sample i (I): the
// rise O–J, a slow stretch, the rise J–I, a slow stretch, the rise to P.
std::vector<uint16_t> shoulders(int j, int i)
{
    const double xJ = logMs(j), xI = logMs(i);
    return polyline({{logMs(0), 400}, {xJ, 1000}, {xJ + 0.4, 1020}, {xI, 1520}, {xI + 0.3, 1529}, {xI + 0.8, 2129}});
}

} // namespace

TEST(JipSteps, BendsBuiltAtKnownSamplesAreFoundThere)
{
    struct Case { int j, i; };
    // J at 1.4, 1.5 and 2 ms; I at 20 and 70 ms.
    for (const Case c : {Case{40, 73}, Case{41, 87}, Case{46, 73}, Case{46, 87}}) {
        SCOPED_TRACE(testing::Message() << "J at " << c.j << ", I at " << c.i);
        const std::vector<uint16_t> f = shoulders(c.j, c.i);
        const auto J = detectStep(f, kJWindow);
        const auto I = detectStep(f, kIWindow);
        ASSERT_TRUE(J && I);
        EXPECT_EQ(J->index, c.j);
        EXPECT_EQ(J->timeMs, double(sampleTimeUs(c.j)) / 1000.0);
        EXPECT_EQ(J->F, f[size_t(c.j)]);
        EXPECT_EQ(I->index, c.i);
        EXPECT_EQ(I->F, f[size_t(c.i)]);
    }
}

TEST(JipSteps, NoShoulderGivesNoStep)
{
    struct Case
    {
        const char *name;
        std::vector<uint16_t> f;
    };
    const Case cases[] = {
        {"straight in log time", polyline({{logMs(0), 400}, {logMs(117), 2400}})},
        {"flat", std::vector<uint16_t>(kCurveSamples, 1000)},
        // The bends lie before and after each window: inside, the curvature is largest at
        // a window edge.
        {"bends outside the windows", polyline({{logMs(0), 400}, {logMs(20), 1000}, {logMs(59), 1010},
                                                {logMs(62), 1500}, {logMs(95), 1510}, {logMs(117), 2500}})},
        // A bend that is a speeding up (convex) is no shoulder.
        {"convex only", polyline({{logMs(0), 400}, {logMs(46), 420}, {logMs(83), 1000}, {logMs(117), 3000}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(detectStep(c.f, kJWindow).has_value());
        EXPECT_FALSE(detectStep(c.f, kIWindow).has_value());
    }
}

TEST(JipSteps, ACurveTooShortForTheWindowGivesNoStep)
{
    // Cut at 20 ms: the I window's fits would need samples the curve does not have.
    const std::vector<uint16_t> f = shoulders(46, 73);
    const std::vector<uint16_t> head(f.begin(), f.begin() + 73);
    EXPECT_TRUE(detectStep(head, kJWindow).has_value());
    EXPECT_FALSE(detectStep(head, kIWindow).has_value());
    EXPECT_FALSE(stepCurvature(head, 72).has_value());
    EXPECT_FALSE(detectStep({}, kJWindow).has_value());
}
