// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's "淬灭分析" page: what it shows of the ticked lines, how it follows the
// ticks, colours and a new file, and the figure it saves.
#include "charts/curvechart.h"
#include "charts/linecolour.h"
#include "charts/quenchfigure.h"
#include "data/gbk.h"
#include "sim/synthetic.h"
#include "support/figurefiles.h"
#include "support/testfiles.h"
#include "support/viewerwindow.h"
#include "ui/quenchpagetable.h"
#include "ui/resulttable.h"
#include "ui/unit2quenchpage.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

using P = QuenchParam;

// Finds p's position in kQuenchTableParams and counts from kQuenchFirstValueColumn: the third
// listed parameter sits at kQuenchFirstValueColumn + 2. A parameter not in the list gives the
// column just past the last value column.
int column(P p)
{
    const auto at = std::find(std::begin(kQuenchTableParams), std::end(kQuenchTableParams), p);
    return kQuenchFirstValueColumn + int(at - std::begin(kQuenchTableParams));
}

// Line 0: an OJIP record (no quenching set). Line 1: a pulse-transient run with F0 500,
// Fm 2500, F0' 450, Fm' 1800, Fs 900 and pulses peaking at 2500, 2000, 1250. Line 2: a
// post-steady-state run with F0 400, Fm 2400. Line 3: another pulse-transient run.
DataBuilder quenchFile()
{
    // One HeaderFields is reused for all four records, so a field set for one record carries into
    // the later ones unless it is overwritten: records 3 and 4 keep F0' 450, Fm' 1800 and Fs 900
    // from record 2.
    DataBuilder b;
    HeaderFields h;
    h.Number = 1;
    // The name is stored in the file as GBK bytes, so the page must decode it to show the Chinese.
    h.Name = toGbk(QStringLiteral("玉米"));
    addOjipRecord(b, h, {400, 900, 1400, 2000}, false);
    h.Number = 2;
    h.Name = "PT";
    h.F0 = 500;
    h.Fm = 2500;
    h.F0P = 450;
    h.FmP = 1800;
    h.Fs = 900;
    const uint16_t pulses[] = {2500, 2000, 1250}, steady[] = {900, 800, 700};
    addQuenchingRunRecord(b, h, pulses, steady);
    h.Number = 3;
    h.Name = "PSS";
    h.F0 = 400;
    h.Fm = 2400;
    const uint16_t curves[] = {2400, 1600, 1200};
    addRelaxationRunRecord(b, h, curves, 1);
    h.Number = 4;
    h.Name = "PT";
    h.F0 = 450;
    h.Fm = 2200;
    const uint16_t pulses4[] = {2200, 1900, 1700, 1600}, steady4[] = {700, 650, 640, 630};
    addQuenchingRunRecord(b, h, pulses4, steady4);
    return b;
}

// Each test starts from a fresh viewer window with quenchFile uploaded and nothing ticked.
class QuenchPageTest : public ::testing::Test
{
protected:
    // The figure options remembered go to the process's own configuration (the test entry's).
    void SetUp() override { w.enterWithUpload(quenchFile()); }

    QuenchPage &page() { return w.form().quenchPage(); }
    void showPage() { w.ui()->PageControl1->setCurrentWidget(&page()); }
    QAbstractItemModel *table() { return page().table()->model(); }
    // Reads the display text of a cell from the model behind the page's table view.
    QString cell(int row, int col) { return table()->data(table()->index(row, col)).toString(); }
    // Column 0 holds each row's name, which the tests compare with the list lines' own text.
    QStringList rowNames()
    {
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r)
            out << cell(r, 0);
        return out;
    }
    QRadioButton *radio(const char *name) { return page().findChild<QRadioButton *>(QString::fromLatin1(name)); }
    // The pool curves drawn, as their colours.
    std::vector<uint32_t> chartColours()
    {
        std::vector<uint32_t> out;
        for (const ChartSeries &s : page().chart().model().CurvePool)
            if (!s.points.empty())
                out.push_back(s.points.front().colour);
        return out;
    }
    QString expectedText(int line, P p)
    {
        // Computes the set straight from the measurement buffer at the line's record offset and
        // formats it as the page does, so the table is checked against an independent path. The
        // line must be one whose record yields a set, since the optional is dereferenced
        // unchecked.
        const std::optional<QuenchValues> set = quenchSet(w.state->MeasurementBuffer, w.state->RecordIndex[size_t(line)].offset);
        return resultValueText((*set)[p]);
    }

    test::ViewerWindow<> w;
    QTemporaryDir dir;
};

} // namespace

