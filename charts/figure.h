// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A figure for a paper as plain data: named curves, axes with titles, marks. Built from
// what a page shows (charts/curvepagefigure, charts/jipfigure), drawn by
// charts/figurepaint and saved by charts/figurefile; it knows no widget and no chart.
#include "charts/chartmodel.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

enum class FigureLabels : uint8_t {
    Number,  // plain numbers
    TimeUs,  // values in µs, labelled with their unit: 10 µs, 1 ms, 1 s
};

struct FigureAxis
{
    QString title;  // with its unit: "F / counts"
    AxisScale scale = AxisScale::Linear;
    double min = 0;
    double max = 1;
    FigureLabels labels = FigureLabels::Number;
};

struct FigureCurve
{
    QString name;               // as the list names the measurement
    uint32_t listColour = 0;    // the line's own colour (red in the lowest byte)
    std::vector<QPointF> points;                   // a line figure's samples, in axis units
    std::vector<std::optional<double>> spokes;     // a radar's value on each axis; absent breaks the outline
    bool control = false;       // named "(control)"; on a radar, the unit circle
    bool level = false;         // a reference level drawn dotted in the style of the curve before it
};

// A labelled vertical line: the O, K, J, I and P steps of the normalised curves.
struct FigureMark
{
    double x = 0;
    QString label;
};

// One treatment group of a group chart.
struct FigureGroup
{
    QString name;
    std::optional<double> mean, sd;  // sd absent below two values
    std::vector<double> values;      // each drawn as a point
    QString letter;                  // groups sharing a letter do not differ
    bool control = false;            // named "(control)" below its bar
};

enum class FigureGroupStyle : uint8_t { Bars, Dots };

enum class FigureKind : uint8_t { Lines, Radar, Groups };

struct Figure
{
    FigureKind kind = FigureKind::Lines;
    QString title;  // usually empty: a paper's caption says it
    FigureAxis x, y;
    std::vector<FigureCurve> curves;
    std::vector<FigureMark> marks;
    // Radar only: the names of the spokes, clockwise from the top, and the rings.
    QStringList spokeNames;
    double radarOuter = 1.5;
    double radarStep = 0.25;
    // Groups only: one slot per group along x, y is f.y.
    std::vector<FigureGroup> groups;
    FigureGroupStyle groupStyle = FigureGroupStyle::Bars;
};

enum class FigurePalette : uint8_t {
    OkabeIto,  // eight colours told apart with any colour vision; dashes beyond eight lines
    List,      // the list's own colours
};

struct FigureOptions
{
    double widthMm = 170;
    double heightMm = 0;  // 0: from the figure's proportions and its legend
    int dpi = 300;        // PNG pixels; SVG and PDF are vectors at their physical size
    FigurePalette palette = FigurePalette::OkabeIto;
    bool legend = true;
};

} // namespace corvane
