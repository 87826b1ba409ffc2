// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A thin bar under the window's status line that shows a running file job: how far it
// is and, in its tip, what it is. A job that ends within a blink shows nothing, so
// small exports do not flicker; the busy cursor tells at once that a job runs.
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

namespace corvane {

class FileJobRunner;

class JobProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    // Sits right under `under` (the status line), as wide as it, and follows it.
    JobProgressBar(FileJobRunner &jobs, QWidget *under, QWidget *parent);

    static constexpr int kShowDelayMs = 150;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void jobStarted(const QString &what);
    void jobProgressed(qint64 done, qint64 total);
    void jobFinished();

    QPointer<QWidget> m_under;
    QTimer m_showTimer;
};

} // namespace corvane
