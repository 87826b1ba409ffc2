// SPDX-License-Identifier: GPL-3.0-or-later
// Every fault the simulated instrument can show, at the first batch, a middle one, the
// last one and (for the old switches) after the upload completed, with reports arriving
// at once and 2 ms apart. Each case must end in an exact tmp.bin, or fail clearly (a
// time-out or a damaged upload) with the buffer holding an exact prefix of the memory
// and tmp.bin not written. A wrong tmp.bin reported as complete must never happen; the
// suite's closing note counts the outcomes.
#include "data/datafile.h"
#include "linkfakes.h"
#include "sim/simulatedbackend.h"
#include "sim/synthetic.h"
#include "support/testfiles.h"
#include "ui/uploadpresenter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

using namespace corvane;
using namespace corvane::test;

namespace {

constexpr uint32_t kReports = 240;  // 60 blocks, 15 batches

enum class Fault {
    Dropped, Stalled, LostRequest, RepeatedBatch, UnplugReplug, Surplus, Beyond8MiB, WrongLength, RefusedOpen,
    // Firmware that falls behind, where reports in flight outlive a request.
    Paused, LateAfterResend, FinishesBatchFirst, DeliveredTwice,
};
enum class Where { FirstBatch, MiddleBatch, LastBatch, AfterCompletion };
enum class Outcome { Exact, FailedClearly, Waits, Wrong };

const char *faultName(Fault f)
{
    static const char *names[] = {"DroppedReport", "StalledBatch", "LostRequest", "RepeatedBatch", "UnplugAndReplug",
                                  "SurplusReports", "AnnouncementBeyond8MiB", "WrongReportLength", "RefusedOpen",
                                  "PauseMidBatch", "LateReportsAfterResend", "FinishesBatchBeforeNextRequest",
                                  "BatchDeliveredTwice"};
    return names[int(f)];
}

const char *whereName(Where w)
{
    static const char *names[] = {"FirstBatch", "MiddleBatch", "LastBatch", "AfterCompletion"};
    return names[int(w)];
}

// The report each position aims at. The firmware faults strike at a block boundary: reports
// misplaced by whole blocks keep every block marker where it belongs, the hardest case.
uint32_t reportAt(Fault f, Where w)
{
    const bool aligned = f >= Fault::Paused;
    switch (w) {
    case Where::FirstBatch: return aligned ? 4 : 3;
    case Where::MiddleBatch: return aligned ? 116 : 115;
    case Where::LastBatch: return aligned ? 232 : 235;
    case Where::AfterCompletion: return kReports;
    }
    return 0;
}

struct Case
{
    Fault fault;
    Where where;
    int latencyMs;
    Outcome expected;
};

// Named in test listings by what it does, not by its bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << faultName(c.fault) << " at " << whereName(c.where) << ", " << c.latencyMs << " ms apart";
}

constexpr auto kPause = std::chrono::milliseconds(100);  // five watchdog periods of the test's time

SimulatedInstrumentOptions optionsFor(const Case &c)
{
    SimulatedInstrumentOptions o;
    o.latencyPerReport = std::chrono::milliseconds(c.latencyMs);
    const uint32_t r = reportAt(c.fault, c.where);
    const uint32_t batch = r / kBatchReports * kBatchReports;
    switch (c.fault) {
    case Fault::Dropped: o.dropReport = r; break;
    case Fault::Stalled: o.stallAt = r; break;
    case Fault::LostRequest: o.loseRequestAt = batch; break;
    case Fault::RepeatedBatch: o.repeatBatchAt = batch; break;
    case Fault::UnplugReplug: o.unplugAfter = r; break;
    case Fault::Surplus:
        // Reports beyond the last one can only arrive with the last batch.
        o.surplusAt = c.where == Where::AfterCompletion ? kReports - kBatchReports : batch;
        o.surplusReports = 5;
        break;
    case Fault::Beyond8MiB: o.announcedBlocks = 40000; break;
    case Fault::WrongLength: o.reportLength = 33; break;
    case Fault::RefusedOpen: o.refusesOpen = true; break;
    case Fault::Paused: o.pauseAt = r, o.pauseFor = kPause; break;
    case Fault::LateAfterResend: o.pauseAt = r, o.pauseFor = kPause, o.lateAfterResend = true; break;
    case Fault::FinishesBatchFirst: o.pauseAt = r, o.pauseFor = kPause, o.finishBatchFirst = true; break;
    case Fault::DeliveredTwice: o.deliverTwiceAt = batch; break;
    }
    return o;
}

