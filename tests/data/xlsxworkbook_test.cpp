// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook writer and the typing of CSV cells, read back through a ZIP and XML reader.
#include "data/csvtable.h"
#include "data/xlsxworkbook.h"

#include "support/xlsxreader.h"

#include <QLocale>

#include <algorithm>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

// Rows end in CRLF, LF or nothing at all. A quoted field keeps its comma, and each doubled quote
// inside quotes becomes one quote.
TEST(CsvTable, SplitsOurOwnQuotingBack)
{
    // The middle line ",," is two separators, so it splits into three empty fields. A row made
    // only of separators keeps its width.
    const auto rows = splitCsv("a,\"b,c\",\"say \"\"hi\"\"\"\r\n,,\nlast", ',');
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<QByteArray>{"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(rows[1], (std::vector<QByteArray>{"", "", ""}));
    EXPECT_EQ(rows[2], (std::vector<QByteArray>{"last"}));
    // The separator is a parameter, so a tab splits the same way. Only the first row is checked
    // here.
    EXPECT_EQ(splitCsv("x\ty\n", '\t').front(), (std::vector<QByteArray>{"x", "y"}));
}

// Each case is typed under one of two rule sets: tidy with its defaults, or table with extra
// absent texts and shown decimals.
TEST(CsvTable, CellsTakeTheirTypeFromTheirText)
{
    CellTyping tidy;
    CellTyping table;
    // Under this typing "----" gives an absent cell, while "Err" is still kept as text.
    table.absentTexts = {QString(), QStringLiteral("----")};
    // With this set, a number also records how many decimals its text showed. "0.80" becomes 0.8
    // with 2, and "4358" becomes 4358 with 0. The tidy cases expect cells built without such a
    // count.
    table.shownDecimals = true;
    // textColumn forces text whatever the content, so "1230001" stays a string in a name column.
    struct Case { const char *what; const char *text; bool textColumn; const CellTyping *typing; SheetCell cell; } cases[] = {
        {"an integer", "420", false, &tidy, SheetCell::of(420.0)},
        {"a shortest double", "0.7601190476190476", false, &tidy, SheetCell::of(0.7601190476190476)},
        {"an exponent", "-1.5e-07", false, &tidy, SheetCell::of(-1.5e-7)},
        {"empty is absent", "", false, &tidy, SheetCell::absent()},
        {"a name stays text though it reads as a number", "1230001", true, &tidy, SheetCell::of(QStringLiteral("1230001"))},
        {"a formula is text", "=1+1", false, &tidy, SheetCell::of(QStringLiteral("=1+1"))},
        {"no infinity", "inf", false, &tidy, SheetCell::of(QStringLiteral("inf"))},
        {"no German comma", "0,5", false, &tidy, SheetCell::of(QStringLiteral("0,5"))},
        {"a leading space is not a number", " 1", false, &tidy, SheetCell::of(QStringLiteral(" 1"))},
        {"the table's decimals", "0.80", false, &table, SheetCell::of(0.8, 2)},
        {"the table's integers", "4358", false, &table, SheetCell::of(4358.0, 0)},
        {"the table's ----", "----", false, &table, SheetCell::absent()},
        {"the table's Err", "Err", false, &table, SheetCell::of(QStringLiteral("Err"))},
        {"an actinic-light setting", "0(1)", false, &table, SheetCell::of(QStringLiteral("0(1)"))},
    };
    // Numbers do not follow the locale.
    QLocale::setDefault(QLocale(QLocale::German));
    // The German default locale would read "0,5" as a number. That it stays text shows that
    // parsing ignores the default locale.
    for (const Case &c : cases)
        EXPECT_EQ(typedCell(QString::fromUtf8(c.text), c.textColumn, *c.typing), c.cell) << c.what;
    // EXPECT_EQ does not abort the test, so this reset always runs and later tests see the C
    // locale again.
    QLocale::setDefault(QLocale::c());
}

// In the sheet read back, row 0 is the header, so data row k of the table appears at row k+1.
TEST(XlsxWorkbook, CellsKeepTheirTypesAndTheHeaderStaysInView)
{
    SheetTable t;
    t.name = QStringLiteral("jip");
    // Each column is a name and a unit. A non-empty unit is added in parentheses: "tFm" with "ms"
    // becomes "tFm (ms)".
    t.columns = {{QStringLiteral("name"), {}}, {QStringLiteral("tFm"), QStringLiteral("ms")}, {QStringLiteral("Fv_Fm"), {}}};
    // A leading "=" and XML special characters must come back as literal text. The third row is
    // shorter than the header.
    t.rows = {
        {SheetCell::of(QStringLiteral("=SUM(A1:A9)")), SheetCell::of(300.0), SheetCell::of(0.8, 2)},
        {SheetCell::of(QStringLiteral("玉米")), SheetCell::absent(), SheetCell::of(0.30000000000000004)},
        {SheetCell::of(QStringLiteral("<&>\"'")), SheetCell::of(-2.5e-9)},
    };
    SheetTable about;
    about.name = QStringLiteral("about");
    about.columns = {{QStringLiteral("item"), {}}};
    about.rows = {{SheetCell::of(QStringLiteral("program"))}};
    QByteArray bytes;
    // An empty QString means success, with the workbook placed in bytes.
    ASSERT_EQ(xlsxBytes(std::vector<SheetTable>{t, about}, bytes), QString());
    // "PK" begins every ZIP local file header.
    ASSERT_TRUE(bytes.startsWith("PK"));
    const std::vector<XlsxSheet> sheets = readXlsx(bytes);
    ASSERT_EQ(sheets.size(), 2u);
    const XlsxSheet &s = sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("jip"));
    EXPECT_EQ(sheets[1].name, QStringLiteral("about"));
    // One frozen row keeps the header visible while the data scrolls.
    EXPECT_EQ(s.frozenRows, 1);
    ASSERT_TRUE(s.at(0, 1));
    EXPECT_EQ(s.at(0, 1)->text, QStringLiteral("tFm (ms)"));
    EXPECT_NE(s.at(0, 1)->style, 0) << "the header is styled (bold)";

    const XlsxCell *formula = s.at(1, 0);
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->type, XlsxCell::Type::Text);
    EXPECT_EQ(formula->text, QStringLiteral("=SUM(A1:A9)"));
    ASSERT_TRUE(s.at(1, 1));
    EXPECT_EQ(s.at(1, 1)->type, XlsxCell::Type::Number);
    EXPECT_EQ(s.at(1, 1)->number, 300.0);
    ASSERT_TRUE(s.at(1, 2));
    EXPECT_EQ(s.at(1, 2)->number, 0.8);
    EXPECT_NE(s.at(1, 2)->style, 0) << "shown with two decimals";
    EXPECT_EQ(s.at(2, 0)->text, QStringLiteral("玉米"));
    // The writer emits nothing for an absent cell, so the reader finds no entry at that position.
    EXPECT_EQ(s.at(2, 1), nullptr) << "an absent value is no cell at all";
    EXPECT_NEAR(s.at(2, 2)->number, 0.30000000000000004, 1e-16);
    EXPECT_EQ(s.at(3, 0)->text, QStringLiteral("<&>\"'"));
    EXPECT_EQ(s.at(3, 1)->number, -2.5e-9);
    // No cell anywhere, not only the "=SUM" one, may come back as a formula.
    for (const auto &[at, cell] : s.cells)
        EXPECT_NE(cell.type, XlsxCell::Type::Formula) << at.first << "," << at.second;
}

