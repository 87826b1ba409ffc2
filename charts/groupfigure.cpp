// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/groupfigure.h"

#include <algorithm>
#include <cmath>

namespace corvane {

Figure groupFigure(const QString &parameter, const QString &unit, std::span<const QString> names,
                   std::span<const GroupValues> values, std::span<const GroupComparison> results, size_t control,
                   FigureGroupStyle style)
{
    Figure f;
    f.kind = FigureKind::Groups;
    f.groupStyle = style;
    f.y.title = unit.isEmpty() ? parameter : parameter + QStringLiteral(" / ") + unit;
    // Groups beyond the shortest of the three spans are dropped.
    const size_t n = std::min({names.size(), values.size(), results.size()});
    for (size_t g = 0; g < n; ++g) {
        FigureGroup fg;
        fg.name = names[g];
        fg.mean = results[g].describe.mean;
        fg.sd = results[g].describe.sd;
        fg.values = values[g].values;
        fg.letter = QString::fromStdString(results[g].letter);
        // A `control` that is out of range matches no `g`, so no group is marked.
        fg.control = g == control;
        f.groups.push_back(std::move(fg));
    }
    // The range is computed only after every group is in, and it reads `groupStyle`, which is set
    // above.
    groupAxisRange(f, f.y.min, f.y.max);
    return f;
}

void groupAxisRange(const Figure &figure, double &min, double &max)
{
    // Non-finite values, means and mean ± SD bounds are skipped. If nothing finite remains, the
    // range is 0..1.
    double lo = INFINITY, hi = -INFINITY;
    const auto take = [&](double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    for (const FigureGroup &g : figure.groups) {
        for (double v : g.values)
            take(v);
        if (g.mean) {
            take(*g.mean);
            if (g.sd) {
                take(*g.mean - *g.sd);
                take(*g.mean + *g.sd);
            }
        }
    }
    if (!std::isfinite(lo)) {
        min = 0;
        max = 1;
        return;
    }
    // Bars stand on zero.
    if (figure.groupStyle == FigureGroupStyle::Bars) {
        // Widening to zero on both sides means bars of negative values hang from zero too.
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }
    double span = hi - lo;
    // With a single value, span = |hi|. For example, every value 4 in dots gives span 4 and a
    // range of 3.8..4.6. All zeros give span 1.
    if (span <= 0)
        span = std::fabs(hi) > 0 ? std::fabs(hi) : 1.0;
    // Bars whose values are all ≥ 0 start exactly at 0. If any value is negative, lo < 0 and
    // padding is added below it.
    const bool fromZero = figure.groupStyle == FigureGroupStyle::Bars && lo == 0.0;
    min = fromZero ? 0.0 : lo - 0.05 * span;
    // Example: bars spanning 0..10 give min 0 and max 11.5.
    max = hi + 0.15 * span;  // the letters' line
}

} // namespace corvane
