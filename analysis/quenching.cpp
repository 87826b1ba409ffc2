// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/quenching.h"

#include "data/bytes.h"
#include "data/recordtext.h"
#include "data/recordwalk.h"
#include "data/timebase.h"

#include <cmath>

namespace corvane {

namespace {

using P = QuenchParam;
using Value = std::optional<double>;

template <P p>
Value valueOf(const QuenchValues &v)
{
    return v[p];
}

constexpr std::array<QuenchParamInfo, kQuenchParams> kInfo = {{
    {P::FvFm, "Fv_Fm", "", valueOf<P::FvFm>},
    {P::FvpFmp, "Fvp_Fmp", "", valueOf<P::FvpFmp>},
    {P::qP, "qP", "", valueOf<P::qP>},
    {P::qN, "qN", "", valueOf<P::qN>},
    {P::qL, "qL", "", valueOf<P::qL>},
    {P::NPQ, "NPQ", "", valueOf<P::NPQ>},
    {P::YII, "Y_II", "", valueOf<P::YII>},
    {P::YNO, "Y_NO", "", valueOf<P::YNO>},
    {P::YNPQ, "Y_NPQ", "", valueOf<P::YNPQ>},
    {P::Fmp, "Fmp", "counts", valueOf<P::Fmp>},
    {P::Fs, "Fs", "counts", valueOf<P::Fs>},
}};

constexpr P kPulseRecord[] = {P::FvFm, P::FvpFmp, P::qP, P::qN, P::qL, P::NPQ,
                              P::YII,  P::YNO,    P::YNPQ, P::Fmp, P::Fs};
constexpr P kPulseStep[] = {P::NPQ, P::YII, P::Fmp, P::Fs};
constexpr P kPostRecord[] = {P::FvFm};
constexpr P kPostStep[] = {P::NPQ, P::Fmp};

constexpr int kLastCurveSample = kCurveSamples - 1;
constexpr uint16_t kOverflowSample = 0xFFFF;
// The tail sample taken at 10 s, just before the next pulse.
constexpr int kTailBeforeNextPulse = kTailSamples - 1;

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

Value plus(Value a, Value b)
{
    if (!a || !b)
        return std::nullopt;
    return *a + *b;
}

Value minus(Value a, Value b)
{
    if (!a || !b)
        return std::nullopt;
    return *a - *b;
}

// No inf or nan leaves this file, and no "-0" reaches the files; ABSENT when a value the
// set holds is missing.
void finish(QuenchValues &r, Kind kind, QuenchLevel level)
{
    for (Value &x : r.values)
        if (x && !std::isfinite(*x))
            x.reset();
        else if (x && *x == 0.0)
            x = 0.0;
    for (P p : quenchParamsOf(kind, level))
        if (!r[p]) {
            r.flags.raise(QuenchFlag::Absent);
            break;
        }
}

struct PulseMaximum
{
    uint16_t value = 0;
    bool atLastSample = false;
    bool overflow = false;
};

// The earliest of equal maxima, as the table's peak search takes it. A block inside
// the buffer is read without a bounds check per sample.
PulseMaximum pulseMaximum(const MeasurementBuffer &buffer, const CurveBlock &b)
{
    std::array<uint16_t, kCurveSamples> samples;
    if (b.offset() + kBlockSize <= kBufferSize) {
        const std::span<const uint8_t> bytes = buffer.bytes().subspan(b.offset(), kBlockSize);
        for (int j = 0; j < kCurveSamples; ++j)
            samples[size_t(j)] = readU16(bytes, kFirstSampleByte + 2 * size_t(j));
    } else {
        for (int j = 0; j < kCurveSamples; ++j)
            samples[size_t(j)] = b.sample(j);
    }
    PulseMaximum m;
    int index = 0;
    for (int j = 0; j < kCurveSamples; ++j) {
        const uint16_t s = samples[size_t(j)];
        if (s > m.value) {
            m.value = s;
            index = j;
        }
        m.overflow = m.overflow || s == kOverflowSample;
    }
    m.atLastSample = m.value > 0 && index == kLastCurveSample;
    return m;
}

// Builds one step per pulse (Kind 2) or saturating-light curve (Kind 3) from the
// record walk; the actinic-light sections and the P700 samples are not read.
struct StepVisitor
{
    const MeasurementBuffer &buffer;
    const RecordHeader &h;
    std::vector<QuenchStep> &steps;
    std::optional<uint16_t> fsBeforeNext;

