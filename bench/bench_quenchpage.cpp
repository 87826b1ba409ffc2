// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's "淬灭分析" page: ticking the 61st line while it shows, until the window is
// drawn again with the table and the chart (budget: under 50 ms), and switching the
// chart between NPQ and Y(II).
#include "sim/synthetic.h"
#include "tests/support/scripteddialogs.h"
#include "ui/unit2quenchpage.h"
#include "ui/windows.h"
#include "ui_Unit2.h"

#include <QTableView>

#include <benchmark/benchmark.h>

#include <vector>

using namespace corvane;

namespace {

// 61 pulse-transient runs of 60 pulses (10 minutes of actinic light each) as "查  看"
// leaves them after an upload; 60 ticked, the quenching page showing.
struct QuenchPageFixture
{
    QuenchPageFixture()
    {
        DataBuilder b;
        HeaderFields h;
        std::vector<uint16_t> pulses(60), steady(60);
        for (int i = 0; i < 61; ++i) {
            h.Number = uint16_t(i + 1);
            h.F0 = uint16_t(400 + i);
            h.Fm = uint16_t(2000 + 4 * i);
            h.F0P = uint16_t(380 + i);
            h.FmP = uint16_t(1200 + 3 * i);
            h.Fs = uint16_t(600 + i);
            for (size_t k = 0; k < pulses.size(); ++k) {
                // Fm' falls towards about 60 % of Fm as NPQ builds up; Fs settles likewise.
                const double settled = 1.0 - 0.4 * (1.0 - 1.0 / (1.0 + 0.1 * double(k)));
                pulses[k] = uint16_t(h.Fm * settled);
                steady[k] = uint16_t(700 * settled + i);
            }
            addQuenchingRunRecord(b, h, pulses, steady);
        }
        b.loadInto(state->MeasurementBuffer);
        state->VersionMarker = kCurrentVersion;
        state->ReportTotal = b.size() / 64;
        state->UploadedDataPresent = true;
        windows = std::make_unique<Windows>(*state, &dialogs);
        windows->form2.show();
        ui = windows->form2.ui();
        ui->PageControl1->setCurrentWidget(&windows->form2.quenchPage());
        for (int i = 0; i < 60; ++i)
            tick(i, true);
        benchmark::DoNotOptimize(windows->form2.grab());
    }

    void tick(int line, bool on)
    {
        QAbstractItemModel *lines = ui->ChkListBox1->model();
        lines->setData(lines->index(line, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    test::ScriptedDialogs dialogs;
    std::unique_ptr<Windows> windows;
    Ui::TForm2 *ui = nullptr;
};

} // namespace

static void BM_TickThe61stLineWithTheQuenchPageShown(benchmark::State &st)
{
    QuenchPageFixture f;
    for (auto _ : st) {
        f.tick(60, true);
        benchmark::DoNotOptimize(f.windows->form2.grab());
        st.PauseTiming();
        f.tick(60, false);
        st.ResumeTiming();
    }
    f.tick(60, true);
    const QuenchPage &page = f.windows->form2.quenchPage();
    if (page.table()->model()->rowCount() != 61 || page.plot().curves.size() != 61)
        st.SkipWithError("the page does not show the 61 lines");
}
BENCHMARK(BM_TickThe61stLineWithTheQuenchPageShown)->Unit(benchmark::kMillisecond);

static void BM_SwitchNpqAndYIIOf61(benchmark::State &st)
{
    QuenchPageFixture f;
    f.tick(60, true);
    QuenchPage &page = f.windows->form2.quenchPage();
    bool yii = false;
    for (auto _ : st) {
        yii = !yii;
        page.chooseChart(yii ? QuenchChartView::YII : QuenchChartView::Npq);
        benchmark::DoNotOptimize(f.windows->form2.grab());
    }
}
BENCHMARK(BM_SwitchNpqAndYIIOf61)->Unit(benchmark::kMillisecond);