// The rule shown by the cases: absent, NaN and infinite values are empty, and a value shows four
// significant digits but never more than four decimals. So 0.38889 gives 0.3889, 12.3456 gives
// 12.35, and 0.000123 gives 0.0001. A tiny negative value rounds to 0.0000 without a minus sign.
TEST(QuenchPageTexts, ValueTexts)
{
    const struct
    {
        const char *what;
        std::optional<double> value;
        const char *shown;
    } cases[] = {
        {"absent is empty", std::nullopt, ""},
        {"nan is empty", std::nan(""), ""},
        {"inf is empty", INFINITY, ""},
        {"a fraction keeps four digits", 0.38889, "0.3889"},
        {"one", 1.0, "1.000"},
        {"tens", 12.3456, "12.35"},
        {"small values keep four decimals", 0.000123, "0.0001"},
        {"a tiny negative is not -0", -0.00001, "0.0000"},
        {"negative", -0.2, "-0.2000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resultValueText(c.value), QString::fromLatin1(c.shown)) << c.what;
    // Under a German default locale the decimal separator stays a dot. The previous default is
    // restored so that later tests are not affected.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(resultValueText(0.38889), QStringLiteral("0.3889"));
    QLocale::setDefault(before);

    // The header list has one entry per table column, so any index from column() or
    // kQuenchFlagsColumn is valid in it.
    const QStringList h = QuenchTableTexts::headers();
    ASSERT_EQ(h.size(), kQuenchTableColumns);
    EXPECT_EQ(h[column(P::FvpFmp)], QStringLiteral("Fv'/Fm'"));
    EXPECT_EQ(h[column(P::YNPQ)], QStringLiteral("Y(NPQ)"));
    EXPECT_EQ(h[kQuenchFlagsColumn], QStringLiteral("标记"));
}

TEST_F(QuenchPageTest, IsTheFourthPageAfterTheJipPage)
{
    QTabWidget *tabs = w.ui()->PageControl1;
    ASSERT_GE(tabs->count(), 4);
    // The quench page must sit at tab index 3, directly after the JIP page at index 2.
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("JIP参数"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("淬灭分析"));
    EXPECT_EQ(tabs->widget(3), &page());
}

TEST_F(QuenchPageTest, ShowsTheTickedPulseAndPostSteadyStateRecordsAndLeavesOutOjip)
{
    // Ticks keep the item-model contract; a breach aborts.
    QAbstractItemModelTester tester(table(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    showPage();
    // With nothing ticked there are no rows, and the note stays visible to say what to tick.
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_FALSE(page().note()->isHidden()) << "nothing ticked: the page says what to tick";

    // Ticking only the OJIP line adds no row and no chart line; the note names OJIP as the reason.
    w.tick(0);
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_TRUE(page().note()->text().contains(QStringLiteral("OJIP"))) << page().note()->text().toStdString();
    EXPECT_TRUE(chartColours().empty());

    w.tick(2);
    w.tick(1);
    EXPECT_EQ(rowNames(), (QStringList{w.lineText(1), w.lineText(2)}));
    // The note begins with the count of ticked records left out, here the one OJIP line.
    EXPECT_TRUE(page().note()->text().startsWith(QStringLiteral("1 条"))) << page().note()->text().toStdString();
    // The pulse-transient record: its whole set, hand-computed where it is simple.
    EXPECT_EQ(cell(0, 1), QStringLiteral("脉冲瞬态荧光动力学测量数据"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("2013/02/19  09:05:30"));
    // Fv/Fm = (Fm − F0) / Fm = (2500 − 500) / 2500; Fv'/Fm' = (1800 − 450) / 1800; NPQ = Fm / Fm'
    // − 1 = 2500 / 1800 − 1 ≈ 0.3889.
    EXPECT_EQ(cell(0, column(P::FvFm)), QStringLiteral("0.8000"));   // 2000/2500
    EXPECT_EQ(cell(0, column(P::FvpFmp)), QStringLiteral("0.7500"));  // 1350/1800
    EXPECT_EQ(cell(0, column(P::NPQ)), QStringLiteral("0.3889"));     // 2500/1800 − 1
    for (P p : kQuenchTableParams)
        EXPECT_EQ(cell(0, column(p)), expectedText(1, p)) << quenchParamInfo()[size_t(p)].name;
    // A record with consistent values carries no flags.
    EXPECT_TRUE(cell(0, kQuenchFlagsColumn).isEmpty());
    // The post-steady-state record holds Fv/Fm alone; the rest is not defined for it.
    EXPECT_EQ(cell(1, column(P::FvFm)), QStringLiteral("0.8333"));
    for (P p : {P::FvpFmp, P::qP, P::NPQ, P::YNPQ})
        EXPECT_EQ(cell(1, column(p)), kQuenchNotDefined) << quenchParamInfo()[size_t(p)].name;

    // The chart: one line per record in its list colour, NPQ step by step.
    EXPECT_EQ(chartColours(), (std::vector<uint32_t>{w.form().model().colour(1), w.form().model().colour(2)}));
    EXPECT_EQ(page().chart().model().Title, QStringLiteral("NPQ"));
    // One curve per table row.
    ASSERT_EQ(page().plot().curves.size(), 2u);
    EXPECT_EQ(page().plot().axis, QuenchAxis::Cycle) << "a post-steady-state run has no time";
    // The third pulse, 1250, gives NPQ = 2500 / 1250 − 1 = 1.
    EXPECT_NEAR(page().plot().curves[0].points[2].y(), 1.0, 1e-12);  // 2500/1250 − 1

    w.tick(2, false);
    EXPECT_EQ(rowNames(), QStringList{w.lineText(1)});
    EXPECT_EQ(page().plot().axis, QuenchAxis::Seconds);

    // Ticked on another page: the page catches up once it shows.
    w.ui()->PageControl1->setCurrentIndex(1);
    // Ticks made while another tab is current leave the page's rows untouched until the page is
    // shown again.
    w.tick(3);
    w.tick(0, false);
    EXPECT_EQ(rowNames(), QStringList{w.lineText(1)}) << "the hidden page waits";
    showPage();
    EXPECT_EQ(rowNames(), (QStringList{w.lineText(1), w.lineText(3)}));
    EXPECT_TRUE(page().note()->isHidden()) << "nothing is left out";
    EXPECT_EQ(chartColours().size(), 2u);
}

TEST_F(QuenchPageTest, FlagsAreShownWithTheirMeaning)
{
    DataBuilder b;
    HeaderFields h;
    // F0 above Fm makes Fv/Fm and NPQ undefined, and month 13 makes the date invalid. Both show up
    // as flags.
    h.F0 = 2600;  // Fm not above F0
    h.Fm = 2500;
    h.F0P = 450;
    h.FmP = 1800;
    h.Fs = 900;
    h.Month = 13;
    const uint16_t pulses[] = {2500, 2000}, steady[] = {900, 800};
    addQuenchingRunRecord(b, h, pulses, steady);
    w.open(test::writeTemp(dir, QStringLiteral("flags.bin"), b.file()));
    showPage();
    w.tick(0);
    ASSERT_EQ(table()->rowCount(), 1);
    // Flag codes are joined with semicolons in a fixed order.
    EXPECT_EQ(cell(0, kQuenchFlagsColumn), QStringLiteral("FM<=F0;BADTIME;ABSENT"));
    EXPECT_TRUE(cell(0, 2).isEmpty()) << "an impossible date is not shown";
    EXPECT_TRUE(cell(0, column(P::FvFm)).isEmpty());
    EXPECT_TRUE(cell(0, column(P::NPQ)).isEmpty());
    const QString tip = table()->data(table()->index(0, kQuenchFlagsColumn), Qt::ToolTipRole).toString();
    // The tooltip has one line per flag, each starting with the code and a colon, so three flags
    // give two line breaks. The column header's tooltip explains every code, including ones this
    // record lacks, such as NOFS.
    EXPECT_EQ(tip.count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("FM<=F0: "))) << tip.toStdString();
    EXPECT_TRUE(table()->headerData(kQuenchFlagsColumn, Qt::Horizontal, Qt::ToolTipRole).toString().contains(QStringLiteral("NOFS")));
    // Every NPQ absent: no line, and the page says why the chart is empty.
    EXPECT_TRUE(chartColours().empty());
    // The note also explains why the chart is empty when no ticked record has NPQ values.
    EXPECT_FALSE(page().note()->isHidden());
}

TEST_F(QuenchPageTest, TheYIIChoiceGoesThroughTheModel)
{
    showPage();
    w.tick(1);
    w.tick(2);
    // The radio button writes the choice into the form's model state, and the page reads its chart
    // view from there.
    radio("RdBtnQuenchYII")->setChecked(true);
    EXPECT_EQ(w.form().model().state().quench.chart, QuenchChartView::YII);
    EXPECT_EQ(page().chartView(), QuenchChartView::YII);
    EXPECT_EQ(page().chart().model().Title, QStringLiteral("Y(II)"));
    EXPECT_EQ(chartColours(), std::vector<uint32_t>{w.form().model().colour(1)}) << "only the pulse-transient run";
    EXPECT_EQ(page().plot().axis, QuenchAxis::Seconds);
    EXPECT_TRUE(page().note()->isHidden());

    w.tick(1, false);
    EXPECT_TRUE(chartColours().empty());
    EXPECT_TRUE(page().note()->text().contains(QStringLiteral("Y(II)"))) << page().note()->text().toStdString();

    // A choice made elsewhere (a shortcut, a test) shows on the buttons.
    page().chooseChart(QuenchChartView::Npq);
    EXPECT_TRUE(radio("RdBtnQuenchNpq")->isChecked());
    EXPECT_EQ(chartColours(), std::vector<uint32_t>{w.form().model().colour(2)});
}

TEST_F(QuenchPageTest, ANewLineColourReachesTheChart)
{
    showPage();
    w.tick(1);
    w.tick(3);
    // The double click on the current line opens the colour dialog, which takes this queued
    // answer. Both the chart and the saved figure's curve must follow the new colour.
    w.dialogs.colourAnswers.push_back(0x123456u);
    w.setCurrentLine(3);
    w.form().ChkListBox1DblClick();
    EXPECT_EQ(chartColours(), (std::vector<uint32_t>{w.form().model().colour(1), 0x123456u}));
    EXPECT_EQ(page().figure().curves[1].listColour, 0x123456u);
}

TEST_F(QuenchPageTest, SavesTheFigureWithTheNamesAndAxisTitles)
{
    showPage();
    w.tick(1);
    w.tick(3);
    struct Case
    {
        const char *what;
        QuenchChartView view;
        const char *x, *y;
    };
    for (const Case c : {Case{"NPQ", QuenchChartView::Npq, "t / s", "NPQ"}, Case{"Y(II)", QuenchChartView::YII, "t / s", "Y(II)"}}) {
        // For each view, a figure-options answer using the list palette and a save answer are
        // queued before the click. The saved file gets ".svg" appended to the chosen path.
        page().chooseChart(c.view);
        FigureOptions options;
        options.palette = FigurePalette::List;
        w.dialogs.figureOptionAnswers.push_back(options);
        const QString path = dir.filePath(QStringLiteral("quench_%1").arg(int(c.view)));
        w.dialogs.saveAnswers.push_back({path, 0, {2}});
        page().BtnSaveQuenchFigClick();
        // The name suggested in the save dialog starts with QuenchQX_.
        EXPECT_TRUE(w.dialogs.savesSeen.back().FileName.startsWith(QStringLiteral("QuenchQX_"))) << c.what;
        const test::SvgFacts svg = test::readSvg(test::readFile(path + QStringLiteral(".svg")));
        ASSERT_TRUE(svg.wellFormed) << c.what;
        for (const QString &t : {w.lineText(1), w.lineText(3), QString::fromUtf8(c.x), QString::fromUtf8(c.y)})
            EXPECT_TRUE(svg.texts.contains(t)) << c.what << ": " << t.toStdString() << " in " << svg.texts.join('|').toStdString();
        // Drawn in the list's colours, as chosen.
        for (int line : {1, 3})
            EXPECT_TRUE(svg.strokes.contains(toQColor(w.form().model().colour(line)).name())) << c.what << line;
    }
    EXPECT_TRUE(w.dialogs.errors.empty());
    // A cancelled dialog writes nothing.
    const qsizetype saved = QDir(dir.path()).entryList(QDir::Files).size();
    page().BtnSaveQuenchFigClick();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), saved);
}

TEST_F(QuenchPageTest, SavesTheTableAsUtf8Csv)
{
    showPage();
    for (int line : {0, 1, 2})
        w.tick(line);
    const QString path = dir.filePath(QStringLiteral("quench"));
    w.dialogs.saveAnswers.push_back({path, 0, {}});
    page().BtnSaveQuenchClick();
    EXPECT_EQ(w.dialogs.savesSeen.back().FileName, datedFileName(QStringLiteral("Quench_")));
    const QStringList lines = QString::fromUtf8(test::readFile(path + QStringLiteral(".csv"))).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << "header, two records, the last line end";
    EXPECT_EQ(lines[0], QuenchTableTexts::headers().join(QLatin1Char(',')));
    // The CSV writes dates in ISO form and numbers in shortest full precision (0.8, 0.75), unlike
    // the table's slashed date and four-digit texts.
    EXPECT_EQ(lines[1].section(QLatin1Char(','), 0, 4),
              QStringLiteral("PT0002,脉冲瞬态荧光动力学测量数据,2013-02-19T09:05:30,0.8,0.75"));
    // Full precision: the cell reads back to the very double.
    const std::optional<QuenchValues> set = quenchSet(w.state->MeasurementBuffer, w.state->RecordIndex[1].offset);
    EXPECT_EQ(lines[1].split(QLatin1Char(','))[column(P::NPQ)].toDouble(), *(*set)[P::NPQ]);
    // Not defined for a post-steady-state record: empty, like an absent value.
    EXPECT_EQ(lines[2], QStringLiteral("PSS0003,后稳态荧光动力学测量数据,2013-02-19T09:05:30,0.8333333333333334,,,,,,,,,"));
    EXPECT_TRUE(lines[3].isEmpty());
    EXPECT_TRUE(w.dialogs.errors.empty());

    // A file that cannot be written says so, and leaves nothing behind.
    w.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("no-such-folder/q")), 0, {}});
    // Saving into a missing folder yields exactly one error message, with the page's lead sentence
    // and the write reason. The folder is not created.
    page().BtnSaveQuenchClick();
    ASSERT_EQ(w.dialogs.errors.size(), 1u);
    EXPECT_TRUE(w.dialogs.errors[0].startsWith(QStringLiteral("淬灭参数表没有保存。"))) << w.dialogs.errors[0].toStdString();
    EXPECT_TRUE(w.dialogs.errors[0].contains(QStringLiteral("无法写入文件"))) << w.dialogs.errors[0].toStdString();
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("no-such-folder"))).exists());
}

