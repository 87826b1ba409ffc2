// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's "JIP参数" page: ticking the 61st line while it shows, until the window
// is drawn again with the table and both pictures (budget: under 50 ms), and choosing
// another control; the table save of 9999 lines as a workbook (budget: under a second).
#include "bench/jipfixture.h"
#include "bench/viewerbench.h"
#include "sim/synthetic.h"
#include "data/recordindex.h"
#include "data/xlsxworkbook.h"
#include "ui/jiptablefile.h"
#include "ui/unit2jippage.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// 61 OJIP records, every other one of ten seconds (208 samples), as "查  看" leaves them
// after an upload; 60 ticked, the first the control, the JIP page showing.
struct JipPageFixture : bench::ViewerBench
{
    JipPageFixture()
    {
        DataBuilder b;
        bench::addScaledOjipRecords(b, 61);
        enter(b, [](TForm2 &f) -> QWidget & { return f.jipPage(); }, 60);
        windows->form2.jipPage().chooseControl(0);
        draw();
    }
};

} // namespace

static void BM_TickThe61stLineWithTheJipPageShown(benchmark::State &st)
{
    JipPageFixture f;
    f.timeTick(st, 60);
    if (f.windows->form2.jipPage().table()->model()->rowCount() != 61)
        st.SkipWithError("the table does not hold the 61 lines");
}
BENCHMARK(BM_TickThe61stLineWithTheJipPageShown)->Unit(benchmark::kMillisecond);

static void BM_ChooseAnotherControlOf61(benchmark::State &st)
{
    JipPageFixture f;
    f.tick(60, true);
    JipPage &page = f.windows->form2.jipPage();
    page.chooseCurveView(VtView::DeltaVt);
    page.chooseTableView(JipTableView::Relative);
    int c = 0;
    for (auto _ : st) {
        page.chooseControl(c = (c + 1) % 61);
        f.draw();
    }
}
BENCHMARK(BM_ChooseAnotherControlOf61)->Unit(benchmark::kMillisecond);

// Choosing the other K time recomputes the 61 sets and redraws the page, here with the
// L band (ΔW_OK) on the chart.
static void BM_ChooseKTimeOf61WithTheLBand(benchmark::State &st)
{
    JipPageFixture f;
    f.tick(60, true);
    JipPage &page = f.windows->form2.jipPage();
    page.chooseCurveView(VtView::DeltaWok);
    bool at300 = false;
    for (auto _ : st) {
        at300 = !at300;
        page.chooseKTime(at300 ? KTime::At300us : KTime::At270us);
        f.draw();
    }
    page.chooseKTime(KTime::At270us);
}
BENCHMARK(BM_ChooseKTimeOf61WithTheLBand)->Unit(benchmark::kMillisecond);

namespace {

// 9999 ticked lines of the JIP page compared with the first, as the table save sees them.
struct JipTable9999
{
    JipTable9999()
    {
        DataBuilder b;
        bench::addScaledOjipRecords(b, 9999);
        b.loadInto(state->MeasurementBuffer);
        const ListBuild build = buildRecordIndex(state->MeasurementBuffer, kCurrentVersion, state->RecordIndex);
        std::vector<int> lines(size_t(build.listed));
        for (int i = 0; i < build.listed; ++i) {
            lines[size_t(i)] = i;
            state->RecordIndex[size_t(i)].colour = 0x102030u + uint32_t(i);
            names.push_back(QStringLiteral("LEAF%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        }
        cmp.build(state->MeasurementBuffer, state->RecordIndex, lines);
        cmp.setControl(0);
    }

    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    JipComparison cmp;
    std::vector<QString> names;
};

JipTable9999 &table9999()
{
    static JipTable9999 t;
    return t;
}

} // namespace

// The save's part on the GUI thread: the lines' texts and values taken from the page.
static void BM_JipTableValuesOf9999(benchmark::State &st)
{
    JipTable9999 &t = table9999();
    for (auto _ : st)
        benchmark::DoNotOptimize(
            jipTableData(t.cmp, t.names, t.state->MeasurementBuffer, QStringLiteral("tmp.bin"), t.names[0]));
}
BENCHMARK(BM_JipTableValuesOf9999)->Unit(benchmark::kMillisecond);

// The worker's part of "Excel工作簿": the values and ratio sheets and about, encoded.
static void BM_JipWorkbookOf9999(benchmark::State &st)
{
    JipTable9999 &t = table9999();
    const JipTableData data = jipTableData(t.cmp, t.names, t.state->MeasurementBuffer, QStringLiteral("tmp.bin"), t.names[0]);
    for (auto _ : st) {
        QByteArray bytes;
        if (!xlsxBytes(jipWorkbookSheets(data), bytes).isEmpty())
            st.SkipWithError("the workbook was not written");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_JipWorkbookOf9999)->Unit(benchmark::kMillisecond)->UseRealTime();
