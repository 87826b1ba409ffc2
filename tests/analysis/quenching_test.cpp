// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/kineticsparams.h"
#include "analysis/quenching.h"
#include "data/record.h"
#include "sim/databuilder.h"
#include "sim/synthetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

using namespace corvane;

namespace {

using P = QuenchParam;

// Looks up the table entry by the enum's numeric value, so it relies on the table being in enum
// order; ParameterTableNamesUnitsAndGetters checks that order.
std::string_view nameOf(P p)
{
    return quenchParamInfo()[size_t(p)].name;
}

// A failed ASSERT_TRUE leaves only this helper, not the calling test; the parameter name is
// attached to either failure so a loop over parameters still says which one broke.
void expectValue(const QuenchValues &s, P p, double expected)
{
    const auto &v = s[p];
    ASSERT_TRUE(v.has_value()) << nameOf(p);
    // The tolerance is relative above 1 and absolute below it: 1e-12 × 1250 for Fm' but a flat
    // 1e-12 for a yield such as 0.48.
    EXPECT_NEAR(*v, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << nameOf(p);
}

// F0 500, Fm 2500, F0' 450, Fm' 1250, Fs 650: numbers easy to follow by hand.
QuenchInputs handInputs()
{
    // The same five values as header() below, so the record tests can check results against this
    // test's hand-worked numbers.
    return {.F0 = 500, .Fm = 2500, .F0P = 450, .FmP = 1250, .Fs = 650};
}

// Holds the buffer on the heap through load(), so each test reads it through a pointer whose
// address stays fixed.
struct Buffer
{
    MeasurementBuffer buffer;
};

std::unique_ptr<Buffer> load(const DataBuilder &b)
{
    auto r = std::make_unique<Buffer>();
    b.loadInto(r->buffer);
    return r;
}

// Matches handInputs(), so a record built from it gives the record-level NPQ 2500 / 1250 − 1 = 1
// and Fv/Fm 0.8.
HeaderFields header()
{
    HeaderFields h;
    h.F0 = 500;
    h.Fm = 2500;
    h.F0P = 450;
    h.FmP = 1250;
    h.Fs = 650;
    return h;
}

} // namespace

TEST(Quenching, EveryFormulaByHand)
{
    // A pulse-transient record computes every parameter from these five inputs: Fv = 2000, Fv' =
    // 800 and Fm' − Fs = 600 are the differences behind the ratios below.
    const QuenchValues s = quenchFromInputs(handInputs(), Kind::PulseTransient);
    expectValue(s, P::FvFm, 0.8);     // 2000 / 2500
    expectValue(s, P::FvpFmp, 0.64);  // 800 / 1250
    expectValue(s, P::qP, 0.75);      // 600 / 800
    expectValue(s, P::qN, 0.6);       // 1 − 800 / 2000
    expectValue(s, P::NPQ, 1.0);      // 2500 / 1250 − 1
    expectValue(s, P::qL, 27.0 / 52); // 0.75 · 450 / 650
    expectValue(s, P::YII, 0.48);     // 600 / 1250
    // 1 / (1 + 1 + 27/52 · (2500/500 − 1)) = 1 / (2 + 27/13)
    expectValue(s, P::YNO, 13.0 / 53);
    // Y(NPQ) is what Y(II) and Y(NO) leave of 1: 1 − 0.48 − 13/53.
    expectValue(s, P::YNPQ, 0.52 - 13.0 / 53);
    expectValue(s, P::Fmp, 1250);
    expectValue(s, P::Fs, 650);
    // The codes are printed only on failure, so an unexpected flag shows by name.
    EXPECT_TRUE(s.flags.none()) << quenchFlagCodes(s.flags);
}

TEST(Quenching, AnUnquenchedLeafLosesNothingToRegulation)
{
    // F0' = F0 and Fm' = Fm: NPQ and qN 0, and Kramer's Y(NO) reduces to Fs/Fm, so the
    // three yields leave nothing for Y(NPQ).
    const QuenchValues s = quenchFromInputs({.F0 = 500, .Fm = 2500, .F0P = 500, .FmP = 2500, .Fs = 1000},
                                            Kind::PulseTransient);
    // Fm / Fm' − 1 = 2500 / 2500 − 1.
    expectValue(s, P::NPQ, 0);
    expectValue(s, P::qN, 0);
    expectValue(s, P::qP, 0.75);   // 1500 / 2000
    expectValue(s, P::qL, 0.375);  // 0.75 · 500 / 1000
    expectValue(s, P::YII, 0.6);
    // Through the same formula: 1 / (0 + 1 + 0.375 · (2500/500 − 1)) = 1 / 2.5.
    expectValue(s, P::YNO, 0.4);
    // 1 − 0.6 − 0.4 is exactly 0 on paper, but the subtraction may leave a rounding residue, so
    // the check is against a fixed bound near 0.
    ASSERT_TRUE(s[P::YNPQ]);
    EXPECT_NEAR(*s[P::YNPQ], 0.0, 1e-15);
}

TEST(Quenching, DoubleSetAgreesWithTheTablesSingleCells)
{
    // The table's own example: qP 0.609, qN 0.281, ΦPSII 0.467 from the same header.
    const QuenchValues s = quenchFromInputs({.F0 = 400, .Fm = 2000, .F0P = 350, .FmP = 1500, .Fs = 800},
                                            Kind::PulseTransient);
    // (1500 − 800) / (1500 − 350), about 0.609; the same header yields the qP, qN and ΦPSII cells
    // in the parameter-table test.
    expectValue(s, P::qP, 700.0 / 1150);
    expectValue(s, P::qN, 1 - 1150.0 / 1600);
    expectValue(s, P::YII, 700.0 / 1500);
    // The single-cell functions take Fm', Fs and F0' in that order; the double result is cast to
    // float before the exact comparison, so both routes must round to the same float.
    EXPECT_EQ(float(*s[P::qP]), qP(1500, 800, 350).value());
    EXPECT_EQ(float(*s[P::YII]), phiPSII(1500, 800).value());
}

// Which values each guard removes, that the rest stay, and the flags that say why.
TEST(Quenching, GuardsLeaveValuesAbsentWithTheirFlags)
{
    // absent lists the parameters expected missing; codes is the exact joined flag string, empty
    // when no flag is set.
    struct Case
    {
        const char *name;
        QuenchInputs in;
        std::set<P> absent;
        std::string codes;
    };
    // Parameters dropped when Fm ≤ F0.
    const std::set<P> onFv = {P::FvFm, P::qN, P::NPQ, P::YNO, P::YNPQ};
    // Parameters dropped when Fm' ≤ F0'.
    const std::set<P> onFvp = {P::FvpFmp, P::qP, P::qN, P::qL, P::YNO, P::YNPQ};
    // Flags add up: with Fm' 1250 below F0' 1300, Fs 1250 is also below F0', hence FS<F0P. With Fs
    // equal to Fm', qP is 0 with no flag. With F0 zero, Fv/Fm is 2500 / 2500 = 1, and only ABSENT
    // reports the two lost yields.
    const Case cases[] = {
        {"Fm equal to F0", {2500, 2500, 450, 1250, 650}, onFv, "FM<=F0;ABSENT"},
        {"Fm below F0", {2600, 2500, 450, 1250, 650}, onFv, "FM<=F0;ABSENT"},
        {"Fm' equal to F0'", {500, 2500, 1250, 1250, 1250}, onFvp, "FMP<=F0P;ABSENT"},
        {"Fm' below F0'", {500, 2500, 1300, 1250, 1250}, onFvp, "FMP<=F0P;FS<F0P;ABSENT"},
        {"Fs above Fm'", {500, 2500, 450, 1250, 1300}, {P::qP, P::qL, P::YII, P::YNO, P::YNPQ}, "FS>FMP;ABSENT"},
        {"Fs equal to Fm': nothing open, all computed", {500, 2500, 450, 1250, 1250}, {}, ""},
        {"Fm' zero", {500, 2500, 0, 0, 0},
         {P::FvpFmp, P::qP, P::qN, P::qL, P::NPQ, P::YII, P::YNO, P::YNPQ}, "FMP<=F0P;ABSENT"},
        {"Fs zero: qL has no denominator", {500, 2500, 450, 1250, 0}, {P::qL, P::YNO, P::YNPQ}, "FS<F0P;ABSENT"},
        {"F0 zero: Fm/F0 has no denominator", {0, 2500, 450, 1250, 650}, {P::YNO, P::YNPQ}, "ABSENT"},
        {"all zero", {0, 0, 0, 0, 0},
         {P::FvFm, P::FvpFmp, P::qP, P::qN, P::qL, P::NPQ, P::YII, P::YNO, P::YNPQ}, "FM<=F0;FMP<=F0P;ABSENT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QuenchValues s = quenchFromInputs(c.in, Kind::PulseTransient);
        for (int p = 0; p < kQuenchParams; ++p) {
            // Presence must be the exact complement of the absent set, so a parameter computed
            // that should not be fails as much as one missing.
            EXPECT_EQ(s.values[size_t(p)].has_value(), !c.absent.count(P(p))) << nameOf(P(p));
            if (s.values[size_t(p)]) {
                // Any value a guard lets through must be finite, so no zero denominator can leak
                // an infinity or NaN past the guards.
                EXPECT_TRUE(std::isfinite(*s.values[size_t(p)])) << nameOf(P(p));
            }
        }
        EXPECT_EQ(quenchFlagCodes(s.flags), c.codes);
    }
}

// Each flag that keeps its values, raised by a header that shows it.
TEST(Quenching, WarningFlagsKeepTheValues)
{
    struct Case
    {
        const char *name;
        QuenchInputs in;
        std::string codes;
        P param;
        bool above;  // the value shows the warning: above 1, or (false) below 0
    };
    // Worked values: Fs 400 gives qP = 850 / 800 = 1.0625. Fm' 2600 gives NPQ = 2500/2600 − 1 ≈
    // −0.038. Fv' 2100 against Fv 2000 gives qN = −0.05. In the last case qP = 1400/1900, qL ≈
    // 0.123, NPQ = 0.25, Y(NO) ≈ 0.574, Y(II) = 0.7, so Y(NPQ) ≈ −0.27.
    const Case cases[] = {
        {"Fs below F0': qP above 1", {500, 2500, 450, 1250, 400}, "FS<F0P", P::qP, true},
        {"Fm' above Fm: NPQ below 0", {500, 2500, 700, 2600, 1000}, "FMP>FM", P::NPQ, false},
        // An F0' this low also leaves Y(II) + Y(NO) above 1.
        {"Fm' - F0' above Fm - F0: qN below 0", {500, 2500, 300, 2400, 650}, "QN<0;YNPQ<0", P::qN, false},
        {"F0' too low for Fm, F0 and Fm'", {500, 2500, 100, 2000, 600}, "YNPQ<0", P::YNPQ, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QuenchValues s = quenchFromInputs(c.in, Kind::PulseTransient);
        EXPECT_EQ(quenchFlagCodes(s.flags), c.codes);
        // The value must exist, since these flags warn without removing anything.
        ASSERT_TRUE(s[c.param]);
        if (c.above)
            EXPECT_GT(*s[c.param], 1.0);
        else
            EXPECT_LT(*s[c.param], 0.0);
    }
}

TEST(Quenching, PostSteadyStateRecordHoldsFvFmAlone)
{
    // With the same inputs as the pulse-transient test, a post-steady-state record keeps only
    // Fv/Fm and raises no flag.
    const QuenchValues s = quenchFromInputs(handInputs(), Kind::PostSteadyState);
    for (int p = 0; p < kQuenchParams; ++p)
        EXPECT_EQ(s.values[size_t(p)].has_value(), P(p) == P::FvFm) << nameOf(P(p));
    EXPECT_TRUE(s.flags.none());
    // The primed inputs are left out here, yet only the Fm guard reports; primed values play no
    // part for this kind.
    const QuenchValues flat = quenchFromInputs({.F0 = 500, .Fm = 500}, Kind::PostSteadyState);
    EXPECT_EQ(quenchFlagCodes(flat.flags), "FM<=F0;ABSENT");
}

TEST(Quenching, StepsByHandAndTheirFlags)
{
    // An empty npq or yii means that value must be absent from the step.
    struct Case
    {
        const char *name;
        QuenchStepInputs in;
        Kind kind;
        std::optional<double> npq, yii;
        std::string codes;
    };
    // Worked values: the saturating-light cycle gives 2500/2000 − 1 = 0.25 without NOFS, since
    // that kind has no Fs. A pulse of 3125 gives NPQ 2500/3125 − 1 = −0.2. Fm ≤ F0 drops NPQ but
    // keeps Y(II). The last two cases set the saturation and overflow fields, which only add SAT
    // or OVF.
    const Case cases[] = {
        // NPQᵢ = 2500/1250 − 1; Y(II)ᵢ = (1250 − 650)/1250
        {"pulse with Fs before it", {500, 2500, 1250, 650.0}, Kind::PulseTransient, 1.0, 0.48, ""},
        {"first pulse", {500, 2500, 2500, std::nullopt}, Kind::PulseTransient, 0.0, std::nullopt, "NOFS;ABSENT"},
        {"saturating-light cycle", {500, 2500, 2000, std::nullopt}, Kind::PostSteadyState, 0.25, std::nullopt, ""},
        {"Fs above the pulse maximum", {500, 2500, 1250, 1300.0}, Kind::PulseTransient, 1.0, std::nullopt, "FS>FMP;ABSENT"},
        {"pulse above Fm", {500, 2500, 3125, 650.0}, Kind::PulseTransient, -0.2, 1 - 650.0 / 3125, "FMP>FM"},
        {"Fm not above F0", {2500, 2500, 1250, 650.0}, Kind::PulseTransient, std::nullopt, 0.48, "FM<=F0;ABSENT"},
        {"a flat zero pulse", {500, 2500, 0, 0.0}, Kind::PulseTransient, std::nullopt, std::nullopt, "ABSENT"},
        {"peak at 1 s", {500, 2500, 1250, 650.0, true}, Kind::PulseTransient, 1.0, 0.48, "SAT"},
        {"overflow", {500, 2500, 1250, 650.0, false, true}, Kind::PulseTransient, 1.0, 0.48, "OVF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QuenchValues s = quenchStepFromInputs(c.in, c.kind);
        EXPECT_EQ(quenchFlagCodes(s.flags), c.codes);
        // The step's maximum is always echoed as Fmp, even when every derived value is absent.
        expectValue(s, P::Fmp, c.in.FmP);
        EXPECT_EQ(s[P::NPQ].has_value(), c.npq.has_value());
        if (c.npq)
            expectValue(s, P::NPQ, *c.npq);
        EXPECT_EQ(s[P::YII].has_value(), c.yii.has_value());
        if (c.yii)
            expectValue(s, P::YII, *c.yii);
        // Fs appears only on a pulse-transient step that was given one.
        EXPECT_EQ(s[P::Fs].has_value(), c.kind == Kind::PulseTransient && c.in.Fs.has_value());
        // Record-only parameters must never appear on a step.
        for (P p : {P::FvFm, P::FvpFmp, P::qP, P::qN, P::qL, P::YNO, P::YNPQ})
            EXPECT_FALSE(s[p]) << nameOf(p) << " is not defined for a step";
    }
}

TEST(Quenching, GeneratedPulseTransientRunGivesEachPulsesNpq)
{
    DataBuilder b;
    const std::vector<uint16_t> maxima = {2500, 1800, 1500, 1400, 1380};
    // The last cycle's tail was never measured: an overflow there must not be read.
    const std::vector<uint16_t> steady = {900, 700, 650, 640, 65535};
    // The returned offset is where the record's header starts, and quenchRecord reads from it.
    const uint32_t off = addQuenchingRunRecord(b, header(), maxima, steady);
    const auto buf = load(b);

    const std::optional<QuenchRecord> r = quenchRecord(buf->buffer, off);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, Kind::PulseTransient);
    expectValue(r->record, P::NPQ, 1.0);  // from the header: 2500 / 1250 − 1
    ASSERT_EQ(r->steps.size(), maxima.size());
    for (size_t i = 0; i < maxima.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QuenchStep &s = r->steps[i];
        EXPECT_EQ(s.cycle, int(i + 1));
        ASSERT_TRUE(s.timeS);
        // Pulses are 10 s apart, starting at 0.
        EXPECT_EQ(*s.timeS, 10.0 * double(i));
        expectValue(s.values, P::Fmp, maxima[i]);
        // Every step's NPQ uses the header's Fm, e.g. 2500/1800 − 1 ≈ 0.389 for the second pulse.
        expectValue(s.values, P::NPQ, 2500.0 / maxima[i] - 1.0);
        if (i == 0) {
            EXPECT_FALSE(s.values[P::Fs]);
            EXPECT_FALSE(s.values[P::YII]);
            EXPECT_EQ(quenchFlagCodes(s.values.flags), "NOFS;ABSENT");
        } else {
            // Step i takes its Fs from the tail after pulse i − 1: the second pulse gets 900, so
            // Y(II) = (1800 − 900) / 1800 = 0.5.
            expectValue(s.values, P::Fs, steady[i - 1]);
            expectValue(s.values, P::YII, double(maxima[i] - steady[i - 1]) / maxima[i]);
            EXPECT_TRUE(s.values.flags.none()) << quenchFlagCodes(s.values.flags);
        }
    }
}

TEST(Quenching, GeneratedPostSteadyStateRunGivesEachSaturatingCurvesNpq)
{
    // Different lengths of OJIP measurement before the cycles must not change which curves count
    // as cycles.
    for (uint16_t ojipSeconds : {0, 1, 2}) {
        SCOPED_TRACE(ojipSeconds);
        DataBuilder b;
        const std::vector<uint16_t> maxima = {1500, 1800, 2100, 2300};
        const uint32_t off = addRelaxationRunRecord(b, header(), maxima, ojipSeconds);
        HeaderFields next = header();
        next.Fm = 9000;
        // If this following record's curve were read as a fifth cycle of the first record, it
        // would show up as an extra step with NPQ 2500/9000 − 1.
        addRelaxationRunRecord(b, next, std::vector<uint16_t>{9000}, 0);  // never read as this record's
        const auto buf = load(b);

        const std::optional<QuenchRecord> r = quenchRecord(buf->buffer, off);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->kind, Kind::PostSteadyState);
        expectValue(r->record, P::FvFm, 0.8);
        EXPECT_FALSE(r->record[P::NPQ]) << "the header's primed values are not a post-steady-state record's";
        ASSERT_EQ(r->steps.size(), maxima.size()) << "actinic-light sections are not cycles";
        for (size_t i = 0; i < maxima.size(); ++i) {
            const QuenchStep &s = r->steps[i];
            EXPECT_EQ(s.cycle, int(i + 1));
            EXPECT_FALSE(s.timeS) << "the record does not say how long a cycle lasts";
            expectValue(s.values, P::Fmp, maxima[i]);
            // E.g. 2500/1500 − 1 ≈ 0.667 for the first cycle.
            expectValue(s.values, P::NPQ, 2500.0 / maxima[i] - 1.0);
            EXPECT_FALSE(s.values[P::Fs]);
            EXPECT_TRUE(s.values.flags.none()) << quenchFlagCodes(s.values.flags);
        }
    }
}

TEST(Quenching, SeriesForAChartByTimeOrByCycle)
{
    DataBuilder b;
    // The last tail, 0, follows the final pulse and is never used as an Fs.
    const uint32_t run = addQuenchingRunRecord(b, header(), std::vector<uint16_t>{2500, 2000, 1250},
                                               std::vector<uint16_t>{900, 700, 0});
    const uint32_t relax = addRelaxationRunRecord(b, header(), std::vector<uint16_t>{1250, 2000}, 1);
    const auto buf = load(b);

    // A pulse-transient record is charted against seconds, one point per pulse; an absent value
    // stays as a point with no y.
    const QuenchSeries yii = quenchSeries(*quenchRecord(buf->buffer, run), P::YII);
    EXPECT_EQ(yii.axis, QuenchAxis::Seconds);
    ASSERT_EQ(yii.points.size(), 3u);
    EXPECT_EQ(yii.points[0].x, 0);
    EXPECT_FALSE(yii.points[0].y) << "no Fs before the first pulse: a gap";
    EXPECT_EQ(yii.points[1].x, 10);
    EXPECT_DOUBLE_EQ(yii.points[1].y.value(), 0.55);  // (2000 − 900) / 2000
    EXPECT_EQ(yii.points[2].x, 20);
    EXPECT_DOUBLE_EQ(yii.points[2].y.value(), 0.44);  // (1250 − 700) / 1250

    // A post-steady-state record has no cycle duration, so its points go by cycle number from 1:
    // 2500/1250 − 1 = 1 and 2500/2000 − 1 = 0.25.
    const QuenchSeries npq = quenchSeries(*quenchRecord(buf->buffer, relax), P::NPQ);
    EXPECT_EQ(npq.axis, QuenchAxis::Cycle);
    ASSERT_EQ(npq.points.size(), 2u);
    EXPECT_EQ(npq.points[0].x, 1);
    EXPECT_DOUBLE_EQ(npq.points[0].y.value(), 1.0);
    EXPECT_EQ(npq.points[1].x, 2);
    EXPECT_DOUBLE_EQ(npq.points[1].y.value(), 0.25);
}

TEST(Quenching, PulseMaximaAndTailsFromTheBlocks)
{
    CurveSamples rising;
    // Samples 0 to 117 rise from 1000 to 1117, so the maximum falls on the last one.
    for (int j = 0; j < 118; ++j)
        rising[size_t(j)] = uint16_t(1000 + j);
    CurveSamples flat;
    flat.fill(1200);
    CurveSamples overflowing = flat;
    overflowing[50] = 65535;
    DataBuilder b;
    HeaderFields h = header();
    // Kind code 2, which gives pulse-transient steps here: the first one carries NOFS.
    h.Kind = 2;
    const uint32_t off = b.addHeader(h);
    // The tail after the first pulse ends in 65535, which becomes the second pulse's Fs.
    b.addCurve(rising, TailSamples{0, 0, 0, 0, 0, 0, 0, 0, 65535});
    b.addCurve(flat);
    b.addCurve(overflowing);
    // An empty curve gives Fm' 0, which removes NPQ and Y(II) with only ABSENT.
    b.addCurve({});
    const auto buf = load(b);
    const std::optional<QuenchRecord> r = quenchRecord(buf->buffer, off);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->steps.size(), 4u);
    // The maximum at the last sample (1 s): the pulse may not have saturated.
    expectValue(r->steps[0].values, P::Fmp, 1117);
    EXPECT_EQ(quenchFlagCodes(r->steps[0].values.flags), "NOFS;SAT;ABSENT");
    // The tail sample before the second pulse overflowed.
    expectValue(r->steps[1].values, P::Fs, 65535);
    EXPECT_EQ(quenchFlagCodes(r->steps[1].values.flags), "FS>FMP;OVF;ABSENT");
    // A pulse sample overflowed; its tail before was 0.
    expectValue(r->steps[2].values, P::Fmp, 65535);
    expectValue(r->steps[2].values, P::YII, 1.0);
    EXPECT_EQ(quenchFlagCodes(r->steps[2].values.flags), "FMP>FM;OVF");
    expectValue(r->steps[3].values, P::Fmp, 0);
    EXPECT_EQ(quenchFlagCodes(r->steps[3].values.flags), "ABSENT");
}

TEST(Quenching, RecordsWithoutQuenchingOrWithoutCurves)
{
    DataBuilder b;
    HeaderFields h = header();
    h.Kind = 1;
    // Kind 1 (OJIP) has no quenching values: quenchRecord and quenchSet both return nothing.
    const uint32_t ojip = b.addHeader(h);
    b.addCurve({});
    h.Kind = 9;
    const uint32_t invalid = b.addHeader(h);
    b.addCurve({});
    h.Kind = 2;
    // Kind 2 with no curve still gives a record: the header alone gives NPQ, steps stay empty and
    // NOCURVE is the only flag.
    const uint32_t bare = b.addHeader(h);  // the next record's header follows at once
    h.Kind = 3;
    // The relaxation record placed straight after must not be read as the bare record's curve.
    addRelaxationRunRecord(b, h, std::vector<uint16_t>{1200}, 0);
    const auto buf = load(b);

    EXPECT_FALSE(quenchRecord(buf->buffer, ojip));
    EXPECT_FALSE(quenchSet(buf->buffer, ojip));
    EXPECT_FALSE(quenchRecord(buf->buffer, invalid));
    const std::optional<QuenchRecord> r = quenchRecord(buf->buffer, bare);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->steps.empty());
    EXPECT_EQ(quenchFlagCodes(r->record.flags), "NOCURVE");
    expectValue(r->record, P::NPQ, 1.0);
    // quenchSet carries the same record-level flags as quenchRecord.
    EXPECT_EQ(quenchSet(buf->buffer, bare)->flags, r->record.flags);
}

