// SPDX-License-Identifier: GPL-3.0-or-later
// The JIP page's "组" view in the viewer window: the ticked lines grouped by stem or by a
// sample sheet, the control the user picks, the letters, and the saved figure.
#include "charts/figurewidget.h"
#include "data/gbk.h"
#include "sim/synthetic.h"
#include "support/figurefiles.h"
#include "support/testfiles.h"
#include "support/viewerwindow.h"
#include "ui/jipgrouptable.h"
#include "ui/jipgroupview.h"
#include "ui/resulttable.h"
#include "ui/unit2jippage.h"
#include "ui/windows.h"
#include "ui_Unit2.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Three leaves each of CK, T1 (a much lower Fv/Fm) and T2 (as CK), numbered 1 to 9,
// then a leaf "LOST" numbered 10 that no sheet below lists.
DataBuilder treatments()
{
    DataBuilder b;
    const struct
    {
        const char *name;
        double fm;
    } leaves[] = {{"CK-01", 2000}, {"CK-02", 2050}, {"CK-03", 1980}, {"T1-01", 1000}, {"T1-02", 1030},
                  {"T1-03", 990},  {"T2-01", 2010}, {"T2-02", 1990}, {"T2-03", 2040}, {"LOST", 1500}};
    // Numbers start at 1 and rise by one per leaf, so the ten leaves get 1 to 10 in table order
    // and "LOST" gets 10, which the sheet test later sees as "LOST0010".
    uint16_t number = 1;
    for (const auto &l : leaves) {
        HeaderFields h;
        h.Number = number++;
        h.Name = l.name;
        // The four levels climb from 400 to the leaf's Fm, with the middle two at 30 % and 60 % of
        // that rise; for CK-01 (Fm 2000) that is 400, 880, 1360, 2000. With F0 always 400, Fv/Fm =
        // (Fm − 400)/Fm is about 0.80 for the CK and T2 leaves and about 0.60 for T1.
        addOjipRecord(b, h, {400, 400 + 0.3 * (l.fm - 400), 400 + 0.6 * (l.fm - 400), l.fm}, false);
    }
    return b;
}

class JipGroupViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Clears the remembered choices once per suite so the group view does not start from a
        // state left by an earlier run.
        QSettings(QStringLiteral("corvane"), QStringLiteral("corvane")).clear();
    }

    void SetUp() override
    {
        // Order matters: the file is loaded first, then the JIP page and its group tab are made
        // current, so the group view is the shown tab and follows every tick at once.
        w.enterWithUpload(treatments());
        w.ui()->PageControl1->setCurrentWidget(&w.form().jipPage());
        w.form().jipPage().views()->setCurrentWidget(&view());
    }

    JipGroupView &view() { return w.form().jipPage().groupView(); }
    // The combo box's item texts in list order, so a whole list can be compared in one assertion.
    QStringList items(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // The table's rows of one parameter: its first row names it, the next ones are empty.
    std::vector<QStringList> rowsOf(const QString &label)
    {
        // The flag `in` changes only on a row whose first cell is filled, so the unnamed rows that
        // follow are kept or skipped with the parameter above them; an absent label gives an empty
        // result.
        QAbstractItemModel *m = view().table()->model();
        std::vector<QStringList> out;
        bool in = false;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString first = m->data(m->index(r, 0)).toString();
            if (!first.isEmpty())
                in = first == label;
            if (!in)
                continue;
            QStringList row;
            // Column 0 (the parameter name) is left out, so row[0] is the group, then n, mean ±
            // SD, difference, p and letter.
            for (int c = 1; c < m->columnCount(); ++c)
                row << m->data(m->index(r, c)).toString();
            out.push_back(row);
        }
        return out;
    }
    // Files written by a test go here and are removed with the fixture.
    QTemporaryDir dir;
    test::ViewerWindow<> w;
};

} // namespace

