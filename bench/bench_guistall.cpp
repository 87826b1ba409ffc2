// SPDX-License-Identifier: GPL-3.0-or-later
// How long the viewer's GUI thread stalls while it opens a full file of 9999 records
// and while it saves all of an upload that fills the buffer (written, fsync'ed and
// renamed). A 1-ms timer ticks from the click until the result shows; the longest gap
// between two ticks is the longest time the window did not answer. The click itself
// is handled inside the loop, so work done in the handler counts as a stall.
#include "sim/synthetic.h"
#include "tests/support/scripteddialogs.h"
#include "ui/windows.h"
#include "ui_Unit2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace corvane;

namespace {

// Runs the event loop from `click` until `done`, and returns the longest gap between
// two ticks of a 1-ms timer in that time, in milliseconds.
double longestStallMs(const std::function<void()> &click, const std::function<bool()> &done)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
        if (done())
            loop.quit();
    });
    QTimer::singleShot(0, click);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    clock.start();
    tick.start();
    loop.exec();
    worst = std::max(worst, clock.nsecsElapsed() - last);
    return double(worst) / 1e6;
}

struct Fixture
{
    Fixture()
    {
        bulk = bulkData(kMaxListed);
        path = dir.filePath(QStringLiteral("bulk.bin"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bulk.file());
        f.close();
    }

    QTemporaryDir dir;
    DataBuilder bulk;
    QString path;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    test::ScriptedDialogs dialogs;
    std::unique_ptr<Windows> windows;
};

// On a shared machine the scheduler alone stalls a thread now and then: the median
// run tells the program's own stall, the worst run what a user may meet.
void report(benchmark::State &state, std::vector<double> stalls)
{
    if (stalls.empty())
        return;
    std::sort(stalls.begin(), stalls.end());
    state.counters["median_stall_ms"] = stalls[stalls.size() / 2];
    state.counters["worst_stall_ms"] = stalls.back();
}

} // namespace

static void BM_StallWhileOpening9999Records(benchmark::State &state)
{
    Fixture f;
    f.windows = std::make_unique<Windows>(*f.state, &f.dialogs);
    TForm2 &form = f.windows->form2;
    form.show();
    std::vector<double> stalls;
    for (auto _ : state) {
        form.ui()->Label1->clear();  // filled again once the file is shown
        f.dialogs.openAnswers.push_back(f.path);
        const double stall = longestStallMs([&] { form.BtnOpenClick(); },
                                            [&] { return !form.ui()->Label1->text().isEmpty(); });
        stalls.push_back(stall);
    }
    report(state, stalls);
    if (form.ui()->ChkListBox1->model()->rowCount() != kMaxListed || !f.dialogs.errors.empty())
        state.SkipWithError("not opened");
}
BENCHMARK(BM_StallWhileOpening9999Records)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_StallWhileSavingAll(benchmark::State &state)
{
    Fixture f;
    f.bulk.loadInto(f.state->MeasurementBuffer);
    f.state->VersionMarker = kCurrentVersion;
    f.state->ReportTotal = f.bulk.size() / 64;
    f.state->UploadedDataPresent = true;
    f.windows = std::make_unique<Windows>(*f.state, &f.dialogs);
    TForm2 &form = f.windows->form2;
    form.show();
    const QString target = f.dir.filePath(QStringLiteral("all.bin"));
    std::vector<double> stalls;
    for (auto _ : state) {
        form.ui()->BtnSaveAll->setEnabled(true);  // disabled again once the file is saved
        f.dialogs.saveAnswers.push_back({target, 0, {}});
        const double stall = longestStallMs([&] { form.BtnSaveAllClick(); },
                                            [&] { return !form.ui()->BtnSaveAll->isEnabled(); });
        stalls.push_back(stall);
    }
    report(state, stalls);
    if (QFileInfo(target).size() != f.bulk.size() + 256 || !f.dialogs.errors.empty())
        state.SkipWithError("not saved");
}
BENCHMARK(BM_StallWhileSavingAll)->Unit(benchmark::kMillisecond)->UseRealTime();
