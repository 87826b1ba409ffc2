// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli plot's figures for a paper: every figure type as PNG, SVG and PDF, read
// back as an editor or a journal's checker would.
#include "cli/plotcommand.h"
#include "sim/databuilder.h"
#include "sim/synthetic.h"

#include "support/clirun.h"
#include "support/figurefiles.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using namespace corvane::test;

namespace {

// If parseArgs reports anything, plot returns -1, while every in-process call below expects 0.
// --no-legend is the only entry given false and is always used without a value.
const std::vector<cli::OptionSpec> kPlotOptions = {
    {"--select"}, {"--record"}, {"--al", true, true}, {"--size"}, {"-o"}, {"--view"}, {"--control"},
    {"--width-mm"}, {"--height-mm"}, {"--dpi"}, {"--palette"}, {"--no-legend", false},
};

// plot in this process, as the program runs it.
int plot(const QStringList &words)
{
    // Parses and runs in this process, so no standard error is captured; -1 marks a parse failure.
    cli::ParsedArgs parsed;
    if (!cli::parseArgs(words, kPlotOptions, parsed).isEmpty())
        return -1;
    return cli::runPlot(parsed);
}

struct FigureCase
{
    const char *what;
    QStringList args;
    QStringList names;  // legend entries
    QStringList titles; // axis titles
};

const std::vector<FigureCase> &figureCases()
{
    // Built on the first call and shared by later calls. Each legend name is a record's name
    // followed by its four-digit number. Record 4's legend must hold curves 1 and 12, the time
    // course adds an F0′ entry and plots against seconds, the control's entry ends in (control),
    // and the radar's axes are titled with parameters instead of t and F.
    static const std::vector<FigureCase> cases = {
        {"the ticked lines' first curves", {"--select", "1,2,3"}, {"玉米0001", "玉米0002", "WHEAT0003"}, {"t", "F / counts"}},
        {"a record's pulse curves", {"--record", "4"}, {"水稻0004, curve 1", "水稻0004, curve 12"}, {"t", "F / counts"}},
        {"a time course", {"--record", "4", "--al"}, {"水稻0004", "F0′"}, {"t / s", "F / counts"}},
        {"one actinic-light section", {"--record", "6", "--al", "2"}, {"拟南芥0006, AL 2"}, {"t", "F / counts"}},
        {"Vt", {"--view", "vt"}, {"玉米0001", "水稻0004", "ARABID010007"}, {"t", "V (rel.)"}},
        {"ΔVt", {"--view", "dvt", "--control", "2"}, {"玉米0001", "玉米0002 (control)"}, {"t", "ΔV (rel.)"}},
        {"radar", {"--view", "radar", "--control", "1"}, {"玉米0001 (control)", "SOY0005"}, {"φPo", "RC/CSo"}},
    };
    return cases;
}

} // namespace

