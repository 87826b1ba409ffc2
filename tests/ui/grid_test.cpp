// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/tablecsv.h"
#include "data/gbk.h"
#include "sim/databuilder.h"
#include "sim/synthetic.h"
#include "support/clirun.h"
#include "support/viewerwindow.h"
#include "ui/parametertablemodel.h"
#include "ui_Unit2.h"
#include "support/testfiles.h"
#include "support/xlsxreader.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The viewer window, its grid read back by column.
struct Viewer : ViewerWindow<>
{

    // Row 0 of the grid model is the header row, so the first entry is the first column's header
    // text.
    QStringList column0()
    {
        QStringList names;
        for (int r = 0; r < form().gridModel().gridRowCount(); ++r)
            names << form().gridModel().cellText(r, 0);
        return names;
    }
};

DataBuilder tenRecords()
{
    DataBuilder b;
    HeaderFields h;
    for (int n = 0; n < 10; ++n) {
        h.Number = uint16_t(n);
        addOjipRecord(b, h, OjipShape{}, false);
    }
    return b;
}

// Every kind, with the longest names and numbers a record holds: eight-byte names in
// Latin letters and in Chinese, five-digit numbers, large settings.
DataBuilder mixedRecords()
{
    DataBuilder b;
    HeaderFields h;
    h.Name = "ARABID01";
    // Numbers up to 65535 fit the 16-bit number field, as the uint16_t cast above shows; five
    // digits fill the name column.
    h.Number = 12345;
    h.Year = 2013;
    h.Hour = 23;
    h.Minute = 59;
    h.Second = 58;
    h.SlTime = 65535;
    h.AlTime = 65535;
    h.FrTime = 65535;
    h.DarkTime = 65535;
    h.Total = 65535;
    addOjipRecord(b, h, OjipShape{}, true);
    // Four Chinese characters take two bytes each in GBK, giving the eight-byte name.
    h.Name = toGbk(QStringLiteral("光合作用"));
    h.Number = 54321;
    h.Kind = 2;
    addPulseTransientRecord(b, h, OjipShape{400, 900, 1400, 4000}, 3);
    h.Name = "WWWWMMMM";
    h.Number = 65535;
    h.Kind = 3;
    addPostSteadyStateRecord(b, h, OjipShape{4000, 9000, 14000, 60000}, 3, 10);
    return b;
}

test::ScriptedDialogs::SaveAnswer saveTo(const QString &path)
{
    // Type 0 is answered, and no type is picked while the dialog is open.
    return {path, 0, {}};
}

} // namespace

TEST(ParameterGrid, StartsWithTwoEmptyRowsAndItsDesignedColumns)
{
    Viewer v;
    const ParameterTableModel &m = v.form().gridModel();
    // Counts the header row, so the empty table has a header row and one data row, both without
    // text.
    ASSERT_EQ(m.gridRowCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < kTableColumns; ++c)
            EXPECT_TRUE(m.cellText(r, c).isEmpty());
    QTableView *grid = v.ui()->StrGrid1;
    EXPECT_EQ(grid->model()->columnCount(), 23);
    // The designed width of each of the 23 columns, in pixels.
    const int widths[] = {75, 109, 64, 48, 46, 47, 46, 50, 42, 43, 40, 42, 42, 41, 61, 50, 47, 47, 46, 49, 51, 48, 46};
    for (int c = 0; c < 23; ++c)
        EXPECT_EQ(grid->columnWidth(c), widths[c]) << c;
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 24);
    EXPECT_EQ(grid->horizontalHeader()->height(), 24);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The grid is read-only: no edit triggers, and no editable cells in the model.
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid->geometry(), QRect(0, 40, 744, 433));
}

