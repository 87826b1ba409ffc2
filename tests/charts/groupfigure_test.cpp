// SPDX-License-Identifier: GPL-3.0-or-later
// One parameter's groups as a figure: what it holds, the range that shows it all, and
// the SVG a paper takes.
#include "charts/figurefile.h"
#include "charts/figurepaint.h"
#include "charts/groupfigure.h"

#include "support/figurefiles.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Four groups with the control first. "高氮" checks that non-ASCII names reach the SVG text. Group 3
// holds one value. The results are computed once from these values, which works because members
// initialise in declaration order and values is declared before results.
struct Trial
{
    std::vector<QString> names = {QStringLiteral("CK"), QStringLiteral("高氮"), QStringLiteral("T2"), QStringLiteral("U")};
    std::vector<GroupValues> values = {
        {{0.80, 0.82, 0.81, 0.79}, 0}, {{0.70, 0.75, 0.60}, 1}, {{0.5, 0.5, 0.5}, 0}, {{0.9}, 0}};
    std::vector<GroupComparison> results = compareGroups(values, 0, 0.05);
};

} // namespace

TEST(GroupFigure, HoldsEachGroupAndARangeThatShowsIt)
{
    const Trial t;
    // Both styles share everything but the lower end of the y range, so one loop checks them
    // together and only branches on y.min.
    for (FigureGroupStyle style : {FigureGroupStyle::Bars, FigureGroupStyle::Dots}) {
        const Figure f = groupFigure(QStringLiteral("Fv/Fm"), {}, t.names, t.values, t.results, 0, style);
        ASSERT_EQ(f.kind, FigureKind::Groups);
        ASSERT_EQ(f.groups.size(), 4u);
        EXPECT_EQ(f.y.title, QStringLiteral("Fv/Fm"));
        EXPECT_TRUE(f.groups[0].control);
        // Group 1 lists three values, and the figure must hold exactly those three as points.
        EXPECT_EQ(f.groups[1].values.size(), 3u) << "the absent value is no point";
        EXPECT_FALSE(f.groups[3].sd) << "one value: a point and no whisker";
        EXPECT_EQ(f.groups[3].letter, QString()) << "and no letter";
        QStringList letters;
        for (const FigureGroup &g : f.groups)
            letters << g.letter;
        // A one-value group gets no whisker and no letter, so U contributes an empty string at the
        // end.
        EXPECT_EQ(letters, (QStringList{"a", "ab", "b", ""}));

        // Starting at 0 is enough because every value here is positive. The loop takes the top of
        // each point and of each mean + sd whisker, which is what the letters must clear.
        double highest = 0;
        for (const FigureGroup &g : f.groups) {
            for (double v : g.values)
                highest = std::max(highest, v);
            if (g.mean && g.sd)
                highest = std::max(highest, *g.mean + *g.sd);
        }
        // The check is strict: a range ending exactly on the highest whisker would leave no room
        // for a letter above it.
        EXPECT_GT(f.y.max, highest) << "room for the letters above the highest whisker or point";
        if (style == FigureGroupStyle::Bars)
            EXPECT_EQ(f.y.min, 0.0) << "bars stand on zero";
        else
            EXPECT_GT(f.y.min, 0.4) << "dots need no zero";
        // T2's values are all 0.5, the lowest in the trial, so either style must start below them.
        EXPECT_LT(f.y.min, 0.5);
    }
    // A unit is appended to the title after " / ".
    EXPECT_EQ(groupFigure(QStringLiteral("Fm"), QStringLiteral("counts"), t.names, t.values, t.results, 0,
                          FigureGroupStyle::Bars)
                  .y.title,
              QStringLiteral("Fm / counts"));

    // Nothing present: a range all the same.
    Figure empty;
    empty.kind = FigureKind::Groups;
    // The group has no mean, no sd, no values and a control flag, so nothing in it can set the
    // range.
    empty.groups.push_back({QStringLiteral("CK"), std::nullopt, std::nullopt, {}, {}, true});
    double lo = 5, hi = 5;
    // lo and hi are passed by reference and overwritten. With both at 5 on entry, the result must
    // still open a nonempty range.
    groupAxisRange(empty, lo, hi);
    EXPECT_LT(lo, hi);
}

TEST(GroupFigure, SvgShowsNamesLettersAndEveryPoint)
{
    const Trial t;
    FigureOptions o;
    o.widthMm = 90;
    for (FigureGroupStyle style : {FigureGroupStyle::Bars, FigureGroupStyle::Dots}) {
        const Figure f = groupFigure(QStringLiteral("Fv/Fm"), {}, t.names, t.values, t.results, 0, style);
        const SvgFacts svg = readSvg(figureBytes(f, o, FigureFormat::Svg));
        ASSERT_TRUE(svg.wellFormed);
        EXPECT_TRUE(svg.whiteBackground);
        EXPECT_EQ(svg.width, QStringLiteral("90mm"));
        for (const char *text : {"CK (control)", "高氮", "T2", "U", "a", "ab", "b", "Fv/Fm"})
            EXPECT_TRUE(svg.texts.contains(QString::fromUtf8(text))) << text;
        // 11 points, whatever the style; bars add a rectangle per group with a mean.
        EXPECT_GE(svg.shapes, 11 + (style == FigureGroupStyle::Bars ? 4 : 0));
    }

    // Twenty long names do not fit across their slots: they stand upright below the
    // plot, which gives up height to hold them rather than cutting them off.
    std::vector<QString> names;
    std::vector<GroupValues> values;
    for (int i = 0; i < 20; ++i) {
        names.push_back(QStringLiteral("TREATMENT%1").arg(i));
        values.push_back({{1.0 + i, 2.0 + i}, 0});
    }
    const auto results = compareGroups(values, 0, 0.05);
    const Figure many = groupFigure(QStringLiteral("PIabs"), {}, names, values, results, 0, FigureGroupStyle::Dots);
    const Figure few = groupFigure(QStringLiteral("PIabs"), {}, std::span(names).first(2), std::span(values).first(2),
                                   std::span(results).first(2), 0, FigureGroupStyle::Dots);
    FigureOptions wide;
    EXPECT_LT(figurePlotArea(many, wide, figurePageMm(many, wide)).height(),
              figurePlotArea(few, wide, figurePageMm(few, wide)).height());
    const SvgFacts svg = readSvg(figureBytes(many, wide, FigureFormat::Svg));
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_TRUE(svg.texts.contains(QStringLiteral("TREATMENT19")));
}
