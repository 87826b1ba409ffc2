// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/jipgeometry.h"

#include "data/timebase.h"
#include "charts/axisrange.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane {

AxisSetup vtAxes(std::span<const VtCurve> curves, VtView view)
{
    // The same logarithmic time axis as the curve page.
    AxisSetup a = axisSetup(AxisMode::Ojip, 0);
    // Plain views start `hi` at 1 and delta views at 0. A Vt range therefore covers 0..1 even when
    // every curve stays lower.
    const bool delta = isDeltaView(view);
    double lo = 0, hi = delta ? 0.0 : 1.0;
    for (const VtCurve &c : curves)
        for (double v : c.values) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (delta) {
        // The range is made symmetric about zero and at least ±0.05: values from −0.02 to 0.03
        // give −0.05..0.05.
        const double m = std::max({std::fabs(lo), std::fabs(hi), 0.05});
        lo = -m;
        hi = m;
    }
    // A little room above and below; the ticks stay on round values from 0.
    const double pad = 0.05 * (hi - lo);
    // Example: Vt values within 0..1 get a pad of 0.05, giving −0.05..1.05.
    a.yMin = lo - pad;
    a.yMax = hi + pad;
    return a;
}

QString vtLabelFormat(const AxisSetup &axes)
{
    const double step = niceTickInterval(axes.yMax - axes.yMin);
    // The 1e-9 keeps exact powers of ten from losing a decade to rounding. A step of 0.1 gives 1
    // decimal, and a step of 5 gives 0.
    const int decimals = std::clamp(int(-std::floor(std::log10(step) + 1e-9)), 0, 6);
    return QStringLiteral("%.%1f").arg(decimals);
}

const std::vector<VtCurve> &vtCurvesOf(const JipComparison &cmp, VtView view, std::vector<VtCurve> &scratch)
{
    // Delta views return the comparison's own vectors, while the other views are copied into
    // `scratch`. The returned reference is valid only while both the comparison and the caller's
    // `scratch` live.
    switch (view) {
    case VtView::DeltaVt: return cmp.deltaVt();
    case VtView::DeltaWok: return cmp.deltaWok();
    case VtView::DeltaWoj: return cmp.deltaWoj();
    case VtView::Vt:
    case VtView::Wok:
    case VtView::Woj: break;
    }
    scratch.clear();
    for (const JipLine &l : cmp.lines())
        scratch.push_back(view == VtView::Wok ? l.wok : view == VtView::Woj ? l.woj : l.vt);
    return scratch;
}

VtMarks vtMarks(const JipComparison &cmp, VtView view)
{
    VtMarks m;
    // The fixed K marker's time is replaced by the comparison's K time, converted by kTimeUs.
    m.lines.assign(kFixedOjipMarkers.begin(), kFixedOjipMarkers.end());
    for (OjipMarker &k : m.lines)
        if (k.letter == 'K')
            k.timeUs = kTimeUs(cmp.kTime());
    const auto &lines = cmp.lines();
    std::vector<VtCurve> scratch;
    const std::vector<VtCurve> &curves = vtCurvesOf(cmp, view, scratch);
    // A sample's value on the curve at an exact sample time, if the curve has it.
    const auto at = [](const VtCurve &c, double us) -> std::optional<double> {
        for (size_t j = 0; j < c.values.size(); ++j)
            if (double(sampleTimeUs(int(j))) == us)
                return c.values[j];
        return std::nullopt;
    };
    std::optional<double> reference;
    // The control's tFm, even if empty, is tried first. If it is empty, the loop falls back to the
    // first line that has one.
    if (cmp.hasControl())
        reference = lines[size_t(cmp.control())].set[JipParam::tFm];
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto &tfm = lines[i].set[JipParam::tFm];
        if (!reference && tfm)
            reference = tfm;
        // `curves[i]` relies on vtCurvesOf giving one curve per line.
        const VtCurve &c = curves[i];
        if (c.absent())
            continue;
        // tFm and the found steps are sample times exactly: find those samples.
        if (tfm)
            if (const auto y = at(c, *tfm * 1000.0))
                m.peaks.push_back({*tfm * 1000.0, *y, lines[i].colour});
        if (isDeltaView(view))
            continue;
        for (const OjipMarker &step : detectedSteps(lines[i].set))
            if (const auto y = at(c, step.timeUs))
                m.steps.push_back({step.timeUs, *y, lines[i].colour});
    }
    // No P line is drawn when no line has a tFm.
    if (reference)
        m.lines.push_back({'P', *reference * 1000.0});
    return m;
}

double radarRingStep(double outer)
{
    // Examples: an outer ring of 1.5 gives a step of 0.25, 2 gives 0.5, and 3 gives 1.
    return outer <= 1.5 ? 0.25 : outer <= 2.0 ? 0.5 : 1.0;
}

double radarOuter(std::span<const RadarValues> values, int skip)
{
    double top = 1.0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (int(i) == skip)
            continue;
        for (const auto &v : values[i])
            if (v)
                top = std::max(top, *v);
    }
    top = std::min(top, kRadarMaxOuter);
    const double step = radarRingStep(top);
    // Example: a top of 1.8 gives step 0.5 and ceil(3.6) = 4, so the ring is 2.0. A top of 1.2
    // gives 1.25, which is raised to the 1.5 minimum.
    return std::max(1.5, std::ceil(top / step - 1e-9) * step);
}

QPointF radarPoint(int axis, int axes, double value, double outer, QPointF centre, double radius)
{
    // Axis 0 sits at −π/2, which points up on a screen whose y grows downward, so the angles run
    // clockwise. max(axes, 1) avoids a division by zero.
    const double angle = 2 * std::numbers::pi * axis / std::max(axes, 1) - std::numbers::pi / 2;
    // Negative values sit at the centre, and values above `outer` sit on the rim.
    const double r = std::clamp(value, 0.0, outer) / outer * radius;
    return {centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle)};
}

std::span<const QString> radarAxisNames()
{
    // The array's size is fixed by kRadarParams, so a parameter added there needs a name here or
    // the array is left short.
    static const std::array<QString, kRadarParams.size()> names = {
        QStringLiteral("φPo"),    QStringLiteral("ψEo"),    QStringLiteral("φEo"),    QStringLiteral("δRo"),
        QStringLiteral("ABS/RC"), QStringLiteral("TRo/RC"), QStringLiteral("ETo/RC"), QStringLiteral("DIo/RC"),
        QStringLiteral("RC/CSo"), QStringLiteral("PIabs"),  QStringLiteral("PItotal"),
    };
    return names;
}

} // namespace corvane
