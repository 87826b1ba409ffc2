// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Treatments against a control as a paper reports them: descriptive values per group,
// Welch's t-test against the control with Holm's adjustment, and a compact letter
// display from all pairwise Welch tests. Formulas and conventions: docs/statistics.md.
//
// Conventions:
// - SD is the sample SD (n − 1); SE = SD/√n; the 95 % CI is mean ± t(0.975, n − 1)·SE.
// - Welch's t = (mean − mean_control)/√(s²/n + s_c²/n_c), df by Welch–Satterthwaite,
//   p two-sided from Student's t (Boost.Math), as R's t.test(x, y) gives them.
// - A value is absent (never inf or nan) when it cannot be computed: SD, SE and the CI
//   need n ≥ 2; a test needs n ≥ 2 in both groups and a standard error that is not
//   negligible beside the means (R's "data are essentially constant"); the ratio needs a
//   control mean other than 0.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvane {

struct Describe
{
    int n = 0;
    std::optional<double> mean, sd, se, ciLow, ciHigh;
};
Describe describe(std::span<const double> values);

struct WelchResult
{
    double t = 0, df = 0, p = 1;
};
// x against y: t is positive when x's mean is the larger.
std::optional<WelchResult> welchTest(std::span<const double> x, std::span<const double> y);

// Holm's step-down adjustment of the present p-values among themselves, in their order;
// an absent p stays absent and does not count.
std::vector<std::optional<double>> holmAdjust(std::span<const std::optional<double>> p);

// Letters by insertion, absorption and sweeping (Piepho 2004). `order` lists the groups
// that take part, the one to get "a" first; `differs(i, j)` says whether two of them
// differ. Letters are named a, b, … in the order of their first group. Groups not in
// `order` get an empty text.
std::vector<std::string> compactLetters(int groups, std::span<const int> order,
                                        const std::vector<std::vector<bool>> &differs);

// One group's values of one parameter: the present ones, and how many were absent.
struct GroupValues
{
    std::vector<double> values;
    int absent = 0;
};

struct GroupComparison
{
    Describe describe;
    int absent = 0;
    // Against the control; absent on the control's own row.
    std::optional<double> diff, ratio, t, df, p, pAdj;
    std::string letter;  // empty for a group with n < 2
};

// Every group of one parameter against groups[control], Holm-adjusted across the
// treatments, with letters at `alpha` from all pairwise tests, Holm-adjusted among
// themselves. Letters go to groups with n ≥ 2, "a" to the highest mean.
std::vector<GroupComparison> compareGroups(const std::vector<GroupValues> &groups, size_t control, double alpha);

} // namespace corvane
