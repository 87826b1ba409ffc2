#include "analysis/jipsteps.h"

#include "data/timebase.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane {

namespace {

// Keeps the outermost sample of a fit at a small positive weight.
constexpr double kFitEdge = 0.1;
constexpr int kMinNeighbours = 2;

// The fixed geometry of the fit, computed once: x of every sample and the first and
// last sample of each sample's fit.
struct FitGeometry
{
    std::array<double, kAllCurveSamples> x{};
    std::array<int, kAllCurveSamples> first{}, last{};
    std::array<double, kAllCurveSamples> scale{};  // the biweight's zero, just past the farthest sample
    std::array<double, kAllCurveSamples> width{};  // the log-time span a sample stands for
};

const FitGeometry &geometry()
{
    static const FitGeometry g = [] {
        FitGeometry g;
        for (int j = 0; j < kAllCurveSamples; ++j)
            g.x[size_t(j)] = std::log10(double(sampleTimeUs(j)) / 1000.0);
        // Each sample weighs as much log time as it stands for, so that the grid's
        // density (ten times finer at the end of each decade than at its start) does not
        // pull the fit towards the later samples.
        for (int j = 0; j < kAllCurveSamples; ++j) {
            const double left = g.x[size_t(std::max(j - 1, 0))], right = g.x[size_t(std::min(j + 1, kAllCurveSamples - 1))];
            g.width[size_t(j)] = (right - left) / 2.0;
        }
        for (int j = 0; j < kAllCurveSamples; ++j) {
            int a = j, b = j;
            while (a > 0 && g.x[size_t(j)] - g.x[size_t(a - 1)] <= kStepFitHalfWidth + 1e-12)
                --a;
            while (b + 1 < kAllCurveSamples && g.x[size_t(b + 1)] - g.x[size_t(j)] <= kStepFitHalfWidth + 1e-12)
                ++b;
            // Where the grid is coarse (0.4–1 ms, 4–10 ms, 30–100 ms) the fit still takes two
            // neighbours on each side: three samples alone follow every rounded count.
            g.first[size_t(j)] = std::min(a, std::max(j - kMinNeighbours, 0));
            g.last[size_t(j)] = std::max(b, std::min(j + kMinNeighbours, kAllCurveSamples - 1));
            const double reach = std::max(g.x[size_t(j)] - g.x[size_t(g.first[size_t(j)])],
                                          g.x[size_t(g.last[size_t(j)])] - g.x[size_t(j)]);
            g.scale[size_t(j)] = reach * (1.0 + kFitEdge);
        }
        return g;
    }();
    return g;
}

// c of the least-squares F ≈ p + q·d + c·d² over the fit of sample i, d = x − x_i.
double fittedSecondCoefficient(std::span<const uint16_t> f, int i)
{
    const FitGeometry &g = geometry();
    const int a = g.first[size_t(i)], b = g.last[size_t(i)];
    const double x0 = g.x[size_t(i)];
    double s[5] = {}, t[3] = {};
    for (int j = a; j <= b; ++j) {
        const double d = g.x[size_t(j)] - x0, d2 = d * d, y = f[size_t(j)];
        // Biweight: a sample enters the fit with weight 0 at the edge, so the estimate
        // does not jump as the fit slides along the grid.
        const double u = d / g.scale[size_t(i)], w0 = 1.0 - u * u, w = w0 * w0 * g.width[size_t(j)];
        s[0] += w;
        s[1] += w * d;
        s[2] += w * d2;
        s[3] += w * d2 * d;
        s[4] += w * d2 * d2;
        t[0] += w * y;
        t[1] += w * y * d;
        t[2] += w * y * d2;
    }
    // Normal equations of y ≈ p + q·d + c·d², solved for c by Cramer's rule.
    const double m[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
    auto det3 = [](const double (&k)[3][3]) {
        return k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1]) - k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0])
            + k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
    };
    const double d = det3(m);
    if (d == 0.0)
        return 0.0;
    const double mc[3][3] = {{s[0], s[1], t[0]}, {s[1], s[2], t[1]}, {s[2], s[3], t[2]}};
    return det3(mc) / d;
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
    if (i < 0 || size_t(i) >= samples.size() || size_t(g.last[size_t(i)]) >= samples.size())
        return std::nullopt;
    const double amp = amplitude(samples);
    if (amp <= 0.0)
        return std::nullopt;
    return 2.0 * fittedSecondCoefficient(samples, i) / amp;
}

std::optional<DetectedStep> detectStep(std::span<const uint16_t> samples, StepWindow window)
{
    const size_t n = std::min(samples.size(), size_t(kAllCurveSamples));
    samples = samples.first(n);
    const double amp = amplitude(samples);
    if (n == 0 || amp <= 0.0)
        return std::nullopt;
    const FitGeometry &g = geometry();
    int from = -1, to = -1;
    for (int j = 0; j < int(n); ++j) {
        const double ms = double(sampleTimeUs(j)) / 1000.0;
        if (ms >= window.fromMs && ms <= window.toMs) {
            if (from < 0)
                from = j;
            to = j;
        }
    }
    if (from < 0 || size_t(g.last[size_t(to)]) >= n)
        return std::nullopt;
    int best = -1;
    double bestC = 0.0;
    for (int j = from; j <= to; ++j) {
        const double c = fittedSecondCoefficient(samples, j);
        if (best < 0 || c < bestC) {
            best = j;
            bestC = c;
        }
    }
    if (best == from || best == to || 2.0 * bestC / amp > kStepMinCurvature)
        return std::nullopt;
    return DetectedStep{best, double(sampleTimeUs(best)) / 1000.0, double(samples[size_t(best)])};
}

} // namespace corvane