    void curve(CurveSection s, int cycle, const CurveBlock &b)
    {
        if (s != CurveSection::Pulse && s != CurveSection::Saturating)
            return;
        const PulseMaximum m = pulseMaximum(buffer, b);
        QuenchStepInputs in;
        in.F0 = h.F0();
        in.Fm = h.Fm();
        in.FmP = m.value;
        in.peakAtLastSample = m.atLastSample;
        in.overflow = m.overflow;
        QuenchStep step;
        step.cycle = cycle;
        if (s == CurveSection::Pulse) {
            step.timeS = double(pulseCycleStartSeconds(cycle));
            if (fsBeforeNext) {
                in.Fs = double(*fsBeforeNext);
                in.overflow = in.overflow || *fsBeforeNext == kOverflowSample;
            }
            fsBeforeNext.reset();
        }
        step.values = quenchStepFromInputs(in, h.Kind());
        steps.push_back(step);
    }
    void extension(CurveSection, int, const ExtensionBlock &) {}
    // Called only for a cycle that another follows: the last cycle's tail was never measured.
    void tail(int, const CurveBlock &b) { fsBeforeNext = b.tail(kTailBeforeNextPulse); }
    void p700(int, const CurveBlock &) {}
    void cycleEnd() {}
};

bool isQuenchingKind(Kind kind)
{
    return kind == Kind::PulseTransient || kind == Kind::PostSteadyState;
}

} // namespace

std::span<const QuenchParamInfo> quenchParamInfo()
{
    return kInfo;
}

std::span<const QuenchParam> quenchParamsOf(Kind kind, QuenchLevel level)
{
    const bool record = level == QuenchLevel::Record;
    switch (kind) {
    case Kind::PulseTransient: return record ? std::span<const P>(kPulseRecord) : std::span<const P>(kPulseStep);
    case Kind::PostSteadyState: return record ? std::span<const P>(kPostRecord) : std::span<const P>(kPostStep);
    default: return {};
    }
}

QuenchValues quenchFromInputs(const QuenchInputs &in, Kind kind)
{
    QuenchValues r;
    auto set = [&r](P p, Value x) { r.values[size_t(p)] = x; };
    QuenchFlags &f = r.flags;

    // Values built on Fv or Fv' need them positive: a negative one gives numbers from garbage.
    const bool variable = in.Fm > in.F0;
    const Value fv = variable ? Value(in.Fm - in.F0) : std::nullopt;
    if (!variable)
        f.raise(QuenchFlag::FmNotAboveF0);
    // Fv/Fm = (Fm − F0)/Fm (Kitajima & Butler 1975)
    set(P::FvFm, ratio(fv, in.Fm));
    if (kind != Kind::PulseTransient) {
        finish(r, kind, QuenchLevel::Record);
        return r;
    }

    const bool variableP = in.FmP > in.F0P;
    const Value fvp = variableP ? Value(in.FmP - in.F0P) : std::nullopt;
    // Fs above Fm' would make the open fraction negative.
    const bool fsBelowFmP = in.Fs <= in.FmP;
    const Value open = fsBelowFmP ? Value(in.FmP - in.Fs) : std::nullopt;
    // Fv'/Fm' = (Fm' − F0')/Fm' (Genty et al. 1989)
    set(P::FvpFmp, ratio(fvp, in.FmP));
    // qP = (Fm' − Fs)/(Fm' − F0'), qN = 1 − (Fm' − F0')/(Fm − F0) (Schreiber et al. 1986)
    set(P::qP, ratio(open, fvp));
    set(P::qN, minus(1.0, ratio(fvp, fv)));
    // NPQ = Fm/Fm' − 1 (Bilger & Björkman 1990), against a valid dark-adapted Fm only
    set(P::NPQ, variable ? minus(ratio(in.Fm, in.FmP), 1.0) : std::nullopt);
    // qL = qP·F0'/Fs (Kramer et al. 2004)
    set(P::qL, ratio(times(r[P::qP], in.F0P), in.Fs));
    // Y(II) = (Fm' − Fs)/Fm' (Genty et al. 1989)
    set(P::YII, ratio(open, in.FmP));
    // Y(NO) = 1/(NPQ + 1 + qL·(Fm/F0 − 1)), Y(NPQ) = 1 − Y(II) − Y(NO) (Kramer et al. 2004)
    set(P::YNO, ratio(1.0, plus(plus(r[P::NPQ], 1.0), times(r[P::qL], minus(ratio(in.Fm, in.F0), 1.0)))));
    set(P::YNPQ, minus(minus(1.0, r[P::YII]), r[P::YNO]));
    set(P::Fmp, in.FmP);
    set(P::Fs, in.Fs);

    if (!variableP)
        f.raise(QuenchFlag::FmPNotAboveF0P);
    if (!fsBelowFmP)
        f.raise(QuenchFlag::FsAboveFmP);
    if (in.Fs < in.F0P)
        f.raise(QuenchFlag::FsBelowF0P);
    if (in.FmP > in.Fm)
        f.raise(QuenchFlag::FmPAboveFm);
    if (r[P::qN] && *r[P::qN] < 0.0)
        f.raise(QuenchFlag::NegativeQn);
    if (r[P::YNPQ] && *r[P::YNPQ] < 0.0)
        f.raise(QuenchFlag::NegativeYNpq);
    finish(r, kind, QuenchLevel::Record);
    return r;
}

QuenchValues quenchStepFromInputs(const QuenchStepInputs &in, Kind kind)
{
    QuenchValues r;
    auto set = [&r](P p, Value x) { r.values[size_t(p)] = x; };
    QuenchFlags &f = r.flags;

    const bool variable = in.Fm > in.F0;
    set(P::Fmp, in.FmP);
    // NPQᵢ = Fm/Fm'ᵢ − 1
    set(P::NPQ, variable ? minus(ratio(in.Fm, in.FmP), 1.0) : std::nullopt);
    if (!variable)
        f.raise(QuenchFlag::FmNotAboveF0);
    if (in.FmP > in.Fm)
        f.raise(QuenchFlag::FmPAboveFm);
    if (kind == Kind::PulseTransient) {
        set(P::Fs, in.Fs);
        // Y(II)ᵢ = (Fm'ᵢ − Fsᵢ)/Fm'ᵢ, Fsᵢ the sample just before pulse i
        if (in.Fs && *in.Fs <= in.FmP)
            set(P::YII, ratio(in.FmP - *in.Fs, in.FmP));
        if (!in.Fs)
            f.raise(QuenchFlag::NoFsBefore);
        else if (*in.Fs > in.FmP)
            f.raise(QuenchFlag::FsAboveFmP);
    }
    if (in.peakAtLastSample)
        f.raise(QuenchFlag::PeakAtLastSample);
    if (in.overflow)
        f.raise(QuenchFlag::Overflow);
    finish(r, kind, QuenchLevel::Step);
    return r;
}

QuenchSeries quenchSeries(const QuenchRecord &record, QuenchParam param)
{
    QuenchSeries s;
    s.axis = record.kind == Kind::PulseTransient ? QuenchAxis::Seconds : QuenchAxis::Cycle;
    s.points.reserve(record.steps.size());
    for (const QuenchStep &step : record.steps)
        s.points.push_back({s.axis == QuenchAxis::Seconds ? step.timeS.value_or(0.0) : double(step.cycle), step.values[param]});
    return s;
}

std::optional<QuenchValues> quenchSet(const MeasurementBuffer &buffer, uint32_t headerOffset)
{
    const RecordHeader h(buffer, headerOffset);
    if (!isQuenchingKind(h.Kind()))
        return std::nullopt;
    QuenchValues r = quenchFromInputs({double(h.F0()), double(h.Fm()), double(h.F0P()), double(h.FmP()), double(h.Fs())},
                                      h.Kind());
    if (!h.hasCurve())
        r.flags.raise(QuenchFlag::NoCurve);
    if (!isPlausibleTime(h))
        r.flags.raise(QuenchFlag::BadTime);
    return r;
}

std::optional<QuenchRecord> quenchRecord(const MeasurementBuffer &buffer, uint32_t headerOffset)
{
    std::optional<QuenchValues> set = quenchSet(buffer, headerOffset);
    if (!set)
        return std::nullopt;
    const RecordHeader h(buffer, headerOffset);
    QuenchRecord r;
    r.kind = h.Kind();
    r.record = *set;
    // At most one step per block the record holds: one allocation.
    r.steps.reserve(size_t((recordEnd(buffer, headerOffset) - headerOffset) / kBlockSize - 1));
    StepVisitor v{buffer, h, r.steps, std::nullopt};
    walkRecordCurves(buffer, h, v);
    // Every row of the record carries its empty time cell: say why on each.
    if (r.record.flags.has(QuenchFlag::BadTime))
        for (QuenchStep &step : r.steps)
            step.values.flags.raise(QuenchFlag::BadTime);
    return r;
}

} // namespace corvane
