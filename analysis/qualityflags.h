// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quality flags of a measurement: short codes that warn about the data behind the
// JIP-test values. A flag informs; it never changes a value.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

enum class QualityFlag : uint32_t {
    FmNotAboveF0 = 1u << 0,     // FM<=F0
    StepsOutOfOrder = 1u << 1,  // ORDER: not F0 <= Fj <= Fi <= Fm
    PeakAtLastSample = 1u << 2, // SAT: the pulse may not have saturated
    Overflow = 1u << 3,         // OVF: a sample at 65535
    FkBelowF0 = 1u << 4,        // FK<F0
    F0Deviates = 1u << 5,       // F0DEV: F20µs more than 10 % from the stored F0
    NegativeQn = 1u << 6,       // QN<0 (pulse-transient)
    NegativePhiPsii = 1u << 7,  // PHI<0 (pulse-transient)
    FmPAboveFm = 1u << 8,       // FMP>FM (pulse-transient)
    NoCurve = 1u << 9,          // NOCURVE: no continuation block behind the header
    Absent = 1u << 10,          // ABSENT: at least one value could not be computed
    Plateau = 1u << 11,         // PLATEAU: the maximum held over several samples
    FjDeviates = 1u << 12,      // FJDEV: the curve at 2 ms more than 10 % from Fj
    FiDeviates = 1u << 13,      // FIDEV: the curve at 30 ms more than 10 % from Fi
    FmDeviates = 1u << 14,      // FMDEV: the curve's maximum more than 10 % from Fm
    Cut = 1u << 15,             // CUT: the curve runs past the end of a file cut short
    BadTime = 1u << 16,         // BADTIME: the stored date is no real one
};

class QualityFlags
{
public:
    void raise(QualityFlag f) { m_bits = m_bits | uint32_t(f); }
    bool has(QualityFlag f) const { return (m_bits & uint32_t(f)) != 0; }
    bool none() const { return m_bits == 0; }
    uint32_t bits() const { return m_bits; }
    bool operator==(const QualityFlags &) const = default;

private:
    uint32_t m_bits = 0;
};

struct QualityFlagInfo
{
    QualityFlag flag;
    std::string_view code;
    std::string_view meaning;
};

// Every flag in the order its code is written, with its one-line meaning.
std::span<const QualityFlagInfo> qualityFlagLegend();

// The codes of the raised flags joined by ';' in legend order; empty when none.
std::string qualityFlagCodes(QualityFlags flags);

// What a tidy file's flags cell holds for an unflagged record, so the column is text in
// R and pandas whatever the file.
inline constexpr std::string_view kNoFlagsCode = "OK";
// The codes, or kNoFlagsCode when none is raised.
std::string qualityFlagCell(QualityFlags flags);

} // namespace corvane
