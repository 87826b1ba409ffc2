// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/jobprogressbar.h"

#include "ui/filejobrunner.h"

#include <QEvent>

namespace corvane {

namespace {

constexpr int kHeight = 8;
constexpr int kGap = 3;  // below the status line, clear of the pages under it

} // namespace

JobProgressBar::JobProgressBar(FileJobRunner &jobs, QWidget *under, QWidget *parent)
    : QProgressBar(parent), m_under(under)
{
    setObjectName(QStringLiteral("JobProgressBar"));
    setTextVisible(false);
    // A range of 0 to 0 makes QProgressBar show a busy bar with no figure.
    setRange(0, 0);
    hide();
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(kShowDelayMs);
    // The timer fires only if the job is still running after kShowDelayMs, because jobFinished
    // stops it. raise() keeps the bar above the pages it overlaps.
    connect(&m_showTimer, &QTimer::timeout, this, [this] {
        follow();
        show();
        raise();
    });
    connect(&jobs, &FileJobRunner::started, this, &JobProgressBar::jobStarted);
    connect(&jobs, &FileJobRunner::progressed, this, &JobProgressBar::jobProgressed);
    connect(&jobs, &FileJobRunner::finished, this, &JobProgressBar::jobFinished);
    under->installEventFilter(this);
    follow();
}

bool JobProgressBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_under && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        follow();
    return QProgressBar::eventFilter(watched, event);
}

void JobProgressBar::follow()
{
    if (!m_under)
        return;
    const QRect r = m_under->geometry();
    // bottom() is the last pixel row, so +1 is the first row below. A status line at y 500 and 20
    // high ends at 519, and the bar sits at y 523, 8 high.
    setGeometry(r.x(), r.bottom() + 1 + kGap, r.width(), kHeight);
}

void JobProgressBar::jobStarted(const QString &what)
{
    // Busy (no figure) until the job says how far it is.
    setRange(0, 0);
    setToolTip(what);
    window()->setCursor(Qt::BusyCursor);
    m_showTimer.start();
}

void JobProgressBar::jobProgressed(qint64 done, qint64 total)
{
    // A total of zero or less would divide by zero, so the bar stays busy.
    if (total <= 0)
        return;
    setRange(0, 1000);
    // The bar counts per mille, so 3 of 8 done shows 375 of 1000.
    setValue(int(done * 1000 / total));
}

void JobProgressBar::jobFinished()
{
    m_showTimer.stop();
    hide();
    // The busy cursor is cleared even when the bar never showed.
    window()->unsetCursor();
}

} // namespace corvane
