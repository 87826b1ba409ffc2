// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli quench, read back the way R and pandas read it.
#include "analysis/quenching.h"
#include "sim/databuilder.h"
#include "sim/synthetic.h"

#include "support/clirun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <cmath>
#include <map>
#include <vector>

using namespace corvane;
using namespace corvane::test;

namespace {

using Row = QStringList;

// The fixtures' names need no quoting, so a line splits at every comma.
std::vector<Row> rowsOf(const QByteArray &out)
{
    std::vector<Row> rows;
    const QString text = QString::fromUtf8(out);
    // The output has to end with LF; splitting with SkipEmptyParts then drops the empty piece
    // after that final LF, so each row is a real line and the header is rows[0].
    EXPECT_TRUE(text.endsWith(u'\n'));
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts))
        rows.push_back(line.split(u','));
    return rows;
}

// A cell counts as a number only if the whole text converts to a double and that double is finite,
// so cells that convert to infinity or NaN are rejected.
bool isNumber(const QString &cell)
{
    bool ok = false;
    const double v = cell.toDouble(&ok);
    return ok && std::isfinite(v);
}

HeaderFields header(uint16_t number)
{
    // These levels give the worked values the tests expect: Fv/Fm = (2500 − 500) / 2500 = 0.8, NPQ
    // = 2500 / 1250 − 1 = 1, and qP = (1250 − 650) / (1250 − 450) = 0.75.
    HeaderFields h;
    h.Number = number;
    h.F0 = 500;
    h.Fm = 2500;
    h.F0P = 450;
    h.FmP = 1250;
    h.Fs = 650;
    return h;
}

// Line 1 OJIP, line 2 a run of three pulses, line 3 two saturating-light cycles.
DataBuilder threeKinds()
{
    DataBuilder b;
    addOjipRecord(b, header(1), {}, false);
    addQuenchingRunRecord(b, header(2), std::vector<uint16_t>{2500, 2000, 1250}, std::vector<uint16_t>{900, 700, 0});
    // The tests read NPQ from these two values: 2500 / 1250 − 1 = 1 and 2500 / 2000 − 1 = 0.25.
    addRelaxationRunRecord(b, header(3), std::vector<uint16_t>{1250, 2000}, 1);
    return b;
}

// dir is declared first, so it exists before the constructor body writes both files into it. The
// temporary files last as long as the Files object.
struct Files
{
    QTemporaryDir dir;
    QString three, demo;
    Files()
    {
        three = writeTemp(dir, QStringLiteral("three.bin"), threeKinds().file());
        demo = writeTemp(dir, QStringLiteral("demo.bin"), demoData().file());
    }
};

CliRun quench(QStringList args)
{
    // The subcommand goes in front, so callers pass only files and options.
    args.prepend(QStringLiteral("quench"));
    return runCli(args);
}

} // namespace

