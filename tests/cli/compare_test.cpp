// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli compare, read back the way R and pandas read it. Reference values: R 4.2,
// t.test(x, y) (Welch) and p.adjust(p, "holm"), as in tests/analysis/statistics_test.cpp.
#include "analysis/jiptest.h"
#include "sim/databuilder.h"
#include "sim/synthetic.h"

#include "support/clirun.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <map>

using namespace corvane;
using namespace corvane::test;

namespace {

using Row = QStringList;

// Splits on lines, skipping empty ones, and then on every comma, with no CSV quoting. The fields
// these tests read contain no commas.
std::vector<Row> rowsOf(const QByteArray &out)
{
    std::vector<Row> rows;
    for (const QString &line : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts))
        rows.push_back(line.split(u','));
    return rows;
}

// An OJIP record whose Fv/Fm is (Fm − F0)/Fm; Fm 1000 makes it exact to the thousandth.
void leaf(DataBuilder &b, const char *utf8Name, uint16_t number, uint16_t f0, uint16_t fm = 1000)
{
    HeaderFields h;
    h.Name = gbk(utf8Name);
    h.Number = number;
    // The shape is F0, F0+100, F0+200, Fm. With Fm 1000 and F0 200, Fv/Fm is (1000 − 200)/1000 =
    // 0.80.
    addOjipRecord(b, h, OjipShape{double(f0), f0 + 100.0, f0 + 200.0, double(fm)}, false);
}

// Fv/Fm per stem: CK 0.80 0.82 0.81 0.79; T 0.70 0.75 0.60 (unequal n and variance);
// T2 0.76 0.84 (n = 2); S 0.5 ×3 (SD 0) and one absent (Fm = F0); U 0.9 alone.
DataBuilder trial()
{
    DataBuilder b;
    // A T leaf comes first on purpose: the output must still put the control CK ahead of T.
    leaf(b, "T-1", 1, 300);
    leaf(b, "CK01", 2, 200);
    leaf(b, "CK-02", 3, 180);
    leaf(b, "CK 3", 4, 190);
    leaf(b, "CK4", 5, 210);
    leaf(b, "T-2", 6, 250);
    leaf(b, "T-3", 7, 400);
    leaf(b, "T2_1", 8, 240);
    leaf(b, "T2_2", 9, 160);
    leaf(b, "S1", 10, 500);
    leaf(b, "S2", 11, 500);
    leaf(b, "S3", 12, 500);
    // S4 has F0 equal to Fm, so its Fv/Fm is absent. It is counted under "absent" and not in n.
    leaf(b, "S4", 13, 1000);
    leaf(b, "U1", 14, 100);
    return b;
}

// The 17 names here match the Col enum position for position.
const char *const kLongHeader = "parameter,unit,group,n,mean,sd,se,ci_low,ci_high,diff,ratio,t,df,p,p_adj,letter,absent";

QString fvFmName()
{
    // The column name comes from the parameter table, so these tests follow any renaming.
    const std::string_view n = jipParamInfo()[size_t(JipParam::FvFm)].column;
    return QString::fromUtf8(n.data(), qsizetype(n.size()));
}

// group → its Fv/Fm row of the long table.
std::map<QString, Row> fvFmRows(const QByteArray &out)
{
    // Rows are keyed by the group column. A second Fv/Fm row for the same group would replace the
    // first.
    std::map<QString, Row> rows;
    for (const Row &r : rowsOf(out))
        if (r[0] == fvFmName())
            rows[r[2]] = r;
    return rows;
}

void expectCell(const Row &row, int column, double expected, const char *what)
{
    bool ok = false;
    const double v = row[column].toDouble(&ok);
    ASSERT_TRUE(ok) << what << ": '" << row[column].toStdString() << "'";
    // The tolerance is 1e-10 relative to the expected value, with a floor of 1e-3 on the scale.
    // For 0.805 that allows about 8e-11.
    EXPECT_NEAR(v, expected, 1e-10 * std::max(1e-3, std::fabs(expected))) << what;
}

