// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/jipfigure.h"

#include "data/timebase.h"

#include <algorithm>

namespace corvane {

std::span<const NormalisedViewInfo> normalisedViews()
{
    // The array is static, so the returned span stays valid after the call. A view missing here
    // gets an empty y title in normalisedFigure.
    static const NormalisedViewInfo views[] = {
        {VtView::Vt, QStringLiteral("V (rel.)")},
        {VtView::DeltaVt, QStringLiteral("ΔV (rel.)")},
        {VtView::Wok, QStringLiteral("W_OK (rel.)")},
        {VtView::DeltaWok, QStringLiteral("ΔW_OK (rel.)")},
        {VtView::Woj, QStringLiteral("W_OJ (rel.)")},
        {VtView::DeltaWoj, QStringLiteral("ΔW_OJ (rel.)")},
    };
    return views;
}

Figure normalisedFigure(const JipComparison &cmp, VtView view, std::span<const QString> names)
{
    Figure f;
    // `scratch` must outlive `curves`, because for the Vt, W_OK and W_OJ views `curves` refers
    // into it.
    std::vector<VtCurve> scratch;
    const std::vector<VtCurve> &curves = vtCurvesOf(cmp, view, scratch);
    const AxisSetup a = vtAxes(curves, view);
    // Both calls to normalisedViews() return spans over the same static array, so the found
    // iterator and end() compare correctly.
    const auto info = std::find_if(normalisedViews().begin(), normalisedViews().end(),
                                   [&](const NormalisedViewInfo &v) { return v.view == view; });
    f.x = {QStringLiteral("t"), AxisScale::Logarithmic, a.xMin, a.xMax, FigureLabels::TimeUs};
    f.y = {info != normalisedViews().end() ? info->yTitle : QString(), AxisScale::Linear, a.yMin, a.yMax,
           FigureLabels::Number};
    // Each OJIP line's mark keeps only its letter as its text.
    for (const OjipMarker &m : vtMarks(cmp, view).lines)
        f.marks.push_back({m.timeUs, QString(QLatin1Char(m.letter))});
    // The loop stops at the shorter of the curves and the comparison's lines.
    for (size_t i = 0; i < curves.size() && i < cmp.lines().size(); ++i) {
        FigureCurve c;
        c.name = i < names.size() ? names[i] : QString();
        c.listColour = cmp.lines()[i].colour;
        c.control = int(i) == cmp.control();
        for (size_t j = 0; j < curves[i].values.size(); ++j)
            c.points.emplace_back(double(sampleTimeUs(int(j))), curves[i].values[j]);
        f.curves.push_back(std::move(c));
    }
    return f;
}

Figure radarFigure(const JipComparison &cmp, std::span<const QString> names)
{
    Figure f;
    f.kind = FigureKind::Radar;
    for (const QString &n : radarAxisNames())
        f.spokeNames << n;
    // `control()` is passed as the row to skip, so the outer ring follows the compared lines, not
    // the control.
    f.radarOuter = radarOuter(cmp.radar(), cmp.control());
    f.radarStep = radarRingStep(f.radarOuter);
    for (size_t i = 0; i < cmp.lines().size(); ++i) {
        FigureCurve c;
        c.name = i < names.size() ? names[i] : QString();
        c.listColour = cmp.lines()[i].colour;
        c.control = int(i) == cmp.control();
        // A line with no radar row gets an empty spoke list.
        if (i < cmp.radar().size())
            c.spokes.assign(cmp.radar()[i].begin(), cmp.radar()[i].end());
        f.curves.push_back(std::move(c));
    }
    return f;
}

} // namespace corvane
