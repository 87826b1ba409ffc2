// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/synthetic.h"

#include "data/timebase.h"
#include "data/gbk.h"
#include "data/record.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

uint16_t clampSample(double v)
{
    // Rounds to nearest, halves away from zero, then clamps: -3.2 gives 0, 1.5 gives 2 and 70000
    // gives 65535.
    return uint16_t(std::clamp(std::lround(v), 0L, 65535L));
}

double ojipAt(const OjipShape &s, double ms)
{
    // Three saturating steps with time constants 0.6, 8 and 70 ms carry the level from F0 through
    // Fj and Fi to Fm; at 0 ms the value is exactly F0.
    const double rise = s.F0 + (s.Fj - s.F0) * (1 - std::exp(-ms / 0.6))
        + (s.Fi - s.Fj) * (1 - std::exp(-ms / 8.0)) + (s.Fm - s.Fi) * (1 - std::exp(-ms / 70.0));
    // Past the P step the fluorescence relaxes slowly as photochemistry takes over.
    const double decline = ms > 300 ? 0.25 * (s.Fm - s.F0) * (1 - std::exp(-(ms - 300) / 4000.0)) : 0.0;
    // The decline reaches at most a quarter of Fm − F0, so late samples stay well above F0.
    return rise - decline;
}

HeaderFields withShape(HeaderFields h, const OjipShape &s)
{
    h.F0 = clampSample(s.F0);
    // Fj and Fi in the header are read off the model at 2 ms and 30 ms, while F0 and Fm are the
    // shape's own values.
    h.Fj = clampSample(ojipAt(s, 2.0));
    h.Fi = clampSample(ojipAt(s, 30.0));
    h.Fm = clampSample(s.Fm);
    return h;
}

// The fluorescence of a light-adapted leaf after `cycle` pulses: quenched steadily.
OjipShape quenched(const OjipShape &s, int cycle)
{
    // Cycle 0 gives q = 1 (no quenching); q falls towards 0.65 as cycles grow. F0 is scaled less,
    // by 0.85 + 0.15q, which is at least 0.9475.
    const double q = 1.0 - 0.35 * (1 - std::exp(-cycle / 3.0));
    return {s.F0 * (0.85 + 0.15 * q), s.Fj * q, s.Fi * q, s.Fm * q};
}

// The light-adapted values the instrument records after the last cycle.
HeaderFields withQuenching(HeaderFields h, const OjipShape &s, int cycles)
{
    // Uses the last cycle actually recorded, `cycles - 1`, so the header matches the final curve
    // block; Fs is taken as 1.3 × its F0.
    const OjipShape last = quenched(s, cycles - 1);
    h.FmP = clampSample(last.Fm);
    h.F0P = clampSample(last.F0);
    h.Fs = clampSample(last.F0 * 1.3);
    return h;
}

} // namespace

CurveSamples ojipCurve(const OjipShape &s)
{
    CurveSamples c{};
    for (int j = 0; j < kCurveSamples; ++j)
        c[size_t(j)] = clampSample(ojipAt(s, double(sampleTimeUs(j)) / 1000.0));
    return c;
}

ExtensionSamples ojipExtension(const OjipShape &s)
{
    ExtensionSamples e{};
    for (int k = 0; k < kExtensionSamples; ++k)
        e[size_t(k)] = clampSample(ojipAt(s, double(sampleTimeUs(kCurveSamples + k)) / 1000.0));
    return e;
}

// Writes 2 blocks, or 3 with the 10 s extension, and returns the header's offset.
uint32_t addOjipRecord(DataBuilder &b, HeaderFields h, const OjipShape &s, bool tenSeconds)
{
    h.Kind = 1;
    h.OjipSeconds = tenSeconds ? 10 : 1;
    const uint32_t off = b.addHeader(withShape(h, s));
    b.addCurve(ojipCurve(s));
    if (tenSeconds)
        b.addExtension(ojipExtension(s));
    return off;
}

