// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/statistics.h"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace corvane {

namespace {

// Errors come back as NaN instead of exceptions: a caller turns them into absent values.
using Policy = boost::math::policies::policy<boost::math::policies::domain_error<boost::math::policies::ignore_error>,
                                             boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
                                             boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;
using StudentsT = boost::math::students_t_distribution<double, Policy>;

std::optional<double> finite(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return v == 0.0 ? 0.0 : v;  // never "-0" in a table
}

// Needs a non-empty span, because an empty one divides 0 by 0. describe returns early on empty
// input, and welchTest requires at least two values.
double meanOf(std::span<const double> v)
{
    return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// Two passes: the deviations from the mean, as R's var() does, so values of any offset
// keep their precision.
double varianceOf(std::span<const double> v, double mean)
{
    // Sample variance with n − 1, so it needs at least two values. For {1, 2, 3}: mean 2, ss = 1 +
    // 0 + 1 = 2, variance 2/2 = 1.
    double ss = 0.0;
    for (double x : v)
        ss += (x - mean) * (x - mean);
    return ss / double(v.size() - 1);
}

// Worked values: 0 → "a", 25 → "z", 26 → "A", 51 → "Z", 52 → "Z1", 53 → "Z2".
std::string letterName(size_t i)
{
    // a–z, then A–Z; past 52 letters a number follows the last one.
    if (i < 26)
        return std::string(1, char('a' + i));
    if (i < 52)
        return std::string(1, char('A' + (i - 26)));
    return "Z" + std::to_string(i - 51);
}

using Column = std::vector<bool>;

// True when every group marked in a is also marked in b; both columns hold one entry per group. An
// empty column is a subset of any column.
bool isSubset(const Column &a, const Column &b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] && !b[i])
            return false;
    return true;
}

// Drops every column contained in another (of two equal ones, the later).
void absorb(std::vector<Column> &cols)
{
    // After an erase, i is not advanced because the next column has moved into slot i. Strict
    // subsets are always dropped. For equal columns, only a copy with an earlier equal one is
    // dropped, so the first copy survives.
    for (size_t i = 0; i < cols.size();) {
        bool contained = false;
        for (size_t j = 0; j < cols.size() && !contained; ++j)
            if (j != i && isSubset(cols[i], cols[j]) && (cols[i] != cols[j] || j < i))
                contained = true;
        if (contained)
            cols.erase(cols.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

} // namespace

// n counts every value. The mean needs one value, while SD, SE and the CI need two. For {1, 3}:
// mean 2, variance 2, SD ≈ 1.414, SE = 1, and with df 1 the quantile is ≈ 12.706, so the CI is 2 ±
// 12.706.
Describe describe(std::span<const double> values)
{
    Describe d;
    d.n = int(values.size());
    if (values.empty())
        return d;
    const double mean = meanOf(values);
    d.mean = finite(mean);
    if (values.size() < 2)
        return d;
    const double sd = std::sqrt(varianceOf(values, mean));
    const double se = sd / std::sqrt(double(values.size()));
    d.sd = finite(sd);
    d.se = finite(se);
    // The complement of 0.025 gives the upper 2.5 % point, which is t(0.975, n − 1).
    const double q = boost::math::quantile(boost::math::complement(StudentsT(double(values.size() - 1)), 0.025));
    // The CI is set only when the mean and SE are finite and the quantile came back finite, not
    // NaN from the ignore-error policy.
    if (d.mean && d.se && std::isfinite(q)) {
        d.ciLow = finite(mean - q * se);
        d.ciHigh = finite(mean + q * se);
    }
    return d;
}

// Returns nothing when either group has fewer than two values, since both variances need n − 1 >
// 0.
std::optional<WelchResult> welchTest(std::span<const double> x, std::span<const double> y)
{
    if (x.size() < 2 || y.size() < 2)
        return std::nullopt;
    const double mx = meanOf(x), my = meanOf(y);
    const double vx = varianceOf(x, mx) / double(x.size());
    const double vy = varianceOf(y, my) / double(y.size());
    const double se = std::sqrt(vx + vy);
    // R's t.test refuses the same case: a difference of rounding noise is no evidence.
    if (!std::isfinite(se) || se == 0.0
        || se < 10 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(mx), std::fabs(my)))
        return std::nullopt;
    const double t = (mx - my) / se;
    // Welch–Satterthwaite degrees of freedom. If one group's variance is 0, its term vanishes and
    // df falls back to the other group's n − 1, while both being 0 was already refused through se
    // == 0.
    const double df = (vx + vy) * (vx + vy) / (vx * vx / double(x.size() - 1) + vy * vy / double(y.size() - 1));
    if (!std::isfinite(t) || !std::isfinite(df) || df <= 0.0)
        return std::nullopt;
    // Two-sided p from the upper tail at |t|. The min below keeps rounding from pushing p above 1,
    // and t == 0 is rewritten so that -0 never leaves.
    const double p = 2.0 * boost::math::cdf(boost::math::complement(StudentsT(df), std::fabs(t)));
    if (!std::isfinite(p))
        return std::nullopt;
    return WelchResult{t == 0.0 ? 0.0 : t, df, std::min(1.0, p)};
}

// Present p-values are sorted ascending, stably so ties keep input order. The k-th smallest (from
// 0) is multiplied by m − k, capped at 1, and kept no lower than the previous one. For {0.01,
// absent, 0.04, 0.03}: 0.03, 0.06, then max(0.06, 0.04) = 0.06, giving {0.03, absent, 0.06, 0.06}.
std::vector<std::optional<double>> holmAdjust(std::span<const std::optional<double>> p)
{
    std::vector<size_t> present;
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i])
            present.push_back(i);
    std::stable_sort(present.begin(), present.end(), [&](size_t a, size_t b) { return *p[a] < *p[b]; });
    std::vector<std::optional<double>> adjusted(p.size());
    const size_t m = present.size();
    double running = 0.0;  // step-down: an adjusted p never falls below an earlier one
    for (size_t k = 0; k < m; ++k) {
        running = std::max(running, std::min(1.0, double(m - k) * *p[present[k]]));
        adjusted[present[k]] = running;
    }
    return adjusted;
}

