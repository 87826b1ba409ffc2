// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli jip and curves, read back the way R and pandas read them.
#include "analysis/jiptest.h"
#include "data/gbk.h"
#include "data/measurementbuffer.h"
#include "data/rawexport.h"
#include "data/recordindex.h"
#include "sim/databuilder.h"
#include "sim/synthetic.h"

#include "support/clirun.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <map>

using namespace corvane;
using namespace corvane::test;

namespace {

using Table = std::vector<std::vector<QString>>;

// RFC 4180 with LF line ends: quoted cells may hold the separator, quotes and LF.
Table parseCsv(const QByteArray &bytes, char sep = ',')
{
    // A small RFC 4180 reader. Inside quotes, a doubled quote adds one quote, and the separator
    // and LF are kept as text. Outside quotes, the separator ends a cell and LF ends a row. A CR
    // is never stripped, so a CR in the output would show up in the last cell.
    const QString text = QString::fromUtf8(bytes);
    Table rows;
    std::vector<QString> row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Example: the cell "A,""B""" reads as A,"B". The doubled quotes are consumed in pairs
            // before the single closing quote ends quoted mode.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == QLatin1Char(sep)) {
            row.push_back(cell);
            cell.clear();
        } else if (c == u'\n') {
            row.push_back(cell);
            rows.push_back(row);
            row.clear();
            cell.clear();
        } else {
            cell += c;
        }
    }
    // A row or cell still open here means the text did not end with LF.
    EXPECT_TRUE(row.empty() && cell.isEmpty()) << "the last line ends with LF";
    return rows;
}

bool isNumber(const QString &cell)
{
    bool ok = false;
    const double v = cell.toDouble(&ok);
    return ok && std::isfinite(v);
}

// Every kind, a 10-s OJIP record, an invalid Kind, a header without curve, and a name
// that needs quoting.
DataBuilder everyKind()
{
    // demoData gives seven records. Two more bring the total to kEveryKindRecords, nine.
    DataBuilder b = demoData();
    HeaderFields h;
    h.F0 = 500;
    h.Fj = 1100;
    h.Fi = 1700;
    h.Fm = 2500;
    // The name holds a comma and quotes, so the writer has to quote it in CSV.
    h.Name = "A,\"B\"";
    h.Number = 8;
    h.Kind = 9;
    b.addHeader(h);
    b.addCurve({});
    // h is reused, so BARE keeps F0 500 and Fm 2500 and gets Fv_Fm = (2500 − 500) / 2500 = 0.8
    // without any curve.
    h.Name = "BARE";
    h.Number = 9;
    h.Kind = 1;
    b.addHeader(h);  // no curve behind it
    return b;
}

constexpr int kEveryKindRecords = 9;

struct Files
{
    QTemporaryDir dir;
    QString everyKind, demo;
    Files()
    {
        // The :: prefix calls the free function everyKind rather than naming the member of the
        // same name.
        everyKind = writeTemp(dir, QStringLiteral("every.bin"), ::everyKind().file());
        demo = writeTemp(dir, QStringLiteral("demo.bin"), demoData().file());
    }
};

// Maps each header name to its column index. With a duplicate name the last index wins.
std::map<QString, size_t> columnsOf(const std::vector<QString> &header)
{
    std::map<QString, size_t> c;
    for (size_t i = 0; i < header.size(); ++i)
        c[header[i]] = i;
    return c;
}

} // namespace