TEST_F(JipGroupViewTest, GroupsTheTickedLinesByStemWithTheirLetters)
{
    for (int line = 0; line < 9; ++line)
        w.tick(line);
    EXPECT_EQ(items(view().controlBox()), (QStringList{"CK", "T1", "T2"}));
    // With no choice made, the first group in the box becomes the control.
    EXPECT_EQ(view().controlBox()->currentText(), QStringLiteral("CK"));

    // 组, n, mean ± SD, difference, p (Holm), letter: CK and T2 share "a", T1 is lower.
    const std::vector<QStringList> fvfm = rowsOf(QStringLiteral("Fv/Fm"));
    ASSERT_EQ(fvfm.size(), 3u);
    // The control's group cell carries the control suffix, so it can be told apart in the table.
    EXPECT_EQ(fvfm[0][0], QStringLiteral("CK（对照）"));
    EXPECT_EQ(fvfm[1][0], QStringLiteral("T1"));
    EXPECT_EQ(fvfm[2][0], QStringLiteral("T2"));
    for (const QStringList &row : fvfm)
        EXPECT_EQ(row[1], QStringLiteral("3"));
    EXPECT_TRUE(fvfm[0][2].contains(QStringLiteral(" ± "))) << fvfm[0][2].toStdString();
    EXPECT_EQ(fvfm[0][3], QString());  // the control against itself: nothing
    EXPECT_EQ(fvfm[0][4], QString());
    // T1's Fv/Fm (about 0.60) lies below CK's (about 0.80), so its difference from the control
    // begins with a minus sign.
    EXPECT_TRUE(fvfm[1][3].startsWith(QLatin1Char('-'))) << fvfm[1][3].toStdString();
    // A p value below 0.001 is shown as "< 0.001", not as a number.
    EXPECT_EQ(fvfm[1][4], QStringLiteral("< 0.001"));
    EXPECT_EQ(fvfm[0][5], QStringLiteral("a"));
    EXPECT_EQ(fvfm[1][5], QStringLiteral("b"));
    EXPECT_EQ(fvfm[2][5], QStringLiteral("a"));

    // The chart shows the chosen parameter, Fv/Fm at first, with the same letters.
    const Figure &f = view().figureWidget().figure();
    EXPECT_EQ(f.y.title, QStringLiteral("Fv/Fm"));
    ASSERT_EQ(f.groups.size(), 3u);
    // The control is the first group in the figure as in the table, and carries the control mark.
    EXPECT_TRUE(f.groups[0].control);
    EXPECT_EQ(f.groups[1].letter, QStringLiteral("b"));
    // One value per leaf: three leaves per group.
    EXPECT_EQ(f.groups[1].values.size(), 3u);
}

// The per-line tab waits while the group tab is shown, and catches up once it is shown.
TEST_F(JipGroupViewTest, TicksMadeOnTheGroupTabReachThePerLineTabWhenItIsShown)
{
    // The per-line table of the JIP page, found by its object name.
    auto *grid = w.form().jipPage().findChild<QTableView *>(QStringLiteral("JipGrid"));
    ASSERT_TRUE(grid);
    for (int line = 0; line < 3; ++line)
        w.tick(line);
    // Only the three CK leaves are ticked, so the group view has a single group to offer as
    // control.
    ASSERT_EQ(view().controlBox()->count(), 1);
    // Showing the per-line tab (index 0) lets it catch up on the three ticks made while it was
    // hidden.
    w.form().jipPage().views()->setCurrentIndex(0);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    // Now that the per-line tab is shown, the next tick reaches its table without any further
    // switch.
    w.tick(3);
    EXPECT_EQ(grid->model()->rowCount(), 4) << "shown: at once";
}

