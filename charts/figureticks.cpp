// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/figureticks.h"

#include "charts/axisrange.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// On logarithmic axes this is relative: the ends are scaled by 1 ± kEdge. On linear axes, times
// the step and 1e3, it becomes the absolute slack.
constexpr double kEdge = 1e-9;  // a tick this close to an end of the axis is on it

// Only a leading hyphen becomes U+2212. The minus inside an exponent such as "1e-07" is left as it
// is.
QString withMinusSign(QString text)
{
    if (text.startsWith(QLatin1Char('-')))
        text[0] = QChar(0x2212);
    return text;
}

// Up to six significant digits, in the shortest form: 10, 2.5, 0.01.
QString shortNumber(double v)
{
    return withMinusSign(QString::number(v, 'g', 6));
}

// Time labels take precedence over the scale. Logarithmic labels use the shortest form and ignore
// `decimals`.
QString labelFor(const FigureAxis &axis, double v, int decimals)
{
    if (axis.labels == FigureLabels::TimeUs)
        return timeLabelUs(v);
    if (axis.scale == AxisScale::Logarithmic)
        return shortNumber(v);
    return figureNumber(v, decimals);
}

} // namespace

// The unit is chosen on |us|, so negative times read like positive ones: -2500 gives "−2.5 ms".
QString timeLabelUs(double us)
{
    const double a = std::fabs(us);
    if (a >= 1e6)
        return shortNumber(us / 1e6) + QStringLiteral(" s");
    if (a >= 1e3)
        return shortNumber(us / 1e3) + QStringLiteral(" ms");
    return shortNumber(us) + QStringLiteral(" µs");
}

QString figureNumber(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 9);
    const double scale = std::pow(10.0, decimals);
    // Rounding happens before the zero test, so -0.004 at 2 decimals becomes -0 and is then reset
    // to +0.
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        rounded = 0;  // no "−0.00"
    return withMinusSign(QString::number(rounded, 'f', decimals));
}

std::vector<FigureTick> figureTicks(const FigureAxis &axis)
{
    std::vector<FigureTick> ticks;
    // An empty, reversed, NaN or infinite range gives no ticks.
    if (!(axis.max > axis.min) || !std::isfinite(axis.min) || !std::isfinite(axis.max))
        return ticks;
    if (axis.scale == AxisScale::Logarithmic) {
        if (axis.min <= 0)
            return ticks;
        // kEdge stops a log10 that lands just under a whole number, such as 2.9999… for 1000, from
        // flooring one decade too low.
        const int first = int(std::floor(std::log10(axis.min) + kEdge));
        const int last = int(std::floor(std::log10(axis.max) + kEdge));
        for (int e = first; e <= last; ++e) {
            const double decade = std::pow(10.0, e);
            for (int m = 1; m <= 9; ++m) {
                const double v = m * decade;
                // Example: min 3, max 2000. Decades 0..3 are visited, 1 and 2 are skipped, 3..9,
                // 10..90, 100..900, 1000 and 2000 are kept. Only 10, 100 and 1000 are labelled.
                if (v < axis.min * (1 - kEdge) || v > axis.max * (1 + kEdge))
                    continue;
                ticks.push_back({v, m == 1 ? labelFor(axis, v, 0) : QString(), m == 1});
            }
        }
        return ticks;
    }
    const double step = niceTickInterval(axis.max - axis.min);
    if (!(step > 0))
        return ticks;
    // Example: a step of 0.2 gives floor(−0.699) = −1, so 1 decimal. A step of 50 gives −1, which
    // is clamped to 0.
    const int decimals = std::clamp(int(-std::floor(std::log10(step) + kEdge)), 0, 6);
    const double slack = step * kEdge * 1e3;
    // The loop starts at the first multiple of the step not below min less the slack. The 100-tick
    // cap bounds the loop whatever the step.
    for (double k = std::ceil((axis.min - slack) / step);; ++k) {
        const double v = k * step;
        if (v > axis.max + slack || ticks.size() > 100)
            break;
        // ceil of a small negative number can give −0, which makes k·step −0 as well. It is stored
        // as +0.
        ticks.push_back({v == 0 ? 0.0 : v, labelFor(axis, v, decimals), true});
    }
    return ticks;
}

} // namespace corvane
