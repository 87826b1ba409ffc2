// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/curvechart.h"
#include "charts/radarchart.h"
#include "charts/vtchart.h"
#include "data/gbk.h"
#include "data/record.h"
#include "sim/synthetic.h"
#include "support/figurefiles.h"
#include "support/testfiles.h"
#include "support/viewerwindow.h"
#include "support/xlsxreader.h"
#include "ui/jippagetable.h"
#include "ui/jiptablefile.h"
#include "ui/parametertablemodel.h"
#include "ui/unit2jippage.h"
#include "ui/windows.h"
#include "ui_Unit2.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;

namespace {

using P = JipParam;

int column(P p)
{
    // Column 0 of the page's table holds the line's name, so parameter p sits one column after its
    // index in JipParam.
    return 1 + int(p);
}

// Line 0 and 1: OJIP records of different heights; 2: a header with no curve behind it
// (its curve-based values are absent); 3: a pulse-transient record. Names in Chinese
// and with a comma, so the CSV's encoding and quoting show.
DataBuilder mixedFile()
{
    DataBuilder b;
    HeaderFields h;
    h.Number = 1;
    // The name is stored as GBK bytes, as the instrument's records hold it.
    h.Name = toGbk(QStringLiteral("玉米"));
    addOjipRecord(b, h, {400, 900, 1400, 2000}, false);
    h.Number = 2;
    // The comma in the name forces the saved CSV to quote this cell.
    h.Name = "M,1";
    addOjipRecord(b, h, {500, 1200, 1800, 2600}, true);
    // A header alone, with its four levels but no curve, added straight to the builder.
    HeaderFields bare;
    bare.Number = 3;
    bare.Name = "BARE";
    bare.F0 = 450;
    bare.Fj = 1000;
    bare.Fi = 1500;
    bare.Fm = 2200;
    // Its values come from the header: F0 450, Fm 2200 and so on, while every curve-based
    // parameter is absent.
    b.addHeader(bare);
    h.Number = 4;
    h.Name = "PT";
    addPulseTransientRecord(b, h, {420, 950, 1450, 2100}, 2);
    return b;
}

class JipPageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The K choice is remembered in the user's settings, which the test entry puts in a
        // configuration of the process's own: start from none. (Qt's test mode would share
        // one file among the cases ctest runs side by side.)
        QSettings(QStringLiteral("corvane"), QStringLiteral("corvane")).clear();
    }

    void SetUp() override { w.enterWithUpload(mixedFile()); }

    // The JIP page of the fixture's window.
    JipPage &page() { return w.form().jipPage(); }
    // Showing the page is what lets it build its table from the ticks made so far.
    void showPage() { w.ui()->PageControl1->setCurrentWidget(&page()); }
    // The display text of one cell of the page's table.
    QString cell(int row, int col)
    {
        QAbstractItemModel *m = page().table()->model();
        return m->data(m->index(row, col)).toString();
    }
    int rows() { return page().table()->model()->rowCount(); }
    // The first column of every row: the lines as the table lists them.
    QStringList rowNames()
    {
        QStringList out;
        for (int r = 0; r < rows(); ++r)
            out << cell(r, 0);
        return out;
    }
    // One of the page's radio buttons, looked up by its object name.
    QRadioButton *radio(const char *name) { return page().findChild<QRadioButton *>(QString::fromLatin1(name)); }
    double value(int line, P p)
    {
        // Computes the set straight from the measurement buffer at the line's record offset, with
        // the default K time, so a test can compare the page against values it did not compute
        // itself.
        const JipSet set = jipTest(w.state->MeasurementBuffer, w.state->RecordIndex[size_t(line)].offset);
        return set[p].value();
    }

    test::ViewerWindow<> w;
    QTemporaryDir dir;
};

} // namespace

TEST(JipPageTexts, HeadersCarryUnitsAndGreekNames)
{
    const QStringList values = jipTableHeaders(JipTableView::Values);
    // Every view has one header per column: the name, one per parameter and the flags.
    ASSERT_EQ(values.size(), kJipTableColumns);
    EXPECT_EQ(values[0], QStringLiteral("测量"));
    EXPECT_EQ(values[column(P::F0)], QStringLiteral("F0 (counts)"));
    EXPECT_EQ(values[column(P::tFm)], QStringLiteral("tFm (ms)"));
    EXPECT_EQ(values[column(P::Mo)], QStringLiteral("Mo (1/ms)"));
    EXPECT_EQ(values[column(P::FvFm)], QStringLiteral("Fv/Fm"));
    EXPECT_EQ(values[column(P::PhiPo)], QStringLiteral("φPo"));
    EXPECT_EQ(values[column(P::PsiEo)], QStringLiteral("ψEo"));
    EXPECT_EQ(values[column(P::DeltaRo)], QStringLiteral("δRo"));
    EXPECT_EQ(values[kJipFlagsColumn], QStringLiteral("标记"));
    const QStringList relative = jipTableHeaders(JipTableView::Relative);
    // In the relative view each parameter's header names it as a ratio to the control.
    EXPECT_EQ(relative[column(P::F0)], QStringLiteral("F0/对照"));
    EXPECT_EQ(relative[column(P::PhiPo)], QStringLiteral("φPo/对照"));
}

