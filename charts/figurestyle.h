// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How each curve of a figure is told apart: its colour from the chosen palette, then a
// dash pattern, then a marker for every further curve that shares a colour.
#include "charts/figure.h"

#include <QColor>

#include <array>
#include <vector>

namespace corvane {

// Okabe & Ito (2008), "Color Universal Design", in the order lines take them; yellow,
// faint on white, comes last.
inline constexpr std::array<uint32_t, 8> kOkabeIto = {
    0x000000, 0xE69F00, 0x56B4E9, 0x009E73, 0x0072B2, 0xD55E00, 0xCC79A7, 0xF0E442,
};

enum class FigureMarker : uint8_t { None, Circle, Square, Triangle, Diamond };

struct FigureLineStyle
{
    QColor colour;
    Qt::PenStyle dash = Qt::SolidLine;
    FigureMarker marker = FigureMarker::None;
    bool operator==(const FigureLineStyle &) const = default;
};

// One style per curve of `figure`, in order. A level takes the style of the curve
// before it, dotted. Curves of one colour differ by dash (solid, dashed, dotted,
// dash-dot, dash-dot-dot), then by marker, so 8 colours give 8 × 5 × 5 = 200 styles.
std::vector<FigureLineStyle> figureStyles(const Figure &figure, FigurePalette palette);

} // namespace corvane
