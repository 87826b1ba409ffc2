// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs file work (reading a data file, building and writing an export, fsync) on a
// worker thread, so the window keeps answering while the disk is slow. The work gets
// only values, never the shared state, and its result comes back to the runner's own
// thread as a value. One job at a time: a start while one runs is refused, so two
// writes never race and a handler never sees half of another's result.
//
// Widget-free (Qt Core only): any window, or the upload's file writing, can own one.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QThread;

namespace corvane {

// Called from the worker: `done` of `total` units (bytes, say) are through.
using JobProgress = std::function<void(qint64 done, qint64 total)>;

class FileJobRunner : public QObject
{
    Q_OBJECT

public:
    enum class Delivery
    {
        Queued,   // start() returns at once; the result comes through the event loop
        Awaited,  // start() waits for the worker and hands over the result before it returns
    };

    explicit FileJobRunner(QObject *parent = nullptr);
    // Waits for a running job; its result is dropped, as nobody is left to take it.
    ~FileJobRunner() override;

    bool busy() const { return m_running != nullptr; }
    QString runningJob() const { return m_what; }
    // Awaited is for callers that must have the result before they go on (scripted
    // tests, benchmarks); the work still runs on the worker.
    void setDelivery(Delivery delivery) { m_delivery = delivery; }
    Delivery delivery() const { return m_delivery; }

    // Runs work(progress) on a worker thread, then done(result) on this object's
    // thread. False, and nothing runs, while another job is running.
    template <class Result>
    bool start(const QString &what, std::function<Result(const JobProgress &)> work,
               std::function<void(Result)> done)
    {
        if (busy())
            return false;
        auto result = std::make_shared<std::optional<Result>>();
        return launch(
            what, [work = std::move(work), result](const JobProgress &progress) { result->emplace(work(progress)); },
            [done = std::move(done), result] { done(std::move(**result)); });
    }

    // Blocks until the running job is through and its result handed over (nothing
    // when no job runs).
    void waitForDone();

signals:
    void started(const QString &what);
    void progressed(qint64 done, qint64 total);
    // Before the result is handed over, so a dialog shown by it finds the window idle.
    void finished();

private:
    bool launch(const QString &what, std::function<void(const JobProgress &)> work, std::function<void()> handOver);
    void deliver(quint64 job);

    Delivery m_delivery = Delivery::Queued;
    QThread *m_running = nullptr;
    std::function<void()> m_deliver;
    QString m_what;
    // Identifies the running job, so a late signal of an earlier one is ignored.
    quint64 m_job = 0;
};

} // namespace corvane
