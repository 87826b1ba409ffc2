// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for papers of 61 curves (the most a picture holds): the curve page of 61
// ticked lines and their Vt against a control, as PNG at 300 dpi, SVG and PDF; and a
// group chart of 20 treatments as the JIP page would redraw it.
#include "analysis/jipcomparison.h"
#include "charts/curvepagefigure.h"
#include "charts/curvepoints.h"
#include "charts/figurefile.h"
#include "charts/figurepaint.h"
#include "charts/groupfigure.h"
#include "charts/jipfigure.h"
#include "data/appstate.h"
#include "data/datafile.h"
#include "data/recordindex.h"
#include "data/recordtext.h"
#include "sim/synthetic.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvane;

namespace {

// Both figures are built once from kCurvePoolSize bulk records, outside any timing, so the
// benchmarks measure only the encoding.
struct SixtyOne
{
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    Figure curves, vt;
    SixtyOne()
    {
        // The file bytes are only needed until they are loaded into the buffer.
        const QByteArray file = bulkData(kCurvePoolSize).file();
        loadDataFile(QByteArrayView(file), state->MeasurementBuffer);
        buildRecordIndex(state->MeasurementBuffer, kCurrentVersion, state->RecordIndex);
        std::vector<int> lines;
        std::vector<RecordEntry> ticked;
        std::vector<QString> names;
        for (int i = 0; i < kCurvePoolSize; ++i) {
            // Each channel goes up by one per record, so every line gets its own colour: i = 1
            // gives 0x213141.
            state->RecordIndex[size_t(i)].colour = uint32_t(0x203040 + 0x10101 * i);
            lines.push_back(i);
            // Copied only after its colour is set, so the ticked entry keeps that colour.
            ticked.push_back(state->RecordIndex[size_t(i)]);
            names.push_back(listLineText(RecordHeader(state->MeasurementBuffer, ticked.back().offset)));
        }
        ChartModel chart;
        chart.createCurvePool();
        drawSelectInChart(chart, state->MeasurementBuffer, AxisInputs{ticked, 0, 0});
        curves = curvePageFigure(chart, names, {});
        JipComparison cmp;
        cmp.build(state->MeasurementBuffer, state->RecordIndex, lines);
        cmp.setControl(0);
        vt = normalisedFigure(cmp, VtView::Vt, names);
    }
};

const SixtyOne &sixtyOne()
{
    static const SixtyOne data;
    return data;
}

void encode(benchmark::State &state, const Figure &figure, FigureFormat format)
{
    // Built once before the loop, so every iteration encodes with the same settings.
    const FigureOptions options;  // 170 mm wide, 300 dpi, legend, Okabe-Ito
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray b = figureBytes(figure, options, format);
        if (b.isEmpty())
            state.SkipWithError("the figure was not encoded");
        // Only the last iteration's size is reported, since every iteration encodes the same
        // figure.
        bytes = b.size();
    }
    state.counters["curves"] = double(figure.curves.size());
    state.counters["bytes"] = double(bytes);
}

} // namespace

static void BM_CurvesFigure61Png(benchmark::State &s) { encode(s, sixtyOne().curves, FigureFormat::Png); }
static void BM_CurvesFigure61Svg(benchmark::State &s) { encode(s, sixtyOne().curves, FigureFormat::Svg); }
static void BM_CurvesFigure61Pdf(benchmark::State &s) { encode(s, sixtyOne().curves, FigureFormat::Pdf); }
static void BM_VtFigure61Png(benchmark::State &s) { encode(s, sixtyOne().vt, FigureFormat::Png); }
static void BM_VtFigure61Svg(benchmark::State &s) { encode(s, sixtyOne().vt, FigureFormat::Svg); }
static void BM_VtFigure61Pdf(benchmark::State &s) { encode(s, sixtyOne().vt, FigureFormat::Pdf); }
BENCHMARK(BM_CurvesFigure61Png)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurvesFigure61Svg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurvesFigure61Pdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VtFigure61Png)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VtFigure61Svg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VtFigure61Pdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The JIP page's group chart as it redraws: one parameter of 20 groups of 500 values
// each (9999 records), compared, made a figure and painted on a 728×433 image.
static void BM_GroupChartOf20Groups(benchmark::State &state)
{
    std::vector<QString> names;
    std::vector<GroupValues> values(20);
    for (int g = 0; g < 20; ++g) {
        // QString::arg adds no padding, so these names run T1 to T19.
        names.push_back(g == 0 ? QStringLiteral("CK") : QStringLiteral("T%1").arg(g));
        for (int i = 0; i < 500; ++i)
            values[size_t(g)].values.push_back(0.8 + 0.002 * g + 0.0001 * (i % 50));
    }
    // The image is allocated once and painted over on every iteration, with a new painter each
    // time.
    QImage image(728, 433, QImage::Format_RGB32);
    FigureOptions options;
    options.legend = false;
    for (auto _ : state) {
        const std::vector<GroupComparison> r = compareGroups(values, 0, 0.05);
        const Figure f = groupFigure(QStringLiteral("Fv/Fm"), {}, names, values, r, 0, FigureGroupStyle::Bars);
        QPainter p(&image);
        // The page size in millimetres at 96 dpi: 728 × 25.4 / 96 ≈ 192.6 mm and 433 × 25.4 / 96 ≈
        // 114.6 mm, so painting at 96 dpi covers the image exactly.
        const QSizeF pageMm(728 * 25.4 / 96, 433 * 25.4 / 96);
        paintFigure(p, f, options, pageMm, 96);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_GroupChartOf20Groups)->Unit(benchmark::kMillisecond);
