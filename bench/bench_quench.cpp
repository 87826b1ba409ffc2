// SPDX-License-Identifier: GPL-3.0-or-later
// The quenching analysis of 9999 pulse-transient records of two pulses each (the most
// records the list holds, with every block of the buffer but a few in use): the
// record-level sets alone, the sets with every step, and corvane-cli quench on the file.
#include "analysis/quenching.h"
#include "data/appstate.h"
#include "data/datafile.h"
#include "data/recordindex.h"
#include "sim/synthetic.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace corvane;

namespace {

// Benchmarks the quenching analysis on a file of pulse-transient records built once per process:
// record-level value sets, full records with their per-pulse steps, and the command-line quench
// command in two output formats. runsFile builds the bytes on first use; listedRuns loads them
// into a fresh AppState and indexes them, returning the listed count that bounds each loop. The
// in-process loops sum one value per record or step so the work cannot be dropped. The
// command-line benchmark writes the bytes to a temporary file and reports the size of the output
// left by the last round.
const QByteArray &runsFile()
{
    // The immediately invoked lambda runs once, on the first call, and its result initialises the
    // static.
    static const QByteArray file = [] {
        DataBuilder b;
        HeaderFields h;
        h.Name = "RUN";
        h.F0 = 400;
        h.Fm = 2000;
        h.F0P = 350;
        h.FmP = 1500;
        h.Fs = 800;
        // The header fields are set once and reused; only Number changes from record to record.
        for (int i = 0; i < kMaxListed; ++i) {
            h.Number = uint16_t(i + 1);
            // The second pulse's value cycles through 1400 to 1699 every 300 records: record 0
            // gets 1400, record 299 gets 1699, record 300 gets 1400 again.
            const uint16_t m = uint16_t(1400 + i % 300);
            addQuenchingRunRecord(b, h, std::vector<uint16_t>{2000, m}, std::vector<uint16_t>{700, 650});
        }
        return b.file();
    }();
    return file;
}

// Keeps the loaded state and its listed count together, so each benchmark gets both from one call.
struct Listed
{
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    int listed = 0;
};

std::unique_ptr<Listed> listedRuns()
{
    auto l = std::make_unique<Listed>();
    loadDataFile(QByteArrayView(runsFile()), l->state->MeasurementBuffer);
    // Records beyond the listed count are left out of every loop below.
    l->listed = buildRecordIndex(l->state->MeasurementBuffer, kCurrentVersion, l->state->RecordIndex).listed;
    return l;
}

} // namespace

static void BM_QuenchSetsOf9999(benchmark::State &state)
{
    const auto l = listedRuns();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < l->listed; ++i) {
            const std::optional<QuenchValues> v = quenchSet(l->state->MeasurementBuffer, l->state->RecordIndex[size_t(i)].offset);
            // value_or adds 0 when YNPQ is absent, so the sum still depends on every set.
            sum += (*v)[QuenchParam::YNPQ].value_or(0.0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["records"] = double(l->listed);
}
BENCHMARK(BM_QuenchSetsOf9999)->Unit(benchmark::kMillisecond);

static void BM_QuenchRecordsWithStepsOf9999(benchmark::State &state)
{
    const auto l = listedRuns();
    size_t steps = 0;
    for (auto _ : state) {
        double sum = 0;
        // Resetting per round makes the steps counter describe one pass, not all rounds together.
        steps = 0;
        for (int i = 0; i < l->listed; ++i) {
            const std::optional<QuenchRecord> r = quenchRecord(l->state->MeasurementBuffer, l->state->RecordIndex[size_t(i)].offset);
            sum += r->record[QuenchParam::YNPQ].value_or(0.0);
            for (const QuenchStep &s : r->steps)
                sum += s.values[QuenchParam::NPQ].value_or(0.0);
            steps += r->steps.size();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["records"] = double(l->listed);
    // steps holds the total from the last round only.
    state.counters["steps"] = double(steps);
}
BENCHMARK(BM_QuenchRecordsWithStepsOf9999)->Unit(benchmark::kMillisecond);

static void BM_CliQuenchOf9999(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("runs.bin"));
    QFile f(bin);
    f.open(QIODevice::WriteOnly);
    f.write(runsFile());
    f.close();
    const QString out = dir.filePath(QStringLiteral("q.csv"));
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(CORVANE_CLI_PATH), {QStringLiteral("quench"), bin, QStringLiteral("--format"),
                                                   QString::fromLatin1(state.range(0) ? "long" : "csv"),
                                                   QStringLiteral("-o"), out});
        p.waitForFinished(120000);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            state.SkipWithError("corvane-cli failed");
    }
    state.counters["bytes"] = double(QFile(out).size());
}
// Each format is registered as its own run, named by the long argument.
BENCHMARK(BM_CliQuenchOf9999)->Arg(0)->Arg(1)->ArgName("long")->Unit(benchmark::kMillisecond)->UseRealTime();
