// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a page's figure for a paper from the window: the save dialog with its options
// panel, the options remembered between sessions, the file written as PNG, SVG or PDF.
// The pages' specified pictures (BMP, the PNG/SVG of the widget) stay as they are.
#include "charts/figure.h"
#include "ui/dialogs.h"

#include <QString>

namespace corvane {

// The figure options chosen last, or the defaults (17 cm at 300 dpi, Okabe–Ito, legend).
FigureOptions rememberedFigureOptions();
void rememberFigureOptions(const FigureOptions &options);

// Asks for a file named `prefix` + today and the options, then writes `figure`. A
// problem with the options or the write is shown under `title`. False when cancelled
// or not written.
bool saveFigureFromWindow(DialogProvider &dialogs, const Figure &figure, const QString &title, const QString &prefix);

} // namespace corvane