TEST(JipPageTexts, CellTexts)
{
    const std::optional<double> none;
    const double nan = std::nan("");
    struct Case
    {
        const char *what;
        P param;
        std::optional<double> value;
        const char *shown;
        const char *relative;
    };
    const Case cases[] = {
        {"absent is empty", P::FvFm, none, "", ""},
        {"nan is empty", P::FvFm, nan, "", ""},
        {"inf is empty", P::FvFm, INFINITY, "", ""},
        {"counts are whole", P::F0, 420.0, "420", "420.000"},
        {"counts round half away", P::TRoCSo, 336.5, "337", "336.500"},
        {"a fraction keeps four digits", P::FvFm, 0.81254, "0.8125", "0.813"},
        {"a ratio of one", P::FvFm, 1.0, "1.000", "1.000"},
        {"tens", P::Sm, 12.3456, "12.35", "12.346"},
        {"thousands lose the decimals", P::Area, 1234.56, "1235", "1234.560"},
        {"small values keep four decimals", P::Mo, 0.000123, "0.0001", "0.000"},
        {"a tiny negative is not -0", P::Mo, -0.00001, "0.0000", "0.000"},
        {"negative", P::PhiRo, -0.25, "-0.2500", "-0.250"},
    };
    for (const Case &c : cases) {
        // The value text is whole for counts (336.5 rounds away from zero to 337), has four
        // significant figures above 1 (12.3456 gives "12.35", 1234.56 gives "1235"), four decimals
        // below (0.000123 gives "0.0001"), and is empty for absent, NaN or infinite values.
        EXPECT_EQ(jipValueText(c.param, c.value), QString::fromLatin1(c.shown)) << c.what;
        // A ratio always has three decimals, whatever the parameter.
        EXPECT_EQ(jipRelativeText(c.value), QString::fromLatin1(c.relative)) << c.what;
    }
    // The texts do not follow the locale's decimal comma.
    const QLocale before;
    // A German default locale would write a decimal comma; the texts must still use a point. The
    // old default is restored so later tests are unaffected.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(jipValueText(P::FvFm, 0.81254), QStringLiteral("0.8125"));
    EXPECT_EQ(jipRelativeText(1.5), QStringLiteral("1.500"));
    QLocale::setDefault(before);
}

TEST(JipPageTexts, FlagTooltipExplainsEachRaisedFlag)
{
    QualityFlags flags;
    // No flag raised gives an empty tooltip.
    EXPECT_TRUE(jipFlagTooltip(flags).isEmpty());
    flags.raise(QualityFlag::NoCurve);
    flags.raise(QualityFlag::Absent);
    const QStringList lines = jipFlagTooltip(flags).split(QLatin1Char('\n'));
    // One line per raised flag, each beginning with the flag's code and a colon.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("NOCURVE: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("ABSENT: "))) << lines[1].toStdString();
    // The legend text names every flag the legend lists.
    for (const QualityFlagInfo &f : qualityFlagLegend())
        EXPECT_TRUE(jipFlagLegendText().contains(QString::fromUtf8(f.code.data(), qsizetype(f.code.size()))));
}

TEST_F(JipPageTest, IsTheThirdPageAfterTheTwoExistingOnes)
{
    ASSERT_GE(w.ui()->PageControl1->count(), 3);
    // The two pages of the form stay first and second; the JIP page is added after them.
    EXPECT_EQ(w.ui()->PageControl1->widget(0), w.ui()->TabSheet1);
    EXPECT_EQ(w.ui()->PageControl1->widget(1), w.ui()->TabSheet2);
    EXPECT_EQ(w.ui()->PageControl1->tabText(2), QStringLiteral("JIP参数"));
    EXPECT_EQ(w.ui()->PageControl1->widget(2), &page());
}

TEST_F(JipPageTest, RowsFollowTheTicksInListOrder)
{
    showPage();
    // Nothing ticked yet: the table is empty.
    EXPECT_EQ(rows(), 0);
    w.tick(2, true);
    w.tick(0, true);
    EXPECT_EQ(rowNames(), (QStringList{w.lineText(0), w.lineText(2)}));
    // The same lines as the parameter table (its first row is the header, its last an empty row).
    EXPECT_EQ(w.form().gridModel().rows().size(), size_t(rows()) + 2);

    EXPECT_EQ(cell(0, column(P::F0)), QStringLiteral("400"));
    EXPECT_EQ(cell(0, column(P::FvFm)), jipValueText(P::FvFm, value(0, P::FvFm)));
    EXPECT_TRUE(cell(0, kJipFlagsColumn).isEmpty());
    // The record without a curve: header values shown, curve-based ones empty, flagged.
    EXPECT_EQ(cell(1, column(P::Fm)), QStringLiteral("2200"));
    EXPECT_TRUE(cell(1, column(P::FK)).isEmpty());
    EXPECT_TRUE(cell(1, column(P::Mo)).isEmpty());
    // Several flags are joined with semicolons, in the order given.
    EXPECT_EQ(cell(1, kJipFlagsColumn), QStringLiteral("NOCURVE;ABSENT"));
    QAbstractItemModel *m = page().table()->model();
    // The flags cell's tooltip explains each flag.
    EXPECT_TRUE(m->data(m->index(1, kJipFlagsColumn), Qt::ToolTipRole).toString().contains(QStringLiteral("NOCURVE: ")));
    EXPECT_EQ(m->headerData(column(P::F0), Qt::Horizontal).toString(), QStringLiteral("F0 (counts)"));

    w.tick(0, false);
    EXPECT_EQ(rowNames(), QStringList{w.lineText(2)});

    // Ticked on another page: the rows are there once the page shows.
    w.ui()->PageControl1->setCurrentIndex(1);
    w.tick(3, true);
    w.tick(1, true);
    showPage();
    EXPECT_EQ(rowNames(), (QStringList{w.lineText(1), w.lineText(2), w.lineText(3)}));
    EXPECT_EQ(page().vtChart().model().Title, QStringLiteral("Vt"));
}

