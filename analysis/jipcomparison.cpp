// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/jipcomparison.h"

#include "analysis/curvehelpers.h"
#include "analysis/curvenormalise.h"

#include <algorithm>
#include <cmath>

namespace corvane {

std::vector<OjipMarker> ojipMarkers(const JipSet &set)
{
    std::vector<OjipMarker> m(kFixedOjipMarkers.begin(), kFixedOjipMarkers.end());
    // Entry 1 of the fixed markers is K, which is moved from its fixed 270 µs to the set's own K
    // time.
    m[1].timeUs = kTimeUs(set.kTime);
    if (const auto &tfm = set[JipParam::tFm])
        m.push_back({'P', *tfm * 1000.0});
    return m;
}

std::vector<OjipMarker> detectedSteps(const JipSet &set)
{
    std::vector<OjipMarker> m;
    if (const auto &t = set[JipParam::tJCurve])
        m.push_back({'J', *t * 1000.0});
    if (const auto &t = set[JipParam::tICurve])
        m.push_back({'I', *t * 1000.0});
    return m;
}

std::optional<double> relativeValue(const std::optional<double> &value, const std::optional<double> &control)
{
    // A zero control is rejected before dividing. isfinite then catches overflow, for example
    // 1e300 / 1e-300.
    if (!value || !control || *control == 0.0)
        return std::nullopt;
    const double r = *value / *control;
    if (!std::isfinite(r))
        return std::nullopt;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

JipValues relativeValues(const JipSet &set, const JipSet &control)
{
    JipValues r;
    // Parameters are matched by position, so each relative value divides a parameter by the same
    // parameter of the control.
    for (size_t p = 0; p < r.size(); ++p)
        r[p] = relativeValue(set.values[p], control.values[p]);
    return r;
}

RadarValues radarValues(const JipValues &relative)
{
    RadarValues r;
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = relative[size_t(kRadarParams[i])];
    return r;
}

VtCurve vtCurve(const MeasurementBuffer &buffer, uint32_t headerOffset, const JipSet &set)
{
    VtCurve c;
    // The set already knows whether there is a curve and whether Fm is above F0.
    if (set.flags.has(QualityFlag::NoCurve) || set.flags.has(QualityFlag::FmNotAboveF0))
        return c;
    // Both flags were checked above, so F0 and Fm are present and fv is positive. With F0 = 400
    // and Fm = 2000, a sample of 1200 maps to 0.5.
    const double f0 = *set[JipParam::F0], fv = *set[JipParam::Fm] - f0;
    const OjipSequence seq = ojipSequence(buffer, headerOffset);
    c.values.resize(size_t(seq.count));
    for (int j = 0; j < seq.count; ++j)
        c.values[size_t(j)] = (double(seq.s[size_t(j)]) - f0) / fv;
    return c;
}

namespace {

VtCurve normalisedCurve(const MeasurementBuffer &buffer, uint32_t headerOffset, const JipSet &set,
                        const std::optional<double> &end)
{
    VtCurve c;
    if (set.flags.has(QualityFlag::NoCurve))
        return c;
    // The span is empty when Fj or FK is absent or not above F0, and the curve is then absent.
    const CurveNormaliser n = normaliserTo(*set[JipParam::F0], end);
    if (!n.span)
        return c;
    const OjipSequence seq = ojipSequence(buffer, headerOffset);
    c.values.resize(size_t(seq.count));
    for (int j = 0; j < seq.count; ++j)
        c.values[size_t(j)] = *n(double(seq.s[size_t(j)]));
    return c;
}

} // namespace

VtCurve wokCurve(const MeasurementBuffer &buffer, uint32_t headerOffset, const JipSet &set)
{
    return normalisedCurve(buffer, headerOffset, set, set[JipParam::FK]);
}

VtCurve wojCurve(const MeasurementBuffer &buffer, uint32_t headerOffset, const JipSet &set)
{
    return normalisedCurve(buffer, headerOffset, set, set[JipParam::Fj]);
}

VtCurve deltaVt(const VtCurve &curve, const VtCurve &control)
{
    VtCurve d;
    // Only the samples both curves have are compared: a 208-sample curve against a 118-sample
    // control gives 118 differences. An absent curve on either side gives an absent ΔVt.
    const size_t n = std::min(curve.values.size(), control.values.size());
    d.values.resize(n);
    for (size_t j = 0; j < n; ++j) {
        const double v = curve.values[j] - control.values[j];
        d.values[j] = v == 0.0 ? 0.0 : v;
    }
    return d;
}

void JipComparison::build(const MeasurementBuffer &buffer, std::span<const RecordEntry> index, std::span<const int> lines,
                          KTime k)
{
    m_kTime = k;
    m_lines.clear();
    m_lines.reserve(lines.size());
    for (int line : lines) {
        // List indexes outside the index are skipped. lines() can then be shorter than the ticked
        // list, so a position in it need not equal its list index.
        if (line < 0 || size_t(line) >= index.size())
            continue;
        JipLine l;
        l.line = line;
        l.offset = index[size_t(line)].offset;
        l.colour = index[size_t(line)].colour;
        // The set is computed first because the three curves read its flags and its F0, Fm, FK and
        // Fj.
        l.set = jipTest(buffer, l.offset, k);
        l.vt = vtCurve(buffer, l.offset, l.set);
        l.wok = wokCurve(buffer, l.offset, l.set);
        l.woj = wojCurve(buffer, l.offset, l.set);
        m_lines.push_back(std::move(l));
    }
    // Any earlier control is dropped, and the derived views are sized to the new lines.
    setControl(-1);
}

void JipComparison::setControl(int position)
{
    // A position outside lines() means no control.
    m_control = position >= 0 && size_t(position) < m_lines.size() ? position : -1;
    const size_t n = m_lines.size();
    // Every derived view holds one absent entry per line even without a control, so it can be
    // indexed like lines().
    m_relative.assign(n, JipValues{});
    m_radar.assign(n, RadarValues{});
    m_delta.assign(n, VtCurve{});
    m_deltaWok.assign(n, VtCurve{});
    m_deltaWoj.assign(n, VtCurve{});
    if (m_control < 0)
        return;
    const JipLine &c = m_lines[size_t(m_control)];
    for (size_t i = 0; i < n; ++i) {
        // The control line is compared with itself too, which gives relative values of 1 where its
        // own value is non-zero, and zero differences.
        m_relative[i] = relativeValues(m_lines[i].set, c.set);
        m_radar[i] = radarValues(m_relative[i]);
        m_delta[i] = corvane::deltaVt(m_lines[i].vt, c.vt);
        m_deltaWok[i] = corvane::deltaVt(m_lines[i].wok, c.wok);
        m_deltaWoj[i] = corvane::deltaVt(m_lines[i].woj, c.woj);
    }
}

} // namespace corvane