TEST(CliPlotFigure, EveryFigureTypeAsSvgPngAndPdf)
{
    QTemporaryDir dir;
    const QString demo = writeTemp(dir, QStringLiteral("demo.bin"), demoData().file());
    int n = 0;
    for (const FigureCase &c : figureCases()) {
        // Files are named 1, 2, … one per case, each written as .svg, .png and .pdf.
        const QString stem = dir.filePath(QString::number(++n));
        // SVG at the default width: its names, titles, size and background.
        ASSERT_EQ(plot(QStringList{demo} + c.args + QStringList{"-o", stem + ".svg"}), 0) << c.what;
        const SvgFacts svg = readSvg(readFile(stem + ".svg"));
        EXPECT_TRUE(svg.wellFormed) << c.what;
        EXPECT_TRUE(svg.whiteBackground) << c.what;
        // 170mm is the width when no --width-mm is given.
        EXPECT_EQ(svg.width, QStringLiteral("170mm")) << c.what;
        const double heightMm = svgMm(svg.height);
        EXPECT_GT(heightMm, 80) << c.what;
        // The view box keeps the page's proportions: nothing is stretched.
        EXPECT_NEAR(svg.viewBox.width() / svg.viewBox.height(), 170 / heightMm, 1e-3) << c.what;
        // A text split across several elements would not match, so each name and title must come
        // out as one whole text.
        for (const QStringList *wanted : {&c.names, &c.titles})
            for (const QString &text : *wanted)
                EXPECT_TRUE(svg.texts.contains(text)) << c.what << ": no whole text '" << text.toStdString() << "'";
        EXPECT_GT(svg.shapes, 10) << c.what;

        // PNG: its pixels follow the page's millimetres and the dpi asked for.
        ASSERT_EQ(plot(QStringList{demo} + c.args + QStringList{"-o", stem + ".png", "--dpi", "150"}), 0) << c.what;
        const QImage png = QImage::fromData(readFile(stem + ".png"), "PNG");
        // At 150 dpi, 170 mm is 170 / 25.4 × 150 = 1003.9, so 1004 pixels wide; the height follows
        // the SVG's millimetres in the same way.
        EXPECT_EQ(png.size(), QSize(qRound(170 / 25.4 * 150), qRound(heightMm / 25.4 * 150))) << c.what;
        // 150 dpi is stored as 5906 dots per metre.
        EXPECT_EQ(png.dotsPerMeterX(), qRound(150 / 0.0254)) << c.what;
        // A pixel near the corner checks that the background is opaque white.
        EXPECT_EQ(png.pixel(2, 2), qRgb(255, 255, 255)) << c.what;

        // PDF: a PDF, the page the figure's size, the fonts named.
        ASSERT_EQ(plot(QStringList{demo} + c.args + QStringList{"-o", stem + ".pdf"}), 0) << c.what;
        const PdfFacts pdf = readPdf(readFile(stem + ".pdf"));
        EXPECT_TRUE(pdf.header) << c.what;
        EXPECT_FALSE(pdf.fonts.isEmpty()) << c.what;
        // At 72 points an inch, 170 mm is 481.9 pt, allowed within half a point.
        EXPECT_NEAR(pdf.mediaBoxPt.width(), 170 / 25.4 * 72, 0.5) << c.what;
        EXPECT_NEAR(pdf.mediaBoxPt.height(), heightMm / 25.4 * 72, 0.5) << c.what;
    }
}

TEST(CliPlotFigure, SizePaletteAndLegendOptions)
{
    QTemporaryDir dir;
    const QString demo = writeTemp(dir, QStringLiteral("demo.bin"), demoData().file());
    const QString png = dir.filePath(QStringLiteral("a.png"));
    ASSERT_EQ(plot({demo, "--view", "vt", "--width-mm", "85", "--height-mm", "60", "--dpi", "600", "-o", png}), 0);
    // 85 mm at 600 dpi is 2007.9 pixels, rounded to 2008; 60 mm is 1417.3, rounded to 1417.
    EXPECT_EQ(QImage::fromData(readFile(png), "PNG").size(), QSize(2008, 1417));

    const QString svg = dir.filePath(QStringLiteral("a.svg"));
    ASSERT_EQ(plot({demo, "--select", "1,2", "--width-mm", "85.5", "--height-mm", "60", "-o", svg}), 0);
    SvgFacts f = readSvg(readFile(svg));
    // A fractional width is written as given, 85.5mm.
    EXPECT_EQ(f.width, QStringLiteral("85.5mm"));
    EXPECT_EQ(f.height, QStringLiteral("60mm"));
    EXPECT_TRUE(f.texts.contains(QStringLiteral("玉米0001")));
    // Okabe–Ito by default: its orange for the second line, not the list's own colour.
    EXPECT_TRUE(f.strokes.contains(QStringLiteral("#e69f00")));

    // With --no-legend the line names go but the axis titles stay, and the list palette drops the
    // Okabe–Ito orange.
    ASSERT_EQ(plot({demo, "--select", "1,2", "--no-legend", "--palette", "list", "-o", svg}), 0);
    f = readSvg(readFile(svg));
    EXPECT_FALSE(f.texts.contains(QStringLiteral("玉米0001")));
    EXPECT_TRUE(f.texts.contains(QStringLiteral("F / counts")));
    EXPECT_FALSE(f.strokes.contains(QStringLiteral("#e69f00")));
}

