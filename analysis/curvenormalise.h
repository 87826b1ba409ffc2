// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The normalised curves of the JIP-test: one affine map F → (F − F0)/span per record.
//
// Conventions (docs/jip-test.md):
// - Vt   = (F − F0)/(Fm − F0)   relative variable fluorescence;
// - W_OK = (F − F0)/(FK − F0)   the O–K phase, whose difference from a control is the L band;
// - W_OJ = (F − F0)/(Fj − F0)   the O–J phase, whose difference from a control is the K band.
// F0, Fj and Fm are the stored header values, FK the curve's sample at the chosen K
// time. The map is undefined (every value empty) when its span is not positive.
#include "analysis/jiptest.h"

#include <optional>
#include <string_view>

namespace corvane {

enum class CurveNorm : uint8_t { None, Vt, Wok, Woj };
// "none", "vt", "wok", "woj"; empty for any other text.
std::optional<CurveNorm> curveNormFromText(std::string_view text);
// The column a normalised value is written in: "Vt", "W_OK", "W_OJ" ("" for None).
std::string_view curveNormColumn(CurveNorm norm);

struct CurveNormaliser
{
    double f0 = 0;
    std::optional<double> span;  // empty when not positive
    std::optional<double> operator()(double f) const
    {
        if (!span)
            return std::nullopt;
        const double v = (f - f0) / *span;
        return v == 0.0 ? 0.0 : v;  // no "-0" in the files
    }
};

// The map with this F0 and span end point (Fm, FK or Fj).
CurveNormaliser normaliserTo(double f0, const std::optional<double> &end);

// The map `norm` for the record whose header block is at headerOffset (None: span empty).
CurveNormaliser curveNormaliser(const MeasurementBuffer &buffer, uint32_t headerOffset, CurveNorm norm, KTime k);

} // namespace corvane
