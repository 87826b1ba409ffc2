// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli curves on the largest single record there is: one pulse-transient record
// of 32 767 blocks, 4.2 million rows. The rows are streamed, so the process's peak
// memory (counter peak_MB, from the child's rusage) stays under 64 MB.
#include "data/filewrite.h"
#include "sim/synthetic.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs corvane-cli with `args`; its peak resident set in kB, or -1 when it failed.
long runForPeak(const QList<QByteArray> &args)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char *> argv{const_cast<char *>(CORVANE_CLI_PATH)};
        for (const QByteArray &a : args)
            argv.push_back(const_cast<char *>(a.constData()));
        argv.push_back(nullptr);
        ::execv(CORVANE_CLI_PATH, argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void BM_CurvesOfOneRecordOf32767Blocks(benchmark::State &state, const char *format)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("long.bin"));
    if (corvane::writeFile(bin, corvane::longPulseTransientData(int(corvane::kBlockPositions) - 2).file(true))) {
        state.SkipWithError("cannot write the data file");
        return;
    }
    const QByteArray out = QFile::encodeName(dir.filePath(QStringLiteral("curves.csv")));
    long peak = 0;
    for (auto _ : state) {
        const long kb = runForPeak({"curves", QFile::encodeName(bin), "--format", format, "-o", out});
        if (kb < 0) {
            state.SkipWithError("corvane-cli curves failed");
            return;
        }
        peak = std::max(peak, kb);
    }
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["file_MB"] = double(QFile(QFile::decodeName(out)).size()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK_CAPTURE(BM_CurvesOfOneRecordOf32767Blocks, long, "long")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_CurvesOfOneRecordOf32767Blocks, csv, "csv")->Unit(benchmark::kMillisecond)->Iterations(1);