TEST_F(JipPageTest, ControlChoiceChangesRatiosAndDeltaVt)
{
    // Ticks, control and view choices keep the item-model contract; a breach aborts.
    QAbstractItemModelTester tester(page().table()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    showPage();
    for (int line : {0, 1, 3})
        w.tick(line, true);
    QComboBox *box = page().controlBox();
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->currentText(), QStringLiteral("无"));
    EXPECT_EQ(box->itemText(1), w.lineText(0));
    EXPECT_EQ(box->itemText(3), w.lineText(3));
    // Both comparing views stay disabled as long as no control is chosen.
    EXPECT_FALSE(radio("RdBtnJipRelative")->isEnabled());
    EXPECT_FALSE(radio("RdBtnDVt")->isEnabled());
    // Without a control the radar has nothing to compare against.
    EXPECT_FALSE(page().radarChart().picture().hasControl);

    test::pick(page().controlBox(), w.lineText(0));
    EXPECT_EQ(page().controlLine(), 0);
    ASSERT_TRUE(radio("RdBtnJipRelative")->isEnabled());
    radio("RdBtnJipRelative")->setChecked(true);
    EXPECT_EQ(page().tableView(), JipTableView::Relative);
    EXPECT_EQ(page().table()->model()->headerData(column(P::Fm), Qt::Horizontal).toString(), QStringLiteral("Fm/对照"));
    EXPECT_EQ(cell(0, column(P::Fm)), QStringLiteral("1.000"));
    EXPECT_EQ(cell(1, column(P::Fm)), QStringLiteral("1.300"));  // 2600 / 2000
    // The ratio is the line's value over the control's, both taken from values the page did not
    // compute.
    EXPECT_EQ(cell(1, column(P::PIabs)), jipRelativeText(value(1, P::PIabs) / value(0, P::PIabs)));
    EXPECT_EQ(cell(1, 0), w.lineText(1));

    radio("RdBtnDVt")->setChecked(true);
    EXPECT_EQ(page().curveView(), VtView::DeltaVt);
    EXPECT_EQ(page().vtChart().model().Title, QStringLiteral("ΔVt（对照：%1）").arg(w.lineText(0)));
    const JipComparison &cmp = page().comparison();
    // The control compared with itself: every ΔVt point is zero.
    for (double d : cmp.deltaVt()[0].values)
        EXPECT_EQ(d, 0.0) << "the control against itself";
    const std::vector<double> deltaAgainst0 = cmp.deltaVt()[1].values;
    ASSERT_FALSE(deltaAgainst0.empty());
    EXPECT_TRUE(page().radarChart().picture().hasControl);
    // Two polygons: the two ticked lines other than the control.
    EXPECT_EQ(page().radarChart().picture().polygons.size(), 2u);

    test::pick(page().controlBox(), w.lineText(1));
    EXPECT_EQ(cell(1, column(P::Fm)), QStringLiteral("1.000"));
    EXPECT_EQ(cell(0, column(P::Fm)), jipRelativeText(2000.0 / 2600.0));
    EXPECT_EQ(page().curveView(), VtView::DeltaVt) << "the views stay while a control is chosen";
    EXPECT_NE(cmp.deltaVt()[1].values, deltaAgainst0);
    for (double d : cmp.deltaVt()[1].values)
        EXPECT_EQ(d, 0.0);

    // Another tick keeps the control; unticking it falls back to no control.
    w.tick(2, true);
    EXPECT_EQ(box->currentText(), w.lineText(1));
    EXPECT_EQ(cell(0, column(P::Fm)), jipRelativeText(2000.0 / 2600.0));
    // Unticking the control leaves no control, so both views go back to the plain values and Vt.
    w.tick(1, false);
    EXPECT_EQ(page().controlLine(), -1);
    EXPECT_EQ(box->currentText(), QStringLiteral("无"));
    EXPECT_EQ(page().tableView(), JipTableView::Values);
    EXPECT_EQ(page().curveView(), VtView::Vt);
    EXPECT_TRUE(radio("RdBtnJipValues")->isChecked());
    EXPECT_TRUE(radio("RdBtnVt")->isChecked());
    EXPECT_EQ(cell(0, column(P::Fm)), QStringLiteral("2000"));

    // Picking the no-control item clears the comparison as well.
    test::pick(page().controlBox(), QStringLiteral("无"));
    EXPECT_FALSE(page().comparison().hasControl());
}

TEST_F(JipPageTest, AControlWithAnAbsentValueGivesAnEmptyRatio)
{
    showPage();
    for (int line : {0, 2})
        w.tick(line, true);
    // The bare header as control: the ratios built on its absent values have nothing to divide by.
    test::pick(page().controlBox(), w.lineText(2));  // no curve: FK, Mo, Area and what is built on them are absent
    radio("RdBtnJipRelative")->setChecked(true);
    for (P p : {P::FK, P::Mo, P::Area, P::TRoRC, P::PIabs, P::PItotal})
        EXPECT_TRUE(cell(0, column(p)).isEmpty()) << jipParamInfo()[size_t(p)].name;
    // Fm exists for both lines, so its ratio is shown: 2000/2200, about 0.909.
    EXPECT_EQ(cell(0, column(P::Fm)), jipRelativeText(2000.0 / 2200.0));
    // No cell of any row may show a division by an absent or zero value as "inf" or "nan".
    for (int r = 0; r < rows(); ++r)
        for (int c = 1; c < kJipFlagsColumn; ++c) {
            const QString t = cell(r, c);
            EXPECT_FALSE(t.contains(QStringLiteral("inf")) || t.contains(QStringLiteral("nan"))) << r << "," << c;
        }
    // The control has no curve to subtract.
    EXPECT_TRUE(page().comparison().deltaVt()[0].absent());
}

