// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli plot --view: the Vt / ΔVt chart or the radar plot of the selected lines,
// drawn as the JIP page draws them, PNG or SVG by the output's extension.
#include "cli/plotview.h"

#include "analysis/jipcomparison.h"
#include "charts/chartmodel.h"
#include "charts/jipfigure.h"
#include "charts/picturefile.h"
#include "charts/radarchart.h"
#include "charts/vtchart.h"
#include "cli/clidata.h"
#include "cli/commands.h"
#include "cli/plotfigure.h"
#include "cli/plotsize.h"
#include "data/record.h"
#include "data/recordtext.h"
#include "data/tickcolour.h"


#include <algorithm>

namespace corvane::cli {

namespace {

enum class View { Vt, DeltaVt, Radar };

} // namespace

// Draws the Vt, ΔVt or radar comparison of the selected lines. It checks options, loads the file,
// selects lines up to the curve pool's size, finds the control's position, gives each line its
// tick colour, and builds a JipComparison. It then writes either a figure or the chart's own save.
// Usage errors exit 2; load and save failures exit 1.
int runPlotView(const ParsedArgs &args)
{
    // runPlot sends --control here as well, so --control without --view is refused.
    if (!args.has(QStringLiteral("--view")))
        return fail(2, QStringLiteral("--control compares the JIP pictures: it needs --view dvt or --view radar"));
    const QString viewText = args.value(QStringLiteral("--view"));
    View view;
    if (viewText == QLatin1String("vt"))
        view = View::Vt;
    else if (viewText == QLatin1String("dvt"))
        view = View::DeltaVt;
    else if (viewText == QLatin1String("radar"))
        view = View::Radar;
    else
        return fail(2, QStringLiteral("--view is vt, dvt or radar, not '%1'").arg(viewText));
    const QString out = args.value(QStringLiteral("-o"));
    FigureRequest figure;
    if (QString e = parseFigureRequest(args, figure); !e.isEmpty())
        return fail(2, e);
    // Without figure options, pictureTypeOf decides whether OUT is a picture type the charts can
    // save.
    if (out.isEmpty() || (!figure.wanted && pictureTypeOf(out) == PictureType::Unknown))
        return fail(2, QStringLiteral("plot --view needs -o OUT.png, OUT.svg or OUT.pdf"));
    if (args.has(QStringLiteral("--record")) || args.has(QStringLiteral("--al")))
        return fail(2, QStringLiteral("--view draws the ticked lines: it takes --select and --control, not --record or --al"));
    // Vt needs no control, while dvt and radar are drawn relative to one.
    if (view != View::Vt && !args.has(QStringLiteral("--control")))
        return fail(2, QStringLiteral("--view %1 compares with a control: give --control N").arg(viewText));
    QSize size = kDesignedChartSize;
    if (args.has(QStringLiteral("--size")))
        if (QString e = parsePictureSize(args.value(QStringLiteral("--size")), size); !e.isEmpty())
            return fail(2, e);

    LoadedData data;
    if (const MaybeFailure f = loadForCli(args.file, data))
        return fail(1, *f);
    Measurements &state = *data.state;

    std::vector<int> lines;
    if (QString e = selectLines(args.value(QStringLiteral("--select")), args.has(QStringLiteral("--select")), data.listed, lines);
        !e.isEmpty())
        return fail(2, e);
    // The page shows what the chart can: the first 61 ticked lines.
    if (lines.size() > size_t(kCurvePoolSize)) {
        // fail(0, …) serves as a warning: its status is ignored, and drawing goes on with the
        // shortened list.
        fail(0, QStringLiteral("--view draws the first %1 of the %2 selected lines").arg(kCurvePoolSize).arg(lines.size()));
        lines.resize(size_t(kCurvePoolSize));
    }
    int control = -1;
    if (args.has(QStringLiteral("--control"))) {
        const QString text = args.value(QStringLiteral("--control"));
        bool ok = false;
        // --control takes a list line, which becomes a position in lines. Example: --select 2,5,7
        // --control 5 gives index 4, found at position 1, so control is 1. That position then
        // indexes cmp.lines().
        const int line = text.toInt(&ok) - 1;
        if (!ok || line < 0 || line >= data.listed)
            return fail(2, QStringLiteral("--control: line %1 does not exist (the file lists %2)").arg(text).arg(data.listed));
        const auto at = std::find(lines.begin(), lines.end(), line);
        if (at == lines.end())
            return fail(2, QStringLiteral("--control: line %1 is not among the drawn lines (--select)").arg(text));
        control = int(at - lines.begin());
    }

    // Colours as the viewer gives them when the lines are ticked one by one in list order.
    uint32_t colourState = kTickColourSeed;
    for (int line : lines)
        state.RecordIndex[size_t(line)].colour = nextTickColour(colourState);
    JipComparison cmp;
    cmp.build(state.MeasurementBuffer, state.RecordIndex, lines);
    cmp.setControl(control);
    QString controlName;
    // controlName stays empty without --control. Only the dvt and radar titles use it.
    if (control >= 0)
        controlName = listLineText(RecordHeader(state.MeasurementBuffer, cmp.lines()[size_t(control)].offset));

    if (figure.wanted) {
        std::vector<QString> names;
        // The figure's names follow cmp.lines() one for one.
        for (const JipLine &l : cmp.lines())
            names.push_back(listLineText(RecordHeader(state.MeasurementBuffer, l.offset)));
        const Figure f = view == View::Radar ? radarFigure(cmp, names)
                                             : normalisedFigure(cmp, view == View::DeltaVt ? VtView::DeltaVt : VtView::Vt, names);
        const int status = writeFigure(f, figure, out);
        if (status == 0)
            warnLeftOut(args.file, data);
        return status;
    }
    QString e;
    if (view == View::Radar) {
        RadarChart radar;
        radar.resize(size);
        radar.setPicture(radarPicture(cmp, QStringLiteral("相对于对照：%1").arg(controlName)));
        // save gets --force directly and returns an error text, which is empty on success. The
        // radar title reads "relative to control" followed by the control's list text.
        e = radar.save(out, args.has(QStringLiteral("--force")));
    } else {
        VtChart chart;
        chart.resize(size);
        const bool delta = view == View::DeltaVt;
        chart.showCurves(cmp, delta ? VtView::DeltaVt : VtView::Vt,
                         delta ? QStringLiteral("ΔVt（对照：%1）").arg(controlName) : QStringLiteral("Vt"));
        e = chart.save(out, args.has(QStringLiteral("--force")));
    }
    if (!e.isEmpty())
        return fail(1, e);
    warnLeftOut(args.file, data);
    return 0;
}

} // namespace corvane::cli
