// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quenching analysis of pulse-transient and post-steady-state records, in double
// precision, beside the table's own qP, qN and ΦPSII (which stay as the instrument's
// program shows them). Formulas, sources and limits: docs/quenching.md.
//
// Conventions:
// - The record-level set (step 0) is built from the header's F0, Fm, F0P (F0'), FmP (Fm')
//   and Fs. Only a pulse-transient record stores the primed values; a post-steady-state
//   record's set holds Fv/Fm alone.
// - Step i (from 1) is cycle i of the run: Fm'ᵢ is the maximum of that pulse's curve (its
//   118 samples) and NPQᵢ = Fm/Fm'ᵢ − 1 with the header's Fm. A pulse-transient step also
//   has Fsᵢ, the tail sample taken just before pulse i, and Y(II)ᵢ from it, and its time.
// - A value is absent (never inf or nan) when a denominator is 0, when Fm is not above
//   F0, Fm' not above F0', or Fs above Fm'. Absent values raise ABSENT.
#include "analysis/quenchflags.h"
#include "data/measurementbuffer.h"
#include "data/record.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace corvane {

enum class QuenchParam : uint8_t { FvFm, FvpFmp, qP, qN, qL, NPQ, YII, YNO, YNPQ, Fmp, Fs, Count };
inline constexpr int kQuenchParams = int(QuenchParam::Count);

// One set of quenching values: a record's (step 0) or one cycle's.
struct QuenchValues
{
    std::array<std::optional<double>, kQuenchParams> values{};
    QuenchFlags flags;
    const std::optional<double> &operator[](QuenchParam p) const { return values[size_t(p)]; }
};

// What iterates the parameters (the tidy output, treatment statistics): the name is the
// same in wide and long output; the unit is "counts" or empty for a pure number.
struct QuenchParamInfo
{
    QuenchParam param;
    std::string_view name;  // "Fv_Fm", "NPQ", "Y_II", "Fmp"
    std::string_view unit;
    std::optional<double> (*value)(const QuenchValues &);
};
// In QuenchParam order.
std::span<const QuenchParamInfo> quenchParamInfo();

enum class QuenchLevel : uint8_t { Record, Step };

// The parameters a set of `kind` holds at `level`, in QuenchParam order; none for a kind
// other than 2 or 3. The others are not defined there: never computed, never written.
std::span<const QuenchParam> quenchParamsOf(Kind kind, QuenchLevel level);

// The header values behind a record-level set.
struct QuenchInputs
{
    double F0 = 0, Fm = 0, F0P = 0, FmP = 0, Fs = 0;
};

// What one cycle gives: the maximum of its pulse's curve, and for a pulse-transient
// cycle after the first the tail sample taken just before the pulse.
struct QuenchStepInputs
{
    double F0 = 0, Fm = 0;  // the header's
    double FmP = 0;
    std::optional<double> Fs;
    bool peakAtLastSample = false;
    bool overflow = false;
};

// The formulas and flags of a record of `kind` (2 or 3) from its header values.
QuenchValues quenchFromInputs(const QuenchInputs &in, Kind kind);
// The formulas and flags of one cycle of a record of `kind` (2 or 3).
QuenchValues quenchStepFromInputs(const QuenchStepInputs &in, Kind kind);

struct QuenchStep
{
    int cycle = 0;               // from 1: the step number
    std::optional<double> timeS; // pulse-transient: the cycle's start in the run, in s
    QuenchValues values;
};

struct QuenchRecord
{
    Kind kind = Kind::PulseTransient;
    QuenchValues record;
    std::vector<QuenchStep> steps;
};

// One parameter's steps as a chart draws them: against the time in the run for a
// pulse-transient record, against the cycle number for a post-steady-state one (its
// record holds no cycle length). An absent value keeps its point with no y: a gap.
enum class QuenchAxis : uint8_t { Seconds, Cycle };
struct QuenchPoint
{
    double x = 0;
    std::optional<double> y;
};
struct QuenchSeries
{
    QuenchAxis axis = QuenchAxis::Seconds;
    std::vector<QuenchPoint> points;
};
QuenchSeries quenchSeries(const QuenchRecord &record, QuenchParam param);

// The record-level set of the record whose header block is at headerOffset; nothing for
// a kind other than 2 or 3. Reads the header and, for NOCURVE, the block behind it.
std::optional<QuenchValues> quenchSet(const MeasurementBuffer &buffer, uint32_t headerOffset);

// The record-level set and every step, walking only the record's own blocks in the order
// the raw and tidy curve exports use; nothing for a kind other than 2 or 3.
std::optional<QuenchRecord> quenchRecord(const MeasurementBuffer &buffer, uint32_t headerOffset);

} // namespace corvane