namespace {

// The saved table's column of parameter p: after name, file, time, kind and K (and the
// control in the relative view).
int savedColumn(P p, bool relative = false)
{
    // The relative view puts the control's name in an extra column before the parameters, so every
    // parameter moves one to the right.
    return 5 + (relative ? 1 : 0) + int(p);
}

// CSV lines without their line ends, the quoted name of line 2 kept whole.
QStringList csvLines(const QString &text)
{
    // Empty parts are skipped so the final line end adds no line.
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &l : lines)
        l.remove(QLatin1Char('\r'));
    return lines;
}

} // namespace

TEST_F(JipPageTest, SavesTheTableAsUtf8OrGbkCsvSayingWhatEachLineIs)
{
    showPage();
    for (int line : {0, 1, 2})
        w.tick(line, true);
    struct Case
    {
        const char *what;
        int type;
        bool gbk;
    };
    QStringList saved;
    // The save dialog's type 1 writes UTF-8, type 2 GBK.
    for (const Case c : {Case{"UTF-8", 1, false}, Case{"GBK", 2, true}}) {
        const QString path = dir.filePath(QStringLiteral("jip_%1").arg(c.type));
        // The path has no extension; the file is written with ".csv" added, as read below.
        w.dialogs.saveAnswers.push_back({path, c.type, {}});
        page().BtnSaveJipClick();
        ASSERT_FALSE(w.dialogs.savesSeen.empty());
        const SaveDialogState &seen = w.dialogs.savesSeen.back();
        // The name offered in the dialog is the dated one with the "JIP_" prefix.
        EXPECT_EQ(seen.FileName, datedFileName(QStringLiteral("JIP_"))) << c.what;
        // The filter lists six types, separated by '|'.
        EXPECT_EQ(seen.Filter.split(QLatin1Char('|')).size(), 6) << c.what;
        const QByteArray bytes = test::readFile(path + QStringLiteral(".csv"));
        ASSERT_FALSE(bytes.isEmpty()) << c.what;
        const QByteArray phi = QStringLiteral("φPo").toUtf8();
        // φ is written in the file's own encoding and only in that one.
        EXPECT_EQ(bytes.contains(phi), !c.gbk) << c.what;
        EXPECT_EQ(bytes.contains(toGbk(QStringLiteral("φPo"))), c.gbk) << c.what;
        // Only the GBK file uses CRLF line ends.
        EXPECT_EQ(bytes.contains("\r\n"), c.gbk) << c.what;
        const QString text = c.gbk ? fromGbk(bytes) : QString::fromUtf8(bytes);
        // Decoding must not hit any byte it cannot read.
        EXPECT_FALSE(text.contains(QChar(0xFFFD))) << c.what;
        const QStringList lines = csvLines(text);
        // The header and the three ticked lines.
        ASSERT_EQ(lines.size(), 4) << c.what;
        EXPECT_EQ(lines[0], jipSavedHeaders(JipTableView::Values, {}).join(QLatin1Char(','))) << c.what;
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("测量,文件,测量时间,测量项目,K (\u03BCs),F0 (counts),"))) << c.what;
        // The upload on show is the file tmp.bin; time as ISO, kind as the list hint says it.
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("玉米0001,tmp.bin,2013-02-19T09:05:30,OJIP测量数据,270,400,")))
            << lines[1].toStdString();
        // The number is added to the name, "M,1" becoming "M,10002", and the comma makes the cell
        // quoted.
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"M,10002\",tmp.bin,"))) << lines[2].toStdString();
        // The bare header's line ends with its flags.
        EXPECT_TRUE(lines[3].endsWith(QStringLiteral("NOCURVE;ABSENT"))) << c.what;
        // Full precision: the cell reads back to the very double.
        const QStringList cells = lines[1].split(QLatin1Char(','));
        // The name, the four columns of file, time, kind and K, every parameter and the flags:
        // four more than the page's table.
        ASSERT_EQ(cells.size(), kJipTableColumns + 4) << c.what;
        // The saved cell keeps full precision, so read back it equals the double computed from the
        // buffer.
        EXPECT_EQ(cells[savedColumn(P::PIabs)].toDouble(), value(0, P::PIabs)) << c.what;
        // An absent value is saved as an empty cell.
        EXPECT_TRUE(lines[3].split(QLatin1Char(','))[savedColumn(P::Mo)].isEmpty()) << c.what;
        saved << lines.join(QLatin1Char('\n'));
    }
    // Every character survives GBK: no unit or name turns into "?".
    EXPECT_EQ(saved[1], saved[0]);

    // The relative view is saved as shown, its control named in every ratio's header and in a column.
    test::pick(page().controlBox(), w.lineText(0));
    radio("RdBtnJipRelative")->setChecked(true);
    w.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("rel.csv")), 1, {}});
    page().BtnSaveJipClick();
    const QStringList rel = csvLines(QString::fromUtf8(test::readFile(dir.filePath(QStringLiteral("rel.csv")))));
    ASSERT_EQ(rel.size(), 4);
    EXPECT_EQ(rel[0], jipSavedHeaders(JipTableView::Relative, w.lineText(0)).join(QLatin1Char(',')));
    const QStringList header = rel[0].split(QLatin1Char(','));
    // The sixth column holds the control's name.
    EXPECT_EQ(header[5], QStringLiteral("对照"));
    EXPECT_EQ(header[savedColumn(P::F0, true)], QStringLiteral("F0/对照(玉米0001)"));
    for (int r = 1; r < 4; ++r)
        EXPECT_TRUE(rel[r].contains(QStringLiteral(",270,玉米0001,"))) << rel[r].toStdString();
    // A saved ratio keeps full precision without fixed decimals: the control's own Fm ratio is
    // "1", not "1.000".
    EXPECT_EQ(rel[1].split(QLatin1Char(','))[savedColumn(P::Fm, true)], QStringLiteral("1"));
    EXPECT_EQ(rel[2].split(QLatin1Char(','))[savedColumn(P::Fm, true) + 1], QStringLiteral("1.3")) << "the name cell is quoted";
    EXPECT_TRUE(w.dialogs.errors.empty());
    // The page's own table keeps its columns.
    EXPECT_EQ(page().table()->model()->columnCount(), kJipTableColumns);
}

