// SPDX-License-Identifier: GPL-3.0-or-later
// Treatment statistics against values computed independently in R 4.2 (Debian 12's
// r-base-core): mean(), sd(), t.test(x)$conf.int, t.test(x, y) (Welch, the default)
// and p.adjust(p, "holm"), printed with options(digits = 17).
#include "analysis/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace corvane;

namespace {

const std::vector<double> kControl = {0.80, 0.82, 0.81, 0.79};
const std::vector<double> kWide = {0.70, 0.75, 0.60};  // unequal n and a larger variance
const std::vector<double> kPair = {0.76, 0.84};        // n = 2
const std::vector<double> kFlat = {0.5, 0.5, 0.5};     // SD 0

void expectNear(const std::optional<double> &v, double expected, const char *what)
{
    ASSERT_TRUE(v.has_value()) << what;
    EXPECT_NEAR(*v, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << what;
}

TEST(Describe, AgreesWithRAndLeavesOutWhatNeedsTwoValues)
{
    struct Case
    {
        const char *name;
        std::vector<double> values;
        double mean, sd, se, ciLow, ciHigh;
    };
    // R: mean(x); sd(x); sd(x)/sqrt(length(x)); t.test(x)$conf.int
    const Case cases[] = {
        {"control", kControl, 0.80500000000000005, 0.012909944487358025, 0.0064549722436790125, 0.78445739743239495,
         0.82554260256760514},
        {"unequal n", kWide, 0.68333333333333335, 0.076376261582597346, 0.044095855184409852, 0.49360418165349529,
         0.8730624850131713},
        {"n = 2", kPair, 0.80000000000000004, 0.056568542494923775, 0.03999999999999998, 0.29175181055301252,
         1.3082481894469875},
        {"SD 0", kFlat, 0.5, 0.0, 0.0, 0.5, 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Describe d = describe(c.values);
        EXPECT_EQ(d.n, int(c.values.size()));
        expectNear(d.mean, c.mean, "mean");
        expectNear(d.sd, c.sd, "sd");
        expectNear(d.se, c.se, "se");
        expectNear(d.ciLow, c.ciLow, "ci_low");
        expectNear(d.ciHigh, c.ciHigh, "ci_high");
    }

    const Describe one = describe(std::vector<double>{-0.0});
    EXPECT_EQ(one.n, 1);
    ASSERT_TRUE(one.mean);
    EXPECT_FALSE(std::signbit(*one.mean)) << "no -0 in a table";
    EXPECT_FALSE(one.sd || one.se || one.ciLow || one.ciHigh);
    const Describe none = describe({});
    EXPECT_EQ(none.n, 0);
    EXPECT_FALSE(none.mean);
}

TEST(WelchTest, AgreesWithRsTTest)
{
    struct Case
    {
        const char *name;
        std::vector<double> x;
        double t, df, p;
    };
    // R: r <- t.test(x, ck); r$statistic; r$parameter; r$p.value
    const Case cases[] = {
        {"unequal variances and n", kWide, -2.7300452108246955, 2.0859940834438442, 0.10710421996569523},
        {"n = 2", kPair, -0.12340351046845925, 1.0525235723261339, 0.92106087902197187},
        {"one group SD 0", kFlat, -47.250396823730611, 3, 2.087154131488458e-05},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto w = welchTest(c.x, kControl);
        ASSERT_TRUE(w);
        EXPECT_NEAR(w->t, c.t, 1e-10 * std::fabs(c.t));
        EXPECT_NEAR(w->df, c.df, 1e-10 * c.df);
        EXPECT_NEAR(w->p, c.p, 1e-9 * c.p);
        const auto back = welchTest(kControl, c.x);
        ASSERT_TRUE(back);
        EXPECT_DOUBLE_EQ(back->t, -w->t) << "the sign follows the order";
        EXPECT_DOUBLE_EQ(back->p, w->p);
    }
}

TEST(WelchTest, AbsentWhereRRefuses)
{
    const std::vector<double> one = {0.8};
    const std::vector<double> otherFlat = {0.7, 0.7};
    const std::vector<double> noise = {1e6, 1e6 + 1e-9, 1e6};
    EXPECT_FALSE(welchTest(one, kControl)) << "n = 1";
    EXPECT_FALSE(welchTest(kControl, one)) << "control n = 1";
    EXPECT_FALSE(welchTest(kFlat, otherFlat)) << "both SD 0: no standard error";
    EXPECT_FALSE(welchTest(kFlat, kFlat)) << "identical constants";
    EXPECT_FALSE(welchTest(noise, std::vector<double>{1e6, 1e6})) << "R: data are essentially constant";
}

TEST(HolmAdjust, AgreesWithRsPAdjustAndSkipsAbsentValues)
{
    // R: p.adjust(c(0.10710421996569523, 0.92106087902197187, 2.087154131488458e-05), "holm")
    const std::vector<std::optional<double>> p = {0.10710421996569523, std::nullopt, 0.92106087902197187,
                                                  2.087154131488458e-05};
    const auto adj = holmAdjust(p);
    ASSERT_EQ(adj.size(), 4u);
    expectNear(adj[0], 0.21420843993139047, "first");
    EXPECT_FALSE(adj[1]) << "absent stays absent and does not count";
    expectNear(adj[2], 0.92106087902197187, "largest");
    expectNear(adj[3], 6.2614623944653736e-05, "smallest");

    // Monotone step-down and the cap at 1. R: p.adjust(c(0.01, 0.04, 0.03, 0.5), "holm")
    const std::vector<std::optional<double>> q = {0.01, 0.04, 0.03, 0.5};
    const auto qa = holmAdjust(q);
    const double expected[] = {0.04, 0.09, 0.09, 0.5};
    for (size_t i = 0; i < 4; ++i)
        expectNear(qa[i], expected[i], "step-down");
    EXPECT_EQ(*holmAdjust(std::vector<std::optional<double>>{0.6, 0.7})[0], 1.0);
}

TEST(CompactLetters, KnownAnswers)
{
    struct Case
    {
        const char *name;
        int groups;
        std::vector<int> order;  // highest mean first
        std::vector<std::pair<int, int>> differ;
        std::vector<std::string> letters;
    };
    const Case cases[] = {
        {"no difference", 3, {0, 1, 2}, {}, {"a", "a", "a"}},
        {"all differ", 3, {2, 0, 1}, {{0, 1}, {0, 2}, {1, 2}}, {"b", "c", "a"}},
        {"ends differ, middle joins both", 3, {0, 1, 2}, {{0, 2}}, {"a", "ab", "b"}},
        // A > B > C > D; A≠C, A≠D, B≠D: columns {A,B}, {B,C}, {C,D}.
        {"staircase", 4, {0, 1, 2, 3}, {{0, 2}, {0, 3}, {1, 3}}, {"a", "ab", "bc", "c"}},
        // Piepho's sweeping case: A≠B, A≠C, B≠D, C≠D. Insertion leaves {A,D}, {B,C}, then
        // nothing to sweep; each letter names a set of groups that do not differ.
        {"two blocks", 4, {0, 1, 2, 3}, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}, {"a", "b", "b", "a"}},
        {"a group that takes no part", 3, {0, 2}, {{0, 2}}, {"a", "", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<bool>> d(size_t(c.groups), std::vector<bool>(size_t(c.groups), false));
        for (auto [i, j] : c.differ)
            d[size_t(i)][size_t(j)] = d[size_t(j)][size_t(i)] = true;
        EXPECT_EQ(compactLetters(c.groups, c.order, d), c.letters);
    }
}

// Whatever the pattern, the letters must say exactly which pairs differ: two groups
// share a letter if and only if they do not differ.
TEST(CompactLetters, SharedLetterMeansNoDifferenceOnEveryPatternOfFiveGroups)
{
    const int k = 5;
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j)
            pairs.emplace_back(i, j);
    const std::vector<int> order = {0, 1, 2, 3, 4};
    for (unsigned mask = 0; mask < (1u << pairs.size()); ++mask) {
        std::vector<std::vector<bool>> d(k, std::vector<bool>(k, false));
        for (size_t p = 0; p < pairs.size(); ++p)
            if (mask & (1u << p))
                d[size_t(pairs[p].first)][size_t(pairs[p].second)] = d[size_t(pairs[p].second)][size_t(pairs[p].first)] =
                    true;
        const auto letters = compactLetters(k, order, d);
        for (auto [i, j] : pairs) {
            const bool share = letters[size_t(i)].find_first_of(letters[size_t(j)]) != std::string::npos;
            ASSERT_EQ(share, !d[size_t(i)][size_t(j)]) << "pattern " << mask << ": " << i << " and " << j;
        }
        ASSERT_EQ(letters[0].substr(0, 1), "a") << "the highest mean gets a";
    }
}

TEST(CompareGroups, AgainstTheControlWithHolmAndLetters)
{
    // Groups: control, unequal n, n = 2, SD 0, a single value, nothing present.
    std::vector<GroupValues> groups = {
        {kControl, 1}, {kWide, 0}, {kPair, 0}, {kFlat, 2}, {{0.9}, 0}, {{}, 3},
    };
    const auto r = compareGroups(groups, 0, 0.05);
    ASSERT_EQ(r.size(), groups.size());

    const GroupComparison &ck = r[0];
    EXPECT_EQ(ck.describe.n, 4);
    EXPECT_EQ(ck.absent, 1) << "absent values are counted, not in n";
    EXPECT_FALSE(ck.diff || ck.ratio || ck.t || ck.df || ck.p || ck.pAdj) << "the control's own row";

    // Holm over the three tested treatments. R: p.adjust(c(0.10710421996569523,
    // 0.92106087902197187, 2.087154131488458e-05), "holm")
    expectNear(r[1].pAdj, 0.21420843993139047, "unequal n");
    expectNear(r[2].pAdj, 0.92106087902197187, "n = 2");
    expectNear(r[3].pAdj, 6.2614623944653736e-05, "SD 0");
    expectNear(r[1].t, -2.7300452108246955, "t");
    expectNear(r[1].df, 2.0859940834438442, "df");
    expectNear(r[1].diff, 0.68333333333333335 - 0.805, "diff");
    expectNear(r[1].ratio, 0.68333333333333335 / 0.805, "ratio");

    // A single value: its mean against the control's, no test and no letter.
    EXPECT_EQ(r[4].describe.n, 1);
    expectNear(r[4].diff, 0.9 - 0.805, "diff of n = 1");
    EXPECT_FALSE(r[4].t || r[4].p || r[4].pAdj || r[4].describe.sd);
    EXPECT_EQ(r[4].letter, "");
    EXPECT_EQ(r[5].describe.n, 0);
    EXPECT_EQ(r[5].absent, 3);
    EXPECT_FALSE(r[5].describe.mean || r[5].diff || r[5].ratio);
    EXPECT_EQ(r[5].letter, "");

    // All six pairwise tests, Holm as one family. R: p.adjust of t.test(g[[i]], g[[j]])$p.value
    // over ck-a, ck-b, ck-s0, a-b, a-s0, b-s0 gives 0.3375, 0.9211, 0.000125, 0.3375, 0.2664,
    // 0.3375: only control and SD 0 differ. Means: control 0.805 > 0.80 > 0.683 > 0.5.
    EXPECT_EQ(ck.letter, "a");
    EXPECT_EQ(r[2].letter, "ab");
    EXPECT_EQ(r[1].letter, "ab");
    EXPECT_EQ(r[3].letter, "b");
    // A stricter alpha separates nothing; a looser one (0.3) also splits the wide group from SD 0.
    for (size_t g : {0, 1, 2, 3})
        EXPECT_EQ(compareGroups(groups, 0, 0.0001)[g].letter, "a") << g;
    const auto loose = compareGroups(groups, 0, 0.3);
    EXPECT_EQ(loose[1].letter.find_first_of(loose[3].letter), std::string::npos);
}

TEST(CompareGroups, ControlWithOneValueGivesNoTestsAndARatioGuard)
{
    std::vector<GroupValues> groups = {{{0.0}, 0}, {kWide, 0}};
    const auto r = compareGroups(groups, 0, 0.05);
    expectNear(r[1].diff, 0.68333333333333335, "diff");
    EXPECT_FALSE(r[1].ratio) << "control mean 0";
    EXPECT_FALSE(r[1].t || r[1].p || r[1].pAdj);
    EXPECT_EQ(r[0].letter, "");
    EXPECT_EQ(r[1].letter, "a");
}

} // namespace