TEST(ParameterGrid, RowsFollowTheListWhateverTheOrderOfTicking)
{
    Viewer v;
    v.list(tenRecords());
    QTableView *grid = v.ui()->StrGrid1;
    // Every fill keeps the item-model contract the view relies on; a breach aborts.
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid->setColumnWidth(1, 130);  // as if dragged by the user
    // Ticked out of order, yet the rows follow the list order 2, 5, 9.
    for (int line : {9, 5, 2})
        v.tick(line, true);
    // A fill keeps the column widths.
    EXPECT_EQ(grid->columnWidth(0), 75);
    EXPECT_EQ(grid->columnWidth(1), 130);
    EXPECT_EQ(grid->rowHeight(2), 24);
    // Header row, three ticked records, then one empty row, so the grid has ticks + 2 rows.
    EXPECT_EQ(v.column0(), QStringList({QStringLiteral("文件名"), QStringLiteral("LEAF0002"), QStringLiteral("LEAF0005"),
                                        QStringLiteral("LEAF0009"), QString()}));
    const ParameterTableModel &m = v.form().gridModel();
    EXPECT_EQ(m.cellText(0, 21), QStringLiteral("ΦPSII"));
    // The last header cell is a single space, not empty.
    EXPECT_EQ(m.cellText(0, 22), QStringLiteral(" "));
    EXPECT_EQ(m.cellText(1, 2), QStringLiteral("OJIP"));
    EXPECT_EQ(v.ui()->StrGrid1->model()->headerData(0, Qt::Horizontal), QStringLiteral("文件名"));
    // The view's model has 4 rows: the header text goes to the horizontal header, and the three
    // records plus the empty row are rows.
    EXPECT_EQ(v.ui()->StrGrid1->model()->rowCount(), 4);

    v.tick(5, false);
    EXPECT_EQ(v.column0(), QStringList({QStringLiteral("文件名"), QStringLiteral("LEAF0002"), QStringLiteral("LEAF0009"), QString()}));
    for (int c = 0; c < kTableColumns; ++c)
        EXPECT_TRUE(m.cellText(3, c).isEmpty()) << c;
    // No cell keeps text from an earlier fill.
    for (int line : {2, 9})
        v.tick(line, false);
    // With nothing ticked, only the header row and one empty row remain.
    EXPECT_EQ(v.column0(), QStringList({QStringLiteral("文件名"), QString()}));
    for (int c = 0; c < kTableColumns; ++c)
        EXPECT_TRUE(m.cellText(1, c).isEmpty()) << c;
}