uint32_t addPulseTransientRecord(DataBuilder &b, HeaderFields h, const OjipShape &s, int cycles)
{
    h.Kind = 2;
    // Total is stored as ten times the cycle count; one curve block follows the header for each
    // cycle.
    h.Total = uint16_t(cycles * 10);
    const uint32_t off = b.addHeader(withQuenching(withShape(h, s), s, cycles));
    for (int c = 0; c < cycles; ++c) {
        const OjipShape q = quenched(s, c);
        TailSamples tail{};
        // Between pulses the fluorescence settles towards the steady state.
        for (int k = 0; k < kTailSamples; ++k)
            tail[size_t(k)] = clampSample(q.F0 * 1.3 + (q.Fi - q.F0 * 1.3) * std::exp(-(k + 2) / 3.0));
        b.addCurve(ojipCurve(q), tail);
    }
    return off;
}

uint32_t addPostSteadyStateRecord(DataBuilder &b, HeaderFields h, const OjipShape &s, int cycles, uint16_t ojipSeconds)
{
    h.Kind = 3;
    // Unlike the pulse-transient record, Total here is the plain cycle count.
    h.Total = uint16_t(cycles);
    h.OjipSeconds = ojipSeconds;
    const uint32_t off = b.addHeader(withQuenching(withShape(h, s), s, cycles));
    for (int c = 0; c < cycles; ++c) {
        // P700 reflection: A before the pulse, B at its end, C after the far-red light.
        const TailSamples p700{uint16_t(800 + 6 * c), uint16_t(2000 - 5 * c), uint16_t(940 + 3 * c)};
        b.addCurve(ojipCurve(quenched(s, c)), p700);
    }
    if (ojipSeconds > 0) {
        // One fewer actinic-light curve than cycles, each with an extension when ojipSeconds > 1;
        // e.g. 5 cycles and 10 s give 1 + 5 + 4 × 2 = 14 blocks.
        for (int c = 0; c + 1 < cycles; ++c) {
            const OjipShape al = quenched({s.F0 * 1.2, s.Fj * 0.8, s.Fi * 0.7, s.Fm * 0.6}, c);
            b.addCurve(ojipCurve(al));
            if (ojipSeconds > 1)
                b.addExtension(ojipExtension(al));
        }
    }
    return off;
}

namespace {

// An OJIP-like rise whose maximum is exactly `peak`, reached at 300 ms (sample 110).
CurveSamples curvePeakingAt(uint16_t peak)
{
    const double p = peak;
    CurveSamples c = ojipCurve({0.2 * p, 0.45 * p, 0.7 * p, p});
    for (uint16_t &s : c)
        s = std::min(s, peak);
    c[110] = peak;
    return c;
}

} // namespace

uint32_t addQuenchingRunRecord(DataBuilder &b, HeaderFields h, std::span<const uint16_t> pulseMaxima,
                               std::span<const uint16_t> steadyState)
{
    h.Kind = 2;
    h.Total = uint16_t(pulseMaxima.size() * 10);
    // The header is written as given; no shape values are derived for it.
    const uint32_t off = b.addHeader(h);
    for (size_t i = 0; i < pulseMaxima.size(); ++i) {
        // Missing steady-state entries default to 0.
        const double ss = i < steadyState.size() ? steadyState[i] : 0.0;
        TailSamples tail{};
        // After the pulse the fluorescence falls back towards the steady state.
        for (int k = 0; k < kTailSamples; ++k)
            tail[size_t(k)] = clampSample(ss + 0.2 * (pulseMaxima[i] - ss) * std::exp(-(k + 2) / 1.5));
        // The last tail sample is forced to the steady state, truncated to an integer, so the
        // curve ends on it exactly.
        tail[size_t(kTailSamples - 1)] = uint16_t(ss);
        b.addCurve(curvePeakingAt(pulseMaxima[i]), tail);
    }
    return off;
}

uint32_t addRelaxationRunRecord(DataBuilder &b, HeaderFields h, std::span<const uint16_t> pulseMaxima,
                                uint16_t ojipSeconds)
{
    h.Kind = 3;
    h.Total = uint16_t(pulseMaxima.size());
    h.OjipSeconds = ojipSeconds;
    const uint32_t off = b.addHeader(h);
    uint16_t highest = 0;
    for (size_t i = 0; i < pulseMaxima.size(); ++i) {
        const TailSamples p700{uint16_t(800 + i), uint16_t(2000 - i), uint16_t(940 + i)};
        b.addCurve(curvePeakingAt(pulseMaxima[i]), p700);
        highest = std::max(highest, pulseMaxima[i]);
    }
    if (ojipSeconds > 0) {
        // The actinic-light curves peak 500 above the highest pulse, capped at 65534; e.g. a
        // highest pulse of 2000 gives 2500.
        const uint16_t above = uint16_t(std::min(65534, highest + 500));
        for (size_t i = 0; i + 1 < pulseMaxima.size(); ++i) {
            b.addCurve(curvePeakingAt(above));
            if (ojipSeconds > 1) {
                ExtensionSamples e;
                e.fill(above);
                b.addExtension(e);
            }
        }
    }
    return off;
}

