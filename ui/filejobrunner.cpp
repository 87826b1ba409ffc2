// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filejobrunner.h"

#include <QThread>

#include <algorithm>

namespace corvane {

FileJobRunner::FileJobRunner(QObject *parent) : QObject(parent) {}

FileJobRunner::~FileJobRunner()
{
    // The worker must be joined before its QThread is deleted; the pending hand-over is never
    // called.
    if (m_running) {
        m_running->wait();
        delete m_running;
    }
}

bool FileJobRunner::launch(const QString &what, std::function<void(const JobProgress &)> work,
                           std::function<void()> handOver)
{
    // Each launch gets a fresh number. Queued progress reports and finish calls that carry an
    // older number are then ignored.
    const quint64 job = ++m_job;
    m_what = what;
    m_deliver = std::move(handOver);
    // A report per whole thousandth at most: a job that reports every block would
    // otherwise flood the event loop it is meant to keep free.
    auto lastShown = std::make_shared<int>(-1);
    JobProgress progress = [this, job, lastShown](qint64 done, qint64 total) {
        // Done is clamped to 0..total and scaled to thousandths. For example, 524288 of 1048576
        // gives 500, and a total of 0 gives 0. A report is queued only when this value changes.
        const int permille = total > 0 ? int(std::clamp<qint64>(done, 0, total) * 1000 / total) : 0;
        if (permille == *lastShown)
            return;
        *lastShown = permille;
        // Queued onto the runner's thread so progressed is emitted there. It is dropped once the
        // job is no longer current or has already been delivered.
        QMetaObject::invokeMethod(
            this,
            [this, job, done, total] {
                if (job == m_job && m_running)
                    emit progressed(done, total);
            },
            Qt::QueuedConnection);
    };
    // The thread is only created here. It starts after finished is connected and started is
    // emitted, so its end cannot be missed.
    m_running = QThread::create([work = std::move(work), progress = std::move(progress)] { work(progress); });
    // Queued so deliver runs on the runner's thread, not on the worker.
    connect(m_running, &QThread::finished, this, [this, job] { deliver(job); }, Qt::QueuedConnection);
    emit started(what);
    m_running->start();
    // In Awaited mode the result is delivered before launch returns; the queued finish call then
    // finds m_running null and returns.
    if (m_delivery == Delivery::Awaited)
        waitForDone();
    return true;
}

void FileJobRunner::waitForDone()
{
    if (m_running)
        deliver(m_job);
}

void FileJobRunner::deliver(quint64 job)
{
    if (job != m_job || !m_running)
        return;
    // Joins the worker, clears the running state and moves the hand-over out before emitting
    // finished. busy() is therefore false for slots and the handler, and either may start the next
    // job.
    m_running->wait();
    delete m_running;
    m_running = nullptr;
    m_what.clear();
    const std::function<void()> handOver = std::move(m_deliver);
    m_deliver = nullptr;
    emit finished();
    handOver();
}

} // namespace corvane
