// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/figurestyle.h"

#include "charts/linecolour.h"

#include <map>

namespace corvane {

namespace {

// The dash order is the one the header lists. A colour's first use takes index 0, which is solid.
constexpr std::array<Qt::PenStyle, 5> kDashes = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                 Qt::DashDotDotLine};
// The marker index moves on once per full cycle of five dashes, so the first five curves of one
// colour carry no marker.
constexpr std::array<FigureMarker, 5> kMarkers = {FigureMarker::None, FigureMarker::Circle, FigureMarker::Square,
                                                  FigureMarker::Triangle, FigureMarker::Diamond};

// `hex` is read as 0xRRGGBB with red in the high byte. That is the reverse of the stored line
// colours, which toQColor decodes.
QColor rgb(uint32_t hex)
{
    return QColor(int((hex >> 16) & 0xFF), int((hex >> 8) & 0xFF), int(hex & 0xFF));
}

} // namespace

std::vector<FigureLineStyle> figureStyles(const Figure &figure, FigurePalette palette)
{
    std::vector<FigureLineStyle> styles;
    styles.reserve(figure.curves.size());
    // The key is the resolved colour. Under the list palette, two curves that store the same
    // colour therefore count as repeats of each other.
    std::map<QRgb, int> used;  // how many earlier curves took each colour
    int styled = 0;
    for (const FigureCurve &c : figure.curves) {
        // A level copies the previous style, dotted and without a marker, and does not advance
        // `styled` or `used`, so the next curve gets the next palette colour. A level as the first
        // curve falls through and is styled as usual, then dotted.
        if (c.level && !styles.empty()) {
            FigureLineStyle s = styles.back();
            s.dash = Qt::DotLine;
            s.marker = FigureMarker::None;
            styles.push_back(s);
            continue;
        }
        FigureLineStyle s;
        // Okabe–Ito colours cycle by the count of non-level curves, so the ninth such curve is
        // black again.
        s.colour = palette == FigurePalette::OkabeIto ? rgb(kOkabeIto[size_t(styled) % kOkabeIto.size()])
                                                      : toQColor(c.listColour);
        // Example: a sixth black curve gets repeat 5, so its dash is 5 % 5 = 0 (solid) and its
        // marker is 5 / 5 = 1 (Circle).
        const int repeat = used[s.colour.rgb()]++;
        s.dash = kDashes[size_t(repeat) % kDashes.size()];
        s.marker = kMarkers[size_t(repeat / int(kDashes.size())) % kMarkers.size()];
        if (c.level)
            s.dash = Qt::DotLine;
        styles.push_back(s);
        ++styled;
    }
    return styles;
}

} // namespace corvane
