// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screenfit.h"

#include "ui/anchorlayout.h"
#include "ui/desktopsettings.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace corvane {

namespace {

// Before a window is first mapped the window manager has not said how large its frame
// is; a title bar and thin borders are assumed so that a fitting window truly fits.
const QMargins kAssumedFrame(4, 30, 4, 4);

QMargins frameOf(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle()) {
        const QMargins m = handle->frameMargins();
        if (!m.isNull())
            return m;
    }
    return kAssumedFrame;
}

QSize grownBy(QSize size, const QMargins &m)
{
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

} // namespace

WindowPlacement placeWindow(QSize designed, QMargins frame, const QRect &available, std::optional<QPoint> designedPlace)
{
    const QSize framed = grownBy(designed, frame);
    WindowPlacement out;
    QSize client = designed;
    if (framed.width() > available.width() || framed.height() > available.height()) {
        out.scrolls = true;
        const QSize room = available.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        client = designed.boundedTo(room).expandedTo(QSize(1, 1));
    }
    const QRect frameRect(QPoint(), grownBy(client, frame));
    QRect placed = frameRect;
    if (!out.scrolls && designedPlace && available.contains(frameRect.translated(*designedPlace)))
        placed.moveTopLeft(*designedPlace);
    else
        placed.moveCenter(available.center());
    out.client = placed.marginsRemoved(frame);
    return out;
}

ScreenFit::ScreenFit(QWidget *window, QSize designed, std::optional<QPoint> designedPlace)
    : QObject(window)
    , m_window(window)
    , m_designed(designed)
    , m_designedPlace(designedPlace)
{
    window->installEventFilter(this);
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous())
        fit();
    // Moved by the user through the window manager; written once the moving stops.
    if (watched == m_window && event->type() == QEvent::Move && event->spontaneous() && m_placeWrite
        && m_window->isVisible())
        m_placeWrite->start();
    return false;
}

void ScreenFit::fit()
{
    const QScreen *screen = m_window->screen();
    if (!screen)
        return;
    // The designed place was chosen for a screen at 100 %; scaled, the window is centred.
    std::optional<QPoint> place;
    if (qFuzzyCompare(screen->devicePixelRatio(), 1.0))
        place = m_designedPlace;
    const QMargins frame = frameOf(m_window);
    WindowPlacement p = placeWindow(m_designed, frame, screen->availableGeometry(), place);
    // The user's own place wins where the whole window lies inside the screen there.
    if (const auto mine = m_placeKey.isEmpty() ? std::nullopt : rememberedPlace(m_placeKey); mine && !p.scrolls) {
        const WindowPlacement there = placeWindow(m_designed, frame, screen->availableGeometry(), mine);
        if (there.client.topLeft() - QPoint(frame.left(), frame.top()) == *mine)
            p = there;
    }
    if (p.scrolls && !m_scroll)
        wrapInScrollArea();
    if (m_window->isMaximized())
        return;
    m_window->resize(p.client.size());
    // move() places the frame, not the client area.
    m_window->move(p.client.topLeft() - QPoint(frame.left(), frame.top()));
}

void ScreenFit::rememberPlaceAs(const QString &key)
{
    m_placeKey = key;
    m_placeWrite = new QTimer(this);
    m_placeWrite->setSingleShot(true);
    m_placeWrite->setInterval(500);
    connect(m_placeWrite, &QTimer::timeout, this, [this] { rememberPlace(m_placeKey, m_window->frameGeometry().topLeft()); });
}

void ScreenFit::wrapInScrollArea()
{
    // The tab order is the designed one; moving the controls would append them to the
    // chain in the order they were made.
    std::vector<QWidget *> chain;
    for (QWidget *w = m_window->nextInFocusChain(); w && w != m_window; w = w->nextInFocusChain())
        if (m_window->isAncestorOf(w))
            chain.push_back(w);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("designedPage"));
    const QList<QWidget *> controls = m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *c : controls) {
        if (c->isWindow())
            continue;
        const bool hidden = c->isHidden();
        c->setParent(page);
        c->setVisible(!hidden);
    }
    // The window's own anchors now measure the page.
    for (QObject *o : m_window->children())
        if (auto *anchors = dynamic_cast<AnchorLayout *>(o))
            anchors->setParentWidget(page);

    const bool fixed = m_window->minimumSize() == m_window->maximumSize();
    page->setMinimumSize(m_designed);
    m_window->setMinimumSize(QSize(0, 0));
    m_window->setMaximumSize(fixed ? m_designed : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    m_scroll = new QScrollArea(m_window);
    m_scroll->setObjectName(QStringLiteral("designedScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(page);
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // A control reached by the keyboard or a shortcut is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this, page](QWidget *, QWidget *now) {
        if (now && page->isAncestorOf(now))
            m_scroll->ensureWidgetVisible(now);
    });
}

} // namespace corvane
