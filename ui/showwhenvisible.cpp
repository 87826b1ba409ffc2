// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/showwhenvisible.h"

#include <QEvent>
#include <QWidget>

namespace corvane {

ShowWhenVisible::ShowWhenVisible(QWidget *widget, std::function<void()> show)
    : QObject(widget)
    , m_widget(widget)
    , m_show(std::move(show))
{
    // A tab shown, or the page holding it: either way the widget gets its own show event.
    widget->installEventFilter(this);
}

void ShowWhenVisible::request()
{
    if (m_widget->isVisible())
        run();
    else
        m_pending = true;
}

bool ShowWhenVisible::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::Show && m_pending)
        run();
    return QObject::eventFilter(watched, event);
}

void ShowWhenVisible::run()
{
    m_pending = false;
    m_show();
}

} // namespace corvane
