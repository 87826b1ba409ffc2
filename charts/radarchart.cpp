// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/radarchart.h"

#include "charts/chartmodel.h"
#include "charts/linecolour.h"
#include "charts/picturefile.h"

#include <QPainter>

#include <cmath>

namespace corvane {

// Without a control the picture keeps the default rim and no polygons, so paintRadar draws only
// the title, rings and spokes.
RadarPicture radarPicture(const JipComparison &cmp, const QString &title)
{
    RadarPicture r;
    r.title = title;
    r.hasControl = cmp.hasControl();
    if (!r.hasControl)
        return r;
    // control() is an int index into lines(); this line runs only when hasControl is true.
    r.controlColour = cmp.lines()[size_t(cmp.control())].colour;
    // The rim value sets the scale shared by the rings, the unit circle and every polygon.
    r.outer = radarOuter(cmp.radar(), cmp.control());
    // Polygons follow line order with the control skipped, each carrying its line's colour and
    // radar row.
    for (size_t i = 0; i < cmp.lines().size(); ++i)
        if (int(i) != cmp.control())
            r.polygons.push_back({cmp.lines()[i].colour, cmp.radar()[i]});
    return r;
}

// From the top: a title band 1.8 line heights tall, then the plot inset by the label room at the
// sides and 1.6 line heights above and below. save and restore leave the caller's painter as it
// was, whether it is the widget's, an image's or an SVG painter.
void paintRadar(QPainter &p, const QRectF &area, const RadarPicture &pic)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(area, toQColor(kChartBackground));
    const QFontMetricsF fm(p.font());
    const double titleHeight = fm.height() * 1.8;
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight), Qt::AlignCenter, pic.title);

    const int n = int(kRadarParams.size());
    // Room for the widest axis name on either side, so no label runs past the edge.
    double widestName = 0;
    for (const QString &name : radarAxisNames())
        widestName = std::max(widestName, fm.horizontalAdvance(name));
    const double labelRoom = widestName + 12;
    const QRectF plot = area.adjusted(labelRoom, titleHeight + fm.height() * 1.6, -labelRoom, -fm.height() * 1.6);
    // The radius is at least 10, so a very small area still gets a drawable chart.
    const double radius = std::max(10.0, std::min(plot.width(), plot.height()) / 2);
    const QPointF c = plot.center();
    const double outer = pic.outer;

    // Rings at every step, labelled along the top axis; the axes as spokes.
    p.setBrush(Qt::NoBrush);
    const double step = radarRingStep(outer);
    // The 1e-9 lets the last ring land on outer despite rounding in repeated addition. For
    // example, step 0.5 and outer 1.5 give rings at 0.5, 1 and 1.5.
    for (double v = step; v <= outer + 1e-9; v += step) {
        QPolygonF ring;
        for (int a = 0; a < n; ++a)
            ring << radarPoint(a, n, v, outer, c, radius);
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawPolygon(ring);
        p.setPen(QColor(90, 90, 90));
        const QPointF at = radarPoint(0, n, v, outer, c, radius);
        p.drawText(QRectF(at.x() + 3, at.y(), 40, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(v, 'g', 3));
    }
    for (int a = 0; a < n; ++a) {
        p.setPen(QPen(QColor(150, 150, 150), 1));
        const QPointF tip = radarPoint(a, n, outer, outer, c, radius);
        p.drawLine(c, tip);
        // Labels outside the rim, anchored on the side facing away from the centre.
        const QPointF out = c + (tip - c) * 1.06;
        const QString name = radarAxisNames()[size_t(a)];
        const double w = fm.horizontalAdvance(name) + 4, h = fm.height();
        const double dx = out.x() - c.x(), dy = out.y() - c.y();
        // A tip within 1 pixel of the centre line gets its label centred on that line. Otherwise
        // the label extends away from the centre, to the right of a right-hand tip and to the left
        // of a left-hand one. The top is chosen the same way vertically.
        const double left = std::abs(dx) < 1 ? out.x() - w / 2 : dx > 0 ? out.x() : out.x() - w;
        const double top = std::abs(dy) < 1 ? out.y() - h / 2 : dy > 0 ? out.y() : out.y() - h;
        p.setPen(Qt::black);
        p.drawText(QRectF(left, top, w, h), Qt::AlignCenter, name);
    }

    if (pic.hasControl) {
        // The control: every ratio is 1.
        p.setPen(QPen(toQColor(pic.controlColour), 2.5, Qt::DashLine));
        // The control circle sits at ratio 1, clamped to the rim when outer is below 1. For
        // example, outer 1.5 and radius 100 give r1 of about 66.7.
        const double r1 = std::min(1.0, outer) / outer * radius;
        p.drawEllipse(c, r1, r1);
        for (const RadarPolygon &poly : pic.polygons) {
            const QColor colour = toQColor(poly.colour);
            p.setPen(QPen(colour, 2));
            // Consecutive present values are joined; an absent one breaks the outline.
            for (int a = 0; a < n; ++a) {
                const auto &from = poly.values[size_t(a)];
                // The modulo joins the last axis back to the first, closing the outline.
                const auto &to = poly.values[size_t((a + 1) % n)];
                if (from && to)
                    p.drawLine(radarPoint(a, n, *from, outer, c, radius), radarPoint((a + 1) % n, n, *to, outer, c, radius));
            }
            p.setBrush(colour);
            for (int a = 0; a < n; ++a)
                if (const auto &v = poly.values[size_t(a)])
                    p.drawEllipse(radarPoint(a, n, *v, outer, c, radius), 2.5, 2.5);
            // Resetting the brush keeps the next polygon's lines and the control circle unfilled.
            p.setBrush(Qt::NoBrush);
        }
    }
    p.restore();
}

// paintRadar fills the whole area with the chart background, so Qt need not clear the widget
// first.
RadarChart::RadarChart(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RadarChart::setPicture(RadarPicture picture)
{
    m_picture = std::move(picture);
    update();
}

// Renders at the widget's current size with its font, so the PNG matches the screen.
QImage RadarChart::renderImage() const
{
    QImage image(size(), QImage::Format_RGB32);
    QPainter p(&image);
    p.setFont(font());
    paintRadar(p, QRectF(image.rect()), m_picture);
    return image;
}

QString RadarChart::save(const QString &path, bool replaceProtected) const
{
    return savePicture(path, [this](PictureType type) { return encode(type); }, replaceProtected);
}

// Both encodings draw through paintRadar at the widget's size. The SVG painter gets the widget's
// font set explicitly, like the image.
QByteArray RadarChart::encode(PictureType type) const
{
    return encodePicture(type, size(), m_picture.title, [this] { return renderImage(); }, [this](QPainter &p) {
        p.setFont(font());
        paintRadar(p, QRectF(rect()), m_picture);
    });
}

void RadarChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintRadar(p, QRectF(rect()), m_picture);
}

} // namespace corvane
