// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The J and I steps found on the curve rather than at the instrument's fixed 2 ms and
// 30 ms: the point of most negative curvature of F over log10 time inside a window,
// after a local quadratic fit over ±0.15 decades (the light smoothing).
//
// Conventions (docs/jip-test.md, "J and I found on the curve"):
// - curvature at sample i = 2·c of the weighted least-squares fit F ≈ a + b·d + c·d²,
//   d = x − x_i, x = log10(t/ms), over the samples with |d| ≤ 0.15 and at least two
//   neighbours on each side; weight of sample j = (1 − (d/s)²)² · (x_{j+1} − x_{j−1})/2,
//   s = 1.1 × the farthest |d| of the fit; divided by the curve's amplitude
//   (maximum − minimum), so it is in amplitudes per decade²;
// - a step is the sample of most negative curvature among those with t in the window
//   (J: 0.5–5 ms, I: 10–100 ms); absent when that curvature is above −0.15, when it
//   lies on the window's first or last sample (the bend is outside), or when the fit
//   reaches a sample the curve does not have.
#include <cstdint>
#include <optional>
#include <span>

namespace corvane {

struct StepWindow
{
    double fromMs;
    double toMs;
};
inline constexpr StepWindow kJWindow{0.5, 5.0};
inline constexpr StepWindow kIWindow{10.0, 100.0};
// Half-width of the fit in decades, and the curvature a shoulder must reach.
inline constexpr double kStepFitHalfWidth = 0.15;
inline constexpr double kStepMinCurvature = -0.15;

struct DetectedStep
{
    int index = 0;      // sample, from 0
    double timeMs = 0;  // its exact time
    double F = 0;       // the sample's own value (not the fitted one)
};

// Curvature of the fitted curve at sample i (amplitudes per decade²); empty when the
// curve is flat or the fit would reach past `samples`.
std::optional<double> stepCurvature(std::span<const uint16_t> samples, int i);

// The step in `window` on the curve `samples` (sample j at sampleTimeUs(j)).
std::optional<DetectedStep> detectStep(std::span<const uint16_t> samples, StepWindow window);

// J and I of one curve, its amplitude found once.
struct DetectedSteps
{
    std::optional<DetectedStep> J, I;
};
DetectedSteps detectJAndI(std::span<const uint16_t> samples);

} // namespace corvane
