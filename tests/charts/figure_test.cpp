// SPDX-License-Identifier: GPL-3.0-or-later
// The figure renderer's rules without a file: ticks and their labels, how curves are
// told apart, where the legend goes and how large the page is.
#include "charts/figurefile.h"
#include "charts/figurepaint.h"
#include "charts/figurestyle.h"
#include "charts/figureticks.h"

#include "support/figurefiles.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane;
using namespace corvane::test;

namespace {

// Keeps the labels of major ticks only, in the order figureTicks returns them.
QStringList labels(const std::vector<FigureTick> &ticks)
{
    QStringList out;
    for (const FigureTick &t : ticks)
        if (t.major)
            out << t.label;
    return out;
}

// Names are the prefix and a four-digit number from 0001, and list colours are multiples of
// 0x102030. Points run from 10 to 1e7 in steps of 1.5 times, rising with log10 of x and offset by
// 10 per curve.
Figure linesWith(int curves, const QString &prefix = QStringLiteral("LEAF"))
{
    Figure f;
    f.x = {QStringLiteral("t"), AxisScale::Logarithmic, 10, 1e7, FigureLabels::TimeUs};
    f.y = {QStringLiteral("F / counts"), AxisScale::Linear, 0, 2600};
    for (int i = 0; i < curves; ++i) {
        FigureCurve c;
        c.name = QStringLiteral("%1%2").arg(prefix).arg(i + 1, 4, 10, QLatin1Char('0'));
        c.listColour = uint32_t(0x102030 * (i + 1));
        for (double t = 10; t <= 1e7; t *= 1.5)
            c.points.emplace_back(t, 400 + i * 10 + std::log10(t) * 200);
        f.curves.push_back(c);
    }
    return f;
}

} // namespace

TEST(FigureTicks, LabelsReadAsAReaderExpects)
{
    // Minor counts follow the decades: eight between each pair of majors on the full log axis
    // gives 6 · 8 = 48. For 200 to 30000, the minors 200 to 900, 2000 to 9000 and 20000 to 30000
    // give 8 + 8 + 2.
    struct Case { const char *what; FigureAxis axis; QStringList labels; int minor; } cases[] = {
        {"the OJIP time axis", {"t", AxisScale::Logarithmic, 10, 1e7, FigureLabels::TimeUs},
         {"10 µs", "100 µs", "1 ms", "10 ms", "100 ms", "1 s", "10 s"}, 6 * 8},
        {"a part of it", {"t", AxisScale::Logarithmic, 200, 30000, FigureLabels::TimeUs}, {"1 ms", "10 ms"}, 8 + 8 + 2},
        {"a time course in seconds", {"t / s", AxisScale::Linear, 0, 120}, {"0", "20", "40", "60", "80", "100", "120"}, 0},
        {"counts", {"F", AxisScale::Linear, 0, 2100}, {"0", "500", "1000", "1500", "2000"}, 0},
        {"ΔVt about zero, with a true minus sign and no −0", {"ΔV", AxisScale::Linear, -0.055, 0.055},
         {"−0.04", "−0.02", "0.00", "0.02", "0.04"}, 0},
        {"an empty range", {"F", AxisScale::Linear, 5, 5}, {}, 0},
        {"a log axis that reaches zero", {"t", AxisScale::Logarithmic, 0, 10}, {}, 0},
    };
    for (const Case &c : cases) {
        const std::vector<FigureTick> ticks = figureTicks(c.axis);
        EXPECT_EQ(labels(ticks), c.labels) << c.what;
        EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(), [](const FigureTick &t) { return !t.major; }), c.minor) << c.what;
    }
    // 2500 µs reads as 2.5 ms while 270 µs stays in microseconds, and a value that rounds to zero
    // prints without a minus sign.
    EXPECT_EQ(timeLabelUs(2500), QStringLiteral("2.5 ms"));
    EXPECT_EQ(timeLabelUs(270), QStringLiteral("270 µs"));
    EXPECT_EQ(figureNumber(-0.004, 2), QStringLiteral("0.00"));
}