TEST_F(JipGroupViewTest, TheControlTheUserPicksLeadsTableAndChart)
{
    for (int line = 0; line < 9; ++line)
        w.tick(line);
    // With T1 chosen, it moves to the first row of the table and the first group of the chart.
    test::pick(view().controlBox(), QStringLiteral("T1"));
    const std::vector<QStringList> fvfm = rowsOf(QStringLiteral("Fv/Fm"));
    ASSERT_EQ(fvfm.size(), 3u);
    EXPECT_EQ(fvfm[0][0], QStringLiteral("T1（对照）"));
    EXPECT_EQ(fvfm[0][3], QString());
    EXPECT_EQ(fvfm[1][0], QStringLiteral("CK"));
    // CK's Fv/Fm is above T1's, so its difference from the new control is not negative.
    EXPECT_FALSE(fvfm[1][3].startsWith(QLatin1Char('-')));  // CK above T1 now
    EXPECT_EQ(view().figureWidget().figure().groups[0].name, QStringLiteral("T1"));
    EXPECT_TRUE(view().figureWidget().figure().groups[0].control);

    // Unticking T1 entirely falls back to CK; ticking it again brings the user's choice back.
    for (int line : {3, 4, 5})
        w.tick(line, false);
    EXPECT_EQ(view().controlBox()->currentText(), QStringLiteral("CK"));
    w.tick(4);
    // A single T1 leaf ticked again is enough for the view to bring back the name the user chose.
    EXPECT_EQ(view().controlBox()->currentText(), QStringLiteral("T1"));
}

TEST_F(JipGroupViewTest, LoadsASampleSheetInEitherEncodingAndReportsWhatItCannotPlace)
{
    // Numbers 1–3 and 7–9 are the control, 4–6 the treatment, 42 no leaf has; leaf 10
    // is not in the sheet. A note column and an empty row as a spreadsheet leaves them.
    const QString text = QStringLiteral("number,group,note\r\n1,对照,\r\n2,对照,\r\n3,对照,\r\n4,遮阴,弱光\r\n5,遮阴,\r\n"
                                        "6,遮阴,\r\n7,对照,\r\n8,对照,\r\n9,对照,\r\n42,遮阴,\r\n,,\r\n");
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {{"UTF-8 with BOM", "\xEF\xBB\xBF" + text.toUtf8()}, {"GBK", toGbk(text)}};
    // All ten lines are ticked, LOST among them, so the sheet's gaps show in the notes.
    w.tickAll();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The open dialog returns the path of the sheet just written; the click below reads it.
        w.dialogs.openAnswers.push_back(test::writeTemp(dir, QStringLiteral("样品.csv"), c.bytes));
        view().BtnLoadSheetClick();
        EXPECT_TRUE(w.dialogs.errors.empty());
        EXPECT_EQ(view().sourceBox()->currentText(), QStringLiteral("按样品表 样品.csv"));
        // The groups follow the sheet's order of first appearance, and the first becomes the
        // control.
        EXPECT_EQ(items(view().controlBox()), (QStringList{"对照", "遮阴"}));
        EXPECT_EQ(view().controlBox()->currentText(), QStringLiteral("对照"));
        const std::vector<QStringList> fvfm = rowsOf(QStringLiteral("Fv/Fm"));
        ASSERT_EQ(fvfm.size(), 2u);
        // The control has six leaves (numbers 1 to 3 and 7 to 9), the shaded group three (4 to 6);
        // number 42 adds none.
        EXPECT_EQ(fvfm[0][1], QStringLiteral("6"));
        EXPECT_EQ(fvfm[1][1], QStringLiteral("3"));
        // The shaded group holds the T1 leaves with their lower Fv/Fm, so it gets a letter apart
        // from the control.
        EXPECT_EQ(fvfm[1][5], QStringLiteral("b"));
        const QString notes = view().notes()->text();
        EXPECT_FALSE(view().notes()->isHidden());
        // LOST is ticked but the sheet does not list it; number 42 is listed but no leaf has it.
        // Both are named in the notes.
        EXPECT_TRUE(notes.contains(QStringLiteral("未计入：LOST0010"))) << notes.toStdString();
        EXPECT_TRUE(notes.contains(QStringLiteral("没有测量：42"))) << notes.toStdString();
    }

    // Back to the stems: the sheet's notes go.
    test::pick(view().sourceBox(), QStringLiteral("按名称词干"));
    // Back on the stems every ticked line counts again, LOST included as a group of its own.
    EXPECT_EQ(items(view().controlBox()), (QStringList{"CK", "T1", "T2", "LOST"}));
    EXPECT_TRUE(view().notes()->isHidden());
}