// An instrument that goes away ends in the time-out (then, plugged in again, gives its
// whole memory); one the program refuses is never used. Everything else must end exact.
Outcome expectedOutcome(Fault f, Where w)
{
    switch (f) {
    case Fault::UnplugReplug: return w == Where::AfterCompletion ? Outcome::Exact : Outcome::FailedClearly;
    case Fault::WrongLength:
    case Fault::RefusedOpen: return Outcome::Waits;
    default: return Outcome::Exact;
    }
}

std::vector<Case> matrix()
{
    std::vector<Case> cases;
    for (int latency : {0, 2})
        for (int f = 0; f <= int(Fault::DeliveredTwice); ++f)
            for (int w = 0; w <= int(Where::AfterCompletion); ++w) {
                const auto fault = Fault(f);
                // The announcement comes with the query reply, before any batch; and
                // 131 072 reports 2 ms apart would take over four minutes.
                if (fault == Fault::Beyond8MiB && (w != 0 || latency != 0))
                    continue;
                // The new switches need time to pass between reports, and act within an upload.
                if (fault >= Fault::Paused && (latency == 0 || Where(w) == Where::AfterCompletion))
                    continue;
                cases.push_back({fault, Where(w), latency, expectedOutcome(fault, Where(w))});
            }
    return cases;
}

struct Attached
{
    std::shared_ptr<SimulatedInstrument> sim;
    std::unique_ptr<HidDevice> handle;
};

// Plugs an instrument into the backend and checks it out as the program would:
// refused when it cannot be opened or its reports are not 65 bytes long.
Attached attach(SimulatedBackend &backend, UploadProtocol &protocol, const QByteArray &memory,
                SimulatedInstrumentOptions o)
{
    Attached a{std::make_shared<SimulatedInstrument>(memory, kCurrentVersion, o), nullptr};
    backend.plug(a.sim);
    a.handle = backend.create(backend.devices().back());
    const bool usable = a.handle->GetCaps().InputReportByteLength == kInstrumentReportLength && a.handle->open();
    protocol.setInstrument(usable ? a.handle.get() : nullptr);
    return a;
}

// The program around the protocol: the transfer window's application side, with fakes
// for its controls, writing tmp.bin and the kept copies into a folder of the test's own.
struct Program
{
    QTemporaryDir dir;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    FakeTimer timer;
    FakeStatus status;
    FakeProgress progress;
    FakeButton button;
    FixedClock clock;
    UploadProtocol protocol{*state, timer};
    UploadPresenter presenter{*state, protocol, LinkPorts{status, progress, button, clock},
                              UploadFiles{dir.filePath(QStringLiteral("tmp.bin")), dir.filePath(QStringLiteral("kept")),
                                          [] { return QDateTime(QDate(2026, 12, 13), QTime(4, 5, 1)); }}};
    QString tmpPath() const { return dir.filePath(QStringLiteral("tmp.bin")); }

    // Hands reports over as they arrive; the watchdog fires when none came within
    // `waitMs` (standing in for its intervals, which only scale the test's time).
    void run(int waitMs)
    {
        std::array<uint8_t, 65> r{};
        auto pump = [&] {
            HidDevice *handle = protocol.instrument();
            if (!handle)
                return;
            while (handle->readReport(r, waitMs) > 0)
                protocol.reportArrived(r[0], std::span<const uint8_t>(r).subspan(1));
        };
        for (int ticks = 0; (pump(), timer.active) && ticks < 400; ++ticks)
            protocol.watchdogFired();
    }
    void connectAndUpload(int waitMs)
    {
        presenter.connectClicked();
        run(waitMs);
        presenter.uploadClicked();
        run(waitMs);
    }
    // The files of a completed upload are written on a worker thread.
    bool waitForFiles()
    {
        QSignalSpy saved(&presenter, &UploadPresenter::saved);
        return !presenter.saving() || saved.wait(60000);
    }
};

