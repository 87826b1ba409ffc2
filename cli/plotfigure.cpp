// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plotfigure.h"

#include "charts/curvepagefigure.h"
#include "charts/figurefile.h"
#include "cli/clidata.h"
#include "cli/commands.h"

namespace corvane::cli {

namespace {

// One name per figure option, shared by the detection in parseFigureRequest and by each option's
// own parse.
const QString kWidth = QStringLiteral("--width-mm");
const QString kHeight = QStringLiteral("--height-mm");
const QString kDpi = QStringLiteral("--dpi");
const QString kPalette = QStringLiteral("--palette");
const QString kNoLegend = QStringLiteral("--no-legend");

QString parseMm(const ParsedArgs &args, const QString &option, double &mm)
{
    bool ok = false;
    const double v = args.value(option).toDouble(&ok);
    // The range 20 to 1000 is inclusive. Written as a negated conjunction, the test also refuses
    // NaN, which fails both comparisons. Example: "210" is taken, while "15" and "abc" are
    // refused.
    if (!ok || !(v >= 20 && v <= 1000))
        return QStringLiteral("%1: expected millimetres from 20 to 1000, got '%2'").arg(option, args.value(option));
    mm = v;
    return {};
}

} // namespace

QString parseFigureRequest(const ParsedArgs &args, FigureRequest &request)
{
    // The request is reset first, so nothing from an earlier use carries over. Options not given
    // keep FigureOptions' defaults.
    request = {};
    request.force = args.has(QStringLiteral("--force"));
    const FigureFormat format = figureFormatOf(args.value(QStringLiteral("-o")));
    const bool option = args.has(kWidth) || args.has(kHeight) || args.has(kDpi) || args.has(kPalette) || args.has(kNoLegend);
    // A plain .png with no figure option is not wanted, so the caller keeps the screen picture and
    // the function returns here with defaults.
    request.wanted = option || format == FigureFormat::Svg || format == FigureFormat::Pdf;
    if (!request.wanted)
        return {};
    // Example: -o out.bmp --dpi 300 wants a figure, but bmp is no figure format, so it is refused.
    if (format == FigureFormat::Unknown)
        return QStringLiteral("a figure is saved as -o OUT.png, OUT.svg or OUT.pdf");
    // --size is refused rather than ignored, because a figure's size comes from millimetres and
    // dpi.
    if (args.has(QStringLiteral("--size")))
        return QStringLiteral("--size gives the screen picture's pixels; a figure takes --width-mm, --height-mm and --dpi");
    FigureOptions &o = request.options;
    if (args.has(kWidth))
        if (QString e = parseMm(args, kWidth, o.widthMm); !e.isEmpty())
            return e;
    if (args.has(kHeight))
        if (QString e = parseMm(args, kHeight, o.heightMm); !e.isEmpty())
            return e;
    if (args.has(kDpi)) {
        bool ok = false;
        o.dpi = args.value(kDpi).toInt(&ok);
        if (!ok || o.dpi < 50 || o.dpi > 2400)
            return QStringLiteral("--dpi: expected 50 to 2400, got '%1'").arg(args.value(kDpi));
    }
    if (args.has(kPalette)) {
        const QString p = args.value(kPalette);
        if (p == QLatin1String("okabe-ito"))
            o.palette = FigurePalette::OkabeIto;
        else if (p == QLatin1String("list"))
            o.palette = FigurePalette::List;
        else
            return QStringLiteral("--palette is list or okabe-ito, not '%1'").arg(p);
    }
    // Set on every wanted request: the legend is drawn unless --no-legend is present.
    o.legend = !args.has(kNoLegend);
    return {};
}

// Checks the options against the figure and format first (exit 2), then encodes, then writes with
// --force honoured (exit 1 on failure). Returns 0 on success.
int writeFigure(const Figure &figure, const FigureRequest &request, const QString &out)
{
    const FigureFormat format = figureFormatOf(out);
    if (QString e = figureOptionsProblem(figure, request.options, format); !e.isEmpty())
        return fail(2, e);
    // saveFigure's checks and words, then the write that honours --force.
    if (format == FigureFormat::Unknown)
        return fail(1, QStringLiteral("%1: figures are saved as .png, .svg or .pdf").arg(out));
    const QByteArray bytes = figureBytes(figure, request.options, format);
    if (bytes.isEmpty())
        return fail(1, QStringLiteral("%1: the figure could not be encoded").arg(out));
    // The target carries request.force, so --force replaces an existing OUT here as it does for
    // the other outputs.
    if (const MaybeFailure f = writeOutput({out, request.force}, bytes))
        return fail(1, *f);
    return 0;
}

int writeCurvePageFigure(const ChartModel &chart, const MeasurementBuffer &buffer, const ChartView &view,
                         const std::vector<QString> &tickedNames, const FigureRequest &request, const QString &out)
{
    // Builds the curve page's figure from the chart already drawn, then writes it through
    // writeFigure with the same checks and exit statuses.
    return writeFigure(curvePageFigure(chart, buffer, view, tickedNames), request, out);
}

} // namespace corvane::cli
