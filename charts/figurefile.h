// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A figure as a file: PNG at the chosen resolution, SVG and PDF as vectors at their
// physical size. The SVG keeps every text whole in one <text> element, so a journal's
// or an editor's tools can find and change it.
#include "charts/figure.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace corvane {

enum class FigureFormat : uint8_t { Png, Svg, Pdf, Unknown };

// By the file's extension, case-insensitive.
FigureFormat figureFormatOf(const QString &path);

// What the options allow: a width and height of 20 to 1000 mm, 50 to 2400 dpi, and a
// PNG of at most 20 000 pixels a side. Empty when they are fine, else the reason.
QString figureOptionsProblem(const Figure &figure, const FigureOptions &options, FigureFormat format);

// The PNG's pixels for a page of `pageMm` at `dpi`.
QSize figurePixelSize(QSizeF pageMm, int dpi);

// The file's bytes; empty when it could not be made.
QByteArray figureBytes(const Figure &figure, const FigureOptions &options, FigureFormat format);

// Writes the figure to `path` by its extension, through the atomic write. Empty on
// success, else a message naming the file and the reason.
QString saveFigure(const QString &path, const Figure &figure, const FigureOptions &options);

} // namespace corvane
