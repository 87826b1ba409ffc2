// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a figure's axis ticks go and what they read, kept out of the paint code.
#include "charts/figure.h"

#include <QString>

#include <vector>

namespace corvane {

struct FigureTick
{
    double value = 0;
    QString label;  // empty on a minor tick
    bool major = true;
};

// A logarithmic axis: every decade labelled, 2..9 of each decade as minor ticks. A
// linear axis: 1, 2 or 5 × 10^k apart, at most 8 intervals, labels with the decimals
// that step needs. Only ticks inside [min, max].
std::vector<FigureTick> figureTicks(const FigureAxis &axis);

// "10 µs", "100 µs", "1 ms", "2.5 ms", "1 s": a time in µs in the largest unit that keeps
// it at 1 or more.
QString timeLabelUs(double us);

// A number with `decimals` decimals, U+2212 for the minus sign and no "−0".
QString figureNumber(double value, int decimals);

} // namespace corvane
