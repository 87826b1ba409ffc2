// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filejobrunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
#include <memory>

using namespace corvane;

namespace {

// Holds a job on the worker until the test lets it go.
struct Gate
{
    // The promise is set once by the test.
    std::promise<void> open;
    // The future is shared so that each job lambda can hold its own copy and wait on it. One
    // set_value releases them all.
    std::shared_future<void> opened = open.get_future().share();
};

} // namespace

TEST(FileJobRunner, WorksOffThisThreadAndHandsTheResultBackHereAfterItsProgress)
{
    FileJobRunner jobs;
    Gate gate;
    QThread *workedOn = nullptr;
    QThread *handedOverOn = nullptr;
    std::vector<std::string> events;
    std::unique_ptr<int> result;
    // The spy records the arguments of every progress emission for the checks at the end.
    QSignalSpy progressed(&jobs, &FileJobRunner::progressed);
    // Connected before start so the order against the result callback is recorded. The check
    // inside requires busy() to be false already when finished fires.
    QObject::connect(&jobs, &FileJobRunner::finished, [&] {
        events.push_back("finished");
        EXPECT_FALSE(jobs.busy()) << "a dialog shown with the result finds the runner idle";
    });

    const bool started = jobs.start<std::unique_ptr<int>>(
        QStringLiteral("count"),
        [&, opened = gate.opened](const JobProgress &progress) {
            workedOn = QThread::currentThread();
            // Blocks the worker until the gate opens, so nothing can be handed back before the
            // check that nothing has arrived.
            opened.wait();
            for (int i = 1; i <= 4; ++i)
                progress(i * 250, 1000);
            // The result type can only be moved, so this shows the runner moves the value all the
            // way to the callback.
            return std::make_unique<int>(42);  // a value that can only be moved
        },
        [&](std::unique_ptr<int> value) {
            handedOverOn = QThread::currentThread();
            events.push_back("result");
            result = std::move(value);
        });
    ASSERT_TRUE(started);
    EXPECT_TRUE(jobs.busy());
    EXPECT_EQ(jobs.runningJob(), QStringLiteral("count"));
    // One pass of the event loop while the worker is still held.
    QCoreApplication::processEvents();
    EXPECT_FALSE(result) << "nothing comes back before the work is through";

    gate.open.set_value();
    QDeadlineTimer deadline(10000);
    // Queued delivery hands the result over through this thread's event loop, so the loop runs in
    // 5 ms slices for at most 10 s.
    while (jobs.busy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(jobs.busy());
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, 42);
    EXPECT_NE(workedOn, QThread::currentThread());
    EXPECT_EQ(handedOverOn, QThread::currentThread());
    // finished comes before the result callback.
    EXPECT_EQ(events, (std::vector<std::string>{"finished", "result"}));
    ASSERT_FALSE(progressed.isEmpty());
    EXPECT_EQ(progressed.last().at(0).toLongLong(), 1000);
    EXPECT_EQ(progressed.last().at(1).toLongLong(), 1000);
}

TEST(FileJobRunner, RefusesASecondStartUntilTheFirstIsHandedOver)
{
    FileJobRunner jobs;
    Gate gate;
    std::vector<int> handedOver;
    auto job = [&](int n) {
        return jobs.start<int>(
            QString::number(n), [n, opened = gate.opened](const JobProgress &) {
                opened.wait();
                return n;
            },
            [&](int v) { handedOver.push_back(v); });
    };
    ASSERT_TRUE(job(1));
    // Refused while the first job runs. Job 2's work never runs and its callback never fires,
    // which the list staying {1} confirms.
    EXPECT_FALSE(job(2));
    gate.open.set_value();
    // Through on the worker but not yet handed over: still refused.
    QThread::msleep(20);
    EXPECT_FALSE(job(3));
    // waitForDone hands the first result over without the event loop, as handedOver being {1}
    // right after it shows.
    jobs.waitForDone();
    EXPECT_EQ(handedOver, std::vector<int>{1});
    ASSERT_TRUE(job(4));
    jobs.waitForDone();
    EXPECT_EQ(handedOver, (std::vector<int>{1, 4}));
    // A signal still queued for a job already handed over must not deliver its result twice.
    QCoreApplication::processEvents();  // the late signal of a job already handed over
    EXPECT_EQ(handedOver, (std::vector<int>{1, 4}));
}

TEST(FileJobRunner, AwaitedDeliveryHandsTheResultOverBeforeStartReturns)
{
    FileJobRunner jobs;
    // Awaited delivery makes start wait for the worker and hand the result over before it returns.
    jobs.setDelivery(FileJobRunner::Delivery::Awaited);
    QThread *workedOn = nullptr;
    int got = 0;
    ASSERT_TRUE(jobs.start<int>(
        QStringLiteral("x"),
        [&](const JobProgress &) {
            workedOn = QThread::currentThread();
            return 7;
        },
        [&](int v) { got = v; }));
    // Set without any event processing, so start has already called the result callback.
    EXPECT_EQ(got, 7);
    EXPECT_FALSE(jobs.busy());
    EXPECT_NE(workedOn, QThread::currentThread()) << "awaited, but still on the worker";
}

TEST(FileJobRunner, GoingAwayWhileAJobRunsWaitsForItAndDropsItsResult)
{
    Gate gate;
    bool handedOver = false;
    // Atomic because the worker writes it and the test thread reads it.
    std::atomic<bool> through = false;
    {
        FileJobRunner jobs;
        ASSERT_TRUE(jobs.start<int>(
            QStringLiteral("x"),
            [&, opened = gate.opened](const JobProgress &progress) {
                opened.wait();
                progress(1, 2);
                through = true;
                return 1;
            },
            [&](int) { handedOver = true; }));
        gate.open.set_value();
    }
    // Its destructor waited for the job to finish.
    EXPECT_TRUE(through);
    QCoreApplication::processEvents();
    // Even with events processed afterwards, the dropped result never reaches the callback.
    EXPECT_FALSE(handedOver);
}
