// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/curvenormalise.h"

#include "data/record.h"

namespace corvane {

std::optional<CurveNorm> curveNormFromText(std::string_view text)
{
    if (text == "none")
        return CurveNorm::None;
    if (text == "vt")
        return CurveNorm::Vt;
    if (text == "wok")
        return CurveNorm::Wok;
    if (text == "woj")
        return CurveNorm::Woj;
    return std::nullopt;
}

std::string_view curveNormColumn(CurveNorm norm)
{
    switch (norm) {
    case CurveNorm::None: return "";
    case CurveNorm::Vt: return "Vt";
    case CurveNorm::Wok: return "W_OK";
    case CurveNorm::Woj: return "W_OJ";
    }
    return "";
}

CurveNormaliser normaliserTo(double f0, const std::optional<double> &end)
{
    CurveNormaliser n;
    n.f0 = f0;
    // The span is kept only when the end point is present and strictly above F0. With F0 = 500 and
    // an end of 500 (or none), the span stays empty, so the map yields no values instead of
    // dividing by zero or by a negative span.
    if (end && *end > f0)
        n.span = *end - f0;
    return n;
}

CurveNormaliser curveNormaliser(const MeasurementBuffer &buffer, uint32_t headerOffset, CurveNorm norm, KTime k)
{
    const RecordHeader h(buffer, headerOffset);
    const double f0 = h.F0();
    switch (norm) {
    // None returns a default normaliser, whose span is empty, so every value it maps is empty.
    case CurveNorm::None: return {};
    case CurveNorm::Vt: return normaliserTo(f0, double(h.Fm()));
    case CurveNorm::Woj: return normaliserTo(f0, double(h.Fj()));
    // FK is the curve's sample at the K time from jipInputs. It is empty when the record has no
    // curve or the file is cut before K, and the map is then empty too.
    case CurveNorm::Wok: return normaliserTo(f0, jipInputs(buffer, headerOffset, k).FK);
    }
    return {};
}

} // namespace corvane