TEST(CliJip, WideTableReadsBackWithTypesAndCounts)
{
    Files f;
    for (const char *format : {"csv", "tsv"}) {
        SCOPED_TRACE(format);
        // TSV uses the same quoting rules with a tab as the separator, so the same parser reads
        // both.
        const char sep = QByteArray(format) == "tsv" ? '\t' : ',';
        const CliRun r = runCli({QStringLiteral("jip"), f.everyKind, QStringLiteral("--format"), QString::fromLatin1(format)});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        EXPECT_FALSE(r.out.contains('\r'));
        const Table t = parseCsv(r.out, sep);
        ASSERT_EQ(t.size(), size_t(1 + kEveryKindRecords));
        // 6 identity columns (file, line, name, number, kind, time), K_us, one column per JIP
        // parameter, then flags.
        const size_t width = 6 + 1 + size_t(kJipParams) + 1;
        for (const auto &row : t)
            ASSERT_EQ(row.size(), width);
        EXPECT_EQ(t[0][0], "file");
        EXPECT_EQ(t[0][5], "time");
        EXPECT_EQ(t[0][6], "K_us");
        EXPECT_EQ(t[0].back(), "flags");
        const auto col = columnsOf(t[0]);
        ASSERT_TRUE(col.count("Area_counts_ms") && col.count("Mo_per_ms") && col.count("PIabs") && col.count("DFabs_ln"));
        for (size_t i = 1; i < t.size(); ++i) {
            const auto &row = t[i];
            EXPECT_EQ(row[0], f.everyKind);
            EXPECT_EQ(row[1].toInt(), int(i));
            // Time is ISO 8601 without a zone, so as.POSIXct and to_datetime can parse it.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")).match(row[5]).hasMatch()) << row[5].toStdString();
            // With no --k-time the K step is taken at 270 µs.
            EXPECT_EQ(row[6], "270");
            for (size_t c = 6; c + 1 < width; ++c)
                EXPECT_TRUE(row[c].isEmpty() || isNumber(row[c])) << row[c].toStdString();
            // The flags cell must be text and never a bare number, so the column never gets read
            // as numeric.
            EXPECT_FALSE(row.back().isEmpty() || isNumber(row.back())) << "flags are text: " << row.back().toStdString();
        }
        EXPECT_EQ(t[1].back(), "OK");
        EXPECT_EQ(t[1][2], QStringLiteral("玉米"));
        EXPECT_EQ(t[1][3], "1");
        EXPECT_EQ(t[1][4], "OJIP");
        EXPECT_EQ(t[4][4], "pulse-transient");
        EXPECT_EQ(t[6][4], "post-steady-state");
        EXPECT_EQ(t[8][2], "A,\"B\"");
        EXPECT_EQ(t[8][4], "invalid");
        // The header without curve: header values stay, curve values are empty.
        EXPECT_EQ(t[9][col.at("Fv_Fm")], "0.8");
        EXPECT_EQ(t[9][col.at("Area_counts_ms")], "");
        EXPECT_EQ(t[9].back(), "NOCURVE;ABSENT");
    }
}

TEST(CliJip, FullPrecisionRoundTrips)
{
    // F0 7, Fm 9: Fv/Fm = 2/9, written with all the digits a double needs.
    DataBuilder b;
    HeaderFields h;
    h.F0 = 7;
    h.Fj = 8;
    h.Fi = 8;
    h.Fm = 9;
    b.addHeader(h);
    CurveSamples c{};
    c.fill(8);
    b.addCurve(c);
    QTemporaryDir dir;
    const CliRun r = runCli({QStringLiteral("jip"), writeTemp(dir, QStringLiteral("a.bin"), b.file())});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const Table t = parseCsv(r.out);
    const auto col = columnsOf(t[0]);
    EXPECT_EQ(t[1][col.at("Fv_Fm")], "0.2222222222222222");
    EXPECT_EQ(t[1][col.at("Fv_Fm")].toDouble(), 2.0 / 9.0);
    EXPECT_EQ(t[1][col.at("Fv_counts")], "2");
}