// After another file is opened nothing of the previous one may be shown or saved as if
// it were the new file's.
TEST_F(QuenchPageTest, OpeningAnotherFileClearsThePage)
{
    showPage();
    w.tick(1);
    w.tick(2);
    ASSERT_EQ(table()->rowCount(), 2);
    // The offset is kept to show that the new file's run lands at the same place.
    const uint32_t offsetOfLine1 = w.state->RecordIndex[1].offset;

    // The same OJIP record first, so the new file's run sits where line 1's did.
    DataBuilder other;
    HeaderFields h;
    h.Name = toGbk(QStringLiteral("玉米"));
    addOjipRecord(other, h, {400, 900, 1400, 2000}, false);
    h.Name = "OTHER";
    h.Number = 2;
    h.F0 = 300;
    h.Fm = 1500;
    const uint16_t pulses[] = {1500, 1200}, steady[] = {500, 450};
    addQuenchingRunRecord(other, h, pulses, steady);
    w.open(test::writeTemp(dir, QStringLiteral("other.bin"), other.file()));
    ASSERT_EQ(w.listedLines(), 2);
    // The two runs share an offset, so results kept only by record offset would wrongly survive;
    // the page must clear on the file change itself.
    ASSERT_EQ(w.state->RecordIndex[1].offset, offsetOfLine1);

    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_TRUE(page().lines().empty());
    EXPECT_TRUE(chartColours().empty());
    EXPECT_TRUE(page().figure().curves.empty());
    // The new file's run at the offset of the old line 1 is analysed afresh.
    w.tick(1);
    ASSERT_EQ(page().lines().size(), 1u);
    EXPECT_EQ(page().lines()[0].name, w.lineText(1));
    // The second pulse, 1200, gives NPQ = 1500 / 1200 − 1 = 0.25, from the new file's values.
    EXPECT_NEAR(page().plot().curves[0].points[1].y(), 0.25, 1e-12);  // 1500/1200 − 1
}