// differs is indexed by group number and must be at least groups × groups. Only the pairs of
// groups listed in order are read.
std::vector<std::string> compactLetters(int groups, std::span<const int> order,
                                        const std::vector<std::vector<bool>> &differs)
{
    const size_t k = size_t(groups);
    std::vector<std::string> letters(k);
    if (order.empty())
        return letters;
    Column all(k, false);
    for (int g : order)
        all[size_t(g)] = true;
    // Starts from one column holding every group that takes part, so with no differing pairs every
    // group gets "a".
    std::vector<Column> cols{all};

    // Insert: a column holding both groups of a differing pair splits in two.
    for (size_t a = 0; a < order.size(); ++a) {
        for (size_t b = a + 1; b < order.size(); ++b) {
            const size_t i = size_t(order[a]), j = size_t(order[b]);
            if (!differs[i][j])
                continue;
            std::vector<Column> next;
            for (Column &c : cols) {
                // A column with both groups becomes two columns, one without i and one without j,
                // so no column keeps the differing pair together. With order {0, 1, 2} and only 0
                // and 2 differing, {0,1,2} becomes {0,1} and {1,2}, which gives "a", "ab" and "b".
                if (c[i] && c[j]) {
                    Column without = c;
                    c[i] = false;
                    without[j] = false;
                    next.push_back(without);
                }
                next.push_back(c);
            }
            cols = std::move(next);
            absorb(cols);
        }
    }

    // Sweep: a group keeps a letter only when some group in that column shares no
    // other letter with it.
    for (Column &c : cols) {
        // The sweep edits c in place, so later checks in the same pass see groups already removed
        // from earlier columns.
        for (int gi : order) {
            const size_t g = size_t(gi);
            if (!c[g])
                continue;
            bool needed = false;
            for (int hi : order) {
                const size_t h = size_t(hi);
                if (h == g || !c[h])
                    continue;
                bool sharedElsewhere = false;
                for (const Column &other : cols)
                    if (&other != &c && other[g] && other[h])
                        sharedElsewhere = true;
                if (!sharedElsewhere)
                    needed = true;
            }
            // A group alone in its column, or alone in holding it, keeps it.
            bool elsewhere = false;
            for (const Column &other : cols)
                if (&other != &c && other[g])
                    elsewhere = true;
            if (!needed && elsewhere)
                c[g] = false;
        }
    }
    // Drops columns left empty by the sweep, so no letter is given out with no group.
    std::erase_if(cols, [](const Column &c) { return std::none_of(c.begin(), c.end(), [](bool b) { return b; }); });

    // Letters in the order of their first group.
    std::vector<size_t> rank(k, k);
    for (size_t r = 0; r < order.size(); ++r)
        rank[size_t(order[r])] = r;
    auto firstRank = [&](const Column &c) {
        size_t best = k;
        for (size_t g = 0; g < k; ++g)
            if (c[g])
                best = std::min(best, rank[g]);
        return best;
    };
    std::stable_sort(cols.begin(), cols.end(), [&](const Column &a, const Column &b) { return firstRank(a) < firstRank(b); });
    // A group in several columns gets their letters joined in column order, as in "ab".
    for (size_t l = 0; l < cols.size(); ++l)
        for (size_t g = 0; g < k; ++g)
            if (cols[l][g])
                letters[g] += letterName(l);
    return letters;
}