TEST(CliQuench, LongRowsOfAPostSteadyStateRecordExactly)
{
    Files f;
    // --select 1,3 picks the OJIP record and the two-cycle record, which shows that an OJIP line
    // adds no rows.
    const CliRun r = quench({f.three, QStringLiteral("--select"), QStringLiteral("1,3"), QStringLiteral("--format"),
                             QStringLiteral("long")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    // The OJIP record on line 1 gives no rows; 2500/1250 − 1 and 2500/2000 − 1.
    const QByteArray cells = f.three.toUtf8() + ",3,LEAF,3,post-steady-state,2013-02-19T09:05:30,";
    // The bytes are compared exactly. Each row is the shared prefix plus step, parameter, value,
    // unit and flags. Step 0 holds Fv_Fm, and each later step holds its NPQ and Fmp. Unitless
    // values leave the unit cell empty.
    EXPECT_EQ(r.out, "file,line,name,number,kind,time,step,parameter,value,unit,flags\n"
                         + cells + "0,Fv_Fm,0.8,,OK\n"
                         + cells + "1,NPQ,1,,OK\n"
                         + cells + "1,Fmp,1250,counts,OK\n"
                         + cells + "2,NPQ,0.25,,OK\n"
                         + cells + "2,Fmp,2000,counts,OK\n");
}

TEST(CliQuench, LongRowsOfAPulseTransientRun)
{
    Files f;
    const CliRun r = quench({f.three, QStringLiteral("--select"), QStringLiteral("2"), QStringLiteral("--format"),
                             QStringLiteral("long")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const std::vector<Row> rows = rowsOf(r.out);
    // Worked count: 1 header + 11 record-level rows at step 0 + 5 rows for each of the 3 pulses =
    // 27.
    ASSERT_EQ(rows.size(), 1u + 11u + 3u * 5u) << "the record's eleven, then t_s and four per pulse";
    // step, parameter -> value, unit, flags
    std::map<std::pair<int, QString>, Row> at;
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 11) << rows[i].join(u',').toStdString();
        EXPECT_EQ(rows[i][4], "pulse-transient");
        // mid(8) keeps value, unit and flags. A repeated (step, parameter) key would overwrite an
        // earlier row, which the row count above would then reveal.
        at[{rows[i][6].toInt(), rows[i][7]}] = rows[i].mid(8);
    }
    // map::at throws if a (step, parameter) row is missing, and gtest reports that throw as a
    // failure.
    auto value = [&](int step, const char *name) { return at.at({step, QString::fromLatin1(name)})[0]; };
    // qP at step 0 comes from the header: (FmP − Fs) / (FmP − F0P) = (1250 − 650) / (1250 − 450) =
    // 0.75.
    EXPECT_EQ(value(0, "qP"), "0.75");
    EXPECT_EQ(value(0, "NPQ"), "1");
    EXPECT_EQ(at.at({0, QStringLiteral("Fmp")})[1], "counts");
    EXPECT_EQ(at.at({0, QStringLiteral("Y_NO")})[1], "");
    for (int step = 1; step <= 3; ++step) {
        // Pulse times start at 0 and are 10 s apart: step 1 reads 0, step 2 reads 10 and step 3
        // reads 20.
        EXPECT_EQ(value(step, "t_s"), QString::number(10 * (step - 1)));
        EXPECT_EQ(at.at({step, QStringLiteral("t_s")})[1], "s");
    }
    EXPECT_EQ(value(2, "NPQ"), "0.25");
    EXPECT_EQ(value(2, "Fs"), "900");
    EXPECT_EQ(value(2, "Y_II"), "0.55");  // (2000 − 900) / 2000
    EXPECT_EQ(value(3, "Fs"), "700");
    EXPECT_EQ(value(3, "Y_II"), "0.44");  // (1250 − 700) / 1250
    // The first pulse has no Fs: empty cells, and the row says why.
    EXPECT_EQ(value(1, "Fs"), "");
    EXPECT_EQ(value(1, "Y_II"), "");
    // Several flags are joined with ';'. Here the first pulse carries both NOFS and ABSENT.
    EXPECT_EQ(at.at({1, QStringLiteral("NPQ")})[2], "NOFS;ABSENT");
    EXPECT_EQ(at.at({2, QStringLiteral("NPQ")})[2], "OK");
}

TEST(CliQuench, WideRowsReadBackWithTypes)
{
    Files f;
    // No --format is given, so this is the default wide CSV with one row per step.
    const CliRun r = quench({f.demo});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_FALSE(r.out.contains('\r'));
    const std::vector<Row> rows = rowsOf(r.out);
    ASSERT_FALSE(rows.empty());
    // The columns are the identity columns and step and t_s, then one column per quenching
    // parameter in quenchParamInfo order, then flags.
    Row expected = {"file", "line", "name", "number", "kind", "time", "step", "t_s"};
    for (const QuenchParamInfo &p : quenchParamInfo())
        expected << QString::fromLatin1(p.name.data(), qsizetype(p.name.size()));
    expected << "flags";
    EXPECT_EQ(rows[0], expected);
    const qsizetype t = expected.indexOf("t_s"), npq = expected.indexOf("NPQ"), yii = expected.indexOf("Y_II");
    // demo.bin: three OJIP records, pulse-transient runs of 12 and 6 pulses, post-steady-state
    // runs of 5 and 4 cycles.
    std::map<int, int> rowsPerLine;
    for (size_t i = 1; i < rows.size(); ++i) {
        const Row &row = rows[i];
        ASSERT_EQ(row.size(), expected.size());
        ++rowsPerLine[row[1].toInt()];
        const bool pulse = row[4] == "pulse-transient";
        EXPECT_TRUE(pulse || row[4] == "post-steady-state") << row[4].toStdString();
        const int step = row[6].toInt();
        // t_s is filled only on the pulse rows of a pulse-transient run. It is empty on step 0 and
        // on every post-steady-state row.
        EXPECT_EQ(row[t].isEmpty(), !pulse || step == 0);
        // Every column from t_s up to the one before flags must be empty or finite, so R and
        // pandas read them as numbers.
        for (qsizetype c = t; c + 1 < row.size(); ++c)
            EXPECT_TRUE(row[c].isEmpty() || isNumber(row[c])) << row[c].toStdString();
        EXPECT_FALSE(row.back().isEmpty()) << "flags are text even when nothing is flagged";
        if (step > 0) {
            EXPECT_TRUE(isNumber(row[npq]));
            // Y_II is empty on every post-steady-state row and on the first pulse, the one without
            // Fs.
            EXPECT_EQ(row[yii].isEmpty(), !pulse || step == 1);
        }
    }
    EXPECT_EQ(rowsPerLine, (std::map<int, int>{{4, 13}, {5, 7}, {6, 6}, {7, 5}}));
}

TEST(CliQuench, SeveralFilesOutputFileAndUsage)
{
    Files f;
    const QString out = f.dir.filePath(QStringLiteral("q.csv"));
    const CliRun toFile = quench({f.three, f.demo, QStringLiteral("-o"), out});
    ASSERT_EQ(toFile.status, 0) << toFile.err.constData();
    EXPECT_TRUE(toFile.out.isEmpty());
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The file given with -o must hold exactly the bytes the same command writes to standard
    // output.
    EXPECT_EQ(bytes, quench({f.three, f.demo}).out);
    const std::vector<Row> rows = rowsOf(bytes);
    // three.bin gives its two runs as 1 + 3 and 1 + 2 rows. demo.bin gives 13 + 7 + 6 + 5. A
    // single header row heads both files.
    ASSERT_EQ(rows.size(), 1u + (1 + 3) + (1 + 2) + 13 + 7 + 6 + 5);
    EXPECT_EQ(rows[1][0], f.three);
    EXPECT_EQ(rows.back()[0], f.demo);

    const CliRun bad = quench({f.three, QStringLiteral("--format"), QStringLiteral("tsv")});
    // Status 2 is a usage error, and it writes nothing to standard output. A missing input file
    // gives status 1 instead.
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("quench: --format is csv or long")) << bad.err.constData();
    EXPECT_TRUE(bad.out.isEmpty());

    const CliRun missing = quench({f.dir.filePath(QStringLiteral("none.bin"))});
    EXPECT_EQ(missing.status, 1);
}

TEST(CliQuench, OjipRecordsGiveTheHeaderAlone)
{
    QTemporaryDir dir;
    DataBuilder b;
    addOjipRecord(b, header(1), {}, true);
    const QString file = writeTemp(dir, QStringLiteral("ojip.bin"), b.file());
    for (const char *format : {"csv", "long"}) {
        const CliRun r = quench({file, QStringLiteral("--format"), QString::fromLatin1(format)});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        // With only an OJIP record there are no quenching rows, so both formats print the header
        // line and nothing more.
        EXPECT_EQ(rowsOf(r.out).size(), 1u) << format;
    }
}

// The same convention as jip: an impossible date empties the time cell and says why on
// every row of the record, so the column still parses as date-times.
TEST(CliQuench, AnImpossibleDateLeavesTheTimeEmpty)
{
    DataBuilder b;
    HeaderFields h = header(2);
    h.Day = 0;
    addQuenchingRunRecord(b, h, std::vector<uint16_t>{2500, 2000}, std::vector<uint16_t>{900, 0});
    QTemporaryDir dir;
    const CliRun r = quench({writeTemp(dir, QStringLiteral("d.bin"), b.file())});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const std::vector<Row> rows = rowsOf(r.out);
    // 1 header + the step-0 row + one row for each of the two pulses.
    ASSERT_EQ(rows.size(), size_t(1 + 3));
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][5], "");
        // BADTIME may share the flags cell with other codes, so the cell is split on ';' rather
        // than compared whole.
        EXPECT_TRUE(rows[i].back().split(u';').contains(QStringLiteral("BADTIME"))) << rows[i].back().toStdString();
    }
}
