// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lays a figure out in points (1/72 inch) and paints it with QPainter at any resolution,
// so a PNG, an SVG and a PDF of one figure show the same drawing at the same physical
// size. Fonts keep their size in points whatever the page's width.
#include "charts/figure.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;

namespace corvane {

// A text as the figure places it, in the device's units: drawn `angle` degrees about
// `anchor`, its baseline starting at `anchor` + `offset` before the rotation.
struct FigureText
{
    QPointF anchor;
    QPointF offset;
    double angle = 0;
    QString text;
    QFont font;        // its size in points
    double sizeUnits;  // the font's size in device units
};
using FigureTextSink = std::function<void(const FigureText &)>;

// The page a figure takes, in mm: the options' width and height, or, without a height,
// one from the figure's proportions that leaves the plot its shape beside the legend.
QSizeF figurePageMm(const Figure &figure, const FigureOptions &options);

// The plot area (lines) or the radar's square, in points, on a page of `pageMm`.
QRectF figurePlotArea(const Figure &figure, const FigureOptions &options, QSizeF pageMm);

// Paints `figure` on a page of `pageMm` whose device has `dpi` units per inch. Texts go
// to `textSink` when one is given (an SVG keeps each text whole), else to the painter.
void paintFigure(QPainter &p, const Figure &figure, const FigureOptions &options, QSizeF pageMm, double dpi,
                 const FigureTextSink &textSink = {});

} // namespace corvane
