// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli plot: the viewer's chart for a selection, rendered offscreen.
#include "charts/bmpexport.h"
#include "charts/curvechart.h"
#include "charts/viewdraw.h"
#include "cli/clidata.h"
#include "cli/commands.h"
#include "cli/plotcommand.h"
#include "cli/plotfigure.h"
#include "cli/plotsize.h"
#include "cli/plotview.h"
#include "data/record.h"
#include "data/recordtext.h"
#include "viewer/viewermodel.h"

#include <QFileInfo>

#include <algorithm>

namespace corvane::cli {

namespace {

// "All AL OJIP" is entry 0; the numbered entries run from 1 to Total - 1.
QString parseSection(const QString &text, const RecordHeader &h, int &section)
{
    // An empty text (--al given alone) or the literal entry name both choose entry 0. Example:
    // with Total() of 5, the accepted numbers are 1 to 4, and "5" or "0" gets the error naming 1
    // to 4.
    if (text.isEmpty() || text == QLatin1String("All AL OJIP")) {
        section = 0;
        return {};
    }
    bool ok = false;
    section = text.toInt(&ok);
    if (!ok || section < 1 || section >= int(h.Total()))
        return QStringLiteral("--al: the record offers \"All AL OJIP\" and 1 to %1, not '%2'").arg(int(h.Total()) - 1).arg(text);
    return {};
}

} // namespace

// Draws the curve chart the way the viewer's user would get it. The model is given the list, the
// lines are ticked in order, an optional record is chosen and its actinic view picked, then the
// resulting ChartView is drawn into an offscreen CurveChart. --view or --control hands the whole
// request to runPlotView. The output is a BMP or PNG picture, or a figure when parseFigureRequest
// asks for one.
int runPlot(const ParsedArgs &args)
{
    if (args.has(QStringLiteral("--view")) || args.has(QStringLiteral("--control")))
        return runPlotView(args);
    const QString out = args.value(QStringLiteral("-o"));
    const QString ext = QFileInfo(out).suffix().toLower();
    FigureRequest figure;
    if (QString e = parseFigureRequest(args, figure); !e.isEmpty())
        return fail(2, e);
    // Without figure options only .bmp and .png pass. .svg and .pdf always set figure.wanted, and
    // an OUT.png given --dpi or another figure option becomes a figure instead of the screen
    // picture.
    if (out.isEmpty() || (!figure.wanted && ext != QLatin1String("bmp") && ext != QLatin1String("png")))
        return fail(2, QStringLiteral("plot needs -o OUT.bmp, OUT.png, OUT.svg or OUT.pdf"));
    QSize size = kDesignedChartSize;
    if (args.has(QStringLiteral("--size")))
        if (QString e = parsePictureSize(args.value(QStringLiteral("--size")), size); !e.isEmpty())
            return fail(2, e);
    // This check needs no data, so it fails before the file is read.
    if (args.has(QStringLiteral("--al")) && !args.has(QStringLiteral("--record")))
        return fail(2, QStringLiteral("--al needs --record N"));

    LoadedData data;
    if (const MaybeFailure f = loadForCli(args.file, data))
        return fail(1, *f);
    Measurements &state = *data.state;
    // The viewer's model, asked for the view as the window's user would ask for it.
    ViewerModel model(state.MeasurementBuffer, state.RecordIndex);
    model.listRebuilt(data.listed);

    int record = -1;
    if (args.has(QStringLiteral("--record"))) {
        bool ok = false;
        // --record N becomes the 0-based index N - 1; without --record, record stays -1.
        record = args.value(QStringLiteral("--record")).toInt(&ok) - 1;
        if (!ok || record < 0 || record >= data.listed)
            return fail(2, QStringLiteral("--record: line %1 does not exist (the file lists %2)")
                               .arg(args.value(QStringLiteral("--record")))
                               .arg(data.listed));
    }
    // Ticked lines: --select, else the record alone, else every line.
    std::vector<int> lines;
    const bool selectGiven = args.has(QStringLiteral("--select"));
    // Example: --record 4 alone ticks only index 3. With --select 1,3 --record 3, indices 0 and 2
    // are ticked, and the check below requires index 2 to be among them.
    if (!selectGiven && record >= 0)
        lines = {record};
    else if (QString e = selectLines(args.value(QStringLiteral("--select")), selectGiven, data.listed, lines); !e.isEmpty())
        return fail(2, e);
    // When record is -1 the search result is not used. Otherwise chosen also gives the record's
    // place in the ticked order.
    const auto chosen = std::find(lines.begin(), lines.end(), record);
    if (record >= 0 && chosen == lines.end())
        return fail(2, QStringLiteral("--record: line %1 is not among the --select lines").arg(record + 1));

    // Ticked one by one in list order, as the viewer's user would, taking its colours.
    const MeasurementBuffer &buffer = state.MeasurementBuffer;
    model.tickInOrder(lines);
    if (record >= 0) {
        // The file selector lists "All First OJIP" and then the ticked lines.
        const int fnIndex = int(chosen - lines.begin()) + 1;
        model.chooseLine(fnIndex, record);
        if (args.has(QStringLiteral("--al"))) {
            const RecordHeader h(buffer, model.state().currentRecord);
            // The actinic-light radio button is there only when the viewer enables it.
            const bool hasActinic = model.state().controls.actinicEnabled;
            const ActinicView view = hasActinic ? ViewerModel::actinicView(h) : ActinicView::None;
            const QString sectionText = args.value(QStringLiteral("--al"));
            // A time-course record accepts --al only without a section text. Given one, it falls
            // through to the "no sections" error, since hasActinic is true.
            if (view == ActinicView::TimeCourse && sectionText.isEmpty()) {
                model.chooseActinic();
            } else if (view == ActinicView::Sections) {
                int section = 0;
                if (QString e = parseSection(sectionText, h, section); !e.isEmpty())
                    return fail(2, e);
                model.chooseActinic();
                // Section 0 leaves the actinic view on its "All AL OJIP" entry, so chooseSection
                // is called only for numbered sections.
                if (section > 0)
                    model.chooseSection(section);
            } else if (hasActinic) {
                return fail(2, QStringLiteral("--al: a pulse-transient record has one time course and no sections"));
            } else {
                return fail(2, QStringLiteral("--al: line %1 has no actinic-light curves").arg(record + 1));
            }
        }
    }
    // The view and the names are read only after every choice, so they reflect the chosen record
    // and section.
    const ChartView &view = model.state().chart;
    std::vector<QString> tickedNames;
    for (int line : model.state().ticked)
        tickedNames.push_back(model.lineText(line));

    CurveChart chart;
    chart.resize(size);
    chart.model().createCurvePool();
    drawView(chart.model(), buffer, model.tickedEntries(), view);
    if (figure.wanted) {
        // A success warns about the file's left-out records exactly as the picture path does; a
        // failed write skips the warning.
        const int status = writeCurvePageFigure(chart.model(), buffer, view, tickedNames, figure, out);
        if (status == 0)
            warnLeftOut(args.file, data);
        return status;
    }
    const QByteArray bytes = pictureBytes(chart.renderImage(), out);
    // An empty encoding fails with exit 1 before anything is written to OUT.
    if (bytes.isEmpty())
        return fail(1, QStringLiteral("%1: the picture could not be encoded").arg(out));
    if (const MaybeFailure f = writeOutput(outputTarget(args), bytes))
        return fail(1, *f);
    warnLeftOut(args.file, data);
    return 0;
}

} // namespace corvane::cli
