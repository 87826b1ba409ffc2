// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/qualityflags.h"

#include <array>

namespace corvane {

namespace {

// The order of this table, not the order of the bits, fixes the order in which codes are written;
// Plateau, bit 11, is listed fourth. Each of the 17 flags appears exactly once, so any raised flag
// is written.
constexpr std::array<QualityFlagInfo, 17> kLegend = {{
    {QualityFlag::FmNotAboveF0, "FM<=F0", "Fm is not above F0: no variable fluorescence"},
    {QualityFlag::StepsOutOfOrder, "ORDER", "the steps are not in order F0 <= Fj <= Fi <= Fm"},
    {QualityFlag::PeakAtLastSample, "SAT", "the curve peaks at its last sample (1 s or 10 s): the pulse may not have saturated"},
    {QualityFlag::Plateau, "PLATEAU", "the curve's maximum is held over 5 or more consecutive samples: a saturated detector"},
    {QualityFlag::Overflow, "OVF", "a sample of the curve is 65535: detector overflow"},
    {QualityFlag::Cut, "CUT", "the curve runs past the end of a file cut short: values that need those samples are absent"},
    {QualityFlag::FkBelowF0, "FK<F0", "FK on the curve is below F0"},
    {QualityFlag::F0Deviates, "F0DEV", "F20us on the curve is more than 10 % away from the stored F0"},
    {QualityFlag::FjDeviates, "FJDEV", "F2ms on the curve is more than 10 % away from the stored Fj"},
    {QualityFlag::FiDeviates, "FIDEV", "F30ms on the curve is more than 10 % away from the stored Fi"},
    {QualityFlag::FmDeviates, "FMDEV", "the curve's maximum is more than 10 % away from the stored Fm"},
    {QualityFlag::NegativeQn, "QN<0", "pulse-transient: qN is negative (Fm' - F0' above Fm - F0)"},
    {QualityFlag::NegativePhiPsii, "PHI<0", "pulse-transient: PhiPSII is negative (Fs above Fm')"},
    {QualityFlag::FmPAboveFm, "FMP>FM", "pulse-transient: Fm' is above Fm"},
    {QualityFlag::NoCurve, "NOCURVE", "no curve block follows the header: curve-based values are absent"},
    {QualityFlag::BadTime, "BADTIME", "the stored date or time is impossible: the time cell is empty"},
    {QualityFlag::Absent, "ABSENT", "at least one value is absent (zero denominator or meaningless input)"},
}};

} // namespace

std::span<const QualityFlagInfo> qualityFlagLegend()
{
    return kLegend;
}

std::string qualityFlagCodes(QualityFlags flags)
{
    std::string out;
    // Walks the legend and skips unraised flags. For example, Overflow and Plateau raised give
    // "PLATEAU;OVF".
    for (const QualityFlagInfo &i : kLegend) {
        if (!flags.has(i.flag))
            continue;
        // The separator goes only between codes, never before the first or after the last.
        if (!out.empty())
            out += ';';
        out += i.code;
    }
    return out;
}

std::string qualityFlagCell(QualityFlags flags)
{
    // qualityFlagCodes returns an empty string for no flags; this swaps that for the code so the
    // cell is never blank.
    return flags.none() ? std::string(kNoFlagsCode) : qualityFlagCodes(flags);
}

} // namespace corvane