TEST(FigureStyles, EveryCurveOfSixtyOneStaysDistinct)
{
    const Figure f = linesWith(61);
    const std::vector<FigureLineStyle> okabe = figureStyles(f, FigurePalette::OkabeIto);
    // Curves count as distinct by colour, dash and marker together, so 61 curves need 61 different
    // triples.
    std::set<std::tuple<QRgb, int, int>> seen;
    for (const FigureLineStyle &s : okabe)
        seen.insert({s.colour.rgb(), int(s.dash), int(s.marker)});
    EXPECT_EQ(seen.size(), 61u);
    // The first eight are the palette's colours, solid; the ninth starts over dashed.
    for (size_t i = 0; i < kOkabeIto.size(); ++i) {
        EXPECT_EQ(okabe[i].colour.rgb() & 0xFFFFFF, kOkabeIto[i]) << i;
        EXPECT_EQ(okabe[i].dash, Qt::SolidLine) << i;
    }
    EXPECT_EQ(okabe[8].colour, okabe[0].colour);
    EXPECT_EQ(okabe[8].dash, Qt::DashLine);
    EXPECT_EQ(okabe[40].marker, FigureMarker::Circle);

    // The list's colours as they are; two lines of one colour differ by their dashes.
    Figure same = linesWith(3);
    same.curves[2].listColour = same.curves[0].listColour;
    const std::vector<FigureLineStyle> list = figureStyles(same, FigurePalette::List);
    // The red channel comes from the low byte of listColour.
    EXPECT_EQ(list[1].colour.red(), int(same.curves[1].listColour & 0xFF));
    EXPECT_EQ(list[2].colour, list[0].colour);
    EXPECT_NE(list[2].dash, list[0].dash);

    // A level follows the curve before it, dotted, and takes no palette colour.
    Figure course = linesWith(2);
    // The inserted curve is the level. The curve after it gets the palette's second colour, so the
    // level uses up no palette slot.
    course.curves.insert(course.curves.begin() + 1, FigureCurve{QStringLiteral("F0′"), 0, {}, {}, false, true});
    const std::vector<FigureLineStyle> c = figureStyles(course, FigurePalette::OkabeIto);
    EXPECT_EQ(c[1].colour, c[0].colour);
    EXPECT_EQ(c[1].dash, Qt::DotLine);
    EXPECT_EQ(c[2].colour.rgb() & 0xFFFFFF, kOkabeIto[1]);
}

TEST(FigurePage, LegendBesideOrBelowAndTheHeightThatFollows)
{
    FigureOptions o;
    // Five names fit beside the plot, so the page keeps the default 170 mm width and a height of
    // 170 · 0.62 = 105.4 mm.
    const QSizeF few = figurePageMm(linesWith(5), o);
    EXPECT_DOUBLE_EQ(few.width(), 170);
    EXPECT_NEAR(few.height(), 170 * 0.62, 0.01);
    // Sixty-one names do not fit beside the plot: below it, and the page grows by them.
    const QSizeF many = figurePageMm(linesWith(61), o);
    EXPECT_GT(many.height(), few.height() + 30);
    // With the legend below, the plot gets the page's width and grows by more than 50 over the
    // five-curve plot.
    EXPECT_GT(figurePlotArea(linesWith(61), o, many).width(), figurePlotArea(linesWith(5), o, few).width() + 50);
    // Without a legend the plot takes the room, and a given height is kept.
    o.legend = false;
    // Without a legend, 61 curves get the default 105.4 mm height again.
    EXPECT_NEAR(figurePageMm(linesWith(61), o).height(), 170 * 0.62, 0.01);
    o.heightMm = 50;
    EXPECT_DOUBLE_EQ(figurePageMm(linesWith(61), o).height(), 50);
    // At 300 dpi, 170 / 25.4 · 300 = 2007.9 rounds to 2008, and 105.4 / 25.4 · 300 = 1244.9 rounds
    // to 1245.
    EXPECT_EQ(figurePixelSize(QSizeF(170, 105.4), 300), QSize(2008, 1245));
}

TEST(FigurePage, LimitsOfTheOptions)
{
    const Figure f = linesWith(2);
    // Options are given as width in mm, height in mm and a third value. The last two cases differ
    // only in format, so the pixel limit applies to PNG and not to PDF.
    struct Case { const char *what; FigureOptions o; FigureFormat format; bool fine; } cases[] = {
        {"the default", {}, FigureFormat::Png, true},
        {"a column's width", {85, 0, 600}, FigureFormat::Png, true},
        {"too narrow", {10}, FigureFormat::Svg, false},
        {"too high", {170, 2000}, FigureFormat::Pdf, false},
        {"too coarse", {170, 0, 20}, FigureFormat::Png, false},
        {"too many pixels for a PNG", {1000, 0, 2400}, FigureFormat::Png, false},
        {"the same page as a vector", {1000, 0, 2400}, FigureFormat::Pdf, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(figureOptionsProblem(f, c.o, c.format).isEmpty(), c.fine) << c.what;
}

TEST(FigureFile, SvgDeclaresItsPageAndKeepsTheTitleWhole)
{
    Figure f = linesWith(3, QStringLiteral("玉米"));
    f.title = QStringLiteral("ΔVt（对照：玉米0001）");
    FigureOptions o;
    o.widthMm = 120;
    // The SVG is read back. Its width is the given 120 mm, its height equals the computed page
    // height, and the title is expected as exactly one text rather than split apart.
    const SvgFacts svg = readSvg(figureBytes(f, o, FigureFormat::Svg));
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_EQ(svg.width, QStringLiteral("120mm"));
    EXPECT_NEAR(svgMm(svg.height), figurePageMm(f, o).height(), 0.01);
    EXPECT_TRUE(svg.whiteBackground);
    EXPECT_EQ(svg.texts.count(f.title), 1);
    EXPECT_TRUE(svg.texts.contains(QStringLiteral("玉米0003")));
    EXPECT_TRUE(svg.texts.contains(QStringLiteral("100 ms")));
}
