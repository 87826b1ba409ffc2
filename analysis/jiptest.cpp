// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/jiptest.h"

#include "analysis/curvehelpers.h"
#include "analysis/jipsteps.h"
#include "data/timebase.h"
#include "data/record.h"
#include "data/recordtext.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

using P = JipParam;
using Value = std::optional<double>;

constexpr std::array<JipParamInfo, kJipParams> kInfo = {{
    {"F0", "F0_counts", "counts"},
    {"Fj", "Fj_counts", "counts"},
    {"Fi", "Fi_counts", "counts"},
    {"Fm", "Fm_counts", "counts"},
    {"F20us", "F20us_counts", "counts"},
    {"FK", "FK_counts", "counts"},
    {"tFm", "tFm_ms", "ms"},
    {"Fv", "Fv_counts", "counts"},
    {"Fv/Fm", "Fv_Fm", ""},
    {"Fv/F0", "Fv_F0", ""},
    {"Vj", "Vj", ""},
    {"Vi", "Vi", ""},
    {"Mo", "Mo_per_ms", "1/ms"},
    {"WK", "WK", ""},
    {"Area", "Area_counts_ms", "counts*ms"},
    {"Sm", "Sm_ms", "ms"},
    {"N", "N", ""},
    {"Ss", "Ss_ms", "ms"},
    {"phiPo", "phiPo", ""},
    {"psiEo", "psiEo", ""},
    {"phiEo", "phiEo", ""},
    {"phiDo", "phiDo", ""},
    {"deltaRo", "deltaRo", ""},
    {"phiRo", "phiRo", ""},
    {"ABS/RC", "ABS_RC_per_ms", "1/ms"},
    {"TRo/RC", "TRo_RC_per_ms", "1/ms"},
    {"ETo/RC", "ETo_RC_per_ms", "1/ms"},
    {"DIo/RC", "DIo_RC_per_ms", "1/ms"},
    {"REo/RC", "REo_RC_per_ms", "1/ms"},
    {"ABS/CSo", "ABS_CSo_counts", "counts"},
    {"TRo/CSo", "TRo_CSo_counts", "counts"},
    {"ETo/CSo", "ETo_CSo_counts", "counts"},
    {"DIo/CSo", "DIo_CSo_counts", "counts"},
    {"RC/CSo", "RC_CSo_counts", "counts"},
    {"PIabs", "PIabs", ""},
    {"PItotal", "PItotal", ""},
    {"RC/ABS", "RC_ABS", ""},
    {"REo/CSo", "REo_CSo_counts", "counts"},
    {"ABS/CSm", "ABS_CSm_counts", "counts"},
    {"TRo/CSm", "TRo_CSm_counts", "counts"},
    {"ETo/CSm", "ETo_CSm_counts", "counts"},
    {"DIo/CSm", "DIo_CSm_counts", "counts"},
    {"REo/CSm", "REo_CSm_counts", "counts"},
    {"RC/CSm", "RC_CSm_counts", "counts"},
    {"VK", "VK", ""},
    {"VL", "VL", ""},
    {"Sm/tFm", "Sm_tFm", ""},
    {"Vav", "Vav", ""},
    {"gammaRC", "gammaRC", ""},
    {"DFabs", "DFabs_ln", "ln"},
    {"DFtotal", "DFtotal_ln", "ln"},
    {"tJ(curve)", "tJ_curve_ms", "ms"},
    {"FJ(curve)", "FJ_curve_counts", "counts"},
    {"tI(curve)", "tI_curve_ms", "ms"},
    {"FI(curve)", "FI_curve_counts", "counts"},
}};

constexpr int kSampleF20us = 1;
constexpr int kSampleF150us = 14;
constexpr int kSampleF2ms = 46;
constexpr int kSampleF30ms = 83;

// a / b, absent when either is absent or b is 0.
Value ratio(Value a, Value b)
{
    if (!a || !b || *b == 0.0)
        return std::nullopt;
    return *a / *b;
}

Value times(Value a, Value b)
{
    if (!a || !b)
        return std::nullopt;
    return *a * *b;
}

Value minus(Value a, Value b)
{
    if (!a || !b)
        return std::nullopt;
    return *a - *b;
}

Value oneMinus(Value a)
{
    return minus(1.0, a);
}

// Natural logarithm, absent for a value that is not positive.
Value ln(Value a)
{
    if (!a || *a <= 0.0)
        return std::nullopt;
    return std::log(*a);
}

