// SPDX-License-Identifier: GPL-3.0-or-later
// A page's figure saved from the window: the file, its type, and the options remembered.
#include "ui/figuresave.h"

#include "support/figurefiles.h"
#include "support/scripteddialogs.h"
#include "support/testfiles.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedDialogs;

namespace {

// Two named curves on linear axes of 0 to 10 and 0 to 100, each with two points. The names must
// reappear as text in the written SVG.
Figure twoCurves()
{
    Figure f;
    f.x = {QStringLiteral("t / ms"), AxisScale::Linear, 0, 10, FigureLabels::Number};
    f.y = {QStringLiteral("F / counts"), AxisScale::Linear, 0, 100, FigureLabels::Number};
    f.curves.push_back({QStringLiteral("CK01"), 0x0000FF, {{0, 10}, {10, 90}}, {}, false, false});
    f.curves.push_back({QStringLiteral("N02"), 0x00FF00, {{0, 20}, {10, 60}}, {}, false, false});
    return f;
}

} // namespace

TEST(FigureSave, WritesTheChosenTypeAndRemembersTheOptions)
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    FigureOptions chosen;
    chosen.widthMm = 85;
    chosen.palette = FigurePalette::List;
    // The options dialog answers with these options. Fields not set keep their defaults.
    dialogs.figureOptionAnswers.push_back(chosen);
    // No extension typed, SVG chosen: the name gets the type's.
    dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("fig")), 0, {2}});
    ASSERT_TRUE(saveFigureFromWindow(dialogs, twoCurves(), QStringLiteral("存储图片"), QStringLiteral("Fig_")));
    EXPECT_TRUE(dialogs.errors.empty());
    ASSERT_EQ(dialogs.savesSeen.size(), 1u);
    // The proposed name starts with the prefix passed in.
    EXPECT_TRUE(dialogs.savesSeen[0].FileName.startsWith(QStringLiteral("Fig_")));

    const test::SvgFacts svg = test::readSvg(test::readFile(dir.filePath(QStringLiteral("fig.svg"))));
    ASSERT_TRUE(svg.wellFormed);
    // The SVG width is written in millimetres from widthMm.
    EXPECT_EQ(svg.width.toStdString(), "85mm");
    EXPECT_TRUE(svg.texts.contains(QStringLiteral("CK01")) && svg.texts.contains(QStringLiteral("N02")));

    // The next dialog proposes what was chosen.
    const FigureOptions again = rememberedFigureOptions();
    EXPECT_EQ(again.widthMm, 85);
    EXPECT_EQ(again.palette, FigurePalette::List);

    // A PDF by its own extension, whatever type was chosen.
    dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("fig.pdf")), 1, {}});
    ASSERT_TRUE(saveFigureFromWindow(dialogs, twoCurves(), QStringLiteral("存储图片"), QStringLiteral("Fig_")));
    EXPECT_TRUE(test::readFile(dir.filePath(QStringLiteral("fig.pdf"))).startsWith("%PDF-"));
    // No new options were queued for this save, so the dialog shown must have proposed the
    // remembered width of 85.
    EXPECT_EQ(dialogs.figureOptionsSeen.back().widthMm, 85);
}

TEST(FigureSave, CancelWritesNothingAndAFailureIsShown)
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    // An empty answer stands for Cancel: nothing is written and no error is shown.
    dialogs.saveAnswers.push_back({});
    EXPECT_FALSE(saveFigureFromWindow(dialogs, twoCurves(), QStringLiteral("存储图片"), QStringLiteral("Fig_")));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(dialogs.errors.empty());

    // The folder does not exist, so the write fails. The error uses the dialog's title and names
    // the file.
    dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("missing/fig.png")), 1, {}});
    EXPECT_FALSE(saveFigureFromWindow(dialogs, twoCurves(), QStringLiteral("存储图片"), QStringLiteral("Fig_")));
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errorTitles[0].toStdString(), "存储图片");
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("fig.png")));
}

TEST(FigureSave, AHandEditedSizeOutOfRangeFallsBackToTheDefault)
{
    // The same organisation and application pair is used as the settings the figure options are
    // read from. 5000 is outside the accepted range, so the default width comes back.
    QSettings(QStringLiteral("corvane"), QStringLiteral("corvane")).setValue(QStringLiteral("figure/widthMm"), 5000);
    EXPECT_EQ(rememberedFigureOptions().widthMm, FigureOptions{}.widthMm);
}
