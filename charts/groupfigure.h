// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One parameter's treatment groups as a figure: mean ± SD as bars or dots, every single
// value as a point, the letters above. What the JIP page's group view saves.
#include "analysis/statistics.h"
#include "charts/figure.h"

#include <QString>

#include <span>

namespace corvane {

// `names[i]`, `values[i]` and `results[i]` describe group i, in the order drawn; the
// control is the group `control` (or none when it is out of range).
Figure groupFigure(const QString &parameter, const QString &unit, std::span<const QString> names,
                   std::span<const GroupValues> values, std::span<const GroupComparison> results, size_t control,
                   FigureGroupStyle style);

// The vertical range that holds every bar (from 0), whisker, point and, above the
// highest, a line of letters.
void groupAxisRange(const Figure &figure, double &min, double &max);

} // namespace corvane