TEST(CliJip, LongFormatOneRowPerParameter)
{
    Files f;
    const CliRun r = runCli({QStringLiteral("jip"), f.everyKind, QStringLiteral("--format"), QStringLiteral("long")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const Table t = parseCsv(r.out);
    // Each record gives one K_us row plus one row per JIP parameter, so every name appears exactly
    // nine times.
    ASSERT_EQ(t.size(), size_t(1 + kEveryKindRecords * (1 + kJipParams)));
    EXPECT_EQ(t[0], (std::vector<QString>{"file", "line", "name", "number", "kind", "time", "parameter", "value", "unit", "flags"}));
    std::map<QString, int> perParameter;
    for (size_t i = 1; i < t.size(); ++i) {
        ASSERT_EQ(t[i].size(), size_t(10));
        EXPECT_TRUE(t[i][7].isEmpty() || isNumber(t[i][7])) << t[i][7].toStdString();
        ++perParameter[t[i][6]];
    }
    EXPECT_EQ(perParameter.size(), size_t(1 + kJipParams));
    EXPECT_EQ(perParameter.at(QStringLiteral("ABS_RC_per_ms")), kEveryKindRecords);
    EXPECT_FALSE(r.out.contains("inf") || r.out.contains("nan"));
    // One set of names: every parameter is a column of the wide file, in its order.
    const Table wide = parseCsv(runCli({QStringLiteral("jip"), f.everyKind}).out);
    // The wide parameter columns run from K_us (index 6) up to, but not including, flags. The long
    // rows of record 1 must follow that order with the same values.
    const std::vector<QString> columns(wide[0].begin() + 6, wide[0].end() - 1);
    for (size_t p = 0; p < columns.size(); ++p) {
        EXPECT_EQ(t[1 + p][6], columns[p]);
        EXPECT_EQ(t[1 + p][7], wide[1][6 + p]) << "the same value in both forms";
    }
    // The first long row is K_us, and its unit is microseconds.
    EXPECT_EQ(t[1][8], "us");
}

TEST(CliJip, ManyFilesAndGroups)
{
    Files f;
    const CliRun both = runCli({QStringLiteral("jip"), f.demo, f.everyKind});
    ASSERT_EQ(both.status, 0) << both.err.constData();
    const Table t = parseCsv(both.out);
    // Rows keep the order of the files on the command line: the 7 demo records first, then
    // everyKind's 9.
    EXPECT_EQ(t.size(), size_t(1 + 7 + kEveryKindRecords));
    EXPECT_EQ(t[1][0], f.demo);
    EXPECT_EQ(t.back()[0], f.everyKind);

    const CliRun g = runCli({QStringLiteral("jip"), f.demo, f.everyKind, QStringLiteral("--group-by"), QStringLiteral("name")});
    ASSERT_EQ(g.status, 0) << g.err.constData();
    const Table gt = parseCsv(g.out);
    EXPECT_EQ(gt[0], (std::vector<QString>{"group", "parameter", "unit", "n", "mean", "sd"}));
    std::map<QString, std::map<QString, std::vector<QString>>> byGroup;
    for (size_t i = 1; i < gt.size(); ++i)
        byGroup[gt[i][0]][gt[i][1]] = gt[i];
    // demo names: 玉米 ×2, WHEAT, 水稻, SOY, 拟南芥, ARABID01 (each file once), then A,"B" and BARE.
    EXPECT_EQ(byGroup.size(), size_t(8));
    const auto &corn = byGroup.at(QStringLiteral("玉米")).at(QStringLiteral("F0_counts"));
    EXPECT_EQ(corn[3], "4");
    // F0 420, 380, 420, 380: mean 400, sample SD sqrt(4 · 400 / 3).
    EXPECT_EQ(corn[4].toDouble(), 400.0);
    EXPECT_DOUBLE_EQ(corn[5].toDouble(), std::sqrt(1600.0 / 3.0));
    // One measurement: an SD does not exist.
    const auto &bare = byGroup.at(QStringLiteral("BARE")).at(QStringLiteral("Area_counts_ms"));
    // BARE has no curve, so its area has no values: n is 0 and mean and sd are empty.
    EXPECT_EQ(bare[3], "0");
    EXPECT_EQ(bare[4], "");
    // BARE's F0 comes from its header, a single value, so the SD is empty.
    EXPECT_EQ(byGroup.at(QStringLiteral("BARE")).at(QStringLiteral("F0_counts"))[5], "");
    EXPECT_EQ(byGroup.at(QStringLiteral("玉米")).at(QStringLiteral("K_us"))[4], "270");

    // The long form: the same rows, the group column named as the long rows name it.
    const CliRun gl = runCli({QStringLiteral("jip"), f.demo, f.everyKind, QStringLiteral("--group-by"), QStringLiteral("name"),
                              QStringLiteral("--format"), QStringLiteral("long"), QStringLiteral("--k-time"), QStringLiteral("300")});
    ASSERT_EQ(gl.status, 0) << gl.err.constData();
    const Table glt = parseCsv(gl.out);
    // In the long form the group column is headed by the grouping key, name, instead of "group".
    EXPECT_EQ(glt[0], (std::vector<QString>{"name", "parameter", "unit", "n", "mean", "sd"}));
    ASSERT_EQ(glt.size(), gt.size());
    EXPECT_EQ(glt[1][1], "K_us");
    EXPECT_EQ(glt[1][4], "300");
}

TEST(CliJip, UsageErrorsAndHelp)
{
    Files f;
    struct Case { const char *name; QStringList args; int status; };
    const Case cases[] = {
        {"select with two files", {QStringLiteral("jip"), f.demo, f.demo, QStringLiteral("--select"), QStringLiteral("1")}, 2},
        {"bad format", {QStringLiteral("jip"), f.demo, QStringLiteral("--format"), QStringLiteral("xls")}, 2},
        {"bad group", {QStringLiteral("jip"), f.demo, QStringLiteral("--group-by"), QStringLiteral("kind")}, 2},
        {"missing file", {QStringLiteral("jip"), f.dir.filePath(QStringLiteral("none.bin"))}, 1},
        {"curves bad normalise", {QStringLiteral("curves"), f.demo, QStringLiteral("--normalise"), QStringLiteral("x")}, 2},
        {"K at 250 us", {QStringLiteral("jip"), f.demo, QStringLiteral("--k-time"), QStringLiteral("250")}, 2},
        {"curves K at 250 us", {QStringLiteral("curves"), f.demo, QStringLiteral("--k-time"), QStringLiteral("250")}, 2},
        {"table keeps a single file", {QStringLiteral("table"), f.demo, f.demo}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runCli(c.args).status, c.status);
    }
    const CliRun h = runCli({QStringLiteral("jip"), QStringLiteral("--help")});
    EXPECT_EQ(h.status, 0);
    for (const QualityFlagInfo &i : qualityFlagLegend())
        EXPECT_TRUE(h.out.contains(QByteArray(i.code.data(), qsizetype(i.code.size())))) << i.code;
}

TEST(CliJip, WritesTheFileGivenAsStandardOutputWould)
{
    Files f;
    for (const char *command : {"jip", "curves"}) {
        SCOPED_TRACE(command);
        const QString out = f.dir.filePath(QStringLiteral("out.csv"));
        const CliRun r = runCli({QString::fromLatin1(command), f.demo, f.everyKind, QStringLiteral("-o"), out});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // -o - sends the output to standard output, so both runs must give the same bytes.
        EXPECT_EQ(file.readAll(), runCli({QString::fromLatin1(command), f.demo, f.everyKind, QStringLiteral("-o"), QStringLiteral("-")}).out);
    }
    // A second file that cannot be read leaves no output file behind.
    const QString out = f.dir.filePath(QStringLiteral("broken.csv"));
    // The second input is missing, so the command fails after the first file has already been
    // read, yet it must not leave a partial output file.
    EXPECT_EQ(runCli({QStringLiteral("curves"), f.demo, f.dir.filePath(QStringLiteral("none.bin")), QStringLiteral("-o"), out}).status, 1);
    EXPECT_FALSE(QFile::exists(out));
}

// Every sample line of the raw CSV export (not the P700 lines A, B, C) is one row.
TEST(CliCurves, LongRowsCoverEveryRawExportSample)
{
    Files f;
    const CliRun r = runCli({QStringLiteral("curves"), f.everyKind, QStringLiteral("--format"), QStringLiteral("long")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const Table t = parseCsv(r.out);
    EXPECT_EQ(t[0], (std::vector<QString>{"file", "line", "name", "kind", "curve", "section", "time_us", "F"}));
    std::map<int, int> rowsPerLine;
    for (size_t i = 1; i < t.size(); ++i) {
        ASSERT_EQ(t[i].size(), size_t(8));
        bool ok = false;
        t[i][6].toUInt(&ok);
        EXPECT_TRUE(ok);
        // F must fit in 16 bits and time_us must be an unsigned integer, so both columns read as
        // numbers.
        EXPECT_LE(t[i][7].toUInt(&ok), 65535u);
        EXPECT_TRUE(ok);
        ++rowsPerLine[t[i][1].toInt()];
    }
    MeasurementBuffer buffer;
    everyKind().loadInto(buffer);
    RecordIndex index{};
    // The records are rebuilt from the same builder to get each record's offset for the raw
    // export.
    const ListBuild listed = buildRecordIndex(buffer, kCurrentVersion, index);
    ASSERT_EQ(listed.listed, kEveryKindRecords);
    for (int line = 0; line < listed.listed; ++line) {
        QByteArray raw;
        appendRawCsvRecord(raw, buffer, index[size_t(line)].offset);
        int samples = 0;
        for (const QByteArray &l : raw.split('\n'))
            if (QRegularExpression(QStringLiteral("^\\d+(us|ms|s),\\d+\r$")).match(QString::fromLatin1(l)).hasMatch())
                ++samples;
        // The header without a curve gets no rows (the raw export prints the next block).
        SCOPED_TRACE(line + 1);
        // The last record, the header without a curve, gets no rows. Its raw export would show the
        // next block, so its sample count is not used.
        EXPECT_EQ(rowsPerLine[line + 1], line + 1 == kEveryKindRecords ? 0 : samples);
    }
    // demo record 2: a 10-s OJIP curve, 208 samples, the last at 10 s.
    EXPECT_EQ(rowsPerLine[2], 208);
}

TEST(CliCurves, SectionsTimesAndVt)
{
    DataBuilder b;
    HeaderFields h;
    h.Kind = 2;
    h.F0 = 500;
    h.Fm = 2500;
    CurveSamples c{};
    // A flat curve of 1500 with a first sample of 500 and a tail of 2500 gives Vt = (F − 500) /
    // (2500 − 500), that is 0, 0.5 and 1.
    c.fill(1500);
    c[0] = 500;
    TailSamples tail{};
    tail.fill(2500);
    b.addHeader(h);
    b.addCurve(c, tail);
    // This cycle's tail is not exported, so the second curve gets only its 118 pulse rows.
    b.addCurve(c, tail);  // last cycle: its tail is not a measurement
    QTemporaryDir dir;
    const QString file = writeTemp(dir, QStringLiteral("k2.bin"), b.file());
    const CliRun r = runCli({QStringLiteral("curves"), file, QStringLiteral("--normalise"), QStringLiteral("vt")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const Table t = parseCsv(r.out);
    // Header + 118 pulse rows and 9 tail rows for cycle 1 + 118 pulse rows for cycle 2.
    ASSERT_EQ(t.size(), size_t(1 + 118 + 9 + 118));
    EXPECT_EQ(t[0].back(), "Vt");
    EXPECT_EQ(t[1][4], "1");
    EXPECT_EQ(t[1][5], "pulse");
    EXPECT_EQ(t[1][6], "10");
    EXPECT_EQ(t[1][8], "0");
    EXPECT_EQ(t[2][8], "0.5");
    EXPECT_EQ(t[119][5], "tail");
    // The first tail row is at 2,000,000 µs, and its F of 2500 equals Fm, so Vt is 1.
    EXPECT_EQ(t[119][6], "2000000");
    EXPECT_EQ(t[119][8], "1");
    EXPECT_EQ(t[128][4], "2");
    EXPECT_EQ(t.back()[6], "1000000");

    // Wide: one row per curve with its tail on the whole seconds of the extension times.
    const CliRun w = runCli({QStringLiteral("curves"), file, QStringLiteral("--format"), QStringLiteral("csv")});
    ASSERT_EQ(w.status, 0) << w.err.constData();
    const Table wt = parseCsv(w.out);
    ASSERT_EQ(wt.size(), size_t(3));
    // 6 fixed columns + 208 time columns. Each curve fills only the time columns it has samples
    // for.
    ASSERT_EQ(wt[0].size(), size_t(6 + 208));
    const auto col = columnsOf(wt[0]);
    EXPECT_EQ(wt[1][col.at("t_10us")], "500");
    EXPECT_EQ(wt[1][col.at("t_2000000us")], "2500");
    // A column can exist for a time that this curve has no sample at, so its cell is empty.
    EXPECT_EQ(wt[1][col.at("t_1100000us")], "");
    EXPECT_EQ(wt[2][col.at("t_2000000us")], "");
    EXPECT_EQ(wt[2][col.at("t_1000000us")], "1500");
}

TEST(CliCurves, VtIsEmptyWithoutVariableFluorescence)
{
    DataBuilder b;
    HeaderFields h;
    h.F0 = 500;
    h.Fm = 500;
    b.addHeader(h);
    b.addCurve({});
    QTemporaryDir dir;
    const CliRun r = runCli({QStringLiteral("curves"), writeTemp(dir, QStringLiteral("a.bin"), b.file()),
                             QStringLiteral("--normalise"), QStringLiteral("vt")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const Table t = parseCsv(r.out);
    // Header + 118 pulse rows. Fm − F0 is 0, so Vt has no value on any row.
    ASSERT_EQ(t.size(), size_t(119));
    for (size_t i = 1; i < t.size(); ++i)
        EXPECT_EQ(t[i].back(), "");
}

namespace {

// What R's read.csv and pandas' read_csv make of a column: numbers (an empty cell is
// NA/NaN and fits any), ISO date-times (after as.POSIXct / to_datetime), or text.
enum class ColumnType { Empty, Number, DateTime, Text };

ColumnType columnType(const Table &t, size_t c)
{
    // Empty cells are skipped, and the first non-empty cell sets the type. Any later cell of
    // another type makes the column Text. A column with no values stays Empty.
    ColumnType type = ColumnType::Empty;
    const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"));
    for (size_t i = 1; i < t.size(); ++i) {
        const QString &cell = t[i][c];
        if (cell.isEmpty())
            continue;
        const ColumnType here = isNumber(cell) ? ColumnType::Number : iso.match(cell).hasMatch() ? ColumnType::DateTime : ColumnType::Text;
        if (type != ColumnType::Empty && type != here)
            return ColumnType::Text;
        type = here;
    }
    return type;
}

// A clean OJIP record, and the same with an impossible date and a saturated top.
QByteArray ojipFile(bool flagged)
{
    DataBuilder b;
    HeaderFields h;
    // Both records are built from the same h, so the second differs only in the fields changed
    // below.
    addOjipRecord(b, h, {}, false);
    if (flagged) {
        h.Month = 13;
        h.Number = 2;
        const uint32_t at = addOjipRecord(b, h, {}, false);
        (void)at;
        // The second record's curve holds its maximum from 300 ms to 1 s.
        QByteArray body = b.file();
        // at is the value addOjipRecord returned for the second record. The curve position is
        // derived from it with the constants shown.
        const qsizetype curve = 256 + qsizetype(at) + 256 + 2;
        for (int j = 110; j < 118; ++j) {
            // Each sample is two bytes, low byte first, so samples 110 to 117 all hold 2000.
            body[curve + 2 * j] = char(0xD0);
            body[curve + 2 * j + 1] = char(0x07);  // 2000
        }
        return body;
    }
    return b.file();
}

} // namespace

TEST(CliJip, NoColumnChangesTypeBetweenAFlaggedAndAnUnflaggedFile)
{
    QTemporaryDir dir;
    const QString clean = writeTemp(dir, QStringLiteral("clean.bin"), ojipFile(false));
    const QString flagged = writeTemp(dir, QStringLiteral("flagged.bin"), ojipFile(true));
    for (const char *format : {"csv", "long"}) {
        SCOPED_TRACE(format);
        const CliRun a = runCli({QStringLiteral("jip"), clean, QStringLiteral("--format"), QString::fromLatin1(format)});
        const CliRun b = runCli({QStringLiteral("jip"), flagged, QStringLiteral("--format"), QString::fromLatin1(format)});
        ASSERT_EQ(a.status, 0) << a.err.constData();
        ASSERT_EQ(b.status, 0) << b.err.constData();
        const Table ta = parseCsv(a.out), tb = parseCsv(b.out);
        ASSERT_EQ(ta[0], tb[0]);
        const auto col = columnsOf(ta[0]);
        EXPECT_EQ(ta.back()[col.at("flags")], "OK");
        // The flagged record gets both PLATEAU and BADTIME, in that order.
        EXPECT_EQ(tb.back()[col.at("flags")], "PLATEAU;BADTIME");
        // The impossible date leaves its cell empty; the column stays date-times.
        EXPECT_EQ(tb.back()[col.at("time")], "");
        for (size_t c = 0; c < ta[0].size(); ++c) {
            const ColumnType x = columnType(ta, c), y = columnType(tb, c);
            // A column may be Empty in one file, but where both files have values, their types
            // must match.
            EXPECT_TRUE(x == y || x == ColumnType::Empty || y == ColumnType::Empty) << ta[0][c].toStdString();
        }
        EXPECT_EQ(columnType(ta, col.at("flags")), ColumnType::Text);
        EXPECT_EQ(columnType(tb, col.at("time")), ColumnType::DateTime);
    }
}

TEST(CliJip, KTimeAndACutFile)
{
    QTemporaryDir dir;
    const QByteArray whole = ojipFile(false);
    const QString file = writeTemp(dir, QStringLiteral("a.bin"), whole);
    const Table at300 = parseCsv(runCli({QStringLiteral("jip"), file, QStringLiteral("--k-time"), QStringLiteral("300")}).out);
    const Table at270 = parseCsv(runCli({QStringLiteral("jip"), file}).out);
    const auto col = columnsOf(at270[0]);
    EXPECT_EQ(at300[1][col.at("K_us")], "300");
    // Moving K from 270 to 300 µs changes Mo but leaves Fv/Fm alone.
    EXPECT_NE(at300[1][col.at("Mo_per_ms")], at270[1][col.at("Mo_per_ms")]);
    EXPECT_EQ(at300[1][col.at("Fv_Fm")], at270[1][col.at("Fv_Fm")]);

    // Cut after 100 curve samples: the rest reads 65535 but is no overflow.
    const QString cut = writeTemp(dir, QStringLiteral("cut.bin"), whole.left(256 + 256 + 2 + 200));
    const CliRun r = runCli({QStringLiteral("jip"), cut});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(r.err.contains("line 1: the curve runs past the end of the file")) << r.err.constData();
    const Table t = parseCsv(r.out);
    // The cut file still exits 0, with a warning on stderr. tFm has no value, and FK, read within
    // the first 100 samples, matches the whole file.
    EXPECT_EQ(t[1][col.at("flags")], "CUT;ABSENT");
    EXPECT_EQ(t[1][col.at("tFm_ms")], "");
    EXPECT_EQ(t[1][col.at("FK_counts")], at270[1][col.at("FK_counts")]);
    // The intact file gives no warning at all.
    EXPECT_TRUE(runCli({QStringLiteral("jip"), file}).err.isEmpty());
}

TEST(CliCurves, WCurvesNormaliseToKAndJ)
{
    // F0 500, Fj 1100; F270µs 800, F300µs 900; 650 elsewhere.
    DataBuilder b;
    HeaderFields h;
    h.F0 = 500;
    h.Fj = 1100;
    h.Fi = 1700;
    h.Fm = 2500;
    CurveSamples c{};
    c.fill(650);
    // Index 26 is the 270 µs sample and index 29 the 300 µs sample. At 10 µs F is 650: W_OK at 270
    // µs = (650 − 500) / (800 − 500) = 0.5, W_OK at 300 µs = 150 / 400 = 0.375, and W_OJ = 150 /
    // (1100 − 500) = 0.25.
    c[26] = 800;
    c[29] = 900;
    b.addHeader(h);
    b.addCurve(c);
    QTemporaryDir dir;
    const QString file = writeTemp(dir, QStringLiteral("w.bin"), b.file());
    struct Case { const char *norm, *kTime, *column, *at10us; };
    for (const Case &k : {Case{"wok", "270", "W_OK", "0.5"}, Case{"wok", "300", "W_OK", "0.375"}, Case{"woj", "270", "W_OJ", "0.25"}}) {
        SCOPED_TRACE(k.norm);
        const CliRun r = runCli({QStringLiteral("curves"), file, QStringLiteral("--normalise"), QString::fromLatin1(k.norm),
                                 QStringLiteral("--k-time"), QString::fromLatin1(k.kTime)});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        const Table t = parseCsv(r.out);
        EXPECT_EQ(t[0].back(), k.column);
        EXPECT_EQ(t[1].back(), k.at10us);
        const CliRun w = runCli({QStringLiteral("curves"), file, QStringLiteral("--normalise"), QString::fromLatin1(k.norm),
                                 QStringLiteral("--k-time"), QString::fromLatin1(k.kTime), QStringLiteral("--format"), QStringLiteral("csv")});
        // The wide format must give the same normalised value in its t_10us column.
        EXPECT_EQ(parseCsv(w.out)[1][columnsOf(parseCsv(w.out)[0]).at("t_10us")], k.at10us);
    }
}