TEST_F(JipPageTest, SavesTheTablesAsAWorkbookTypedLikeTheirCsv)
{
    showPage();
    for (int line : {0, 1, 2, 3})
        w.tick(line, true);
    test::pick(page().controlBox(), w.lineText(0));
    // The CSV of each view, as the first type writes it.
    QStringList csv[2];
    // The CSV of each view is written with type 1, to serve as the reference for the workbook.
    for (int v = 0; v < 2; ++v) {
        radio(v ? "RdBtnJipRelative" : "RdBtnJipValues")->setChecked(true);
        const QString path = dir.filePath(QStringLiteral("view%1.csv").arg(v));
        w.dialogs.saveAnswers.push_back({path, 1, {}});
        page().BtnSaveJipClick();
        csv[v] = csvLines(QString::fromUtf8(test::readFile(path)));
    }
    // Saved from the relative view, the workbook holds both tables; the name gets ".xlsx".
    w.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("jip")), 0, {3}});
    page().BtnSaveJipClick();
    ASSERT_TRUE(w.dialogs.errors.empty()) << w.dialogs.errors.front().toStdString();
    const std::vector<test::XlsxSheet> sheets = test::readXlsx(test::readFile(dir.filePath(QStringLiteral("jip.xlsx"))));
    // With a control chosen the workbook holds the values, the relative table and the about sheet.
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, QStringLiteral("JIP参数"));
    EXPECT_EQ(sheets[1].name, QStringLiteral("相对于对照"));
    EXPECT_EQ(sheets[2].name, QStringLiteral("about"));
    const QStringList textHeaders = {QStringLiteral("测量"), QStringLiteral("文件"), QStringLiteral("测量时间"),
                                     QStringLiteral("测量项目"), QStringLiteral("对照"), QStringLiteral("标记")};
    for (int v = 0; v < 2; ++v) {
        const test::XlsxSheet &sheet = sheets[size_t(v)];
        // The header row of each table sheet is frozen.
        EXPECT_EQ(sheet.frozenRows, 1);
        // The header and the four ticked lines.
        ASSERT_EQ(csv[v].size(), 5);
        const QStringList header = csv[v][0].split(QLatin1Char(','));
        int numbers = 0, empty = 0;
        for (int r = 0; r < 5; ++r) {
            // The names hold no comma here but "M,1": split that row's quoted name back.
            QStringList cells = csv[v][r].split(QLatin1Char(','));
            // A quoted name with a comma splits into "\"M" and "10002\""; putting it back lines
            // the CSV cells up with the sheet's columns again.
            if (cells[0] == QLatin1String("\"M")) {
                cells[0] = QStringLiteral("M,10002");
                cells.removeAt(1);
            }
            ASSERT_EQ(cells.size(), header.size()) << r;
            for (int c = 0; c < header.size(); ++c) {
                const test::XlsxCell *cell = sheet.at(r, c);
                const std::string where = sheet.name.toStdString() + " row " + std::to_string(r) + " " +
                                          header[c].toStdString() + ": " + cells[c].toStdString();
                // An empty CSV cell must be absent in the sheet, or at least neither a number nor
                // a text.
                if (cells[c].isEmpty()) {
                    EXPECT_TRUE(!cell || (cell->type != test::XlsxCell::Type::Number && cell->text.isEmpty())) << where;
                    ++empty;
                } else if (r == 0 || textHeaders.contains(header[c])) {
                    ASSERT_TRUE(cell) << where;
                    EXPECT_EQ(cell->type, test::XlsxCell::Type::Text) << where;
                    EXPECT_EQ(cell->text, cells[c]) << where;
                } else {
                    ASSERT_TRUE(cell) << where;
                    EXPECT_EQ(cell->type, test::XlsxCell::Type::Number) << where;
                    EXPECT_DOUBLE_EQ(cell->number, cells[c].toDouble()) << where;
                    ++numbers;
                }
            }
        }
        // Well over forty numbers show the values really were written as numbers.
        EXPECT_GT(numbers, 40) << v;
        EXPECT_GT(empty, 0) << v << ": the record without a curve has absent values";
    }
    // The about sheet says where it was saved, with the K time, the control and the flags.
    QStringList about;
    // The about sheet's texts, in the order of its cells.
    for (const auto &[at, cell] : sheets[2].cells)
        about << cell.text;
    const QString aboutText = about.join(QLatin1Char('\n'));
    for (const char *expected : {"saved from", "JIP参数", "tmp.bin", "FK = F(270 µs)", "玉米0001", "flag NOCURVE"})
        EXPECT_TRUE(aboutText.contains(QString::fromUtf8(expected))) << expected;

    // Without a control the workbook holds the values alone.
    test::pick(page().controlBox(), QStringLiteral("无"));
    w.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("alone.xlsx")), 3, {}});
    page().BtnSaveJipClick();
    const std::vector<test::XlsxSheet> alone = test::readXlsx(test::readFile(dir.filePath(QStringLiteral("alone.xlsx"))));
    // With no control there is no relative sheet: the values and the about sheet alone.
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(alone[1].name, QStringLiteral("about"));
}