TEST(CliPlotFigure, TextsStayWholeAcrossScriptsAndAreEscaped)
{
    // Names that mix scripts (Greek, Latin, Han) or hold XML's own characters.
    DataBuilder b;
    HeaderFields h;
    // The names hold XML's special characters and quotes. The SVG must escape them to stay
    // well-formed, and the texts read back must match them unescaped.
    for (const char *name : {"Δ叶<&>", "αβ\"x'"}) {
        h.Name = gbk(name);
        addOjipRecord(b, h, {400, 900, 1400, 2000}, false);
        // The records are numbered 0001 and then 0002, as the expected texts show.
        ++h.Number;
    }
    QTemporaryDir dir;
    const QString file = writeTemp(dir, QStringLiteral("names.bin"), b.file());
    const QString svg = dir.filePath(QStringLiteral("n.svg"));
    ASSERT_EQ(plot({file, "--view", "dvt", "--control", "1", "-o", svg}), 0);
    const SvgFacts f = readSvg(readFile(svg));
    ASSERT_TRUE(f.wellFormed);
    EXPECT_TRUE(f.texts.contains(QStringLiteral("Δ叶<&>0001 (control)"))) << f.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f.texts.contains(QStringLiteral("αβ\"x'0002")));
    EXPECT_TRUE(f.texts.contains(QStringLiteral("ΔV (rel.)")));
}

TEST(CliPlotFigure, UsageErrors)
{
    QTemporaryDir dir;
    const QString demo = writeTemp(dir, QStringLiteral("demo.bin"), demoData().file());
    const QString svg = dir.filePath(QStringLiteral("x.svg"));
    // Every case here is a usage error, exit 2. 1000 mm at 2400 dpi would be about 94,500 pixels
    // wide and is refused with a message about pixels; pixel sizes for a vector figure point to
    // --width-mm instead.
    struct Case { const char *what; QStringList args; const char *errorPart; } cases[] = {
        {"dpi too low", {demo, "--dpi", "10", "-o", svg}, "--dpi"},
        {"dpi not a number", {demo, "--dpi", "high", "-o", svg}, "--dpi"},
        {"width too small", {demo, "--width-mm", "5", "-o", svg}, "--width-mm"},
        {"height not a number", {demo, "--height-mm", "tall", "-o", svg}, "--height-mm"},
        {"unknown palette", {demo, "--palette", "rainbow", "-o", svg}, "okabe-ito"},
        {"pixels asked of a vector figure", {demo, "--size", "300x200", "-o", svg}, "--width-mm"},
        {"a figure as BMP", {demo, "--dpi", "300", "-o", dir.filePath("x.bmp")}, "OUT.pdf"},
        {"a view as BMP", {demo, "--view", "vt", "--no-legend", "-o", dir.filePath("x.bmp")}, "OUT.pdf"},
        {"a PNG too large to hold", {demo, "--width-mm", "1000", "--dpi", "2400", "-o", dir.filePath("x.png")}, "pixels"},
        {"an unknown output", {demo, "-o", dir.filePath("x.jpg")}, "OUT.pdf"},
    };
    for (const Case &c : cases) {
        const CliRun r = runCli(QStringList{QStringLiteral("plot")} + c.args);
        EXPECT_EQ(r.status, 2) << c.what << ": " << r.err.constData();
        EXPECT_TRUE(r.err.contains(c.errorPart)) << c.what << ": " << r.err.constData();
    }
    // None of the cases creates x.svg.
    EXPECT_FALSE(QFile::exists(svg));
}
