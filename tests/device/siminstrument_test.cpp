// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol against the simulated instrument's misbehaviours, pumped by hand:
// reports are handed over as soon as the instrument has them, and the watchdog
// ticks whenever nothing more arrives.
#include "data/datafile.h"
#include "linkfakes.h"
#include "sim/simulatedbackend.h"
#include "sim/synthetic.h"

#include <QFile>
#include <ostream>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

struct SimLink : Link
{
    std::shared_ptr<SimulatedInstrument> sim;
    SimulatedBackend backend;
    std::unique_ptr<HidDevice> handle;

    SimLink(const QByteArray &memory, SimulatedInstrumentOptions options)
        : sim(std::make_shared<SimulatedInstrument>(memory, kCurrentVersion, options))
    {
        backend.plug(sim);
        handle = backend.create(backend.devices().at(0));
        handle->open();
        protocol.setInstrument(handle.get());
    }

    void pump()
    {
        std::array<uint8_t, 65> r{};
        while (handle->readReport(r, 0) > 0)
            protocol.reportArrived(r[0], std::span<const uint8_t>(r).subspan(1));
    }

    // Returns the number of watchdog ticks it took.
    int run()
    {
        int ticks = 0;
        for (pump(); timer.active && ticks < 1000; pump()) {
            protocol.watchdogFired();
            ++ticks;
        }
        return ticks;
    }
};

QByteArray memoryImage()
{
    return bulkData(20).body();  // 60 blocks, 240 reports, 15 batches
}

QByteArray uploaded(const AppState &s)
{
    return QByteArray(reinterpret_cast<const char *>(s.MeasurementBuffer.data()), qsizetype(s.ReportTotal) * 64);
}

struct Misbehaviour
{
    const char *name;
    SimulatedInstrumentOptions options;
    int resends;            // requests sent again by the watchdog
    bool completes = true;  // else it ends in the time-out
    int reRequests = 0;     // batches asked for again because they failed a check
};

// A resend takes the watchdog's tick and one more once the link is quiet, a re-request
// the second alone; a time-out takes one more.
int ticksFor(const Misbehaviour &m)
{
    return 2 * m.resends + m.reRequests + (m.completes ? 0 : 1);
}

void PrintTo(const Misbehaviour &m, std::ostream *os)
{
    *os << m.name;
}

SimulatedInstrumentOptions with(std::function<void(SimulatedInstrumentOptions &)> set)
{
    SimulatedInstrumentOptions o;
    set(o);
    return o;
}

} // namespace

class SimulatedUpload : public testing::TestWithParam<Misbehaviour>
{
};

TEST_P(SimulatedUpload, EndsWithTheInstrumentsDataOrTheTimeOut)
{
    const Misbehaviour &m = GetParam();
    const QByteArray memory = memoryImage();
    SimLink l(memory, m.options);
    l.protocol.startQuery();
    l.run();
    ASSERT_EQ(l.state->ReportTotal, 240u);
    l.protocol.startUpload();
    EXPECT_EQ(l.run(), ticksFor(m));

    if (m.completes) {
        EXPECT_EQ(l.state->ReportsReceived, 240u);
        EXPECT_EQ(uploaded(*l.state), memory);
        ASSERT_EQ(l.events.completions.size(), 1u);
        EXPECT_EQ(l.events.completions[0], memory);
    } else {
        EXPECT_EQ(l.events.timeOuts, 1);
        // Nothing that arrived was stored twice: the buffer holds a prefix of the image.
        const qsizetype kept = qsizetype(l.protocol.writeIndex());
        EXPECT_GT(kept, 0);
        EXPECT_EQ(uploaded(*l.state).left(kept), memory.left(kept));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sim, SimulatedUpload,
    testing::Values(
        Misbehaviour{"WellBehaved", {}, 0},
        // What came before the resend was shifted by the lost report: the answer
        // disagrees with it, and the batch is asked for once more.
        Misbehaviour{"DroppedReport", with([](auto &o) { o.dropReport = 21; }), 1, true, 1},
        Misbehaviour{"StalledBatch", with([](auto &o) { o.stallAt = 40; }), 1},
        Misbehaviour{"LostFollowUpRequest", with([](auto &o) { o.loseRequestAt = 32; }), 1},
        Misbehaviour{"LostFirstRequest", with([](auto &o) { o.loseRequestAt = 0; }), 1},
        Misbehaviour{"ResendIgnoredAfterAStall", with([](auto &o) {
                         o.stallAt = 40;
                         o.resendSendsBatchAgain = false;
                     }),
                     11, false},
        Misbehaviour{"UnpluggedMidBatch", with([](auto &o) { o.unplugAfter = 50; }), 11, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SimulatedUpload, InstrumentHoldingMoreThanTheBufferIsUploadedUpToItsEnd)
{
    const QByteArray memory = memoryImage();
    SimulatedInstrumentOptions o;
    o.announcedBlocks = 40000;  // beyond the image the instrument sends zeros
    SimLink l(memory, o);
    l.protocol.startQuery();
    l.run();
    EXPECT_EQ(l.state->ReportTotal, 131072u);
    l.protocol.startUpload();
    EXPECT_EQ(l.run(), 0);
    EXPECT_EQ(l.state->ReportsReceived, 131072u);
    EXPECT_EQ(l.sim->uploadReportsSent(), 131072u);
    ASSERT_EQ(l.events.completions.size(), 1u);
    EXPECT_EQ(l.events.completions[0].size(), 8 * 1024 * 1024);
    EXPECT_EQ(l.events.completions[0].left(memory.size()), memory);
}

TEST(SimulatedInstrument, RepliesFromADataFile)
{
    QTemporaryDir cwd;
    const DataBuilder data = demoData();
    QFile f(cwd.filePath(QStringLiteral("demo.bin")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data.file(false));
    f.close();
    QString error;
    auto sim = SimulatedInstrument::fromDataFile(f.fileName(), error);
    ASSERT_TRUE(sim) << error.toStdString();
    EXPECT_EQ(sim->blockCount(), data.size() / 256);

    Report query{};
    query[1] = 0x10;
    ASSERT_TRUE(sim->receive(query));
    std::array<uint8_t, 65> reply{};
    ASSERT_EQ(sim->nextReport(reply, 0), 65);
    const QueryReply r = parseQueryReply(std::span<const uint8_t>(reply).subspan(1));
    EXPECT_EQ(r.BlockCount, data.size() / 256);
    EXPECT_GT(r.RecordCount, 0);
    EXPECT_EQ(r.VersionMarker, 0u);  // the file had no header

    EXPECT_FALSE(SimulatedInstrument::fromDataFile(cwd.filePath(QStringLiteral("missing.bin")), error));
    EXPECT_FALSE(error.isEmpty());
}