DataBuilder demoData()
{
    DataBuilder b;
    HeaderFields h;
    h.DarkTime = 900;
    h.FrTime = 50;
    h.IrLevel = 3;

    h.Name = toGbk(QStringLiteral("玉米"));
    h.Number = 1;
    addOjipRecord(b, h, {420, 980, 1500, 2100}, false);
    h.Number = 2;
    h.Minute = 12;
    addOjipRecord(b, h, {380, 870, 1350, 1900}, true);
    h.Name = "WHEAT";
    h.Number = 3;
    h.Hour = 10;
    addOjipRecord(b, h, {450, 1100, 1700, 2400}, true);

    h.Name = toGbk(QStringLiteral("水稻"));
    h.Number = 4;
    h.SlTime = 1;
    h.AlTime = 10;
    h.Hour = 11;
    addPulseTransientRecord(b, h, {400, 950, 1450, 2050}, 12);
    h.Name = "SOY";
    h.Number = 5;
    addPulseTransientRecord(b, h, {430, 990, 1500, 2200}, 6);

    h.Name = toGbk(QStringLiteral("拟南芥"));
    h.Number = 6;
    h.Hour = 14;
    h.AlTime = 60;
    addPostSteadyStateRecord(b, h, {410, 960, 1480, 2080}, 5, 10);
    h.Name = "ARABID01";
    h.Number = 7;
    addPostSteadyStateRecord(b, h, {390, 900, 1400, 1950}, 4, 1);
    return b;
}

DataBuilder bulkData(int records)
{
    DataBuilder b;
    HeaderFields h;
    h.Name = "BULK";
    for (int i = 0; i < records; ++i) {
        h.Number = uint16_t(i + 1);
        const OjipShape s{400.0 + i % 50, 900.0 + i % 70, 1400.0 + i % 90, 2000.0 + i % 110};
        // Every kind comes out at 3 blocks: OJIP with extension is 3, pulse transient with 2
        // cycles is 1 + 2, post-steady-state with 2 cycles and no OJIP is 1 + 2.
        switch (i % 3) {
        case 0: addOjipRecord(b, h, s, true); break;
        case 1: addPulseTransientRecord(b, h, s, 2); break;
        default: addPostSteadyStateRecord(b, h, s, 2, 0); break;
        }
    }
    return b;
}

DataBuilder singleRecordData(int kind)
{
    DataBuilder b;
    HeaderFields h;
    h.Name = "SEED";
    h.DarkTime = 900;
    h.FrTime = 50;
    const OjipShape s;
    switch (kind) {
    case 2: addPulseTransientRecord(b, h, s, 3); break;
    case 3: addPostSteadyStateRecord(b, h, s, 3, 2); break;
    default: addOjipRecord(b, h, s, true); break;
    }
    return b;
}

DataBuilder fullBufferData()
{
    // Three blocks per bulk record; two OJIP records without the 10 s extension
    // (two blocks each) make up the rest exactly.
    constexpr int bulkRecords = int(kBlockPositions / 3) - 1;
    DataBuilder b = bulkData(bulkRecords);
    HeaderFields h;
    h.Name = "FULL";
    while (b.size() < kBufferSize) {
        // Adds 2-block OJIP records while two blocks still fit, then pads with single continuation
        // blocks. `h.Number` starts at 1, so the first of these records is numbered 2.
        if (kBufferSize - b.size() >= 2 * kBlockSize) {
            h.Number = uint16_t(h.Number + 1);
            addOjipRecord(b, h, {}, false);
        } else {
            b.addBlock(kContinuationMarker);
        }
    }
    return b;
}

DataBuilder longPulseTransientData(int cycles)
{
    DataBuilder b;
    HeaderFields h;
    h.Name = "LONGRUN";
    h.Number = 1;
    // One record with `cycles` curve blocks after its header.
    addPulseTransientRecord(b, h, {400, 950, 1450, 2050}, cycles);
    return b;
}

} // namespace corvane
