// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/kineticsparams.h"

#include "analysis/numberformat.h"
#include "analysis/tablerowwriter.h"

namespace corvane {

namespace {

// Written in every cell that does not apply to the record's Kind, so a row keeps the same columns
// whatever the Kind.
constexpr QByteArrayView kNotApplicable = "----";
// "次" in GBK.
constexpr QByteArrayView kTimes = "\xb4\xce";

// The quotients of 16-bit counts are exact in double and the run of equal bits in
// such a quotient is too short for double rounding, so rounding the double quotient
// to float gives the correctly rounded single-precision value.
float singleQuotient(uint32_t num, uint32_t den)
{
    return float(double(num) / double(den));
}

// An absent quotient, where its guard failed, shows as "Err"; a present one is written with three
// decimals.
void addQuotient(TableRowWriter &row, std::optional<float> v)
{
    if (v)
        row.addFixed(*v, 3);
    else
        row.add("Err");
}

} // namespace

float frSeconds(uint16_t FrTime)
{
    // The product is formed in double and then narrowed to float. For example, FrTime 25 gives 2.5
    // s.
    return float(double(FrTime) * 0.1);
}

std::optional<float> qP(uint16_t FmP, uint16_t Fs, uint16_t F0P)
{
    // Both guards keep the unsigned differences from wrapping: the numerator must be non-negative
    // and the denominator positive. For example, Fm' 1000, Fs 600 and F0' 200 give 400 / 800 =
    // 0.5.
    if (FmP < Fs || FmP <= F0P)
        return std::nullopt;
    return singleQuotient(uint32_t(FmP - Fs), uint32_t(FmP - F0P));
}

std::optional<float> qN(uint16_t FmP, uint16_t F0P, uint16_t Fm, uint16_t F0)
{
    if (FmP < F0P || Fm <= F0)
        return std::nullopt;
    // The ratio is rounded to float before 1 − r is taken in double. The result is negative when
    // Fm' − F0' exceeds Fm − F0, which is what the QN<0 flag reports.
    const float r = singleQuotient(uint32_t(FmP - F0P), uint32_t(Fm - F0));
    return float(1.0 - double(r));
}

std::optional<float> phiPSII(uint16_t FmP, uint16_t Fs)
{
    // The FmP == 0 test guards the denominator. For example, Fm' 1000 and Fs 600 give 0.4.
    if (FmP < Fs || FmP == 0)
        return std::nullopt;
    return singleQuotient(uint32_t(FmP - Fs), FmP);
}

void addSettingsCells(TableRowWriter &row, const RecordHeader &h)
{
    const Kind kind = h.Kind();
    // A Kind that fails the check gets no settings cells at all, not placeholders.
    if (!isValidKind(kind))
        return;
    // Builds one cell in place: the decimal value with its suffix appended, between open() and
    // close().
    auto withSuffix = [&](uint32_t value, QByteArrayView suffix) {
        QByteArray &cell = row.open();
        appendDecimal(cell, value);
        cell += suffix;
        row.close();
    };
    // One cell holding AL followed by the OJIP duration in parentheses, for example "AL(seconds)".
    auto alWithSeconds = [&] {
        QByteArray &cell = row.open();
        appendDecimal(cell, h.AlTime());
        cell += '(';
        appendDecimal(cell, h.OjipSeconds());
        cell += ')';
        row.close();
    };
    // An OJIP record fills the same five columns: only AL (with seconds) and Total are real, and
    // the other three are "----".
    if (kind == Kind::Ojip) {
        row.add(kNotApplicable);
        alWithSeconds();
        row.addNumber(h.Total());
        row.add(kNotApplicable);
        row.add(kNotApplicable);
        return;
    }
    // For the other kinds SL carries "(1)". A pulse transient writes AL with "(9)" and a bare
    // Total, while the rest write AL with seconds and Total with the kTimes suffix. FR and Dark
    // then complete the five cells.
    withSuffix(h.SlTime(), "(1)");
    if (kind == Kind::PulseTransient) {
        withSuffix(h.AlTime(), "(9)");
        row.addNumber(h.Total());
    } else {
        alWithSeconds();
        withSuffix(h.Total(), kTimes);
    }
    row.addFixed(frSeconds(h.FrTime()), 1);
    row.addNumber(h.DarkTime());
}

void addQuenchingCells(TableRowWriter &row, const RecordHeader &h)
{
    switch (h.Kind()) {
    case Kind::Ojip:
    case Kind::PostSteadyState:
        // Six placeholders fill F0', Fm', Fs, qP, qN and ΦPSII.
        for (int c = 0; c < 6; ++c)
            row.add(kNotApplicable);
        return;
    case Kind::PulseTransient:
        row.addNumber(h.F0P());
        row.addNumber(h.FmP());
        row.addNumber(h.Fs());
        addQuotient(row, qP(h.FmP(), h.Fs(), h.F0P()));
        addQuotient(row, qN(h.FmP(), h.F0P(), h.Fm(), h.F0()));
        addQuotient(row, phiPSII(h.FmP(), h.Fs()));
        return;
    default:
        return;
    }
}

} // namespace corvane
