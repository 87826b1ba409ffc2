// SPDX-License-Identifier: GPL-3.0-or-later
// The JIP-test set of 9999 records, and corvane-cli curves --format long on a file of
// 9999 records (about 2.3 million sample rows).
#include "analysis/jiptest.h"
#include "data/appstate.h"
#include "data/datafile.h"
#include "data/recordindex.h"
#include "sim/synthetic.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvane;

namespace {

// Times the JIP test over every listed record of one synthetic file, and times the command-line
// tool writing long-format curves and the JIP table from that same file. bulkFile builds the file
// bytes on its first call and hands the same bytes to each benchmark, so building them is paid
// once per process. The in-process benchmark loads the bytes into a fresh state and indexes them
// before timing starts. runCli writes them to a temporary file, runs the tool once per round and
// counts the output's lines after the last round.
const QByteArray &bulkFile()
{
    static const QByteArray file = bulkData(kMaxListed).file();
    return file;
}

} // namespace

// The whole set (K at 270 µs, the steps found on the curve, every flag); budget 20 ms.
static void BM_JipSetOf9999(benchmark::State &state)
{
    auto s = std::make_unique<AppState>();
    loadDataFile(QByteArrayView(bulkFile()), s->MeasurementBuffer);
    // b.listed bounds the timed loop, so records the index did not list are never tested.
    const ListBuild b = buildRecordIndex(s->MeasurementBuffer, kCurrentVersion, s->RecordIndex);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < b.listed; ++i) {
            const JipSet set = jipTest(s->MeasurementBuffer, s->RecordIndex[size_t(i)].offset);
            // value_or adds 0 for a record without PIabs; summing one value per set keeps each
            // jipTest call from being optimised away.
            sum += set[JipParam::PIabs].value_or(0.0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["records"] = double(b.listed);
}
BENCHMARK(BM_JipSetOf9999)->Unit(benchmark::kMillisecond);

static void runCli(benchmark::State &state, const QStringList &args, const QString &out)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bulk.bin"));
    QFile f(bin);
    f.open(QIODevice::WriteOnly);
    f.write(bulkFile());
    f.close();
    const QString path = dir.filePath(out);
    for (auto _ : state) {
        QProcess p;
        // The subcommand comes first, then the input path, then the remaining options, then the
        // output; for example {"curves", "--format", "long"} runs curves bulk.bin --format long -o
        // c.csv.
        p.start(QStringLiteral(CORVANE_CLI_PATH), QStringList{args[0], bin} + args.mid(1) + QStringList{QStringLiteral("-o"), path});
        // The wait is capped at 120000 ms, two minutes per round.
        p.waitForFinished(120000);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            state.SkipWithError("corvane-cli failed");
    }
    QFile result(path);
    result.open(QIODevice::ReadOnly);
    qint64 lines = 0;
    while (!result.atEnd()) {
        // Reading in 1 MiB chunks counts newlines without holding the whole output in memory at
        // once.
        const QByteArray chunk = result.read(1 << 20);
        lines += chunk.count('\n');
    }
    // The newline count less one, so a single header line is not counted as a row.
    state.counters["rows"] = double(lines - 1);
    state.counters["bytes"] = double(result.size());
}

static void BM_CliCurvesLongOf9999(benchmark::State &state)
{
    runCli(state, {QStringLiteral("curves"), QStringLiteral("--format"), QStringLiteral("long")}, QStringLiteral("c.csv"));
}
// Real time is used because the work runs in a child process, whose CPU time this process's timer
// would not see.
BENCHMARK(BM_CliCurvesLongOf9999)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CliJipOf9999(benchmark::State &state)
{
    runCli(state, {QStringLiteral("jip")}, QStringLiteral("j.csv"));
}
BENCHMARK(BM_CliJipOf9999)->Unit(benchmark::kMillisecond)->UseRealTime();
