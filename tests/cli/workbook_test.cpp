// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli's -o OUT.xlsx: each workbook read back with a ZIP and XML reader and held
// against the CSV the same command writes, cell by cell; and the -o names each command
// takes or refuses.
#include "analysis/qualityflags.h"
#include "corvane/version.h"
#include "data/csvtable.h"
#include "data/gbk.h"
#include "sim/databuilder.h"
#include "sim/synthetic.h"

#include "support/clirun.h"
#include "support/testfiles.h"
#include "support/xlsxreader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using namespace corvane::test;

namespace {

// One command run whose workbook is compared with its CSV: the command is chosen from sheet and
// gbk, and args follow the data file in both runs.
struct BookCase
{
    const char *what;
    QStringList args;  // after the data file
    // Besides naming the expected first sheet, this picks the command: "curves" runs curves, a
    // name starting "compare" runs compare, and any other runs jip unless gbk is set.
    const char *sheet;
    // Also picks the CSV output's extension: a tab gives .tsv, any other separator gives .csv.
    char separator;
    // Set only for the table command: its cells are decoded from GBK, "----" counts as an absent
    // value, and the CSV's last row is skipped.
    bool gbk;            // the table's CSV
    // For example, 3 makes columns 0, 1 and 2 text; with 0, a column is text when its header is in
    // kTidyText.
    int textColumns;     // the table: its first columns; else by the tidy names
};

// Header names whose columns must stay text in the workbook even when a cell would parse as a
// number.
const QStringList kTidyText = {"file", "name", "kind", "time", "flags", "section", "group", "parameter", "unit"};

// Splits the CSV bytes into rows of cells, decoding each cell as GBK or UTF-8 so it compares
// directly with the sheet's QString text.
std::vector<std::vector<QString>> csvCells(const QByteArray &bytes, char separator, bool gbk)
{
    std::vector<std::vector<QString>> rows;
    for (const auto &row : splitCsv(bytes, separator)) {
        std::vector<QString> cells;
        for (const QByteArray &c : row)
            cells.push_back(gbk ? fromGbk(c) : QString::fromUtf8(c));
        rows.push_back(cells);
    }
    return rows;
}

// Every CSV cell against the sheet's: the header as text, an absent value as no cell, a
// text column's cell as text, a number as a number (to the 16 digits a workbook keeps).
void expectSameData(const BookCase &c, const std::vector<std::vector<QString>> &csv, const XlsxSheet &sheet)
{
    // Stops here because the header is taken from the first row below.
    ASSERT_FALSE(csv.empty()) << c.what;
    const std::vector<QString> &header = csv.front();
    size_t present = 0;
    for (size_t r = 0; r < csv.size(); ++r) {
        // The skipped row adds nothing to present, so the final count check also requires the
        // sheet to hold no cells for it.
        const bool lastEmptyTableRow = c.gbk && r + 1 == csv.size();
        if (lastEmptyTableRow)
            continue;  // the grid's empty last row
        for (size_t col = 0; col < csv[r].size(); ++col) {
            const QString &text = csv[r][col];
            // CSV row and column indices map straight onto the sheet's zero-based cell positions;
            // a null result means the workbook wrote no cell there.
            const XlsxCell *cell = sheet.at(int(r), int(col));
            const QString where = QStringLiteral("%1: row %2 column %3 (%4)").arg(QLatin1String(c.what)).arg(r + 1).arg(col + 1).arg(header[col]);
            // An empty CSV cell, or "----" in the table's CSV, must be left out of the workbook
            // entirely.
            if (text.isEmpty() || (c.gbk && text == QLatin1String("----"))) {
                EXPECT_EQ(cell, nullptr) << where.toStdString();
                continue;
            }
            ++present;
            ASSERT_NE(cell, nullptr) << where.toStdString() << " '" << text.toStdString() << "'";
            bool number = false;
            const double v = text.toDouble(&number);
            // Text columns are compared as text even if a value such as a numeric name parses as a
            // number.
            const bool textColumn = c.textColumns > 0 ? int(col) < c.textColumns : kTidyText.contains(header[col]);
            // The header row is always text, as is any cell that does not parse as a number.
            if (r == 0 || textColumn || !number) {
                EXPECT_EQ(cell->type, XlsxCell::Type::Text) << where.toStdString();
                EXPECT_EQ(cell->text, text) << where.toStdString();
            } else {
                EXPECT_EQ(cell->type, XlsxCell::Type::Number) << where.toStdString();
                // Relative tolerance: for 2345 the difference may be up to 2.345e-12, while a CSV
                // value of 0 must be read back as exactly 0.
                EXPECT_LE(std::abs(cell->number - v), 1e-15 * std::abs(v)) << where.toStdString() << ": " << text.toStdString();
            }
        }
    }
    // Every expected cell was found above, so equal counts mean the sheet holds no cell beyond
    // them.
    EXPECT_EQ(sheet.cells.size(), present) << c.what << ": the sheet holds cells the CSV has not";
    EXPECT_EQ(sheet.frozenRows, 1) << c.what;
}

// Finds a row whose column-0 text equals item and returns that row's column-1 text; rows lacking a
// value cell are passed over, and an empty string means no match.
QString aboutValue(const XlsxSheet &about, const QString &item)
{
    for (const auto &[at, cell] : about.cells)
        if (at.second == 0 && cell.text == item)
            if (const XlsxCell *value = about.at(at.first, 1))
                return value->text;
    return {};
}

} // namespace

