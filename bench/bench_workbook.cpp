// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli jip of 9999 records to an Excel workbook (the whole command, as a user
// runs it), beside the same to CSV; and the workbook writer alone on that table.
#include "data/csvtable.h"
#include "data/xlsxworkbook.h"
#include "sim/synthetic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// Times the command-line jip command on a file of 9999 synthetic records, writing a workbook and
// writing CSV, and times turning that CSV into a workbook in process. Bulk writes the input file
// into a temporary directory that the static in bulk() keeps alive for the whole process. All
// outputs go into that same directory. cli reports the output's size; the in-process benchmark
// parses the CSV into one sheet each round, encodes it and reports its cell count.
struct Bulk
{
    QTemporaryDir dir;
    QString bin = dir.filePath(QStringLiteral("bulk.bin"));
    Bulk()
    {
        QFile f(bin);
        f.open(QIODevice::WriteOnly);
        // The QFile closes when the constructor returns, so the file is complete before any run
        // reads it.
        f.write(bulkData(9999).file());
    }
};

const Bulk &bulk()
{
    static const Bulk b;
    return b;
}

bool runJip(const QString &out)
{
    QProcess p;
    p.start(QStringLiteral(CORVANE_CLI_PATH), {QStringLiteral("jip"), bulk().bin, QStringLiteral("-o"), out});
    p.waitForFinished(120000);
    // A crash, a timeout or a nonzero exit code all count as failure.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void cli(benchmark::State &state, const QString &name)
{
    // The two command-line benchmarks differ only in this output name's extension.
    const QString out = QDir(bulk().dir.path()).filePath(name);
    for (auto _ : state)
        if (!runJip(out))
            state.SkipWithError("corvane-cli jip failed");
    state.counters["bytes"] = double(QFileInfo(out).size());
}

} // namespace

static void BM_CliJip9999ToXlsx(benchmark::State &state) { cli(state, QStringLiteral("j.xlsx")); }
static void BM_CliJip9999ToCsv(benchmark::State &state) { cli(state, QStringLiteral("j.csv")); }
BENCHMARK(BM_CliJip9999ToXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliJip9999ToCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_XlsxOfJip9999(benchmark::State &state)
{
    const QString csvPath = QDir(bulk().dir.path()).filePath(QStringLiteral("table.csv"));
    // The CSV is made by the tool itself before timing, so the in-process benchmark converts
    // exactly what the command writes.
    if (!runJip(csvPath)) {
        state.SkipWithError("corvane-cli jip failed");
        return;
    }
    QFile f(csvPath);
    f.open(QIODevice::ReadOnly);
    const QByteArray csv = f.readAll();
    CellTyping typing;
    // Columns headed file, name, kind, time or flags are marked as text; the column index is
    // ignored.
    typing.isText = [](int, const QString &h) {
        return h == QLatin1String("file") || h == QLatin1String("name") || h == QLatin1String("kind") ||
               h == QLatin1String("time") || h == QLatin1String("flags");
    };
    qint64 cells = 0;
    for (auto _ : state) {
        // Parsing sits inside the loop, so each round times the CSV parse as well as the encoding.
        const std::vector<SheetTable> sheets{sheetFromCsv(csv, ',', QStringLiteral("jip"), typing)};
        QByteArray bytes;
        // An empty result from xlsxBytes is taken as success; any text returned marks the round as
        // failed.
        if (!xlsxBytes(sheets, bytes).isEmpty())
            state.SkipWithError("the workbook was not written");
        // Cells are rows times columns, for example 3 rows of 4 columns count 12.
        cells = qint64(sheets[0].rows.size() * sheets[0].columns.size());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["cells"] = double(cells);
}
BENCHMARK(BM_XlsxOfJip9999)->Unit(benchmark::kMillisecond)->UseRealTime();
