// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/jipsteps.h"

#include "data/timebase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace corvane {

namespace {

// Keeps the outermost sample of a fit at a small positive weight.
constexpr double kFitEdge = 0.1;
constexpr int kMinNeighbours = 2;

// The fixed geometry of the fit, computed once: x of every sample, and for each sample
// the first sample of its fit and the weights that give the parabola's c as a plain
// weighted sum of the curve's values (the fit is linear in F), so a record costs a few
// multiplications per sample.
struct FitGeometry
{
    std::array<double, kAllCurveSamples> x{};
    std::array<double, kAllCurveSamples> ms{};
    std::array<int, kAllCurveSamples> first{}, last{};
    std::array<size_t, kAllCurveSamples + 1> offset{};  // into coef
    std::vector<double> coef;
};

const FitGeometry &geometry()
{
    static const FitGeometry g = [] {
        FitGeometry g;
        for (int j = 0; j < kAllCurveSamples; ++j) {
            g.ms[size_t(j)] = double(sampleTimeUs(j)) / 1000.0;
            g.x[size_t(j)] = std::log10(g.ms[size_t(j)]);
        }
        // Each sample weighs as much log time as it stands for, so that the grid's
        // density (ten times finer at the end of each decade than at its start) does not
        // pull the fit towards the later samples.
        std::array<double, kAllCurveSamples> width{};
        for (int j = 0; j < kAllCurveSamples; ++j) {
            const double left = g.x[size_t(std::max(j - 1, 0))], right = g.x[size_t(std::min(j + 1, kAllCurveSamples - 1))];
            width[size_t(j)] = (right - left) / 2.0;
        }
        for (int i = 0; i < kAllCurveSamples; ++i) {
            int a = i, b = i;
            while (a > 0 && g.x[size_t(i)] - g.x[size_t(a - 1)] <= kStepFitHalfWidth + 1e-12)
                --a;
            while (b + 1 < kAllCurveSamples && g.x[size_t(b + 1)] - g.x[size_t(i)] <= kStepFitHalfWidth + 1e-12)
                ++b;
            // Where the grid is coarse (0.4–1 ms, 4–10 ms, 30–100 ms) the fit still takes two
            // neighbours on each side: three samples alone follow every rounded count.
            a = std::min(a, std::max(i - kMinNeighbours, 0));
            b = std::max(b, std::min(i + kMinNeighbours, kAllCurveSamples - 1));
            g.first[size_t(i)] = a;
            g.last[size_t(i)] = b;
            const double x0 = g.x[size_t(i)];
            const double scale = std::max(x0 - g.x[size_t(a)], g.x[size_t(b)] - x0) * (1.0 + kFitEdge);
            // Biweight: a sample enters the fit with weight 0 at the edge, so the estimate
            // does not jump as the fit slides along the grid.
            std::vector<double> w(size_t(b - a + 1)), d(size_t(b - a + 1));
            double s[5] = {};
            for (int j = a; j <= b; ++j) {
                const size_t k = size_t(j - a);
                d[k] = g.x[size_t(j)] - x0;
                const double u = d[k] / scale, w0 = 1.0 - u * u;
                w[k] = w0 * w0 * width[size_t(j)];
                double p = w[k];
                for (double &m : s) {
                    m += p;
                    p *= d[k];
                }
            }
            // Normal equations of F ≈ p + q·d + c·d², solved for c by Cramer's rule: the
            // determinant with the right-hand side as third column, expanded along it.
            const double det = s[0] * (s[2] * s[4] - s[3] * s[3]) - s[1] * (s[1] * s[4] - s[3] * s[2])
                + s[2] * (s[1] * s[3] - s[2] * s[2]);
            const double c0 = s[1] * s[3] - s[2] * s[2], c1 = -(s[0] * s[3] - s[1] * s[2]), c2 = s[0] * s[2] - s[1] * s[1];
            g.offset[size_t(i)] = g.coef.size();
            for (size_t k = 0; k < w.size(); ++k)
                g.coef.push_back(det == 0.0 ? 0.0 : w[k] * (c0 + c1 * d[k] + c2 * d[k] * d[k]) / det);
        }
        g.offset[kAllCurveSamples] = g.coef.size();
        return g;
    }();
    return g;
}

// c of the weighted least-squares F ≈ p + q·d + c·d² over the fit of sample i, from the
// curve's values as doubles (f[j] is sample j).
template <typename T>
double fittedSecondCoefficient(const FitGeometry &g, const T *f, int i)
{
    const double *coef = g.coef.data() + g.offset[size_t(i)];
    const T *y = f + g.first[size_t(i)];
    const int n = g.last[size_t(i)] - g.first[size_t(i)] + 1;
    double c = 0.0;
    for (int k = 0; k < n; ++k)
        c += coef[k] * double(y[k]);
    return c;
}

double amplitude(std::span<const uint16_t> f)
{
    const auto [lo, hi] = std::minmax_element(f.begin(), f.end());
    return double(*hi) - double(*lo);
}

} // namespace

std::optional<double> stepCurvature(std::span<const uint16_t> samples, int i)
{
    const FitGeometry &g = geometry();
    if (i < 0 || i >= kAllCurveSamples || size_t(g.last[size_t(i)]) >= samples.size())
        return std::nullopt;
    const double amp = amplitude(samples);
    if (amp <= 0.0)
        return std::nullopt;
    return 2.0 * fittedSecondCoefficient(g, samples.data(), i) / amp;
}

namespace {

std::optional<DetectedStep> stepIn(std::span<const uint16_t> samples, double amp, StepWindow window)
{
    const size_t n = samples.size();
    if (amp <= 0.0)
        return std::nullopt;
    const FitGeometry &g = geometry();
    const auto times = std::span(g.ms).first(n);
    const int from = int(std::lower_bound(times.begin(), times.end(), window.fromMs) - times.begin());
    const int to = int(std::upper_bound(times.begin(), times.end(), window.toMs) - times.begin()) - 1;
    if (from > to || size_t(g.last[size_t(to)]) >= n)
        return std::nullopt;
    // Each sample enters a dozen fits: convert it once.
    std::array<double, kAllCurveSamples> f;
    for (int j = g.first[size_t(from)]; j <= g.last[size_t(to)]; ++j)
        f[size_t(j)] = samples[size_t(j)];
    int best = -1;
    double bestC = 0.0;
    for (int j = from; j <= to; ++j) {
        const double c = fittedSecondCoefficient(g, f.data(), j);
        if (best < 0 || c < bestC) {
            best = j;
            bestC = c;
        }
    }
    if (best == from || best == to || 2.0 * bestC / amp > kStepMinCurvature)
        return std::nullopt;
    return DetectedStep{best, double(sampleTimeUs(best)) / 1000.0, double(samples[size_t(best)])};
}

std::span<const uint16_t> curveOf(std::span<const uint16_t> samples)
{
    return samples.first(std::min(samples.size(), size_t(kAllCurveSamples)));
}

} // namespace

std::optional<DetectedStep> detectStep(std::span<const uint16_t> samples, StepWindow window)
{
    samples = curveOf(samples);
    if (samples.empty())
        return std::nullopt;
    return stepIn(samples, amplitude(samples), window);
}

DetectedSteps detectJAndI(std::span<const uint16_t> samples)
{
    samples = curveOf(samples);
    if (samples.empty())
        return {};
    const double amp = amplitude(samples);
    return {stepIn(samples, amp, kJWindow), stepIn(samples, amp, kIWindow)};
}

} // namespace corvane
