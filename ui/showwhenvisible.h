// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Showing that waits while a widget is hidden: the viewer's pages of results follow
// every tick, and rebuilding tables and charts nobody sees would make ticking on another
// page slow.
#include <QObject>

#include <functional>

class QWidget;

namespace corvane {

class ShowWhenVisible : public QObject
{
public:
    // `show` fills the widgets; it runs for `widget` being visible.
    ShowWhenVisible(QWidget *widget, std::function<void()> show);

    // Shows now when the widget is visible, else when it is next shown.
    void request();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void run();

    QWidget *m_widget;
    std::function<void()> m_show;
    bool m_pending = false;
};

} // namespace corvane