QByteArray bufferBytes(const AppState &s, uint32_t from, uint32_t to)
{
    return QByteArray(reinterpret_cast<const char *>(std::as_const(s.MeasurementBuffer).data()) + from, qsizetype(to - from));
}

struct Counts
{
    int exact = 0, failedClearly = 0, waits = 0, wrong = 0;
};
Counts g_counts;

} // namespace

class UploadFaultMatrix : public testing::TestWithParam<Case>
{
public:
    static void TearDownTestSuite()
    {
        std::printf("Fault matrix: %d exact, %d failed clearly, %d waiting for a usable instrument, "
                    "%d wrong tmp.bin reported as complete.\n",
                    g_counts.exact, g_counts.failedClearly, g_counts.waits, g_counts.wrong);
    }
};

// What the case ended in, judged only from what the user would see and what is on disk.
Outcome judge(Program &p, const QByteArray &memory, const SimulatedInstrument &sim)
{
    const AppState &s = *p.state;
    if (!p.protocol.instrumentFound())
        return sim.requests().empty() && !QFile::exists(p.tmpPath()) ? Outcome::Waits : Outcome::Wrong;
    const QStringList lines = p.status.lines();
    const bool saidComplete = !lines.filter(QStringLiteral(">>>>>>>")).isEmpty();
    if (saidComplete) {
        const uint32_t total = s.ReportTotal;
        const QByteArray file = readFile(p.tmpPath());
        const QByteArray expected = memory.left(total * 64).leftJustified(total * 64, '\0');
        const QByteArray behind = bufferBytes(s, total * 64, std::min<uint32_t>(total * 64 + 4096, kBufferSize));
        return file == fileHeader() + expected && behind.count('\0') == behind.size() ? Outcome::Exact : Outcome::Wrong;
    }
    const bool saidFailed = p.status.text == QStringLiteral("通讯超时，请检查连接。")
                            || p.status.text.contains(QStringLiteral("上传的数据已损坏"));
    const uint32_t kept = s.ReportsReceived * 64;
    const bool exactPrefix = bufferBytes(s, 0, kept) == memory.left(kept)
                             && bufferBytes(s, kept, kept + 4096).count('\0') == 4096;
    return saidFailed && exactPrefix && !QFile::exists(p.tmpPath()) ? Outcome::FailedClearly : Outcome::Wrong;
}

TEST_P(UploadFaultMatrix, EndsExactOrFailsClearly)
{
    const Case &c = GetParam();
    const QByteArray memory = bulkData(20).body();
    ASSERT_EQ(uint32_t(memory.size()), kReports * kReportPayload);
    Program p;
    SimulatedBackend backend;
    Attached a = attach(backend, p.protocol, memory, optionsFor(c));
    const int waitMs = c.latencyMs == 0 ? 0 : 20;

    p.connectAndUpload(waitMs);
    ASSERT_TRUE(p.waitForFiles());
    Outcome outcome = judge(p, memory, *a.sim);

    if (outcome == Outcome::FailedClearly && c.fault == Fault::UnplugReplug) {
        // Plugged in again, the same instrument gives its whole memory.
        SimulatedInstrumentOptions healthy;
        healthy.latencyPerReport = std::chrono::milliseconds(c.latencyMs);
        Attached again = attach(backend, p.protocol, memory, healthy);
        p.status.text.clear();
        p.connectAndUpload(waitMs);
        ASSERT_TRUE(p.waitForFiles());
        EXPECT_EQ(judge(p, memory, *again.sim), Outcome::Exact) << "after the replug";
    }
    switch (outcome) {
    case Outcome::Exact: ++g_counts.exact; break;
    case Outcome::FailedClearly: ++g_counts.failedClearly; break;
    case Outcome::Waits: ++g_counts.waits; break;
    case Outcome::Wrong: ++g_counts.wrong; break;
    }
    EXPECT_NE(outcome, Outcome::Wrong) << p.status.text.toStdString();
    EXPECT_EQ(outcome, c.expected) << p.status.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Upload, UploadFaultMatrix, testing::ValuesIn(matrix()), [](const auto &info) {
    const Case &c = info.param;
    return std::string(faultName(c.fault)) + "_" + whereName(c.where) + "_" + std::to_string(c.latencyMs) + "ms";
});