// libxlsxwriter's default level took most of a large workbook's writing time; the
// program passes its zip calls on at the fastest level. Should the linking ever stop
// routing the call through the program, the flags fall back to "normal" (0).
TEST(XlsxWorkbook, PartsAreDeflatedAtTheFastestLevel)
{
    // Multiples of 0.125 are exact in binary, so the last value can be compared with EXPECT_EQ.
    SheetTable t;
    t.name = QStringLiteral("jip");
    t.columns = {{QStringLiteral("x"), {}}};
    for (int i = 0; i < 2000; ++i)
        t.rows.push_back({SheetCell::of(i * 0.125)});
    QByteArray bytes;
    ASSERT_EQ(xlsxBytes(std::vector<SheetTable>{t}, bytes), QString());
    const std::vector<ZipEntry> entries = zipEntries(bytes);
    ASSERT_TRUE(std::any_of(entries.begin(), entries.end(), [](const ZipEntry &e) { return e.name == QLatin1String("xl/worksheets/sheet1.xml"); }));
    // In the ZIP general-purpose flags, deflate marks its level with bits 1 and 2. Both set (0x6)
    // means the fastest level, and every entry must carry it.
    for (const ZipEntry &e : entries)
        EXPECT_EQ(e.flags & 0x6u, 0x6u) << e.name.toStdString();
    const std::vector<XlsxSheet> sheets = readXlsx(bytes);
    ASSERT_EQ(sheets.size(), 1u);
    // Row 2000 holds the last data row, rows[1999], because the header takes row 0.
    ASSERT_TRUE(sheets[0].at(2000, 0));
    EXPECT_EQ(sheets[0].at(2000, 0)->number, 1999 * 0.125);
}

TEST(XlsxWorkbook, WhatASheetCannotHoldIsRefusedWithTheReason)
{
    struct Case { const char *what; SheetTable table; const char *reasonPart; } cases[] = {
        {"a name with a slash", {QStringLiteral("a/b"), {{QStringLiteral("x"), {}}}, {}}, "a/b"},
        {"a name too long", {QString(32, QLatin1Char('n')), {{QStringLiteral("x"), {}}}, {}}, "sheet name"},
        {"more rows than a sheet holds", {QStringLiteral("big"), {{QStringLiteral("x"), {}}},
                                          std::vector<std::vector<SheetCell>>(size_t(kXlsxMaxRows))}, "at most"},
        {"a text longer than a cell holds", {QStringLiteral("long"), {{QStringLiteral("x"), {}}},
                                             {{SheetCell::of(QString(40000, QLatin1Char('x')))}}}, "row 2"},
    };
    for (const Case &c : cases) {
        // bytes starts out non-empty, so the check below shows that a refusal clears the output.
        QByteArray bytes = "stale";
        const QString e = xlsxBytes(std::vector<SheetTable>{c.table}, bytes);
        EXPECT_TRUE(e.contains(QLatin1String(c.reasonPart))) << c.what << ": " << e.toStdString();
        EXPECT_TRUE(bytes.isEmpty()) << c.what;
    }
}