TEST_F(JipPageTest, SavesBothPicturesAsPngOrSvg)
{
    showPage();
    for (int line : {0, 1})
        w.tick(line, true);
    test::pick(page().controlBox(), w.lineText(0));
    struct Case
    {
        const char *what;
        // A pointer to the page's slot, so one loop can drive all three save buttons.
        void (JipPage::*click)();
        const char *prefix;
        const char *typed;
        int type;
        const char *written;
        bool svg;
    };
    const Case cases[] = {
        {"Vt as PNG", &JipPage::BtnSaveVtClick, "VtQX_", "vt", 1, "vt.png", false},
        {"Vt as SVG", &JipPage::BtnSaveVtClick, "VtQX_", "vt", 2, "vt.svg", true},
        {"radar as PNG", &JipPage::BtnSaveRadarClick, "RadarQX_", "radar", 1, "radar.png", false},
        {"radar as SVG", &JipPage::BtnSaveRadarClick, "RadarQX_", "radar", 2, "radar.svg", true},
        {"another extension gets the type's", &JipPage::BtnSaveRadarClick, "RadarQX_", "radar.jpg", 1,
         "radar.jpg.png", false},
        {"the extension typed wins", &JipPage::BtnSaveVtClick, "VtQX_", "typed.svg", 1, "typed.svg", true},
    };
    for (const Case &c : cases) {
        // The type is picked while the dialog is open, as a person does.
        w.dialogs.saveAnswers.push_back({dir.filePath(QString::fromLatin1(c.typed)), 0, {c.type}});
        (page().*c.click)();
        EXPECT_EQ(w.dialogs.savesSeen.back().FileName, datedFileName(QString::fromLatin1(c.prefix))) << c.what;
        const QByteArray bytes = test::readFile(dir.filePath(QString::fromLatin1(c.written)));
        ASSERT_FALSE(bytes.isEmpty()) << c.what;
        if (c.svg) {
            // A well-formed SVG: its first element is <svg> and the whole document reads without
            // error.
            QXmlStreamReader xml(bytes);
            ASSERT_TRUE(xml.readNextStartElement()) << c.what;
            EXPECT_EQ(xml.name(), QStringLiteral("svg")) << c.what;
            while (!xml.atEnd())
                xml.readNext();
            EXPECT_FALSE(xml.hasError()) << c.what << ": " << xml.errorString().toStdString();
        } else {
            // A PNG file begins with the PNG signature.
            EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n")) << c.what;
        }
    }
    EXPECT_TRUE(w.dialogs.errors.empty());
}

TEST_F(JipPageTest, ExportsTheCurvesAndTheRadarAsFigures)
{
    showPage();
    for (int line : {0, 1})
        w.tick(line, true);
    QPushButton *radarButton = page().exportRadarButton();
    // The radar compares with a control: without one its figure is not offered.
    EXPECT_FALSE(radarButton->isEnabled());
    page().BtnExportRadarClick();
    // Calling the slot directly with no control opens no save dialog either.
    EXPECT_TRUE(w.dialogs.savesSeen.empty());
    test::pick(page().controlBox(), w.lineText(0));
    EXPECT_TRUE(radarButton->isEnabled());
    radio("RdBtnDVt")->setChecked(true);

    struct Case
    {
        const char *what;
        QPushButton *button;
        const char *prefix;
        const char *file;
    };
    const Case cases[] = {
        {"ΔVt", page().findChild<QPushButton *>(QStringLiteral("BtnExportVt")), "VtFigQX_", "dvt.svg"},
        {"radar", radarButton, "RadarFigQX_", "radar.svg"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.button) << c.what;
        EXPECT_EQ(c.button->text(), QStringLiteral("导出图片…")) << c.what;
        // Type 2 writes SVG.
        w.dialogs.saveAnswers.push_back({dir.filePath(QString::fromLatin1(c.file)), 2, {}});
        c.button->click();
        EXPECT_EQ(w.dialogs.savesSeen.back().FileName, datedFileName(QString::fromLatin1(c.prefix))) << c.what;
        const test::SvgFacts svg = test::readSvg(test::readFile(dir.filePath(QString::fromLatin1(c.file))));
        ASSERT_TRUE(svg.wellFormed) << c.what;
        // The exported figures have a white background.
        EXPECT_TRUE(svg.whiteBackground) << c.what;
        // The legend names the lines as the list does.
        for (int line : {0, 1})
            EXPECT_TRUE(svg.texts.join(QLatin1Char(' ')).contains(w.lineText(line))) << c.what << " " << line;
    }
    EXPECT_TRUE(w.dialogs.errors.empty());
}

