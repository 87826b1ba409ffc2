// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Flags of a quenching set (a record's or one pulse's): short codes that warn about the
// inputs behind the values. A flag informs; it never changes a value. Codes shared with
// the JIP-test's flags mean the same there.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

enum class QuenchFlag : uint16_t {
    FmNotAboveF0 = 1u << 0,      // FM<=F0
    FmPNotAboveF0P = 1u << 1,    // FMP<=F0P
    FsAboveFmP = 1u << 2,        // FS>FMP
    FsBelowF0P = 1u << 3,        // FS<F0P: qP above 1
    FmPAboveFm = 1u << 4,        // FMP>FM: NPQ negative
    NegativeQn = 1u << 5,        // QN<0
    NegativeYNpq = 1u << 6,      // YNPQ<0
    NoFsBefore = 1u << 7,        // NOFS: the first pulse has no tail sample before it
    PeakAtLastSample = 1u << 8,  // SAT
    Overflow = 1u << 9,          // OVF
    NoCurve = 1u << 10,          // NOCURVE: no steps
    BadTime = 1u << 11,          // BADTIME: the stored date is no real one
    Absent = 1u << 12,           // ABSENT
};

class QuenchFlags
{
public:
    void raise(QuenchFlag f) { m_bits = uint16_t(m_bits | uint16_t(f)); }
    bool has(QuenchFlag f) const { return (m_bits & uint16_t(f)) != 0; }
    bool none() const { return m_bits == 0; }
    uint16_t bits() const { return m_bits; }
    bool operator==(const QuenchFlags &) const = default;

private:
    uint16_t m_bits = 0;
};

struct QuenchFlagInfo
{
    QuenchFlag flag;
    std::string_view code;
    std::string_view meaning;
};

// Every flag in the order its code is written, with its one-line meaning.
std::span<const QuenchFlagInfo> quenchFlagLegend();

// The codes of the raised flags joined by ';' in legend order; empty when none.
std::string quenchFlagCodes(QuenchFlags flags);

} // namespace corvane
