// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/curvehelpers.h"
#include "analysis/jiptest.h"
#include "data/datafile.h"
#include "data/timebase.h"
#include "data/record.h"
#include "sim/databuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

using namespace corvane;

namespace {

using P = JipParam;

// F0 500, Fj 1100, Fi 1700, Fm 2500, FK 800, F150µs 700: numbers easy to follow by hand.
JipInputs handInputs()
{
    // Every input is set, F150us and the K point included, so no guard removes a value. Each
    // expected result below follows from these numbers with one or two divisions, for example Fv =
    // 2500 − 500 = 2000 and Vj = (1100 − 500) / 2000 = 0.3.
    JipInputs in;
    in.F150us = 700;
    in.F0 = 500;
    in.Fj = 1100;
    in.Fi = 1700;
    in.Fm = 2500;
    in.F20us = 500;
    in.FK = 800;
    in.areaMs = 1000;
    in.tFmMs = 300;
    return in;
}

// Checks that one parameter is present and close to the expected value, and names the parameter
// from jipParamInfo in any failure message. The tolerance is relative above one and absolute below
// it: 2000 may be off by 2e-9, 0.3 by 1e-12.
void expectValue(const JipSet &s, P p, double expected)
{
    const auto &v = s[p];
    // ASSERT_TRUE returns only from this helper, so a missing value skips the comparison below
    // while the calling test goes on to its next check.
    ASSERT_TRUE(v.has_value()) << jipParamInfo()[size_t(p)].name;
    EXPECT_NEAR(*v, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << jipParamInfo()[size_t(p)].name;
}

// A measurement buffer together with the byte offset of the record header inside it, so a test
// computes the set for exactly that record.
struct Record
{
    MeasurementBuffer buffer;
    uint32_t offset = 0;
    JipSet set() const { return jipTest(buffer, offset); }
};

// The stored F0, Fj, Fi and Fm agree with cleanCurve within the tolerances that FlagsOfRecords
// probes, so the unedited pair raises no flag. The primed values FmP, Fs and F0P are judged only
// when kind is 2, as PulseTransientFlags shows; kind 1 is the default.
HeaderFields cleanHeader(uint16_t kind = 1)
{
    HeaderFields h;
    h.Kind = kind;
    h.F0 = 500;
    h.Fj = 1100;
    h.Fi = 1700;
    h.Fm = 2500;
    h.FmP = 1500;
    h.Fs = 800;
    h.F0P = 350;
    return h;
}

// 1000 everywhere, F20µs 500, FK 800 at both K times, the stored Fj and Fi at 2 ms and
// 30 ms, and the peak 2500 at sample 100 (200 ms).
CurveSamples cleanCurve()
{
    // The fill value 1000 lies between F0 and Fm, so only the samples set below can move a read
    // point or raise a flag.
    CurveSamples s;
    s.fill(1000);
    // Samples 0 and 1 equal the header's F0 of 500; sample 1 is the one compared with F0, as the
    // F0DEV cases show.
    s[0] = 500;
    s[1] = 500;
    // Samples 26 and 29 are the 270 µs and 300 µs points. Both hold 800, so Mo is the same
    // whichever K time is chosen.
    s[26] = 800;
    s[29] = 800;
    s[46] = 1100;
    s[83] = 1700;
    // Only sample 100 reaches 2500, so the maximum is a single sample and no plateau is reported.
    s[100] = 2500;
    return s;
}

// The curve block directly follows its header. The offset returned by addHeader is kept because
// jipTest needs it to find the record.
std::unique_ptr<Record> makeRecord(const HeaderFields &h, const CurveSamples &curve)
{
    auto r = std::make_unique<Record>();
    DataBuilder b;
    r->offset = b.addHeader(h);
    b.addCurve(curve);
    b.loadInto(r->buffer);
    return r;
}

// Absent values are skipped; only a present value that is NaN or infinite counts.
bool anyNonFinite(const JipSet &s)
{
    for (const auto &v : s.values)
        if (v && !std::isfinite(*v))
            return true;
    return false;
}

} // namespace

TEST(JipTest, HeaderRatiosAndYieldsByHand)
{
    // These quantities come from the header alone. With Fv 2000 and Fm 2500: φPo = 0.8; ψEo = 1 −
    // Vj = 0.7; φEo = 0.8 · 0.7; φDo = F0/Fm = 0.2; δRo = (1 − Vi)/(1 − Vj) = 0.4/0.7; φRo = 0.8 ·
    // 0.4.
    const JipSet s = jipFromInputs(handInputs());
    expectValue(s, P::Fv, 2000);
    expectValue(s, P::FvFm, 0.8);
    expectValue(s, P::FvF0, 4);
    expectValue(s, P::Vj, 0.3);    // 600 / 2000
    expectValue(s, P::Vi, 0.6);    // 1200 / 2000
    expectValue(s, P::PhiPo, 0.8);
    expectValue(s, P::PsiEo, 0.7);
    expectValue(s, P::PhiEo, 0.56);
    expectValue(s, P::PhiDo, 0.2);
    expectValue(s, P::DeltaRo, 0.4 / 0.7);
    expectValue(s, P::PhiRo, 0.32);
    // All inputs are present and in order, so no quality flag may be set; the codes are printed if
    // one is.
    EXPECT_TRUE(s.flags.none()) << qualityFlagCodes(s.flags);
}

TEST(JipTest, SlopeAndFluxesByHand)
{
    const JipSet s = jipFromInputs(handInputs());
    expectValue(s, P::Mo, 0.6);     // 4 · 300 / 2000
    expectValue(s, P::WK, 0.5);     // 300 / 600
    expectValue(s, P::TRoRC, 2);    // 0.6 / 0.3
    expectValue(s, P::AbsRC, 2.5);  // 2 / 0.8
    expectValue(s, P::EToRC, 1.4);  // 2 · 0.7
    // DIo/RC is ABS/RC − TRo/RC = 2.5 − 2.
    expectValue(s, P::DIoRC, 0.5);
    expectValue(s, P::REoRC, 0.8);  // 2 · 0.4
    // The fluxes per cross section scale the yields by F0 = 500: 1 · 500, 0.8 · 500, 0.56 · 500
    // and 0.2 · 500.
    expectValue(s, P::AbsCSo, 500);
    expectValue(s, P::TRoCSo, 400);
    expectValue(s, P::EToCSo, 280);
    expectValue(s, P::DIoCSo, 100);
    expectValue(s, P::RCCSo, 200);  // 0.8 · 0.5 · 500
}

TEST(JipTest, AreaAndPerformanceIndexesByHand)
{
    // Sm is Area over Fv, Ss is Vj/Mo, and N is Sm · Mo / Vj. The area of 1000 counts·ms is taken
    // as given, not integrated.
    const JipSet s = jipFromInputs(handInputs());
    expectValue(s, P::Sm, 0.5);      // 1000 / 2000
    expectValue(s, P::Ss, 0.5);      // 0.3 / 0.6
    expectValue(s, P::N, 1.0);       // 0.5 · 0.6 / 0.3
    // RC/ABS = 0.8 · 0.3 / 0.6 = 0.4; PIabs = 0.4 · (0.8 / 0.2) · (0.7 / 0.3)
    expectValue(s, P::PIabs, 0.4 * 4.0 * (0.7 / 0.3));
    // δRo / (1 − δRo) = (0.4 / 0.7) / (0.3 / 0.7) = 4 / 3
    expectValue(s, P::PItotal, 0.4 * 4.0 * (0.7 / 0.3) * (4.0 / 3.0));
}

TEST(JipTest, CurvePointsAndLinearAreaFromTheRecord)
{
    // Peak 2500 at sample 3 (40 µs); the three trapezoids of 10 µs before it:
    // (1500 + 1500) / 2 · 0.01 + (1500 + 1500) / 2 · 0.01 + (1500 + 0) / 2 · 0.01 = 37.5
    CurveSamples c;
    // Samples 0 to 2 hold 1000 and sample 3 alone reaches 2500. Every later sample is 2000, which
    // would add area if the integration went on, so 37.5 shows that the area stops at the peak.
    c.fill(2000);
    c[0] = c[1] = c[2] = 1000;
    c[3] = 2500;
    c[46] = 1234;  // F2ms is not read from the curve: Fj stays the header's
    const auto r = makeRecord(cleanHeader(), c);
    const JipSet s = r->set();
    expectValue(s, P::F20us, 1000);
    // FK is read from sample 26, which the fill leaves at 2000, so Mo = 4 · (2000 − 500) / 2000 =
    // 3.
    expectValue(s, P::FK, 2000);
    expectValue(s, P::Fj, 1100);
    // tFm is in milliseconds: sample 3 lies at 40 µs.
    expectValue(s, P::tFm, 0.04);
    expectValue(s, P::Area, 37.5);
    expectValue(s, P::Sm, 37.5 / 2000);
    expectValue(s, P::Mo, 3.0);  // 4 · 1500 / 2000
    expectValue(s, P::N, 37.5 / 2000 * 3.0 / 0.3);
}

TEST(JipTest, AreaRunsIntoTheExtensionOfATenSecondCurve)
{
    HeaderFields h = cleanHeader();
    // OjipSeconds 2 gives the ten-second record, whose extension block follows the curve. Its
    // samples are 100 ms apart from 1100 ms, so e[4] is at 1500 ms.
    h.OjipSeconds = 2;
    // The area subtracts each sample from this header Fm, so the peak sample of 3001 contributes a
    // negative trapezoid.
    h.Fm = 3000;
    CurveSamples c;
    c.fill(3000);
    ExtensionSamples e;
    e.fill(3000);
    // Sample 117 is the last curve sample. Together with e[0] it forms the only dip below Fm, so
    // the area must span the join between the curve and its extension.
    c[117] = 2000;  // 1000 ms
    e[0] = 2000;    // 1100 ms
    e[4] = 3001;    // 1500 ms: the peak
    auto r = std::make_unique<Record>();
    DataBuilder b;
    r->offset = b.addHeader(h);
    b.addCurve(c);
    b.addExtension(e);
    b.loadInto(r->buffer);
    const JipSet s = r->set();
    expectValue(s, P::tFm, 1500);
    // Fm − F is 0 everywhere but at 1000 and 1100 ms (1000), and −1 at the peak:
    // 900–1000: (0 + 1000)/2 · 100 = 50 000; 1000–1100: (1000 + 1000)/2 · 100 = 100 000;
    // 1100–1200: (1000 + 0)/2 · 100 = 50 000; 1400–1500: (0 − 1)/2 · 100 = −50
    expectValue(s, P::Area, 50000 + 100000 + 50000 - 50);
    // The maximum lies at 1500 ms, well before the last extension sample, so it is not reported as
    // a peak at the end.
    EXPECT_FALSE(s.flags.has(QualityFlag::PeakAtLastSample));
}

// Which values each guard removes, and that the rest stay.
TEST(JipTest, GuardsLeaveValuesAbsent)
{
    struct Case
    {
        const char *name;
        double F0, Fj, Fi, Fm, FK;
        bool curve;
        std::set<P> absent;
    };
    // These are the values that divide by Fv, directly or through φPo, Vj, Vi, Mo or Sm; they
    // disappear once Fv is zero or negative. Fv itself, the read points, tFm, Area, WK and ABS/CSo
    // stay.
    const std::set<P> onFv = {P::FvFm, P::FvF0, P::Vj, P::Vi, P::Mo, P::Sm, P::N, P::Ss, P::PhiPo, P::PsiEo,
                              P::PhiEo, P::PhiDo, P::DeltaRo, P::PhiRo, P::AbsRC, P::TRoRC, P::EToRC, P::DIoRC,
                              P::REoRC, P::TRoCSo, P::EToCSo, P::DIoCSo, P::RCCSo, P::PIabs, P::PItotal};
    std::set<P> onFvAndWk = onFv;
    onFvAndWk.insert(P::WK);  // Fj is at F0 as well
    // Each case changes only what its name says. With F0 at 0, Fv/F0 divides by zero, and PIabs
    // needs φPo/(1 − φPo), where 1 − φPo = F0/Fm = 0. With Vj at 1, δRo divides by 1 − Vj = 0.
    // With Mo at 0, Ss, RC/CSo and RC/ABS divide by Mo.
    const Case cases[] = {
        {"Fm equal to F0", 500, 500, 500, 500, 500, true, onFvAndWk},
        {"Fm below F0", 2600, 2600, 2600, 2500, 2600, true, onFvAndWk},
        {"F0 zero: Fv/F0 and 1 - phiPo vanish", 0, 600, 1200, 2000, 300, true, {P::FvF0, P::PIabs, P::PItotal}},
        {"Fj at F0: Vj 0", 500, 500, 1700, 2500, 800, true,
         {P::WK, P::N, P::TRoRC, P::AbsRC, P::EToRC, P::DIoRC, P::REoRC, P::PIabs, P::PItotal}},
        {"FK at F0: Mo 0", 500, 1100, 1700, 2500, 500, true, {P::Ss, P::RCCSo, P::PIabs, P::PItotal}},
        {"Fj at Fm: Vj 1", 500, 2500, 2500, 2500, 800, true, {P::DeltaRo, P::PItotal}},
        {"Fi at Fj: deltaRo 1", 500, 1100, 1100, 2500, 800, true, {P::PItotal}},
        {"no curve", 500, 1100, 1700, 2500, 0, false,
         {P::F20us, P::FK, P::tFm, P::Area, P::Mo, P::WK, P::Sm, P::N, P::Ss, P::AbsRC, P::TRoRC, P::EToRC,
          P::DIoRC, P::REoRC, P::RCCSo, P::PIabs, P::PItotal}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        JipInputs in;
        in.F0 = c.F0;
        in.Fj = c.Fj;
        in.Fi = c.Fi;
        in.Fm = c.Fm;
        // Curve inputs are set only for cases with a curve, so the FK column of the no-curve case
        // never reaches jipFromInputs. Without a curve, every read point and everything built on
        // Mo or Area must be absent.
        if (c.curve) {
            in.F20us = c.F0;
            in.FK = c.FK;
            in.areaMs = 100;
            in.tFmMs = 300;
        } else {
            in.noCurve = true;
        }
        const JipSet s = jipFromInputs(in);
        // The rest of the set has its own table (NewValuesFollowTheGuards).
        for (int p = 0; p < int(P::RCABS); ++p)
            EXPECT_EQ(s.values[size_t(p)].has_value(), !c.absent.count(P(p))) << jipParamInfo()[size_t(p)].name;
        // Each case removes at least one value, so every case must raise Absent. No guard may
        // leave a NaN or an infinity where a value is absent.
        EXPECT_TRUE(s.flags.has(QualityFlag::Absent));
        EXPECT_FALSE(anyNonFinite(s));
    }
}

TEST(JipTest, FlagsOfRecords)
{
    struct Case
    {
        const char *name;
        void (*edit)(HeaderFields &, CurveSamples &);
        std::string codes;
    };
    // Each case edits the clean header or curve and expects exactly these codes, semicolon-joined
    // in the order qualityFlagCodes writes them. The tolerance cases sit on both sides of 10 %: Fj
    // 1100 allows 990 to 1210 at 2 ms, so 1210 passes while 1211 and 989 raise FJDEV.
    const Case cases[] = {
        {"clean", [](HeaderFields &, CurveSamples &) {}, ""},
        // The stored values no longer match the curve either.
        {"Fm not above F0", [](HeaderFields &h, CurveSamples &) { h.Fm = 500; h.Fi = 500; h.Fj = 500; },
         "FM<=F0;FJDEV;FIDEV;FMDEV;ABSENT"},
        // Vi > 1: PItotal < 0 has no logarithm.
        {"Fi above Fm", [](HeaderFields &h, CurveSamples &) { h.Fi = 2600; }, "ORDER;FIDEV;ABSENT"},
        {"Fj below F0", [](HeaderFields &h, CurveSamples &) { h.Fj = 400; }, "ORDER;FJDEV"},
        {"peak at 1 s", [](HeaderFields &, CurveSamples &c) { c[117] = 2600; }, "SAT"},
        {"overflow, far above Fm", [](HeaderFields &, CurveSamples &c) { c[50] = 65535; }, "OVF;FMDEV"},
        // Mo < 0: PIabs < 0 has no logarithm.
        {"FK below F0", [](HeaderFields &, CurveSamples &c) { c[26] = 499; }, "FK<F0;ABSENT"},
        {"F300us below F0 is not FK at 270 us", [](HeaderFields &, CurveSamples &c) { c[29] = 499; }, ""},
        {"maximum held 4 samples", [](HeaderFields &, CurveSamples &c) { c[101] = c[102] = c[103] = 2500; }, ""},
        {"maximum held 5 samples", [](HeaderFields &, CurveSamples &c) { c[101] = c[102] = c[103] = c[104] = 2500; }, "PLATEAU"},
        {"saturated detector from 50 ms to 1 s", [](HeaderFields &h, CurveSamples &c) {
             // Fm is raised to the held value, so the 33 equal samples from 85 to 117 are the
             // maximum itself, held far longer than five samples.
             h.Fm = 4073;
             for (int j = 85; j < 118; ++j)
                 c[size_t(j)] = 4073;
         }, "PLATEAU"},
        {"F2ms 10 % above Fj is still fine", [](HeaderFields &, CurveSamples &c) { c[46] = 1210; }, ""},
        {"F2ms just over 10 % above Fj", [](HeaderFields &, CurveSamples &c) { c[46] = 1211; }, "FJDEV"},
        {"F2ms just over 10 % below Fj", [](HeaderFields &, CurveSamples &c) { c[46] = 989; }, "FJDEV"},
        {"F30ms 10 % below Fi is still fine", [](HeaderFields &, CurveSamples &c) { c[83] = 1530; }, ""},
        {"F30ms just over 10 % below Fi", [](HeaderFields &, CurveSamples &c) { c[83] = 1529; }, "FIDEV"},
        {"maximum 10 % above Fm is still fine", [](HeaderFields &, CurveSamples &c) { c[100] = 2750; }, ""},
        {"maximum just over 10 % above Fm", [](HeaderFields &, CurveSamples &c) { c[100] = 2751; }, "FMDEV"},
        {"maximum just over 10 % below Fm", [](HeaderFields &, CurveSamples &c) { c[100] = 2249; }, "FMDEV"},
        {"month 13", [](HeaderFields &h, CurveSamples &) { h.Month = 13; }, "BADTIME"},
        {"day 0", [](HeaderFields &h, CurveSamples &) { h.Day = 0; }, "BADTIME"},
        {"0000-00-00", [](HeaderFields &h, CurveSamples &) { h.Year = 0; h.Month = 0; h.Day = 0; }, "BADTIME"},
        {"29 February of a common year", [](HeaderFields &h, CurveSamples &) { h.Month = 2; h.Day = 29; }, "BADTIME"},
        {"29 February of a leap year", [](HeaderFields &h, CurveSamples &) { h.Year = 2012; h.Month = 2; h.Day = 29; }, ""},
        {"31 December 23:59:59", [](HeaderFields &h, CurveSamples &) { h.Month = 12; h.Day = 31; h.Hour = 23; h.Minute = 59; h.Second = 59; }, ""},
        {"hour 24", [](HeaderFields &h, CurveSamples &) { h.Hour = 24; }, "BADTIME"},
        {"F20us 10 % above F0 is still fine", [](HeaderFields &, CurveSamples &c) { c[1] = 550; }, ""},
        {"F20us just over 10 % above F0", [](HeaderFields &, CurveSamples &c) { c[1] = 551; }, "F0DEV"},
        {"F20us 10 % below F0 is still fine", [](HeaderFields &, CurveSamples &c) { c[1] = 450; }, ""},
        {"F20us just over 10 % below F0", [](HeaderFields &, CurveSamples &c) { c[1] = 449; }, "F0DEV"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeaderFields h = cleanHeader();
        CurveSamples s = cleanCurve();
        c.edit(h, s);
        // Every case starts from a fresh clean header and curve, so one case's edit cannot reach
        // the next.
        EXPECT_EQ(qualityFlagCodes(makeRecord(h, s)->set().flags), c.codes);
    }
}

TEST(JipTest, PulseTransientFlags)
{
    struct Case
    {
        const char *name;
        uint16_t FmP, Fs, F0P;
        std::string codes;
    };
    // The clean row worked by hand: qN = 1 − (1500 − 350)/(2500 − 500) = 0.425 and ΦPSII = (1500 −
    // 800)/1500 ≈ 0.467. In the Fm' above Fm row, F0' is raised to 700 so that Fm' − F0' = 1900
    // stays below Fm − F0 and QN<0 stays out.
    const Case cases[] = {
        {"clean: qN 0.425, PhiPSII 0.467", 1500, 800, 350, ""},
        {"Fm' - F0' above Fm - F0", 2450, 800, 300, "QN<0"},
        {"Fs above Fm'", 1500, 1600, 350, "PHI<0"},
        {"Fm' above Fm", 2600, 800, 700, "FMP>FM"},
        {"Fm' zero: PhiPSII undefined, no flag", 0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Kind 2 is the record type whose primed values are checked.
        HeaderFields h = cleanHeader(2);
        h.FmP = c.FmP;
        h.Fs = c.Fs;
        h.F0P = c.F0P;
        EXPECT_EQ(qualityFlagCodes(makeRecord(h, cleanCurve())->set().flags), c.codes);
    }
    // The same primed values in an OJIP record raise nothing.
    HeaderFields h = cleanHeader(1);
    // In a kind 2 record, Fm' above Fm and Fs above Fm' would each raise a flag.
    h.FmP = 2600;
    h.Fs = 2700;
    EXPECT_TRUE(makeRecord(h, cleanCurve())->set().flags.none());
}

TEST(JipTest, PeakAtTheEndOfATenSecondCurve)
{
    HeaderFields h = cleanHeader();
    // The ten-second layout; e[89] is the last extension sample, at 10 000 ms.
    h.OjipSeconds = 2;
    ExtensionSamples e;
    e.fill(2000);
    e[89] = 2600;
    auto r = std::make_unique<Record>();
    DataBuilder b;
    r->offset = b.addHeader(h);
    b.addCurve(cleanCurve());
    b.addExtension(e);
    b.loadInto(r->buffer);
    const JipSet s = r->set();
    // A maximum on the very last sample raises SAT, as sample 117 does for a one-second curve in
    // FlagsOfRecords.
    EXPECT_EQ(qualityFlagCodes(s.flags), "SAT");
    expectValue(s, P::tFm, 10000);
}

TEST(JipTest, AHeaderWithoutCurveNeverReadsTheNextRecord)
{
    auto r = std::make_unique<Record>();
    DataBuilder b;
    r->offset = b.addHeader(cleanHeader());
    // A second header sits where this record's curve block would be. jipTest must report NOCURVE
    // instead of reading header bytes as samples.
    b.addHeader(cleanHeader());  // the next record's header, where the curve would be
    b.addCurve(cleanCurve());
    b.loadInto(r->buffer);
    const JipSet s = r->set();
    EXPECT_EQ(qualityFlagCodes(s.flags), "NOCURVE;ABSENT");
    EXPECT_FALSE(s[P::FK].has_value());
    EXPECT_FALSE(s[P::Area].has_value());
    // Values computed from the header alone are still produced.
    expectValue(s, P::FvFm, 0.8);
    // The second record has its curve.
    EXPECT_TRUE(jipTest(r->buffer, kBlockSize)[P::FK].has_value());
}

TEST(JipTest, AnyBytesGiveFiniteValues)
{
    // Extreme headers and curves: all zero, all 65535, Fm 1 above F0 with huge FK.
    const uint16_t values[] = {0, 1, 2, 500, 65534, 65535};
    // One buffer serves all 6^4 = 1296 combinations; each is loaded into it and read at offset 0.
    // Present values must be finite and must not be −0.0.
    auto r = std::make_unique<Record>();
    for (uint16_t f0 : values)
        for (uint16_t fj : values)
            for (uint16_t fm : values)
                for (uint16_t sample : values) {
                    HeaderFields h = cleanHeader();
                    h.F0 = f0;
                    h.Fj = fj;
                    // Fi equals Fj throughout, so Vi = Vj. δRo is then 1 wherever it exists, and
                    // PItotal meets a zero denominator.
                    h.Fi = fj;
                    h.Fm = fm;
                    CurveSamples c;
                    c.fill(sample);
                    DataBuilder b;
                    b.addHeader(h);
                    b.addCurve(c);
                    b.loadInto(r->buffer);
                    const JipSet s = jipTest(r->buffer, 0);
                    ASSERT_FALSE(anyNonFinite(s)) << f0 << ' ' << fj << ' ' << fm << ' ' << sample;
                    for (const auto &v : s.values) {
                        if (v) {
                            ASSERT_FALSE(std::signbit(*v) && *v == 0.0);
                        }
                    }
                }
}

TEST(JipTest, ColumnNamesAreUniqueAndCarryUnits)
{
    std::set<std::string_view> names, columns;
    // Both the display name and the table column must be unique across the whole parameter list. A
    // parameter with a unit gets a column that differs from its name, as Area_counts_ms and
    // Mo_per_ms show.
    for (const JipParamInfo &p : jipParamInfo()) {
        EXPECT_TRUE(names.insert(p.name).second) << p.name;
        EXPECT_TRUE(columns.insert(p.column).second) << p.column;
        if (!p.unit.empty()) {
            EXPECT_NE(p.column, p.name) << "a column with a unit names it";
        }
    }
    EXPECT_EQ(jipParamInfo()[size_t(P::Area)].column, "Area_counts_ms");
    EXPECT_EQ(jipParamInfo()[size_t(P::Mo)].column, "Mo_per_ms");
}

TEST(JipTest, RestOfTheSetByHand)
{
    // The later parameters, from the same hand inputs. The CSm fluxes scale the yields by Fm =
    // 2500 instead of F0. VK and VL take FK 800 and F150µs 700 above F0, over Fv. Sm/tFm uses the
    // given 300 ms.
    const JipSet s = jipFromInputs(handInputs());
    expectValue(s, P::RCABS, 0.4);          // φPo·Vj/Mo = 0.8 · 0.3 / 0.6
    expectValue(s, P::GammaRC, 0.4 / 1.4);  // γRC/(1 − γRC) = 0.4
    expectValue(s, P::REoCSo, 160);         // φRo·F0 = 0.32 · 500
    expectValue(s, P::AbsCSm, 2500);
    expectValue(s, P::TRoCSm, 2000);  // 0.8 · 2500
    expectValue(s, P::EToCSm, 1400);  // 0.56 · 2500
    expectValue(s, P::DIoCSm, 500);
    expectValue(s, P::REoCSm, 800);   // 0.32 · 2500
    expectValue(s, P::RCCSm, 1000);   // 0.8 · 0.5 · 2500
    expectValue(s, P::VK, 0.15);      // 300 / 2000
    expectValue(s, P::VL, 0.1);       // 200 / 2000
    expectValue(s, P::SmTFm, 0.5 / 300);
    expectValue(s, P::Vav, 1 - 0.5 / 300);
    // The two driving forces are the natural logarithms of PIabs and PItotal as computed above.
    expectValue(s, P::DFabs, std::log(0.4 * 4.0 * (0.7 / 0.3)));
    expectValue(s, P::DFtotal, std::log(0.4 * 4.0 * (0.7 / 0.3) * (4.0 / 3.0)));
    EXPECT_TRUE(s.flags.none()) << qualityFlagCodes(s.flags);
}

TEST(JipTest, NewValuesFollowTheGuards)
{
    struct Case
    {
        const char *name;
        void (*edit)(JipInputs &);
        std::set<P> absent;  // among the new values
    };
    const Case cases[] = {
        // Fj above Fm: ψEo < 0, so PIabs < 0 and its logarithm does not exist.
        {"PIabs negative", [](JipInputs &in) { in.Fj = 2600; in.Fi = 2600; }, {P::DFabs, P::DFtotal}},
        // Fi at Fj: δRo = 1 leaves PItotal absent, and its logarithm with it.
        {"PItotal absent", [](JipInputs &in) { in.Fi = 1100; }, {P::DFtotal}},
        {"no F150us", [](JipInputs &in) { in.F150us.reset(); }, {P::VL}},
        {"Fm not above F0", [](JipInputs &in) { in.Fm = 500; },
         {P::RCABS, P::GammaRC, P::REoCSo, P::TRoCSm, P::EToCSm, P::DIoCSm, P::REoCSm, P::RCCSm, P::VK, P::VL,
          P::SmTFm, P::Vav, P::DFabs, P::DFtotal}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the clean hand inputs and changes one thing, so only the listed
        // later values may go. F150us feeds VL alone.
        JipInputs in = handInputs();
        c.edit(in);
        const JipSet s = jipFromInputs(in);
        // Only parameters from RCABS up to, but not including, tJCurve are checked here.
        for (int p = int(P::RCABS); p < int(P::tJCurve); ++p)
            EXPECT_EQ(s.values[size_t(p)].has_value(), !c.absent.count(P(p))) << jipParamInfo()[size_t(p)].name;
        EXPECT_FALSE(anyNonFinite(s));
    }
}

TEST(JipTest, KAt270Or300Microseconds)
{
    // F270µs 900 and F300µs 1000 on a curve with F0 500, Fv 2000.
    CurveSamples c = cleanCurve();
    // Different values at 270 µs and 300 µs make the chosen K time visible in every result built
    // on Mo.
    c[26] = 900;
    c[29] = 1000;
    const auto r = makeRecord(cleanHeader(), c);
    const JipSet at270 = jipTest(r->buffer, r->offset);
    // Without the third argument the 270 µs point is used.
    const JipSet at300 = jipTest(r->buffer, r->offset, KTime::At300us);
    EXPECT_EQ(at270.kTime, KTime::At270us);
    EXPECT_EQ(at300.kTime, KTime::At300us);
    expectValue(at270, P::FK, 900);
    expectValue(at270, P::Mo, 0.8);  // 4 · 400 / 2000
    expectValue(at270, P::VK, 0.2);
    expectValue(at300, P::FK, 1000);
    expectValue(at300, P::Mo, 1.0);  // 4 · 500 / 2000
    // 300 µs gives the parameter table's Mo (single precision there).
    EXPECT_FLOAT_EQ(float(*at300[P::Mo]), CalcMo(r->buffer, r->offset));
    // Everything built on Mo moves with it; nothing else does.
    EXPECT_NE(*at270[P::PIabs], *at300[P::PIabs]);
    // Mo rises from 0.8 to 1.0, so PIabs, which divides by Mo through RC/ABS, falls by the factor
    // 0.8. Fv/Fm does not involve K.
    expectValue(at300, P::PIabs, *at270[P::PIabs] * 0.8);  // PIabs ∝ 1/Mo
    EXPECT_EQ(at270[P::FvFm], at300[P::FvFm]);

    // Only the exact texts 270 and 300 name a K time. Other numbers, the empty text and a unit
    // suffix give no value.
    struct Text { const char *text; std::optional<KTime> k; };
    for (const Text &t : {Text{"270", KTime::At270us}, Text{"300", KTime::At300us}, Text{"250", std::nullopt},
                          Text{"", std::nullopt}, Text{"270us", std::nullopt}})
        EXPECT_EQ(kTimeFromText(t.text), t.k) << t.text;
}

// A file cut short inside a curve block: the loader fills its end with 0xFF.
TEST(JipTest, ACurveCutShortByTheEndOfTheFile)
{
    struct Case
    {
        const char *name;
        int samplesKept;  // whole curve samples left in the file
        std::string codes;
        std::set<P> absent;
    };
    // These values need the maximum, which a cut after 100 samples loses because the peak sits at
    // sample 100.
    const std::set<P> needsMaximum = {P::tFm, P::Area, P::Sm, P::N, P::SmTFm, P::Vav};
    std::set<P> early = needsMaximum;
    // After one sample, even the 20 µs and K points are gone, and with them Mo, every flux per RC
    // and the performance indexes. The header values Fv/Fm, Vj, Vi and the yields stay.
    for (P p : {P::F20us, P::FK, P::Mo, P::VK, P::VL, P::Ss, P::N, P::TRoRC, P::AbsRC, P::EToRC, P::DIoRC, P::REoRC,
                P::RCCSo, P::RCCSm, P::PIabs, P::PItotal, P::RCABS, P::GammaRC, P::DFabs, P::DFtotal, P::WK})
        early.insert(p);
    const Case cases[] = {
        {"whole file", 118, "", {}},
        {"cut after 100 samples", 100, "CUT;ABSENT", needsMaximum},
        {"cut after 1 sample", 1, "CUT;ABSENT", early},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataBuilder b;
        b.addHeader(cleanHeader());
        b.addCurve(cleanCurve());
        // The complete file bytes; each cut case keeps a prefix of them.
        const QByteArray whole = b.file();
        // File header, record header, marker byte, then the samples kept.
        const QByteArray cut = whole.left(256 + 256 + 2 + 2 * c.samplesKept);
        auto buffer = std::make_unique<MeasurementBuffer>();
        // Loading must succeed for a cut file as well as for the whole one.
        ASSERT_TRUE(loadDataFile(c.samplesKept == 118 ? QByteArrayView(whole) : QByteArrayView(cut), *buffer).ok());
        const JipSet s = jipTest(*buffer, 0);
        EXPECT_EQ(qualityFlagCodes(s.flags), c.codes);
        // Every parameter before tJCurve is checked, so both an unexpected absence and an
        // unexpected presence fail.
        for (int p = 0; p < int(P::tJCurve); ++p)
            EXPECT_EQ(s.values[size_t(p)].has_value(), !c.absent.count(P(p))) << jipParamInfo()[size_t(p)].name;
    }
}

TEST(JipTest, StepsFoundOnTheCurveStandBesideTheFixedOnes)
{
    // F linear in log time up to a bend at sample 46 (2 ms), then flat: a J shoulder,
    // no I one.
    CurveSamples c;
    // Time is log10 of milliseconds: x0 is sample 0 at 10 µs, and xJ is the bend at 2 ms, where F
    // reaches 1100, the header's Fj.
    const double x0 = std::log10(0.01), xJ = std::log10(2.0);
    for (int j = 0; j < kCurveSamples; ++j) {
        const double x = std::log10(double(sampleTimeUs(j)) / 1000.0);
        c[size_t(j)] = uint16_t(std::lround(x <= xJ ? 500 + 600 * (x - x0) / (xJ - x0) : 1100 + 20 * (x - xJ)));
    }
    // The peak equals the header's Fm, so no deviation flag interferes.
    c[100] = 2500;
    const JipSet s = makeRecord(cleanHeader(), c)->set();
    // The J step is found at the bend, 2 ms, and its F is the rounded sample stored there.
    expectValue(s, P::tJCurve, 2.0);
    expectValue(s, P::FJCurve, c[46]);
    EXPECT_FALSE(s[P::tICurve].has_value());
    EXPECT_FALSE(s[P::FICurve].has_value());
    // A missing step is a finding, not an absent value.
    EXPECT_FALSE(s.flags.has(QualityFlag::Absent)) << qualityFlagCodes(s.flags);
}