TEST(ParameterGrid, SaveWritesTheTableAsGbkCsv)
{
    Viewer v;
    v.list(tenRecords());
    QTemporaryDir dir;
    // Before the first fill the table has no header texts: two lines of commas.
    v.dialogs.saveAnswers.push_back(saveTo(dir.filePath(QStringLiteral("unfilled"))));
    v.form().BtnSaveGridClick();
    // The name without an extension gets ".csv". Both lines have 22 commas, 23 empty cells each,
    // ending in CR LF.
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("unfilled.csv"))), QByteArray(22, ',') + "\r\n" + QByteArray(22, ',') + "\r\n");
    ASSERT_EQ(v.dialogs.savesSeen.size(), 1u);
    const SaveDialogState &seen = v.dialogs.savesSeen[0];
    EXPECT_EQ(seen.Title, QStringLiteral("存储表格数据"));
    // The proposed name ends in today's date as yyyyMMdd.
    EXPECT_EQ(seen.FileName, QStringLiteral("GridQX_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // The specified type first, the workbook beside it.
    EXPECT_EQ(seen.Filter, QStringLiteral("*.csv|*.csv|Excel工作簿|*.xlsx"));
    EXPECT_EQ(seen.DefaultExt, QStringLiteral("csv"));

    v.tick(7, true);
    v.tick(1, true);
    v.dialogs.saveAnswers.push_back(saveTo(dir.filePath(QStringLiteral("t.csv"))));
    v.form().BtnSaveGridClick();
    const QByteArray written = readFile(dir.filePath(QStringLiteral("t.csv")));
    EXPECT_EQ(written, tableCsv(parameterTableRows(v.state->MeasurementBuffer, v.state->RecordIndex, {1, 7})));
    const QList<QByteArray> lines = written.split('\n');
    // Splitting four CR LF lines on '\n' gives five pieces, the last one empty.
    ASSERT_EQ(lines.size(), 5);  // four lines and nothing behind the last CR LF
    EXPECT_TRUE(lines[0].startsWith(toGbk(QStringLiteral("文件名,时间日期,"))));
    // The header's last cell is the single space, so the header line ends with a comma, a space
    // and CR.
    EXPECT_TRUE(lines[0].endsWith(", \r"));
    EXPECT_TRUE(lines[1].startsWith("LEAF0001,2013/02/19  09:05:30,"));
    // lines[3] is the trailing empty row: 22 commas.
    EXPECT_EQ(lines[3], QByteArray(22, ',') + '\r');
}

TEST(ParameterGrid, SaveAsWorkbookHoldsTheCsvCellsTyped)
{
    Viewer v;
    v.list(mixedRecords());
    for (int line : {0, 1, 2})
        v.tick(line, true);
    QTemporaryDir dir;
    // No extension typed, the workbook picked while the dialog is open: the name gets ".xlsx".
    v.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("t")), 0, {2}});
    v.form().BtnSaveGridClick();
    ASSERT_TRUE(v.dialogs.errors.empty()) << v.dialogs.errors.front().toStdString();
    const std::vector<XlsxSheet> sheets = readXlsx(readFile(dir.filePath(QStringLiteral("t.xlsx"))));
    ASSERT_EQ(sheets.size(), 2u);
    const XlsxSheet &table = sheets[0];
    // The header row is frozen.
    EXPECT_EQ(table.frozenRows, 1);

    // Cell by cell against the CSV the first type writes for the same ticks.
    const QList<QByteArray> csv = tableCsv(v.form().gridModel().rows()).split('\n');
    // Header, three rows, the empty row, and the empty piece after the last CR LF: 6 pieces.
    ASSERT_EQ(csv.size(), 6);  // header, three rows, the empty row, nothing after the last CR LF
    int numbers = 0;
    for (int r = 0; r < 4; ++r) {
        // chopped(1) drops the CR, and the line is decoded from GBK before splitting on commas.
        const QStringList cells = fromGbk(csv[r].chopped(1)).split(QLatin1Char(','));
        // The first 22 columns are compared cell by cell.
        for (int c = 0; c < 22; ++c) {
            const QString text = cells[c];
            const XlsxCell *cell = table.at(r, c);
            const std::string where = "row " + std::to_string(r) + " column " + std::to_string(c) + ": " + text.toStdString();
            bool isNumber = false;
            const double n = text.toDouble(&isNumber);
            // An empty or "----" cell is either absent or holds no text in the workbook.
            if (text.isEmpty() || text == QLatin1String("----")) {
                EXPECT_TRUE(!cell || cell->text.isEmpty()) << where;
            } else if (r > 0 && c > 2 && isNumber) {
                ASSERT_TRUE(cell) << where;
                EXPECT_EQ(cell->type, XlsxCell::Type::Number) << where;
                EXPECT_DOUBLE_EQ(cell->number, n) << where;
                ++numbers;
            } else {
                ASSERT_TRUE(cell) << where;
                EXPECT_EQ(cell->type, XlsxCell::Type::Text) << where;
                EXPECT_EQ(cell->text, text) << where;
            }
        }
    }
    // At least 31 cells must have been checked as numbers, so the typed path was taken.
    EXPECT_GT(numbers, 30);
    // A name that starts like a formula stays text (the table's names are GBK; the time is text too).
    EXPECT_EQ(table.at(1, 1)->text, QStringLiteral("2013/02/19  23:59:58"));

    const XlsxSheet &about = sheets[1];
    EXPECT_EQ(about.name, QStringLiteral("about"));
    bool savedFrom = false;
    // The second sheet must say somewhere that it was saved from the parameter table.
    for (const auto &[at, cell] : about.cells)
        savedFrom = savedFrom || cell.text.contains(QStringLiteral("表格参数"));
    EXPECT_TRUE(savedFrom);

    // The first type still writes the specified CSV, whatever the previous save chose.
    v.dialogs.saveAnswers.push_back(saveTo(dir.filePath(QStringLiteral("t.csv"))));
    v.form().BtnSaveGridClick();
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("t.csv"))), tableCsv(v.form().gridModel().rows()));
}