TEST_F(JipGroupViewTest, ASheetThatCannotBeUsedIsShownAndChangesNothing)
{
    w.tickAll();
    // A sheet that reads but has no "group" column in its header.
    const QString noGroup = test::writeTemp(dir, QStringLiteral("bad.csv"), "number,plot\n1,A\n");
    const struct
    {
        const char *what;
        QString path;
        const char *says;
    } cases[] = {
        {"no group column", noGroup, "the header has no column group"},
        {"no such file", dir.filePath(QStringLiteral("missing.csv")), "missing.csv"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Errors are cleared per case, so the count below is this case's alone.
        w.dialogs.errors.clear();
        w.dialogs.openAnswers.push_back(c.path);
        view().BtnLoadSheetClick();
        ASSERT_EQ(w.dialogs.errors.size(), 1u);
        EXPECT_EQ(w.dialogs.errorTitles.back(), QStringLiteral("载入样品表"));
        EXPECT_TRUE(w.dialogs.errors[0].contains(QString::fromUtf8(c.says))) << w.dialogs.errors[0].toStdString();
        // After a failed load the source stays on the stems and the source box gets no sheet
        // entry.
        EXPECT_EQ(view().model().state().source, GroupSource::Stem);
        EXPECT_EQ(view().sourceBox()->count(), 1);
    }
}

TEST_F(JipGroupViewTest, SavesTheChosenParametersFigure)
{
    for (int line = 0; line < 9; ++line)
        w.tick(line);
    test::pick(view().parameterBox(), QStringLiteral("Fm (counts)"));
    w.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("groups")), 2, {2}});  // SVG picked, no extension typed
    FigureOptions options;
    // The figure width asked for, in millimetres; the SVG written must be this wide.
    options.widthMm = 90;
    w.dialogs.figureOptionAnswers.push_back(options);
    view().findChild<QPushButton *>(QStringLiteral("BtnSaveGroupFigure"))->click();

    ASSERT_EQ(w.dialogs.savesSeen.size(), 1u);
    EXPECT_EQ(w.dialogs.savesSeen[0].Title, QStringLiteral("存储组图"));
    // The name offered in the save dialog begins with the figure's prefix.
    EXPECT_TRUE(w.dialogs.savesSeen[0].FileName.startsWith(QStringLiteral("GroupQX_")));
    EXPECT_TRUE(w.dialogs.errors.empty());
    // No extension was typed, so the picked type's ".svg" is appended.
    const QString path = dir.filePath(QStringLiteral("groups.svg"));
    ASSERT_TRUE(QFile::exists(path));
    const test::SvgFacts svg = test::readSvg(test::readFile(path));
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_DOUBLE_EQ(test::svgMm(svg.width), 90.0);
    // The figure writes its own labels, "CK (control)" and "Fm / counts", not the table's texts.
    for (const char *t : {"CK (control)", "T1", "T2", "a", "b", "Fm / counts"})
        EXPECT_TRUE(svg.texts.contains(QString::fromUtf8(t))) << t << " in " << svg.texts.join('|').toStdString();
}

TEST(JipGroupTable, ValueAndPTexts)
{
    const struct
    {
        std::optional<double> value;
        const char *text, *p;
    } cases[] = {
        {std::nullopt, "", ""},
        {0.80421, "0.8042", "0.804"},
        {-0.00004, "0.0000", "< 0.001"},  // no "-0.0000"
        {0.00099, "0.0010", "< 0.001"},
        {0.001, "0.0010", "0.001"},
        {2133.3, "2133", "2133.300"},
        {-101.66, "-101.7", "< 0.001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The value text keeps four significant figures (0.80421 gives "0.8042", 2133.3 gives
        // "2133", −101.66 gives "−101.7"), and a tiny negative shows as "0.0000".
        EXPECT_EQ(resultValueText(c.value), QString::fromUtf8(c.text));
        // The p text keeps three decimals and turns anything below 0.001, negatives included, into
        // "< 0.001"; 0.00099 thus differs from 0.001 although both value texts read "0.0010". An
        // absent value gives an empty text in both.
        EXPECT_EQ(groupPText(c.value), QString::fromUtf8(c.p));
    }
}