enum Col { Parameter, Unit, Group, N, Mean, Sd, Se, CiLow, CiHigh, Diff, Ratio, T, Df, P, PAdj, Letter, Absent };

} // namespace

TEST(CliCompare, StemsAgainstTheDefaultControlAgreeWithR)
{
    QTemporaryDir dir;
    const QString file = writeTemp(dir, QStringLiteral("trial.bin"), trial().file());
    // No --control is given, so the default control applies, and it is CK.
    const CliRun r = runCli({QStringLiteral("compare"), file, QStringLiteral("--group-by"), QStringLiteral("stem"),
                             QStringLiteral("--format"), QStringLiteral("long")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    const std::vector<Row> all = rowsOf(r.out);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].join(u','), QLatin1String(kLongHeader));
    // Every row has every column; no inf or nan anywhere.
    for (const Row &row : all)
        ASSERT_EQ(row.size(), 17) << row.join(u',').toStdString();
    // A plain substring check over the whole output, which is enough because no group or parameter
    // name here contains these letters.
    EXPECT_FALSE(r.out.contains("inf") || r.out.contains("nan"));

    const std::map<QString, Row> fv = fvFmRows(r.out);
    ASSERT_EQ(fv.size(), 5u);
    // The control comes first, then the groups in the order they appeared.
    QStringList order;
    for (const Row &row : all)
        if (row[Parameter] == fvFmName())
            order << row[Group];
    EXPECT_EQ(order, (QStringList{"CK", "T", "T2", "S", "U"}));

    const Row &ck = fv.at(QStringLiteral("CK"));
    EXPECT_EQ(ck[N], "4");
    // The CK mean is (0.80 + 0.82 + 0.81 + 0.79)/4 = 0.805.
    expectCell(ck, Mean, 0.805, "control mean");
    expectCell(ck, CiLow, 0.78445739743239495, "control ci_low");
    // The six columns are diff, ratio, t, df, p and p_adj.
    EXPECT_EQ(ck.mid(Diff, 6).join(u','), ",,,,,") << "the control's own row has no test values";
    EXPECT_EQ(ck[Letter], "a");

    struct Expected
    {
        const char *group;
        int n;
        double t, df, p, pAdj;
        const char *letter;
        int absent;
    };
    // R: t.test(x, ck); p.adjust(c(p_T, p_T2, p_S), "holm"); letters from all six pairwise
    // tests Holm-adjusted: only CK and S differ.
    const Expected expected[] = {
        {"T", 3, -2.7300452108246955, 2.0859940834438442, 0.10710421996569523, 0.21420843993139047, "ab", 0},
        {"T2", 2, -0.12340351046845925, 1.0525235723261339, 0.92106087902197187, 0.92106087902197187, "ab", 0},
        {"S", 3, -47.250396823730611, 3, 2.087154131488458e-05, 6.2614623944653736e-05, "b", 1},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.group);
        const Row &row = fv.at(QString::fromLatin1(e.group));
        EXPECT_EQ(row[N].toInt(), e.n);
        expectCell(row, T, e.t, "t");
        expectCell(row, Df, e.df, "df");
        expectCell(row, P, e.p, "p");
        expectCell(row, PAdj, e.pAdj, "p_adj");
        EXPECT_EQ(row[Letter], e.letter);
        EXPECT_EQ(row[Absent].toInt(), e.absent);
    }
    const Row &s = fv.at(QStringLiteral("S"));
    EXPECT_EQ(s[Sd], "0");
    // The ratio is the group mean over the control mean.
    expectCell(s, Ratio, 0.5 / 0.805, "ratio");

    // A single value: its mean and its difference, no test, no letter.
    const Row &u = fv.at(QStringLiteral("U"));
    EXPECT_EQ(u[N], "1");
    expectCell(u, Diff, 0.9 - 0.805, "diff");
    // The four columns sd, se, ci_low and ci_high, then the five columns t, df, p, p_adj and
    // letter, are all empty for a single value.
    EXPECT_EQ(u.mid(Sd, 4).join(u','), ",,,");
    EXPECT_EQ(u.mid(T, 5).join(u','), ",,,,");
}