// How many samples of the sequence lie before the end of a file cut short: the curve
// block's words come first, the extension's behind them, so the cut ones are a tail.
int intactSamples(const MeasurementBuffer &buffer, const RecordHeader &h, const OjipSequence &seq)
{
    const uint64_t end = buffer.fileEnd();
    if (end == kBufferSize)
        return seq.count;  // nothing was cut: an upload or a whole file
    auto wordEnd = [](uint64_t block, int k) { return block + kFirstSampleByte + 2 * uint64_t(k) + 2; };
    const uint64_t curve = *h.firstCurveBlock();
    for (int j = 0; j < seq.count; ++j) {
        const uint64_t e = j < kCurveSamples ? wordEnd(curve, j) : wordEnd(curve + kBlockSize, j - kCurveSamples);
        if (e > end)
            return j;
    }
    return seq.count;
}

// The longest run of consecutive samples at the maximum, which first occurs at `from`.
int longestRunAt(const OjipSequence &seq, int from, int count, uint16_t value)
{
    int best = 0, run = 0;
    for (int j = from; j < count; ++j) {
        run = seq.s[size_t(j)] == value ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

bool deviates(const std::optional<double> &curve, double stored)
{
    return curve && std::fabs(*curve - stored) > kDeviationLimit * stored;
}

// Linear-time complementary area up to the peak, sample times exact in ms.
double complementaryArea(const OjipSequence &seq, const Peak &peak, double fm)
{
    double area = 0.0;
    for (int j = 0; j < peak.index; ++j) {
        const double dt = double(sampleTimeUs(j + 1) - sampleTimeUs(j)) / 1000.0;
        area += ((fm - seq.s[size_t(j)]) + (fm - seq.s[size_t(j + 1)])) * 0.5 * dt;
    }
    return area;
}

} // namespace

std::span<const JipParamInfo> jipParamInfo()
{
    return kInfo;
}

std::optional<KTime> kTimeFromText(std::string_view text)
{
    if (text == "270")
        return KTime::At270us;
    if (text == "300")
        return KTime::At300us;
    return std::nullopt;
}

int kSample(KTime k)
{
    return kTimeUs(k) / 10 - 1;  // 10 µs apart from 10 µs up to 300 µs
}

JipInputs jipInputs(const MeasurementBuffer &buffer, uint32_t headerOffset, KTime k)
{
    const RecordHeader h(buffer, headerOffset);
    JipInputs in;
    in.kTime = k;
    in.badTime = !isPlausibleTime(h);
    in.F0 = h.F0();
    in.Fj = h.Fj();
    in.Fi = h.Fi();
    in.Fm = h.Fm();
    if (h.Kind() == Kind::PulseTransient)
        in.quenching = JipInputs::Quenching{double(h.FmP()), double(h.Fs()), double(h.F0P())};
    // Without a continuation block behind the header, the next block belongs to
    // another record (or to nothing): never read it as a curve.
    if (!h.hasCurve()) {
        in.noCurve = true;
        return in;
    }
    const OjipSequence seq = ojipSequence(buffer, headerOffset);
    // Words past the end of a cut file read 65535: they are no samples, and every
    // value that needs one of them is absent rather than made from them.
    const int intact = intactSamples(buffer, h, seq);
    in.cut = intact < seq.count;
    auto sample = [&](int j) -> std::optional<double> {
        if (j >= intact)
            return std::nullopt;
        return double(seq.s[size_t(j)]);
    };
    in.F20us = sample(kSampleF20us);
    in.F150us = sample(kSampleF150us);
    in.FK = sample(kSample(k));
    in.F2ms = sample(kSampleF2ms);
    in.F30ms = sample(kSampleF30ms);
    for (int j = 0; j < intact; ++j)
        in.overflow = in.overflow || seq.s[size_t(j)] == 0xFFFF;
    const std::span<const uint16_t> curve(seq.s.data(), size_t(intact));
    const DetectedSteps steps = detectJAndI(curve);
    if (steps.J) {
        in.tJMs = steps.J->timeMs;
        in.FJ = steps.J->F;
    }
    if (steps.I) {
        in.tIMs = steps.I->timeMs;
        in.FI = steps.I->F;
    }
    // The maximum and everything built on it need the whole curve.
    if (in.cut)
        return in;
    const Peak peak = findPeak(seq);
    in.curveMax = double(peak.value);
    in.tFmMs = double(sampleTimeUs(peak.index)) / 1000.0;
    in.areaMs = complementaryArea(seq, peak, in.Fm);
    in.peakAtLastSample = peak.index == seq.count - 1;
    in.plateau = longestRunAt(seq, peak.index, seq.count, peak.value) >= kPlateauSamples;
    return in;
}

JipSet jipFromInputs(const JipInputs &in)
{
    JipSet r;
    r.kTime = in.kTime;
    auto &v = r.values;
    auto set = [&v](P p, Value x) { v[size_t(p)] = x; };
    auto get = [&v](P p) { return v[size_t(p)]; };

    const bool variable = in.Fm > in.F0;
    set(P::F0, in.F0);
    set(P::Fj, in.Fj);
    set(P::Fi, in.Fi);
    set(P::Fm, in.Fm);
    set(P::F20us, in.F20us);
    set(P::FK, in.FK);
    set(P::tFm, in.tFmMs);
    set(P::Fv, in.Fm - in.F0);
    // Every value built on Fv needs a positive Fv: a negative one gives numbers from garbage.
    const Value fv = variable ? Value(in.Fm - in.F0) : std::nullopt;
    // Fv/Fm = (Fm − F0)/Fm
    set(P::FvFm, ratio(fv, in.Fm));
    // Fv/F0 = (Fm − F0)/F0
    set(P::FvF0, ratio(fv, in.F0));
    // Vj = (Fj − F0)/Fv, Vi = (Fi − F0)/Fv: relative variable fluorescence at 2 ms and 30 ms
    set(P::Vj, ratio(in.Fj - in.F0, fv));
    set(P::Vi, ratio(in.Fi - in.F0, fv));
    // Mo = 4·(FK − F0)/Fv, ms⁻¹: the slope of V over the 0.25 ms from 20 µs to FK's 270 µs
    // (Strasser et al. 2004); with K at 300 µs, the instrument program's Mo
    set(P::Mo, ratio(times(4.0, minus(in.FK, in.F0)), fv));
    // WK = (FK − F0)/(Fj − F0)
    set(P::WK, ratio(minus(in.FK, in.F0), in.Fj - in.F0));
    // Area = ∫(Fm − F(t)) dt, linear time in ms, first sample to tFm
    set(P::Area, in.areaMs);
    // Sm = Area/Fv: normalised complementary area (ms)
    set(P::Sm, ratio(in.areaMs, fv));
    // N = Sm·Mo/Vj: turnovers of QA up to tFm
    set(P::N, ratio(times(get(P::Sm), get(P::Mo)), get(P::Vj)));
    // Ss = Vj/Mo: normalised area of a single turnover (ms)
    set(P::Ss, ratio(get(P::Vj), get(P::Mo)));
    // φPo = 1 − F0/Fm, φDo = F0/Fm (both need Fm above F0, so φPo + φDo = 1 whenever shown)
    set(P::PhiPo, variable ? oneMinus(ratio(in.F0, in.Fm)) : std::nullopt);
    set(P::PhiDo, variable ? ratio(in.F0, in.Fm) : std::nullopt);
    // ψEo = 1 − Vj; φEo = φPo·ψEo; δRo = (1 − Vi)/(1 − Vj); φRo = φPo·(1 − Vi)
    set(P::PsiEo, oneMinus(get(P::Vj)));
    set(P::PhiEo, times(get(P::PhiPo), get(P::PsiEo)));
    set(P::DeltaRo, ratio(oneMinus(get(P::Vi)), oneMinus(get(P::Vj))));
    set(P::PhiRo, times(get(P::PhiPo), oneMinus(get(P::Vi))));
    // Specific fluxes per reaction centre (ms⁻¹): TRo/RC = Mo/Vj, ABS/RC = (Mo/Vj)/φPo,
    // ETo/RC = (Mo/Vj)·ψEo, DIo/RC = ABS/RC − TRo/RC, REo/RC = (Mo/Vj)·(1 − Vi)
    const Value trRc = ratio(get(P::Mo), get(P::Vj));
    set(P::TRoRC, trRc);
    set(P::AbsRC, ratio(trRc, get(P::PhiPo)));
    set(P::EToRC, times(trRc, get(P::PsiEo)));
    set(P::DIoRC, minus(get(P::AbsRC), trRc));
    set(P::REoRC, times(trRc, oneMinus(get(P::Vi))));
    // Phenomenological fluxes per cross section, taking ABS/CSo = F0
    set(P::AbsCSo, in.F0);
    set(P::TRoCSo, times(get(P::PhiPo), in.F0));
    set(P::EToCSo, times(get(P::PhiEo), in.F0));
    set(P::DIoCSo, minus(in.F0, get(P::TRoCSo)));
    // RC/CSo = φPo·(Vj/Mo)·F0
    set(P::RCCSo, times(times(get(P::PhiPo), get(P::Ss)), in.F0));
    // PIabs = (RC/ABS)·[φPo/(1 − φPo)]·[ψEo/(1 − ψEo)], RC/ABS = φPo·Vj/Mo
    const Value rcAbs = times(get(P::PhiPo), get(P::Ss));
    set(P::PIabs, times(times(rcAbs, ratio(get(P::PhiPo), oneMinus(get(P::PhiPo)))),
                        ratio(get(P::PsiEo), oneMinus(get(P::PsiEo)))));
    // PItotal = PIabs·δRo/(1 − δRo)
    set(P::PItotal, times(get(P::PIabs), ratio(get(P::DeltaRo), oneMinus(get(P::DeltaRo)))));
    set(P::RCABS, rcAbs);
    // REo/CSo = φRo·ABS/CSo (Strasser et al. 2004, the flux to PSI end acceptors)
    set(P::REoCSo, times(get(P::PhiRo), in.F0));
    // Per excited cross section at Fm: ABS/CSm = Fm, each flux its yield times Fm
    set(P::AbsCSm, in.Fm);
    set(P::TRoCSm, times(get(P::PhiPo), in.Fm));
    set(P::EToCSm, times(get(P::PhiEo), in.Fm));
    set(P::DIoCSm, minus(in.Fm, get(P::TRoCSm)));
    set(P::REoCSm, times(get(P::PhiRo), in.Fm));
    // RC/CSm = φPo·(Vj/Mo)·Fm
    set(P::RCCSm, times(times(get(P::PhiPo), get(P::Ss)), in.Fm));
    // VK = (FK − F0)/Fv, VL = (F150µs − F0)/Fv: relative variable fluorescence at K and L
    set(P::VK, ratio(minus(in.FK, in.F0), fv));
    set(P::VL, ratio(minus(in.F150us, in.F0), fv));
    // Sm/tFm, and Vav = 1 − Sm/tFm: the mean V between F0 and Fm (Strasser et al. 2004)
    set(P::SmTFm, ratio(get(P::Sm), in.tFmMs));
    set(P::Vav, oneMinus(get(P::SmTFm)));
    // γRC/(1 − γRC) = RC/ABS, so γRC = (RC/ABS)/(1 + RC/ABS): the chlorophyll fraction
    // serving as PSII reaction centres
    set(P::GammaRC, ratio(rcAbs, rcAbs ? Value(1.0 + *rcAbs) : std::nullopt));
    // Driving forces: natural logarithms of the performance indexes
    set(P::DFabs, ln(get(P::PIabs)));
    set(P::DFtotal, ln(get(P::PItotal)));
    // The steps found on the curve (analysis/jipsteps); absent where it has no shoulder
    set(P::tJCurve, in.tJMs);
    set(P::FJCurve, in.FJ);
    set(P::tICurve, in.tIMs);
    set(P::FICurve, in.FI);

    // Products of huge quotients could still overflow; no inf or nan leaves this function.
    for (Value &x : v)
        if (x && !std::isfinite(*x))
            x.reset();
        else if (x && *x == 0.0)
            x = 0.0;  // no "-0" in the files

    QualityFlags &f = r.flags;
    if (!variable)
        f.raise(QualityFlag::FmNotAboveF0);
    if (!(in.F0 <= in.Fj && in.Fj <= in.Fi && in.Fi <= in.Fm))
        f.raise(QualityFlag::StepsOutOfOrder);
    if (in.peakAtLastSample)
        f.raise(QualityFlag::PeakAtLastSample);
    if (in.plateau)
        f.raise(QualityFlag::Plateau);
    if (in.overflow)
        f.raise(QualityFlag::Overflow);
    if (in.cut)
        f.raise(QualityFlag::Cut);
    if (in.FK && *in.FK < in.F0)
        f.raise(QualityFlag::FkBelowF0);
    if (deviates(in.F20us, in.F0))
        f.raise(QualityFlag::F0Deviates);
    if (deviates(in.F2ms, in.Fj))
        f.raise(QualityFlag::FjDeviates);
    if (deviates(in.F30ms, in.Fi))
        f.raise(QualityFlag::FiDeviates);
    if (deviates(in.curveMax, in.Fm))
        f.raise(QualityFlag::FmDeviates);
    if (in.quenching) {
        const JipInputs::Quenching &q = *in.quenching;
        // qN = 1 − (Fm' − F0')/(Fm − F0); ΦPSII = (Fm' − Fs)/Fm'
        if (variable && 1.0 - (q.FmP - q.F0P) / (in.Fm - in.F0) < 0.0)
            f.raise(QualityFlag::NegativeQn);
        if (q.FmP > 0 && (q.FmP - q.Fs) / q.FmP < 0.0)
            f.raise(QualityFlag::NegativePhiPsii);
        if (q.FmP > in.Fm)
            f.raise(QualityFlag::FmPAboveFm);
    }
    if (in.noCurve)
        f.raise(QualityFlag::NoCurve);
    if (in.badTime)
        f.raise(QualityFlag::BadTime);
    // A curve without a shoulder has no detected step: that is a finding, not a failure
    // (the detected steps are the last parameters).
    for (size_t p = 0; p < size_t(P::tJCurve); ++p)
        if (!v[p]) {
            f.raise(QualityFlag::Absent);
            break;
        }
    return r;
}

JipSet jipTest(const MeasurementBuffer &buffer, uint32_t headerOffset, KTime k)
{
    return jipFromInputs(jipInputs(buffer, headerOffset, k));
}

} // namespace corvane
