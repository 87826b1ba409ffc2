// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/bezier.h"

namespace corvane {

// Evaluates the cubic Bernstein form at t = k/32 for k = 0..32, so each group adds 33 points; at t
// = 0 only b0 is 1, so the first point is exactly p[0], and at t = 1 the last is exactly p[3].
void appendBezierGroup(const QPointF *p, std::vector<QPointF> &out)
{
    for (int k = 0; k <= kBezierPieces; ++k) {
        const double t = double(k) / kBezierPieces;
        const double u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        out.emplace_back(b0 * p[0].x() + b1 * p[1].x() + b2 * p[2].x() + b3 * p[3].x(),
                         b0 * p[0].y() + b1 * p[1].y() + b2 * p[2].y() + b3 * p[3].y());
    }
}

std::vector<QPointF> bezierPolyline(std::span<const QPointF> points)
{
    std::vector<QPointF> out;
    // Seven points give (7 - 1) / 3 = 2 groups and 2 × 32 + 1 = 65 output points; the seventh
    // point closes the second group.
    const int groups = bezierGroups(int(points.size()));
    if (groups == 0)
        return out;
    out.reserve(size_t(groups) * kBezierPieces + 1);
    for (int g = 0; g < groups; ++g) {
        if (g > 0)
            out.pop_back();  // the shared end point is already there
        // Group g reads points 3g to 3g + 3, which bezierGroups keeps inside the span.
        appendBezierGroup(points.data() + 3 * g, out);
    }
    return out;
}

} // namespace corvane
