// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/figurewidget.h"

#include "charts/figurepaint.h"

#include <QPainter>

namespace corvane {

FigureWidget::FigureWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(200, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FigureWidget::setFigure(Figure figure)
{
    m_figure = std::move(figure);
    update();
}

void FigureWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // When the widget reports no DPI, 96 is used. The widget's pixel size is converted to mm so
    // that paintFigure maps the page back onto exactly the widget.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    const QSizeF pageMm(width() * 25.4 / dpi, height() * 25.4 / dpi);
    // Width and height are both set from the widget, so the page's height is never taken from the
    // figure's proportions.
    FigureOptions options;
    options.widthMm = pageMm.width();
    options.heightMm = pageMm.height();
    options.dpi = int(dpi);
    paintFigure(p, m_figure, options, pageMm, dpi);
}

} // namespace corvane