TEST_F(JipPageTest, TheCurvePageOffersItsFigureOnTheChartsMenu)
{
    for (int line : {0, 1})
        w.tick(line, true);
    CurveChart &chart = w.form().chart1();
    // The curve chart's actions serve as its context menu, so the export action shows on a right
    // click.
    EXPECT_EQ(chart.contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction *action = chart.findChild<QAction *>(QStringLiteral("ActExportFigure"));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QStringLiteral("导出图片…"));
    w.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("curves.svg")), 2, {}});
    action->trigger();
    // The offered name is the dated one with the "FigQX_" prefix.
    EXPECT_EQ(w.dialogs.savesSeen.back().FileName, datedFileName(QStringLiteral("FigQX_")));
    const test::SvgFacts svg = test::readSvg(test::readFile(dir.filePath(QStringLiteral("curves.svg"))));
    ASSERT_TRUE(svg.wellFormed);
    const QString texts = svg.texts.join(QLatin1Char(' '));
    EXPECT_TRUE(texts.contains(w.lineText(0)) && texts.contains(w.lineText(1))) << texts.toStdString();
    // The figure's y axis carries the label "F / counts".
    EXPECT_TRUE(texts.contains(QStringLiteral("F / counts"))) << texts.toStdString();
    EXPECT_TRUE(w.dialogs.errors.empty());
    // The specified controls are untouched: the page still has its one picture button.
    EXPECT_EQ(w.ui()->BtnSavePic->text(), QStringLiteral("图片保存"));
}

TEST_F(JipPageTest, AFailedSaveSaysSoInChineseAndWritesNothing)
{
    showPage();
    w.tick(0, true);
    // A path in a folder that does not exist, so every save fails.
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/out"));
    struct Case
    {
        const char *what;
        void (JipPage::*click)();
        const char *message;
    };
    const Case cases[] = {
        {"table", &JipPage::BtnSaveJipClick, "JIP参数表没有保存。"},
        {"Vt", &JipPage::BtnSaveVtClick, "曲线图没有保存。"},
        {"radar", &JipPage::BtnSaveRadarClick, "雷达图没有保存。"},
    };
    for (const Case &c : cases) {
        w.dialogs.errors.clear();
        // Type 0 is answered for each of the three saves.
        w.dialogs.saveAnswers.push_back({missing, 0, {}});
        (page().*c.click)();
        ASSERT_EQ(w.dialogs.errors.size(), 1u) << c.what;
        // Each message starts by saying which picture or table was not saved, and then says the
        // file could not be written.
        EXPECT_TRUE(w.dialogs.errors[0].startsWith(QString::fromUtf8(c.message))) << w.dialogs.errors[0].toStdString();
        EXPECT_TRUE(w.dialogs.errors[0].contains(QStringLiteral("无法写入文件"))) << w.dialogs.errors[0].toStdString();
    }
    // A failed save does not create the missing folder.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("no-such-folder"))).exists());
    // A cancelled dialog writes nothing and says nothing.
    w.dialogs.errors.clear();
    // No answer is queued, so the dialog is taken as cancelled.
    page().BtnSaveJipClick();
    EXPECT_TRUE(w.dialogs.errors.empty());
}

TEST_F(JipPageTest, ANewLineColourReachesTheCurvesAndPolygons)
{
    showPage();
    w.tick(0, true);
    w.tick(1, true);
    test::pick(page().controlBox(), w.lineText(0));
    // The colour dialog will answer this colour.
    w.dialogs.colourAnswers.push_back(0x123456u);
    w.ui()->ChkListBox1->setCurrentIndex(w.lineIndex(1));
    w.form().ChkListBox1DblClick();
    EXPECT_EQ(page().comparison().lines()[1].colour, 0x123456u);
    // One polygon: the one ticked line that is not the control.
    ASSERT_EQ(page().radarChart().picture().polygons.size(), 1u);
    EXPECT_EQ(page().radarChart().picture().polygons[0].colour, 0x123456u);
    EXPECT_EQ(page().controlLine(), 0) << "a colour change keeps the control";
}

TEST_F(JipPageTest, KTimeChoiceRecomputesAndIsRemembered)
{
    showPage();
    w.tick(0, true);
    w.tick(1, true);
    QComboBox *k = page().kTimeBox();
    // Two K times to choose from; 270 µs is the default.
    ASSERT_EQ(k->count(), 2);
    EXPECT_EQ(k->currentText(), QStringLiteral("270 µs"));
    EXPECT_EQ(page().comparison().lines()[0].set.kTime, KTime::At270us);
    const QString mo270 = cell(0, column(P::Mo));
    // The page's FK at 270 µs equals FK computed from the buffer with the default K time.
    const double fk270 = *page().comparison().lines()[0].set[P::FK];
    EXPECT_EQ(fk270, value(0, P::FK));

    k->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal a user's choice sends is emitted here
    // by hand.
    emit k->activated(1);
    EXPECT_EQ(page().kTime(), KTime::At300us);
    EXPECT_EQ(page().comparison().lines()[0].set.kTime, KTime::At300us);
    const JipSet at300 = jipTest(w.state->MeasurementBuffer, w.state->RecordIndex[0].offset, KTime::At300us);
    EXPECT_EQ(*page().comparison().lines()[0].set[P::FK], *at300[P::FK]);
    // The reference at 300 µs differs from the one at 270 µs, so the page has really recomputed.
    EXPECT_NE(*at300[P::FK], fk270) << "FK moves to 300 µs";
    EXPECT_NE(cell(0, column(P::Mo)), mo270);
    // The K line on the chart moves with it.
    bool k300 = false;
    // Looks for a K marker at 300 µs among the chart's marker lines.
    for (const OjipMarker &m : page().vtChart().marks().lines)
        k300 = k300 || (m.letter == 'K' && m.timeUs == 300);
    EXPECT_TRUE(k300);

    // A new window starts with the remembered choice.
    w.windows.reset();
    // A new window reads the settings the previous one wrote.
    w.windows = std::make_unique<Windows>(*w.state, &w.dialogs);
    EXPECT_EQ(w.form().jipPage().kTime(), KTime::At300us);
    EXPECT_EQ(w.form().jipPage().kTimeBox()->currentText(), QStringLiteral("300 µs"));
    // The choice goes back to 270 µs, since the settings are cleared only once per suite and later
    // tests expect the default.
    w.form().jipPage().chooseKTime(KTime::At270us);
}

