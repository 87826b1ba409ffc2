// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's "淬灭分析" page: ticking the 61st line while it shows, until the window is
// drawn again with the table and the chart (budget: under 50 ms), and switching the
// chart between NPQ and Y(II).
#include "bench/viewerbench.h"
#include "sim/synthetic.h"
#include "ui/unit2quenchpage.h"

#include <QTableView>

#include <benchmark/benchmark.h>

#include <vector>

using namespace corvane;

namespace {

// 61 pulse-transient runs of 60 pulses (10 minutes of actinic light each) as "查  看"
// leaves them after an upload; 60 ticked, the quenching page showing.
struct QuenchPageFixture : bench::ViewerBench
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
        enter(b, [](TForm2 &f) -> QWidget & { return f.quenchPage(); }, 60);
        draw();
    }
};

} // namespace

static void BM_TickThe61stLineWithTheQuenchPageShown(benchmark::State &st)
{
    QuenchPageFixture f;
    f.timeTick(st, 60);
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
        f.draw();
    }
}
BENCHMARK(BM_SwitchNpqAndYIIOf61)->Unit(benchmark::kMillisecond);