TEST(Quenching, ParameterTableNamesUnitsAndGetters)
{
    const std::vector<std::string_view> names = {"Fv_Fm", "Fvp_Fmp", "qP",    "qN",  "qL", "NPQ",
                                                 "Y_II",  "Y_NO",    "Y_NPQ", "Fmp", "Fs"};
    ASSERT_EQ(quenchParamInfo().size(), names.size());
    const QuenchValues s = quenchFromInputs(handInputs(), Kind::PulseTransient);
    for (size_t i = 0; i < names.size(); ++i) {
        const QuenchParamInfo &info = quenchParamInfo()[i];
        EXPECT_EQ(info.param, P(i));
        EXPECT_EQ(info.name, names[i]);
        // Only the two raw fluorescence parameters have a unit; ratios and yields have an empty
        // one.
        EXPECT_EQ(info.unit, info.param == P::Fmp || info.param == P::Fs ? "counts" : "");
        // Each entry's getter must return the same optional as indexing values directly.
        EXPECT_EQ(info.value(s), s.values[i]) << info.name;
    }
    // What each kind holds at each level, in table order.
    auto names_of = [](Kind k, QuenchLevel l) {
        std::vector<std::string_view> n;
        for (P p : quenchParamsOf(k, l))
            n.push_back(nameOf(p));
        return n;
    };
    // A pulse-transient record holds all eleven parameters in table order; a step holds four of
    // them.
    EXPECT_EQ(names_of(Kind::PulseTransient, QuenchLevel::Record), names);
    EXPECT_EQ(names_of(Kind::PulseTransient, QuenchLevel::Step),
              (std::vector<std::string_view>{"NPQ", "Y_II", "Fmp", "Fs"}));
    EXPECT_EQ(names_of(Kind::PostSteadyState, QuenchLevel::Record), (std::vector<std::string_view>{"Fv_Fm"}));
    EXPECT_EQ(names_of(Kind::PostSteadyState, QuenchLevel::Step), (std::vector<std::string_view>{"NPQ", "Fmp"}));
    // Kinds without quenching, including the unknown code 9, list nothing at either level.
    EXPECT_TRUE(quenchParamsOf(Kind::Ojip, QuenchLevel::Record).empty());
    EXPECT_TRUE(quenchParamsOf(Kind(9), QuenchLevel::Step).empty());
}

TEST(Quenching, FlagLegendCodesAreUniqueAndInBitOrder)
{
    std::set<std::string_view> codes;
    uint16_t previous = 0;
    for (const QuenchFlagInfo &f : quenchFlagLegend()) {
        // insert's second is false on a repeated code.
        EXPECT_TRUE(codes.insert(f.code).second) << f.code;
        // The strictly rising check also rules out two entries sharing one bit.
        EXPECT_GT(uint16_t(f.flag), previous);
        EXPECT_FALSE(f.meaning.empty());
        previous = uint16_t(f.flag);
    }
}