TEST(CliWorkbook, EachWorkbookHoldsWhatItsCsvHolds)
{
    QTemporaryDir dir;
    // One demo data file serves every case; each case writes into the same temporary folder.
    const QString demo = writeTemp(dir, QStringLiteral("demo.bin"), demoData().file());
    const BookCase cases[] = {
        {"jip", {}, "jip", ',', false, 0},
        {"jip as tab-separated text", {"--format", "tsv"}, "jip", '\t', false, 0},
        {"jip in long form", {"--format", "long"}, "jip long", ',', false, 0},
        {"jip grouped by name", {"--group-by", "name"}, "groups", ',', false, 0},
        {"curves, one row per curve", {"--format", "csv"}, "curves", ',', false, 0},
        {"curves normalised", {"--format", "csv", "--normalise", "vt"}, "curves", ',', false, 0},
        {"the parameter table", {}, "table", ',', true, 3},
        {"compare, one row per group", {"--group-by", "stem", "--control", "玉米"}, "compare", ',', false, 0},
        {"compare in long form", {"--group-by", "stem", "--control", "玉米", "--format", "long"}, "compare long", ',', false, 0},
    };
    int n = 0;
    for (const BookCase &c : cases) {
        const QString command = c.gbk ? QStringLiteral("table")
                                : c.sheet == QByteArray("curves") ? QStringLiteral("curves")
                                : QByteArray(c.sheet).startsWith("compare") ? QStringLiteral("compare")
                                                                             : QStringLiteral("jip");
        // Numbering each case's stem keeps the CSV and workbook of one case from overwriting
        // another's.
        const QString stem = dir.filePath(QString::number(++n));
        const QString csvOut = stem + (c.separator == '\t' ? ".tsv" : ".csv");
        // The CSV is written first with the same arguments; it is the reference the workbook is
        // held against.
        ASSERT_EQ(runCli(QStringList{command, demo} + c.args + QStringList{"-o", csvOut}).status, 0) << c.what;
        const CliRun r = runCli(QStringList{command, demo} + c.args + QStringList{"-o", stem + ".xlsx"});
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err.constData();
        const std::vector<XlsxSheet> sheets = readXlsx(readFile(stem + ".xlsx"));
        // The data sheet comes first and the about sheet second.
        ASSERT_EQ(sheets.size(), 2u) << c.what;
        EXPECT_EQ(sheets[0].name, QLatin1String(c.sheet)) << c.what;
        expectSameData(c, csvCells(readFile(csvOut), c.separator, c.gbk), sheets[0]);

        const XlsxSheet &about = sheets[1];
        EXPECT_EQ(about.name, QStringLiteral("about")) << c.what;
        // The program entry is "Corvane Desktop " followed by kProgramVersion.
        EXPECT_EQ(aboutValue(about, QStringLiteral("program")), QStringLiteral("Corvane Desktop ") + QLatin1String(kProgramVersion))
            << c.what;
        // The data files entry must equal the path as given on the command line.
        EXPECT_EQ(aboutValue(about, QStringLiteral("data files")), demo) << c.what;
        // Only jip workbooks carry quality flags; for every other command the "flag FM<=F0" entry
        // must be absent.
        const bool flags = command == QLatin1String("jip");
        EXPECT_EQ(!aboutValue(about, QStringLiteral("flag FM<=F0")).isEmpty(), flags) << c.what;
        if (flags) {
            EXPECT_TRUE(aboutValue(about, QStringLiteral("K step")).contains(QStringLiteral("µs"))) << c.what;
            // Each legend entry appears as "flag <code>" with its meaning; code and meaning are
            // converted from their data and size.
            for (const QualityFlagInfo &f : qualityFlagLegend())
                EXPECT_EQ(aboutValue(about, QStringLiteral("flag ") + QString::fromUtf8(f.code.data(), qsizetype(f.code.size()))),
                          QString::fromUtf8(f.meaning.data(), qsizetype(f.meaning.size())));
        }
    }
}

