// SPDX-License-Identifier: GPL-3.0-or-later
// The JIP page's "组" view with 61 ticked lines in four groups: ticking the 61st line,
// choosing another control and another parameter, each until the window is drawn again
// with the table and the chart (budget: under 50 ms).
#include "bench/viewerbench.h"
#include "sim/synthetic.h"
#include "ui/jipgroupview.h"
#include "ui/unit2jippage.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// 61 OJIP records named CK-01, T1-02, T2-03, T3-04, CK-05, …, every other one of ten
// seconds, the treatments' levels a little apart; 60 ticked, the group view showing.
struct GroupViewFixture : bench::ViewerBench
{
    GroupViewFixture()
    {
        DataBuilder b;
        const char *groups[] = {"CK", "T1", "T2", "T3"};
        for (int i = 0; i < 61; ++i) {
            HeaderFields h;
            h.Number = uint16_t(i + 1);
            h.Name = QByteArray(groups[i % 4]) + '-' + QByteArray::number(i + 1).rightJustified(2, '0');
            const double s = 1.0 + 0.05 * (i % 4) + 0.002 * i;
            addOjipRecord(b, h, {400 * s, 900 * s, 1400 * s, 2000 * s}, i % 2 == 1);
        }
        // The 组 tab before the ticks, so the per-line view waits as it does for a user.
        enter(b, [](TForm2 &f) -> QWidget & {
            JipPage &page = f.jipPage();
            page.views()->setCurrentWidget(&page.groupView());
            return page;
        }, 60);
        draw();
    }

    JipGroupView &view() { return windows->form2.jipPage().groupView(); }
};

} // namespace

static void BM_TickThe61stLineWithTheGroupViewShown(benchmark::State &st)
{
    GroupViewFixture f;
    f.timeTick(st, 60);
    if (f.view().model().state().groups.size() != 4 || f.view().controlBox()->currentText() != QStringLiteral("CK"))
        st.SkipWithError("the view does not show the four groups against CK");
}
BENCHMARK(BM_TickThe61stLineWithTheGroupViewShown)->Unit(benchmark::kMillisecond);

static void BM_ChooseAnotherControlOfFourGroups(benchmark::State &st)
{
    GroupViewFixture f;
    f.tick(60, true);
    const QStringList controls{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("CK")};
    int c = 0;
    for (auto _ : st) {
        f.view().model().chooseControl(controls[c = (c + 1) % 4]);
        f.draw();
    }
}
BENCHMARK(BM_ChooseAnotherControlOfFourGroups)->Unit(benchmark::kMillisecond);

static void BM_ChooseAnotherParameterOfFourGroups(benchmark::State &st)
{
    GroupViewFixture f;
    f.tick(60, true);
    int p = 0;
    for (auto _ : st) {
        f.view().model().chooseParameter(p = (p + 1) % 10);
        f.draw();
    }
}
BENCHMARK(BM_ChooseAnotherParameterOfFourGroups)->Unit(benchmark::kMillisecond);
