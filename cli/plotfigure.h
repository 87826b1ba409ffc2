// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// corvane-cli plot's figures for a paper: -o OUT.png|svg|pdf with --width-mm, --height-mm,
// --dpi, --palette and --no-legend. A PNG without these options stays the screen's picture.
#include "charts/chartmodel.h"
#include "charts/figure.h"
#include "cli/cliargs.h"
#include "data/measurementbuffer.h"
#include "viewer/viewstate.h"

#include <vector>

namespace corvane::cli {

struct FigureRequest
{
    bool wanted = false;  // an .svg or .pdf output, or any figure option
    FigureOptions options;
    bool force = false;   // --force: a write-protected OUT is replaced
};

// Reads the figure options of `args`; a usage error's text otherwise.
QString parseFigureRequest(const ParsedArgs &args, FigureRequest &request);

// Writes `figure` to `out`; the exit status, with any message printed.
int writeFigure(const Figure &figure, const FigureRequest &request, const QString &out);

// The curve page's figure once `view` is drawn into `chart`: the legend names the ticked
// lines (`tickedNames`, in list order), or the chosen record's curves.
int writeCurvePageFigure(const ChartModel &chart, const MeasurementBuffer &buffer, const ChartView &view,
                         const std::vector<QString> &tickedNames, const FigureRequest &request, const QString &out);

} // namespace corvane::cli
