// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/quenchflags.h"

#include <array>

namespace corvane {

namespace {

// Entry order matches the flags' bit order and is the order in which quenchFlagCodes writes codes
// and quenchFlagLegend lists them; each of the 13 QuenchFlag values appears exactly once.
constexpr std::array<QuenchFlagInfo, 13> kLegend = {{
    {QuenchFlag::FmNotAboveF0, "FM<=F0", "Fm is not above F0: Fv/Fm, qN, NPQ, Y(NO) and Y(NPQ) are absent"},
    {QuenchFlag::FmPNotAboveF0P, "FMP<=F0P", "Fm' is not above F0': Fv'/Fm', qP, qN, qL, Y(NO) and Y(NPQ) are absent"},
    {QuenchFlag::FsAboveFmP, "FS>FMP", "Fs is above Fm': qP, qL, Y(II), Y(NO) and Y(NPQ) are absent"},
    {QuenchFlag::FsBelowF0P, "FS<F0P", "Fs is below F0': qP and qL are above 1"},
    {QuenchFlag::FmPAboveFm, "FMP>FM", "Fm' is above Fm: NPQ is negative"},
    {QuenchFlag::NegativeQn, "QN<0", "qN is negative (Fm' - F0' above Fm - F0)"},
    {QuenchFlag::NegativeYNpq, "YNPQ<0", "Y(NPQ) is negative: F0' is low for Fm, F0 and Fm'"},
    {QuenchFlag::NoFsBefore, "NOFS", "the run's first pulse: no sample before it gives Fs, so Fs and Y(II) are absent"},
    {QuenchFlag::PeakAtLastSample, "SAT", "the pulse peaks at its last sample (1 s): Fm' may be too low"},
    {QuenchFlag::Overflow, "OVF", "a sample behind the values is 65535: detector overflow"},
    {QuenchFlag::NoCurve, "NOCURVE", "no curve block follows the header: the record has no steps"},
    {QuenchFlag::BadTime, "BADTIME", "the stored date or time is impossible: the time cell is empty"},
    {QuenchFlag::Absent, "ABSENT", "at least one value is absent (zero denominator or meaningless input)"},
}};

} // namespace

// Returns a view of the static table, so the span stays valid for the whole run and needs no copy.
std::span<const QuenchFlagInfo> quenchFlagLegend()
{
    return kLegend;
}

// Walks the legend rather than the bits, so the output follows legend order whatever order the
// flags were raised in; FS>FMP and ABSENT raised give "FS>FMP;ABSENT".
std::string quenchFlagCodes(QuenchFlags flags)
{
    std::string out;
    for (const QuenchFlagInfo &i : kLegend) {
        if (!flags.has(i.flag))
            continue;
        // A separator goes only between codes, so there is no leading or trailing ';', and a set
        // with no flags gives an empty string.
        if (!out.empty())
            out += ';';
        out += i.code;
    }
    return out;
}

} // namespace corvane
