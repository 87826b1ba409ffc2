// SPDX-License-Identifier: GPL-3.0-or-later
// Treatment statistics over 9999 OJIP records in 20 groups (CK and T01–T19, named with
// a trailing leaf number so that --group-by stem has work to do): the comparison alone,
// and corvane-cli compare end to end, process start and file reading included.
#include "analysis/grouping.h"
#include "analysis/treatmentdata.h"
#include "data/appstate.h"
#include "data/datafile.h"
#include "data/gbk.h"
#include "data/record.h"
#include "data/recordindex.h"
#include "sim/synthetic.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

using namespace corvane;

namespace {

// Records are assigned to groups by i % kGroups, so of the 9999 records (20 × 499 + 19) groups 0
// to 18 get 500 each and group 19 gets 499.
constexpr int kGroups = 20;

const QByteArray &trialFile()
{
    // Built once, on the first call, and shared by all three benchmarks, so generating the file is
    // never part of the timing.
    static const QByteArray file = [] {
        DataBuilder b;
        HeaderFields h;
        for (int i = 0; i < kMaxListed; ++i) {
            const int g = i % kGroups;
            h.Number = uint16_t(i + 1);
            // Example: i = 43 gives g = 3, leaf 43 / 20 % 100 = 2 and the name T03-2; the leaf
            // wraps at 100 because i / kGroups runs up to 499.
            h.Name = (g == 0 ? QByteArray("CK") : "T" + QByteArray::number(g).rightJustified(2, '0')) + "-"
                     + QByteArray::number(i / kGroups % 100);
            // Groups differ by 1 % each, leaves within a group by up to 0.5 %.
            const double s = (1.0 + 0.01 * g) * (1.0 + 0.0001 * (i / kGroups % 50));
            // Because kGroups is even, i % 2 equals g % 2: CK and the even-numbered treatments get
            // false for every record, the odd-numbered ones true.
            addOjipRecord(b, h, {400 * s, 900 * s, 1400 * s, 2000 * s}, i % 2 == 1);
        }
        return b.file();
    }();
    return file;
}

} // namespace

static void BM_CompareOf9999In20Groups(benchmark::State &state)
{
    auto s = std::make_unique<AppState>();
    loadDataFile(QByteArrayView(trialFile()), s->MeasurementBuffer);
    // The index is built once, outside the timed loop, so only grouping and comparing are
    // measured; b.listed is the number of records it lists.
    const ListBuild b = buildRecordIndex(s->MeasurementBuffer, kCurrentVersion, s->RecordIndex);
    for (auto _ : state) {
        // Fresh on every iteration, so each pass assigns group indices from scratch instead of
        // finding them already known.
        GroupList groups;
        TreatmentData data;
        for (int i = 0; i < b.listed; ++i) {
            const uint32_t offset = s->RecordIndex[size_t(i)].offset;
            // The name is decoded from GBK before its stem is taken; records whose stems match
            // share one group index.
            const size_t g = groups.indexOf(nameStem(fromGbk(RecordHeader(s->MeasurementBuffer, offset).Name())));
            data.add(g, s->MeasurementBuffer, offset);
        }
        const auto r = compareTreatments(data, 0, 0.05);
        benchmark::DoNotOptimize(r.data());
        // Fails the run when the stems did not merge into exactly 20 groups, for instance when
        // leaf numbers were left in the names.
        if (groups.names().size() != kGroups)
            state.SkipWithError("not 20 groups");
    }
    state.counters["records"] = double(b.listed);
}
BENCHMARK(BM_CompareOf9999In20Groups)->Unit(benchmark::kMillisecond);

static void runCompare(benchmark::State &state, const QStringList &options, const QString &out)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("trial.bin"));
    QFile f(bin);
    f.open(QIODevice::WriteOnly);
    f.write(trialFile());
    f.close();
    const QString path = dir.filePath(out);
    // The child's own CPU time as well: on a shared machine the wall time is mostly waiting.
    rusage before{};
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, so the difference
    // between before and after covers the runs made in this loop.
    getrusage(RUSAGE_CHILDREN, &before);
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(CORVANE_CLI_PATH),
                QStringList{QStringLiteral("compare"), bin, QStringLiteral("--group-by"), QStringLiteral("stem")} + options
                    + QStringList{QStringLiteral("-o"), path});
        p.waitForFinished(120000);
        // A crashed child gives CrashExit, and then its exit code means nothing, so both values
        // are checked.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            state.SkipWithError("corvane-cli failed");
    }
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    // Example: 1 s and 500000 µs give 1500 ms.
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    const double cpu = ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime);
    state.counters["child_cpu_ms"] = cpu / double(state.iterations());
    state.counters["bytes"] = double(QFile(path).size());
}

static void BM_CliCompareLongOf9999In20Groups(benchmark::State &state)
{
    runCompare(state, {QStringLiteral("--format"), QStringLiteral("long")}, QStringLiteral("c.csv"));
}
BENCHMARK(BM_CliCompareLongOf9999In20Groups)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CliCompareWorkbookOf9999In20Groups(benchmark::State &state)
{
    // No --format is passed, so the tool's default applies; only the output name ends in .xlsx.
    runCompare(state, {}, QStringLiteral("c.xlsx"));
}
BENCHMARK(BM_CliCompareWorkbookOf9999In20Groups)->Unit(benchmark::kMillisecond)->UseRealTime();