// Every group is always described. When control is not a valid index, only the descriptive values
// are filled.
std::vector<GroupComparison> compareGroups(const std::vector<GroupValues> &groups, size_t control, double alpha)
{
    const size_t k = groups.size();
    std::vector<GroupComparison> out(k);
    for (size_t g = 0; g < k; ++g) {
        out[g].describe = describe(groups[g].values);
        out[g].absent = groups[g].absent;
    }
    if (control >= k)
        return out;

    const std::optional<double> &controlMean = out[control].describe.mean;
    std::vector<std::optional<double>> p(k);
    // The control's p stays absent, so Holm's family holds only the treatments whose Welch test
    // succeeded. The ratio also needs a control mean other than 0.
    for (size_t g = 0; g < k; ++g) {
        if (g == control)
            continue;
        GroupComparison &c = out[g];
        if (c.describe.mean && controlMean) {
            c.diff = finite(*c.describe.mean - *controlMean);
            if (*controlMean != 0.0)
                c.ratio = finite(*c.describe.mean / *controlMean);
        }
        if (const auto w = welchTest(groups[g].values, groups[control].values)) {
            c.t = w->t;
            c.df = w->df;
            c.p = p[g] = w->p;
        }
    }
    const std::vector<std::optional<double>> adjusted = holmAdjust(p);
    for (size_t g = 0; g < k; ++g)
        out[g].pAdj = adjusted[g];

    // Every pair of groups with n ≥ 2, Holm-adjusted as one family.
    std::vector<int> order;
    for (size_t g = 0; g < k; ++g)
        if (out[g].describe.n >= 2 && out[g].describe.mean)
            order.push_back(int(g));
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return *out[size_t(a)].describe.mean > *out[size_t(b)].describe.mean; });
    std::vector<std::pair<int, int>> pairs;
    std::vector<std::optional<double>> pairP;
    for (size_t a = 0; a < order.size(); ++a)
        for (size_t b = a + 1; b < order.size(); ++b) {
            pairs.emplace_back(order[a], order[b]);
            const auto w = welchTest(groups[size_t(order[a])].values, groups[size_t(order[b])].values);
            // A failed test leaves an absent p. Holm's adjustment skips it, and the pair is never
            // marked as differing.
            pairP.push_back(w ? std::optional<double>(w->p) : std::nullopt);
        }
    const std::vector<std::optional<double>> pairAdj = holmAdjust(pairP);
    std::vector<std::vector<bool>> differs(k, std::vector<bool>(k, false));
    // The strict comparison with alpha means a pair whose adjusted p equals alpha does not count
    // as differing. Both halves of the matrix are set, so lookups in either order agree.
    for (size_t i = 0; i < pairs.size(); ++i)
        if (pairAdj[i] && *pairAdj[i] < alpha)
            differs[size_t(pairs[i].first)][size_t(pairs[i].second)] =
                differs[size_t(pairs[i].second)][size_t(pairs[i].first)] = true;
    const std::vector<std::string> letters = compactLetters(int(k), order, differs);
    for (size_t g = 0; g < k; ++g)
        out[g].letter = letters[g];
    return out;
}

} // namespace corvane