TEST(ParameterGrid, CancelWritesNothingAndAFailedWriteIsReported)
{
    Viewer v;
    v.list(tenRecords());
    v.tick(0, true);
    QTemporaryDir dir;
    // An empty path stands for Cancel.
    v.dialogs.saveAnswers.push_back(saveTo(QString()));
    v.form().BtnSaveGridClick();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(v.dialogs.errors.empty());

    // A missing folder: the error names the file, and the temporary folder stays empty.
    v.dialogs.saveAnswers.push_back(saveTo(dir.filePath(QStringLiteral("no/such/folder/t.csv"))));
    v.form().BtnSaveGridClick();
    ASSERT_EQ(v.dialogs.errors.size(), 1u);
    EXPECT_TRUE(v.dialogs.errors[0].contains(QStringLiteral("t.csv")));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(ParameterGrid, FollowsThePageAsTheWindowGrows)
{
    Viewer v;
    // The grid's page is made current before the window is shown, so the grid is laid out on
    // screen.
    v.ui()->PageControl1->setCurrentIndex(1);
    v.enter();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v.form()));
    for (QSize size : {QSize(1100, 800), QSize(1300, 700)}) {
        v.form().showNormal();
        v.form().resize(size);
        QApplication::processEvents();
        const QWidget *page = v.ui()->TabSheet2;
        // Both sizes must make the page wider than the designed 744 pixels, or the check would not
        // show growth.
        ASSERT_GT(page->width(), 744);
        // The grid fills the page's width, leaving 40 pixels above and 4 below. The button keeps
        // 201 pixels from the right edge.
        EXPECT_EQ(v.ui()->StrGrid1->geometry(), QRect(0, 40, page->width(), page->height() - 44));
        EXPECT_EQ(v.ui()->BtnSaveGrid->geometry(), QRect(page->width() - 201, 8, 81, 25));
    }
}

TEST(ParameterGrid, CliTableWritesTheBytesTheButtonWrites)
{
    // Version-0 data: FrTime in whole seconds, converted once by listing.
    DataBuilder b = demoData();
    HeaderFields h;
    h.Kind = 2;
    h.Name = toGbk(QStringLiteral("叶片"));
    // 25 whole seconds in version-0 data; the saved table shows it as "25.0".
    h.FrTime = 25;
    addPulseTransientRecord(b, h, OjipShape{}, 3);
    QTemporaryDir dir;
    const QString bin = test::writeTemp(dir, QStringLiteral("v0.bin"), b.file(false));

    Viewer v;
    v.list(b, 0);
    const int last = v.listedLines() - 1;
    // Ticked out of order. The CLI's --select numbers lines from 1, so lines last, 0 and 2 become
    // last + 1, 1 and 3; with last at 5 that gives "6,1,3".
    for (int line : {last, 0, 2})
        v.tick(line, true);
    v.dialogs.saveAnswers.push_back(saveTo(dir.filePath(QStringLiteral("gui.csv"))));
    v.form().BtnSaveGridClick();
    const QByteArray gui = readFile(dir.filePath(QStringLiteral("gui.csv")));
    EXPECT_TRUE(gui.contains(toGbk(QStringLiteral("叶片0001,")) + "2013/02/19  09:05:30," + toGbk(QStringLiteral("脉冲瞬态"))
                             + ",0(1),0(9),30,25.0,0,"));

    const QString select = QStringLiteral("%1,1,3").arg(last + 1);
    const test::CliRun r = test::runCli({QStringLiteral("table"), bin, QStringLiteral("--select"), select,
                                         QStringLiteral("-o"), dir.filePath(QStringLiteral("cli.csv"))});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("cli.csv"))), gui);

    // Every listed line by default, to standard output.
    v.tickAll();
    v.dialogs.saveAnswers.push_back(saveTo(dir.filePath(QStringLiteral("all.csv"))));
    v.form().BtnSaveGridClick();
    const test::CliRun all = test::runCli({QStringLiteral("table"), bin});
    ASSERT_EQ(all.status, 0) << all.err.constData();
    EXPECT_EQ(all.out, readFile(dir.filePath(QStringLiteral("all.csv"))));
    // Header, last + 1 records and the trailing empty row: last + 3 lines.
    EXPECT_EQ(all.out.count("\r\n"), last + 3);
}

