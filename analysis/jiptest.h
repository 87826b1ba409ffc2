// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JIP-test of a measurement's first OJIP curve (Strasser et al. 2004; Stirbet &
// Govindjee 2011), in double precision, beside the table's own values.
//
// Conventions:
// - F0, Fj, Fi, Fm are the header values the instrument stored; FK (sample 26 at
//   270 µs by default, 29 at 300 µs as the table's Mo), F20µs (sample 1) and F150µs
//   (sample 14, for VL) come from the curve. J is fixed at 2 ms, I at 30 ms; the steps
//   found on the curve (analysis/jipsteps) stand beside them.
// - The curve is the sequence the table searches (118 samples, plus the 90 extension
//   samples of a 10-s OJIP record); a record whose header is not followed by a
//   continuation block has no curve.
// - Area = ∫(Fm − F(t)) dt on a linear time axis in ms, by trapezoids on the sample
//   times from the first sample to tFm, the time of the curve's (earliest) maximum.
// - A value is absent (never inf or nan) when a denominator is 0, when it is built on
//   Fv and Fm is not above F0, or when it needs the curve and there is none.
#include "analysis/qualityflags.h"
#include "data/measurementbuffer.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

enum class JipParam : uint8_t {
    F0, Fj, Fi, Fm, F20us, FK, tFm,
    Fv, FvFm, FvF0, Vj, Vi, Mo, WK,
    Area, Sm, N, Ss,
    PhiPo, PsiEo, PhiEo, PhiDo, DeltaRo, PhiRo,
    AbsRC, TRoRC, EToRC, DIoRC, REoRC,
    AbsCSo, TRoCSo, EToCSo, DIoCSo, RCCSo,
    PIabs, PItotal,
    RCABS, REoCSo,
    AbsCSm, TRoCSm, EToCSm, DIoCSm, REoCSm, RCCSm,
    VK, VL, SmTFm, Vav, GammaRC, DFabs, DFtotal,
    tJCurve, FJCurve, tICurve, FICurve,
    Count
};
inline constexpr int kJipParams = int(JipParam::Count);

struct JipParamInfo
{
    std::string_view name;    // "Mo", "ABS/RC", "phiPo"
    std::string_view column;  // wide header with unit: "Mo_per_ms"
    std::string_view unit;    // "1/ms", "ms", "counts", "" for a pure number
};
// In JipParam order.
std::span<const JipParamInfo> jipParamInfo();

// Where FK is read. 270 µs is F0 (20 µs) plus 0.25 ms, so Mo = 4·(FK − F0)/Fv is the
// slope of V over that 0.25 ms; 300 µs is the instrument program's (the table's Mo).
enum class KTime : uint8_t { At270us, At300us };
inline constexpr int kTimeUs(KTime k) { return k == KTime::At300us ? 300 : 270; }
// "270" or "300"; empty when the text is neither.
std::optional<KTime> kTimeFromText(std::string_view text);
// The K-time column's name and unit, written beside the parameters.
inline constexpr std::string_view kKTimeColumn = "K_us";
inline constexpr std::string_view kKTimeUnit = "us";

// What the formulas read. Curve-based inputs are empty when the record has no curve.
struct JipInputs
{
    double F0 = 0, Fj = 0, Fi = 0, Fm = 0;
    KTime kTime = KTime::At270us;
    std::optional<double> F20us, FK, areaMs, tFmMs;
    std::optional<double> F150us;
    // The curve at the instrument's fixed J and I (2 ms, 30 ms) and its maximum.
    std::optional<double> F2ms, F30ms, curveMax;
    // The steps found on the curve: time in ms and the sample there.
    std::optional<double> tJMs, FJ, tIMs, FI;
    bool peakAtLastSample = false;
    bool plateau = false;   // the maximum held over kPlateauSamples samples or more
    bool overflow = false;
    bool noCurve = false;
    bool cut = false;       // the curve runs past the end of a file cut short
    bool badTime = false;   // the stored date and time is no real one
    // Pulse-transient records only: Fm', Fs, F0'.
    struct Quenching { double FmP = 0, Fs = 0, F0P = 0; };
    std::optional<Quenching> quenching;
};

// A maximum held this many consecutive samples is a saturated detector, not a peak.
inline constexpr int kPlateauSamples = 5;
// FJDEV, FIDEV, FMDEV and F0DEV: the stored value more than this fraction from the curve.
inline constexpr double kDeviationLimit = 0.1;

struct JipSet
{
    std::array<std::optional<double>, kJipParams> values{};
    QualityFlags flags;
    KTime kTime = KTime::At270us;
    const std::optional<double> &operator[](JipParam p) const { return values[size_t(p)]; }
};

// The formulas and flags from already gathered inputs.
JipSet jipFromInputs(const JipInputs &in);

// The inputs of the record whose header block is at headerOffset.
JipInputs jipInputs(const MeasurementBuffer &buffer, uint32_t headerOffset, KTime k = KTime::At270us);

// The JIP-test set and flags of the record whose header block is at headerOffset. Reads
// only that record's blocks; any bytes give a set.
JipSet jipTest(const MeasurementBuffer &buffer, uint32_t headerOffset, KTime k = KTime::At270us);

// The sample index FK is read at.
int kSample(KTime k);

} // namespace corvane