TEST_F(JipPageTest, WCurvesAndTheirBands)
{
    showPage();
    w.tick(0, true);
    w.tick(1, true);
    QComboBox *curves = page().curveBox();
    // Three curve families to choose from.
    ASSERT_EQ(curves->count(), 3);
    curves->setCurrentIndex(1);
    // As with the K box, activated is emitted by hand after setting the index.
    emit curves->activated(1);
    EXPECT_EQ(page().curveView(), VtView::Wok);
    EXPECT_EQ(page().vtChart().model().Title, QStringLiteral("W_OK"));
    // The difference radio names the family shown and its band.
    EXPECT_EQ(radio("RdBtnDVt")->text(), QStringLiteral("ΔW_OK（L 带）"));
    // The found J and I are marked on the curves.
    EXPECT_FALSE(page().vtChart().marks().steps.empty());

    test::pick(page().controlBox(), w.lineText(0));
    radio("RdBtnDVt")->setChecked(true);
    EXPECT_EQ(page().curveView(), VtView::DeltaWok);
    EXPECT_EQ(page().vtChart().model().Title, QStringLiteral("ΔW_OK（L 带）（对照：%1）").arg(w.lineText(0)));
    curves->setCurrentIndex(2);
    emit curves->activated(2);
    // Switching family keeps the difference view and applies it to the new family.
    EXPECT_EQ(page().curveView(), VtView::DeltaWoj) << "the difference stays on another family";
    // Step marks are only drawn on the curves themselves, not on a difference.
    EXPECT_TRUE(page().vtChart().marks().steps.empty()) << "no step marks on a difference";
    // The control against itself: every ΔW_OJ point is zero.
    for (double d : page().comparison().deltaWoj()[0].values)
        EXPECT_EQ(d, 0.0);
}

// After another file is opened nothing of the previous one may be shown or saved as if
// it were the new file's: the new list has nothing ticked, so the pages are empty.
TEST_F(JipPageTest, OpeningAnotherFileClearsTheTableAndTheJipPage)
{
    showPage();
    for (int line : {0, 1})
        w.tick(line, true);
    test::pick(page().controlBox(), w.lineText(0));
    ASSERT_EQ(rows(), 2);

    DataBuilder other;
    HeaderFields h;
    h.Name = "OTHER";
    addOjipRecord(other, h, {300, 700, 1000, 1500}, false);
    // The new file holds a single record.
    w.open(test::writeTemp(dir, QStringLiteral("other.bin"), other.file()));
    ASSERT_EQ(w.ui()->ChkListBox1->model()->rowCount(), 1);

    // The curve chart keeps its series but every one is empty.
    for (const ChartSeries &s : w.form().chart1().model().CurvePool)
        EXPECT_TRUE(s.points.empty());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(page().controlLine(), -1);
    EXPECT_EQ(page().controlBox()->count(), 1);
    EXPECT_TRUE(page().comparison().lines().empty());
    const ParameterTableModel &grid = w.form().gridModel();
    // The parameter grid is left with its header row and one empty row.
    ASSERT_EQ(grid.gridRowCount(), 2);
    for (int c = 0; c < kTableColumns; ++c)
        EXPECT_TRUE(grid.cellText(1, c).isEmpty()) << c;

    // What the save buttons write holds no row of the previous file.
    const QString table = dir.filePath(QStringLiteral("grid.csv"));
    w.dialogs.saveAnswers.push_back({table, 0, {}});
    w.form().BtnSaveGridClick();
    // The parameter table saves two CRLF lines and nothing of the previous file.
    EXPECT_EQ(test::readFile(table).count("\r\n"), 2) << test::readFile(table).constData();
    const QString jip = dir.filePath(QStringLiteral("jip.csv"));
    w.dialogs.saveAnswers.push_back({jip, 0, {}});
    page().BtnSaveJipClick();
    // The JIP table saves only its header line.
    EXPECT_EQ(test::readFile(jip).count('\n'), 1) << test::readFile(jip).constData();

    // The new file's lines are saved as the new file's.
    w.tick(0, true);
    w.dialogs.saveAnswers.push_back({jip, 0, {}});
    page().BtnSaveJipClick();
    const QStringList lines = csvLines(QString::fromUtf8(test::readFile(jip)));
    ASSERT_EQ(lines.size(), 2);
    // The saved line names the new file and its own record.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("OTHER0001,other.bin,"))) << lines[1].toStdString();
}
