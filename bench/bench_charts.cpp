// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the viewer's chart and rendering it to an image, offscreen: the list view
// with 61 ticked ten-second OJIP records, and all 61 pulse curves of one record.
#include "bench/viewerbench.h"
#include "charts/curvechart.h"
#include "data/record.h"
#include "sim/synthetic.h"
#include "ui/windows.h"
#include "ui_Unit2.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// The viewer shown at its designed size with the `records` records listed and ticked
// as clicks on their boxes, so the lines take their colours and the file selector
// offers them.
struct Viewer : bench::ViewerBench
{
    Viewer(const DataBuilder &b, int records)
    {
        enter(b, [](TForm2 &f) -> QWidget & { return *f.ui()->TabSheet1; }, records);
        QCoreApplication::processEvents();
    }
};

int drawnCurves(Viewer &v)
{
    int n = 0;
    for (const ChartSeries &s : v.windows->form2.chart1().model().CurvePool)
        n += s.points.empty() ? 0 : 1;
    return n;
}

} // namespace

static void BM_ListViewOf61TenSecondCurvesAndRender(benchmark::State &st)
{
    DataBuilder b;
    HeaderFields h;
    for (int i = 0; i < 61; ++i) {
        h.Number = uint16_t(i + 1);
        addOjipRecord(b, h, {400.0 + i, 900.0 + 3 * i, 1400.0 + 5 * i, 2000.0 + 8 * i}, true);
    }
    Viewer v(b, 61);
    for (auto _ : st) {
        v.windows->form2.DrawSelectInChart();
        benchmark::DoNotOptimize(v.windows->form2.chart1().renderImage());
    }
    if (drawnCurves(v) != 61)
        st.SkipWithError("the ticked records were not drawn");
}
BENCHMARK(BM_ListViewOf61TenSecondCurvesAndRender)->Unit(benchmark::kMillisecond);

static void BM_All61PulseCurvesAndRender(benchmark::State &st)
{
    DataBuilder b;
    addPulseTransientRecord(b, HeaderFields{}, {400, 950, 1450, 2050}, 70);
    Viewer v(b, 1);
    for (auto _ : st) {
        v.windows->form2.ui()->CBoxFN->setCurrentIndex(1);
        v.windows->form2.CBoxFNChange();
        benchmark::DoNotOptimize(v.windows->form2.chart1().renderImage());
    }
    if (drawnCurves(v) != 61)
        st.SkipWithError("the record's pulses were not drawn");
}
BENCHMARK(BM_All61PulseCurvesAndRender)->Unit(benchmark::kMillisecond);
