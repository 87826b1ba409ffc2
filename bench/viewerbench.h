// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer as "查  看" leaves it after an upload of the records a benchmark built, for
// the page benchmarks: the window shown, lines ticked as a click on their box does.
#include "sim/synthetic.h"
#include "tests/support/scripteddialogs.h"
#include "ui/windows.h"
#include "ui_Unit2.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace corvane::bench {

// As a click on the line's box in the measurement list.
inline void tickLine(QAbstractItemView *list, int line, bool on)
{
    QAbstractItemModel *lines = list->model();
    lines->setData(lines->index(line, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

struct ViewerBench
{
    // Loads the records, shows the viewer on `page` and ticks the first `ticked` lines.
    void enter(const DataBuilder &b, QWidget &(*page)(TForm2 &), int ticked)
    {
        b.loadInto(state->MeasurementBuffer);
        state->VersionMarker = kCurrentVersion;
        state->ReportTotal = b.size() / 64;
        state->UploadedDataPresent = true;
        windows = std::make_unique<Windows>(*state, &dialogs);
        windows->form2.show();
        ui = windows->form2.ui();
        ui->PageControl1->setCurrentWidget(&page(windows->form2));
        for (int i = 0; i < ticked; ++i)
            tick(i, true);
    }

    void tick(int line, bool on) { tickLine(ui->ChkListBox1, line, on); }

    // Until the window is drawn again.
    void draw() { benchmark::DoNotOptimize(windows->form2.grab()); }

    // Times ticking `line` until the window is drawn again; untick it between rounds
    // untimed, and leaves it ticked for the benchmark's own check of what is shown.
    void timeTick(benchmark::State &st, int line)
    {
        for (auto _ : st) {
            tick(line, true);
            draw();
            st.PauseTiming();
            tick(line, false);
            st.ResumeTiming();
        }
        tick(line, true);
    }

    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    test::ScriptedDialogs dialogs;
    std::unique_ptr<Windows> windows;
    Ui::TForm2 *ui = nullptr;
};

} // namespace corvane::bench
