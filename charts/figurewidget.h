// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A figure for a paper shown on screen: painted by charts/figurepaint at the widget's
// size and the screen's resolution, so the window shows the drawing the file will hold.
#include "charts/figure.h"

#include <QWidget>

namespace corvane {

class FigureWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FigureWidget(QWidget *parent = nullptr);

    void setFigure(Figure figure);
    const Figure &figure() const { return m_figure; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Figure m_figure;
};

} // namespace corvane