TEST(CliWorkbook, ANameThatLooksLikeAFormulaStaysText)
{
    DataBuilder b;
    HeaderFields h;
    h.Name = "=1+1";
    // A single record whose name looks like a spreadsheet formula.
    addOjipRecord(b, h, {400, 900, 1400, 2000}, false);
    QTemporaryDir dir;
    const QString file = writeTemp(dir, QStringLiteral("f.bin"), b.file());
    for (const char *command : {"jip", "table", "curves"}) {
        const QString out = dir.filePath(QStringLiteral("%1.xlsx").arg(QLatin1String(command)));
        QStringList args{QLatin1String(command), file, "-o", out};
        // curves needs --format csv here, since its long form refuses a workbook.
        if (command == QByteArray("curves"))
            args << "--format" << "csv";
        ASSERT_EQ(runCli(args).status, 0) << command;
        const std::vector<XlsxSheet> sheets = readXlsx(readFile(out));
        ASSERT_FALSE(sheets.empty()) << command;
        bool seen = false;
        for (const auto &[at, cell] : sheets[0].cells) {
            // No cell of the first sheet may be written as a formula.
            EXPECT_NE(cell.type, XlsxCell::Type::Formula) << command;
            // startsWith allows a cell that holds the name followed by more text.
            seen = seen || (cell.type == XlsxCell::Type::Text && cell.text.startsWith(QLatin1String("=1+1")));
        }
        EXPECT_TRUE(seen) << command;
    }
}

TEST(CliWorkbook, OutputNamesTakenAndRefused)
{
    QTemporaryDir dir;
    const QString demo = writeTemp(dir, QStringLiteral("demo.bin"), demoData().file());
    // status 0 means the name is taken and 2 means it is refused; errorPart must appear in stderr,
    // and an empty part matches any output.
    struct Case { const char *what; QStringList args; const char *out; int status; const char *errorPart; } cases[] = {
        // Taken as they always were: the command's own text or data file.
        {"table as .csv", {"table", demo}, "t.csv", 0, ""},
        {"table as .tsv", {"table", demo}, "t.tsv", 0, ""},
        {"table without extension", {"table", demo}, "GridQX_20260101", 0, ""},
        {"jip as .txt", {"jip", demo}, "j.txt", 0, ""},
        {"jip as .dat", {"jip", demo}, "j.dat", 0, ""},
        {"list as .txt", {"list", demo}, "l.txt", 0, ""},
        {"raw CSV", {"raw", demo, "--format", "csv"}, "r.csv", 0, ""},
        {"raw data file", {"raw", demo, "--format", "bin"}, "r.bin", 0, ""},
        {"raw data file without extension", {"raw", demo, "--format", "bin"}, "SelQX_20260101", 0, ""},
        {"p700 as .csv", {"p700", demo, "--record", "6"}, "p.csv", 0, ""},
        // Refused, naming what the command writes.
        {"compressed", {"jip", demo}, "j.csv.gz", 2, "jip writes .csv, .tsv, .txt or .xlsx"},
        {"a zip", {"table", demo}, "t.zip", 2, "not .zip"},
        {"a workbook from list", {"list", demo}, "l.xlsx", 2, "list writes .csv, .tsv or .txt"},
        {"a workbook of every sample", {"curves", demo, "--format", "long"}, "c.xlsx", 2, "curves --format long writes"},
        {"an old workbook", {"jip", demo}, "j.xls", 2, "not .xls"},
        {"a picture of a table", {"table", demo}, "t.png", 2, "not .png"},
        {"raw: --format decides, as the dialog's type does", {"raw", demo, "--format", "bin"}, "r2.csv", 0, ""},
        {"raw: nor a compressed name", {"raw", demo, "--format", "csv"}, "r.csv.gz", 2, "raw writes .csv, .tsv, .txt or .bin"},
        {"P700 as a workbook", {"p700", demo, "--record", "6"}, "p.xlsx", 2, "p700 writes"},
    };
    for (const Case &c : cases) {
        const QString out = dir.filePath(QLatin1String(c.out));
        const CliRun r = runCli(c.args + QStringList{"-o", out});
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err.constData();
        EXPECT_TRUE(r.err.contains(c.errorPart)) << c.what << ": " << r.err.constData();
        // A refused name must leave no file behind, and a taken one must create it.
        EXPECT_EQ(QFile::exists(out), c.status == 0) << c.what;
    }
}
