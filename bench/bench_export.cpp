// SPDX-License-Identifier: GPL-3.0-or-later
// Raw CSV export of a full list: 9999 OJIP records with extension blocks, about
// 2.1 million lines, written the way the viewer writes it.
#include "data/rawexport.h"
#include "data/filewrite.h"
#include "data/recordindex.h"
#include "sim/synthetic.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>

using namespace corvane;

namespace {

// Holds the buffer, its index and every listed line number, so an export covers the whole list in
// index order.
struct FullList
{
    std::unique_ptr<MeasurementBuffer> buffer = std::make_unique<MeasurementBuffer>();
    std::unique_ptr<RecordIndex> index = std::make_unique<RecordIndex>();
    std::vector<int> lines;

    // The first and last OJIP levels cycle over 50 and 110 values so the records differ: i = 123
    // gives 423 and 2013.
    FullList()
    {
        DataBuilder b;
        HeaderFields h;
        h.Name = "BULK";
        h.OjipSeconds = 2;
        for (int i = 0; i < kMaxListed; ++i) {
            h.Number = uint16_t(i + 1);
            addOjipRecord(b, h, OjipShape{400.0 + i % 50, 900, 1400, 2000.0 + i % 110}, true);
        }
        b.loadInto(*buffer);
        // The list is sized to the number of records listed and filled with 0, 1, 2, … by iota.
        lines.resize(size_t(buildRecordIndex(*buffer, kCurrentVersion, *index).listed));
        std::iota(lines.begin(), lines.end(), 0);
    }
};

const FullList &fullList()
{
    // Built on the first call and kept for later runs, so the 9999 records are never built inside
    // the timing.
    static const FullList l;
    return l;
}

} // namespace

static void BM_RawCsvOf9999OjipRecords(benchmark::State &state)
{
    const FullList &l = fullList();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raw.csv"));
    qsizetype lineCount = 0;
    for (auto _ : state) {
        const QByteArray csv = rawCsvBytes(*l.buffer, *l.index, l.lines);
        // An empty result means the write succeeded; anything else ends the run with an error.
        if (!writeFileAtomically(path, csv).isEmpty())
            state.SkipWithError("write failed");
        // Only the last iteration's count is kept, since every iteration writes the same bytes.
        lineCount = csv.count('\n');
    }
    state.counters["lines"] = double(lineCount);
}
BENCHMARK(BM_RawCsvOf9999OjipRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// The write alone, temporary file, fsync and rename included, over an existing file.
static void BM_WriteFileAtomically(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    const QByteArray bytes(qsizetype(state.range(0)), 'x');
    for (auto _ : state) {
        if (!writeFileAtomically(path, bytes).isEmpty())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
// The three sizes are 1 KiB, 8 MiB (8 << 20 = 8 388 608 bytes) and 64 MiB.
BENCHMARK(BM_WriteFileAtomically)->Arg(1 << 10)->Arg(8 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