TEST(CliCompare, WideRowsPerGroupAndAStricterAlpha)
{
    QTemporaryDir dir;
    const QString file = writeTemp(dir, QStringLiteral("trial.bin"), trial().file());
    const CliRun r = runCli({QStringLiteral("compare"), file, QStringLiteral("--group-by"), QStringLiteral("stem"),
                             QStringLiteral("--control"), QStringLiteral("T"), QStringLiteral("--alpha"),
                             QStringLiteral("0.0001")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const std::vector<Row> rows = rowsOf(r.out);
    // One header row and five stems.
    ASSERT_EQ(rows.size(), 6u) << "the header and one row per group";
    EXPECT_EQ(rows[0][0], "group");
    const std::string_view column = jipParamInfo()[size_t(JipParam::FvFm)].column;
    // In the wide layout each parameter's columns run n, mean, sd, p_adj, letter. So the column
    // at−1 is n and the column at+3 is the letter.
    const int at = int(rows[0].indexOf(QString::fromUtf8(column.data(), qsizetype(column.size())) + "_mean"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(rows[0].mid(at - 1, 5).join(u','),
              QString::fromUtf8(column.data(), qsizetype(column.size())) + "_n," + QString::fromUtf8(column.data(), qsizetype(column.size()))
                  + "_mean," + QString::fromUtf8(column.data(), qsizetype(column.size())) + "_sd,"
                  + QString::fromUtf8(column.data(), qsizetype(column.size())) + "_p_adj,"
                  + QString::fromUtf8(column.data(), qsizetype(column.size())) + "_letter");
    EXPECT_EQ(rows[1][0], "T") << "--control comes first";
    for (const Row &row : rows)
        EXPECT_EQ(row.size(), rows[0].size());
    // At alpha 0.0001 no pair differs: every group with n ≥ 2 shares a; U has none.
    std::map<QString, QString> letters;
    for (size_t i = 1; i < rows.size(); ++i)
        letters[rows[i][0]] = rows[i][at + 3];
    // U has n = 1, so it gets no letter.
    EXPECT_EQ(letters, (std::map<QString, QString>{{"T", "a"}, {"CK", "a"}, {"T2", "a"}, {"S", "a"}, {"U", ""}}));
}

TEST(CliCompare, SampleSheetsInUtf8AndGbk)
{
    QTemporaryDir dir;
    const QString file = writeTemp(dir, QStringLiteral("trial.bin"), trial().file());
    // Numbers 2–5 control, 1, 6 and 7 one treatment; 99 matches nothing; a row without
    // a number and one without a group; 8–14 are on no row.
    const QString sheet = QStringLiteral("Number,plot,Group,note\r\n"
                                         "2,A,对照,\r\n3,A,对照,\r\n4,A,对照,\r\n5,A,对照,\"leaf 4, shaded\"\r\n"
                                         "1,B,处理,\r\n6,B,处理,\r\n7,B,处理,\r\n99,B,处理,\r\n"
                                         ",C,处理,lost\r\n12,C,,\r\n,,,\r\n");
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // The same sheet is given as UTF-8, as UTF-8 with a byte-order mark, and as GBK. The results
    // must not differ between them.
    const Case cases[] = {
        {"UTF-8", sheet.toUtf8()},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + sheet.toUtf8()},
        {"GBK", toGbk(sheet)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeTemp(dir, QStringLiteral("sheet.csv"), c.bytes);
        const CliRun r = runCli({QStringLiteral("compare"), file, QStringLiteral("--groups"), path, QStringLiteral("--format"),
                                 QStringLiteral("long")});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        const std::map<QString, Row> fv = fvFmRows(r.out);
        ASSERT_EQ(fv.size(), 2u);
        EXPECT_EQ(fv.at(QStringLiteral("对照"))[N], "4");
        EXPECT_EQ(fv.at(QStringLiteral("对照"))[Diff], "") << "对照 is the control by default";
        const Row &t = fv.at(QStringLiteral("处理"));
        EXPECT_EQ(t[N], "3");
        // Numbers 1, 6 and 7 are the T leaves and 2 to 5 the CK leaves, so the p value equals T's
        // against CK.
        expectCell(t, P, 0.10710421996569523, "p");
        const QString err = QString::fromUtf8(r.err);
        EXPECT_TRUE(err.contains(QStringLiteral("line 10: group 处理 has no number"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("line 11: number 12 has no group"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("no measurement has the number 99"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("left out: %1 line 8 (T2_10008)").arg(file))) << err.toStdString();
        // Numbers 8 to 14 are seven records without a grouped row; 12 is among them because its
        // row has no group.
        EXPECT_EQ(err.count(QStringLiteral("no group in")), 7) << "8–14, 12 included: its row has no group";
    }
}

TEST(CliCompare, UsageAndSheetErrors)
{
    QTemporaryDir dir;
    const QString file = writeTemp(dir, QStringLiteral("trial.bin"), trial().file());
    // This sheet has no group column; in the two-groupings case it only has to exist.
    const QString noGroup = writeTemp(dir, QStringLiteral("nogroup.csv"), "number,treatment\n1,A\n");
    const QString twice = writeTemp(dir, QStringLiteral("twice.csv"), "number,group\n1,A\n2,B\n1,B\n");
    // The stems here are A and B, neither of which is a default control.
    const QString names = writeTemp(dir, QStringLiteral("names.bin"), [] {
        DataBuilder b;
        leaf(b, "A1", 1, 200);
        leaf(b, "B1", 2, 200);
        return b.file();
    }());
    struct Case
    {
        const char *name;
        QStringList args;
        int status;
        const char *says;
    };
    const QString c = QStringLiteral("compare");
    // Usage errors end with status 2, and problems with the data or the sheet end with 1. In every
    // case nothing is written to stdout.
    const Case cases[] = {
        {"no grouping", {c, file}, 2, "either --group-by"},
        {"two groupings", {c, file, "--group-by", "name", "--groups", noGroup}, 2, "either --group-by"},
        {"bad grouping", {c, file, "--group-by", "kind"}, 2, "name or stem"},
        {"bad alpha", {c, file, "--group-by", "stem", "--alpha", "5"}, 2, "--alpha"},
        {"bad format", {c, file, "--group-by", "stem", "--format", "tsv"}, 2, "csv, long or xlsx"},
        {"unknown control", {c, file, "--group-by", "stem", "--control", "X"}, 2, "no group X; the groups are: T, CK"},
        {"no default control", {c, names, "--group-by", "stem"}, 2, "the groups are: A, B"},
        {"workbook to stdout", {c, file, "--group-by", "stem", "--format", "xlsx"}, 2, "-o OUT.xlsx"},
        {"workbook as text", {c, file, "--group-by", "stem", "--format", "xlsx", "-o", dir.filePath("c.csv")}, 2, "-o OUT.xlsx"},
        {"sheet without group", {c, file, "--groups", noGroup}, 1, "no column group"},
        {"number in two groups", {c, file, "--groups", twice}, 1, "number 1 is in group A (line 2) and in group B (line 4)"},
        {"missing sheet", {c, file, "--groups", dir.filePath("none.csv")}, 1, "none.csv: 文件不存在"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const CliRun r = runCli(k.args);
        EXPECT_EQ(r.status, k.status);
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(k.says))) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(CliJip, GroupByStem)
{
    QTemporaryDir dir;
    const QString file = writeTemp(dir, QStringLiteral("trial.bin"), trial().file());
    const CliRun r = runCli({QStringLiteral("jip"), file, QStringLiteral("--group-by"), QStringLiteral("stem")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    std::map<QString, QString> n;
    // Takes the n column of each group's F0_counts row. Unlike compare, S counts 4 here, because
    // S4's absent Fv/Fm does not remove the record.
    for (const Row &row : rowsOf(r.out))
        if (row[1] == QLatin1String("F0_counts"))
            n[row[0]] = row[3];
    EXPECT_EQ(n, (std::map<QString, QString>{{"T", "3"}, {"CK", "4"}, {"T2", "2"}, {"S", "4"}, {"U", "1"}}));
}