TEST(ParameterGrid, NoCellOrHeaderTextIsCutAtTheDesignedFontOrALargerOne)
{
    // 11 is the designed size and 16 a larger one.
    const int fontPixels[] = {11, 16};
    for (int pixels : fontPixels) {
        SCOPED_TRACE(pixels);
        Viewer v;
        QTableView *grid = v.ui()->StrGrid1;
        QFont font = grid->font();
        font.setPixelSize(pixels);
        grid->setFont(font);
        grid->horizontalHeader()->setFont(font);
        v.list(mixedRecords());
        v.tickAll();
        const ParameterTableModel &m = v.form().gridModel();
        ASSERT_EQ(m.gridRowCount(), 5);
        // Column 0 joins the name and the number: "ARABID01" and 12345.
        ASSERT_TRUE(m.cellText(1, 0) == QStringLiteral("ARABID0112345")) << m.cellText(1, 0).toStdString();
        ASSERT_TRUE(m.cellText(2, 0) == QStringLiteral("光合作用54321"));

        const QFontMetrics header(grid->horizontalHeader()->font());
        // The header margin applies on both sides of the text, so it is counted twice below.
        const int headerMargin = grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid->horizontalHeader());
        const int designed[] = {75, 109, 64, 48, 46, 47, 46, 50, 42, 43, 40, 42, 42, 41, 61, 50, 47, 47, 46, 49, 51, 48, 46};
        for (int c = 0; c < kTableColumns; ++c) {
            SCOPED_TRACE(m.cellText(0, c).toStdString());
            // Columns may widen for their text but never drop below the designed width.
            EXPECT_GE(grid->columnWidth(c), designed[c]) << "the designed width is the least";
            EXPECT_LE(header.horizontalAdvance(m.cellText(0, c)) + 2 * headerMargin, grid->columnWidth(c));
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                const QModelIndex index = grid->model()->index(r, c);
                QStyleOptionViewItem opt;
                opt.initFrom(grid->viewport());
                opt.font = grid->font();
                opt.fontMetrics = QFontMetrics(opt.font);
                // The style option is built as the view builds its own for this cell, so the
                // delegate measures what the view would draw.
                opt.rect = grid->visualRect(index);
                // The room the delegate asks for to draw this cell's text whole.
                const QSize wanted = grid->itemDelegate()->sizeHint(opt, index);
                // The message uses r + 1 because grid-model rows include the header row, while the
                // view's rows do not.
                EXPECT_LE(wanted.width(), opt.rect.width()) << m.cellText(r + 1, c).toStdString();
            }
        }
        if (pixels == 11) {
            // At the designed font most columns keep their designed width.
            int kept = 0;
            for (int c = 0; c < kTableColumns; ++c)
                kept += grid->columnWidth(c) == designed[c];
            // More than half the columns must keep their designed width at the designed font size.
            EXPECT_GT(kept, kTableColumns / 2);
        }
    }
}
