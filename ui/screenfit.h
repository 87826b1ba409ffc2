// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows laid out in fixed pixels on any screen and at any scaling: a window whose
// designed size fits the screen opens at its designed place (or centred), one that does
// not is made as large as the screen allows and its designed layout scrolls inside it.
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QScrollArea;
class QTimer;
class QWidget;

namespace corvane {

struct WindowPlacement
{
    QRect client;         // the client area, in the screen's coordinates
    bool scrolls = false;  // the designed layout does not fit: it scrolls inside the window
};

// Where a window of `designed` client size goes on a screen whose free area is
// `available`, with `frame` around its client area. A designed place is kept when the
// whole frame lies inside the free area there; otherwise the window is centred.
WindowPlacement placeWindow(QSize designed, QMargins frame, const QRect &available,
                            std::optional<QPoint> designedPlace = std::nullopt);

// Watches a top-level window and places it each time it is shown. `designed` is the
// client size its controls were laid out for. Its designed place is used only at 100 %.
class ScreenFit : public QObject
{
public:
    ScreenFit(QWidget *window, QSize designed, std::optional<QPoint> designedPlace = std::nullopt);

    // Places the window now, as its next showing would.
    void fit();
    // Remembers where the user moves the window, under this key, and opens it there
    // next time (at any scaling) when it lies inside the screen.
    void rememberPlaceAs(const QString &key);
    // The scroll area the designed layout sits in once it did not fit; null before.
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves the window's controls into a scrolling page of the designed size.
    void wrapInScrollArea();

    QWidget *m_window;
    QSize m_designed;
    std::optional<QPoint> m_designedPlace;
    QScrollArea *m_scroll = nullptr;
    QString m_placeKey;
    QTimer *m_placeWrite = nullptr;
};

} // namespace corvane
