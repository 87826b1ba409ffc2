// SPDX-License-Identifier: GPL-3.0-or-later
// The upload protocol report by report and tick by tick: what it sends, what it keeps
// in the buffer, and which events it reports. Its words and files are the transfer
// window's (uploadpresenter_test.cpp).
#include "data/datafile.h"
#include "linkfakes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace corvane;
using namespace corvane::test;

namespace {

using State = UploadProtocol::LinkState;

QByteArray bufferHead(const AppState &s, uint32_t bytes)
{
    return QByteArray(reinterpret_cast<const char *>(s.MeasurementBuffer.data()), bytes);
}

// "连  接", the reply, then "数据上传".
void connectAndStartUpload(Link &l, uint32_t blocks, uint16_t records, uint32_t marker = kCurrentVersion)
{
    l.connect();
    l.report(queryReply(blocks, records, marker));
    l.upload();
}

void connectAndStartUpload(Link &l, uint32_t blocks)
{
    connectAndStartUpload(l, blocks, recordsIn(blocks));
}

Report request(uint8_t command, uint32_t batchStart)
{
    Report r{};
    r[1] = command;
    writeU32(r, 5, batchStart);
    return r;
}

} // namespace

struct UploadCase
{
    const char *name;
    uint32_t blocks;
    uint32_t marker;
    std::vector<uint32_t> batchStarts;
};

class WorkedExample : public testing::TestWithParam<UploadCase>
{
};

TEST_P(WorkedExample, QueriesThenUploadsInBatchesAndReportsTheWholeBody)
{
    const UploadCase &c = GetParam();
    Link l;

    l.protocol.startQuery();  // a fresh link has nothing in flight: at once
    ASSERT_EQ(l.device.writes.size(), 1u);
    EXPECT_EQ(l.device.writes[0], request(0x10, 0));
    EXPECT_EQ(l.protocol.linkState(), State::Query);
    EXPECT_TRUE(l.timer.active);
    EXPECT_EQ(l.timer.interval, 2000);

    l.report(queryReply(c.blocks, recordsIn(c.blocks), c.marker));
    const uint32_t total = c.blocks * 4;
    EXPECT_EQ(l.state->ReportTotal, total);
    EXPECT_EQ(l.events.answers, std::vector<uint32_t>{recordsIn(c.blocks)});
    EXPECT_EQ(l.state->VersionMarker, c.marker == kCurrentVersion ? kCurrentVersion : 0u);
    EXPECT_FALSE(l.timer.active);
    EXPECT_FALSE(l.protocol.exchangeRunning());

    l.state->MeasurementBuffer.data()[5000] = 0x77;  // an upload starts from a clear buffer
    l.upload();
    EXPECT_EQ(l.device.writes.back(), request(0x11, 0));
    EXPECT_EQ(l.timer.interval, 500);
    EXPECT_EQ(l.state->MeasurementBuffer.byteAt(5000), 0);

    for (uint32_t i = 0; i < total; ++i) {
        l.report(uploadPayload(i));
        EXPECT_EQ(l.events.progress, i + 1);
        if (i + 1 < total && (i + 1) % 16 != 0) {
            EXPECT_TRUE(l.timer.active);
            EXPECT_EQ(l.timer.interval, 200);
        }
    }
    EXPECT_EQ(l.batchStartsWritten(), c.batchStarts);
    EXPECT_EQ(l.state->ReportsReceived, total);
    EXPECT_FALSE(l.timer.active);
    EXPECT_FALSE(l.protocol.exchangeRunning());
    ASSERT_EQ(l.events.completions.size(), 1u);
    EXPECT_EQ(l.events.completions[0], expectedBody(total));
    EXPECT_EQ(bufferHead(*l.state, total * 64), expectedBody(total));
    EXPECT_TRUE(l.events.failures.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Upload, WorkedExample,
    testing::Values(UploadCase{"FiveBlocksNeedAFollowUpAt16", 5, kCurrentVersion, {0, 16}},
                    UploadCase{"FourBlocksEndWithTheFirstBatch", 4, kCurrentVersion, {0}},
                    UploadCase{"NoMarker", 5, 0x20130218, {0, 16}},
                    UploadCase{"LastBatchShort", 9, kCurrentVersion, {0, 16, 32}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UploadProtocol, RequestLayoutsKeepWhatThePreviousRequestLeft)
{
    Link l;
    connectAndStartUpload(l, 5);
    for (uint32_t i = 0; i < 20; ++i)
        l.report(uploadPayload(i));
    EXPECT_EQ(l.device.writes.back(), request(0x11, 16));

    // After an upload reports may still be in flight: the query waits until the link is
    // quiet, and a late report postpones it. It still carries the last batch start.
    const size_t writes = l.device.writes.size();
    l.protocol.startQuery();
    EXPECT_EQ(l.device.writes.size(), writes);
    EXPECT_EQ(l.timer.interval, UploadProtocol::kQuietInterval);
    l.report(uploadPayload(3));
    EXPECT_TRUE(l.protocol.draining());
    EXPECT_TRUE(l.events.answers.size() == 1u) << "the late report is not taken for the reply";
    l.flush();
    EXPECT_EQ(l.device.writes.back(), request(0x10, 16));
    EXPECT_EQ(l.timer.interval, 2000);
    l.report(queryReply(5, 2));
    // The first batch request of the next upload starts from 0 again.
    l.upload();
    EXPECT_EQ(l.device.writes.back(), request(0x11, 0));
}

TEST(UploadProtocol, NoBlocksTakesTheFirstReportAndCompletesNothing)
{
    Link l;
    connectAndStartUpload(l, 0, 3);
    EXPECT_EQ(l.state->ReportTotal, 0u);
    l.report(uploadPayload(0));
    EXPECT_EQ(l.state->ReportsReceived, 1u);
    EXPECT_EQ(bufferHead(*l.state, 64), expectedBody(1));
    EXPECT_FALSE(l.timer.active);
    EXPECT_FALSE(l.protocol.exchangeRunning());
    EXPECT_EQ(l.batchStartsWritten(), std::vector<uint32_t>{0});
    EXPECT_TRUE(l.events.completions.empty());
}

// While a query or an upload runs, the buttons leave it alone: a restart would take the
// reports still in flight for answers to the new request.
TEST(UploadProtocol, StartsDuringAnExchangeAreRefusedAndTheUploadStaysExact)
{
    Link l;
    l.protocol.startQuery();
    EXPECT_EQ(l.protocol.startQuery(), UploadProtocol::Start::Busy);
    EXPECT_EQ(l.protocol.startUpload(), UploadProtocol::Start::Busy);
    l.flush();
    EXPECT_EQ(l.device.writes.size(), 1u);
    l.report(queryReply(10, recordsIn(10)));

    l.upload();
    for (uint32_t i = 0; i < 20; ++i)
        l.report(uploadPayload(i));
    const size_t writes = l.device.writes.size();
    EXPECT_EQ(l.protocol.startUpload(), UploadProtocol::Start::Busy);
    EXPECT_EQ(l.protocol.startQuery(), UploadProtocol::Start::Busy);
    EXPECT_EQ(l.device.writes.size(), writes);
    EXPECT_EQ(l.protocol.linkState(), State::Upload);
    for (uint32_t i = 20; i < 40; ++i)
        l.report(uploadPayload(i));
    ASSERT_EQ(l.events.completions.size(), 1u);
    EXPECT_EQ(l.events.completions[0], expectedBody(40));
    // Once it ended, a new upload may start.
    EXPECT_EQ(l.protocol.startUpload(), UploadProtocol::Start::Started);
}

TEST(UploadProtocol, ReportsOutsideARunningExchangeLeaveTheBufferAlone)
{
    {
        SCOPED_TRACE("never connected, and after a time-out");
        Link l;
        l.report(uploadPayload(1));
        connectAndStartUpload(l, 5);
        for (int t = 0; t < 11; ++t)
            l.silence();
        l.protocol.watchdogFired();
        ASSERT_EQ(l.protocol.linkState(), State::Idle);
        EXPECT_EQ(l.events.timeOuts, 1);
        const size_t writes = l.device.writes.size();
        l.report(uploadPayload(9));
        EXPECT_EQ(l.state->ReportsReceived, 0u);
        EXPECT_EQ(l.state->MeasurementBuffer.byteAt(0), 0);
        EXPECT_FALSE(l.timer.active);
        EXPECT_EQ(l.device.writes.size(), writes);
    }
    {
        SCOPED_TRACE("late reports after the upload completed");
        Link l;
        connectAndStartUpload(l, 4);
        for (uint32_t i = 0; i < 16; ++i)
            l.report(uploadPayload(i));
        for (uint32_t i = 0; i < 5; ++i)
            l.report(uploadPayload(i));
        EXPECT_EQ(l.state->ReportsReceived, 16u);
        EXPECT_EQ(bufferHead(*l.state, 21 * 64), expectedBody(16) + QByteArray(5 * 64, '\0'));
        EXPECT_EQ(l.events.completions.size(), 1u);
    }
}

TEST(UploadProtocol, NothingStartsWithoutAnInstrument)
{
    Link l;
    l.protocol.setInstrument(nullptr);
    EXPECT_EQ(l.protocol.startQuery(), UploadProtocol::Start::NoInstrument);
    EXPECT_EQ(l.protocol.startUpload(), UploadProtocol::Start::NoInstrument);
    EXPECT_TRUE(l.device.writes.empty());
    EXPECT_FALSE(l.timer.active);
    EXPECT_EQ(l.protocol.linkState(), State::Idle);
}

// A request that gets no answer is resent 11 times, each after the link was quiet, then given up.
struct TimeOutCase
{
    const char *name;
    std::function<void(Link &)> request;
    int interval;
};

class TimeOut : public testing::TestWithParam<TimeOutCase>
{
};

TEST_P(TimeOut, ElevenResendsThenTimedOut)
{
    Link l;
    GetParam().request(l);
    ASSERT_TRUE(l.timer.active);
    EXPECT_EQ(l.timer.interval, GetParam().interval);
    const Report last = l.device.writes.back();
    const size_t before = l.device.writes.size();
    for (int tick = 1; tick <= 11; ++tick) {
        l.protocol.watchdogFired();
        EXPECT_EQ(l.device.writes.size(), before + size_t(tick) - 1) << "not before the link is quiet";
        EXPECT_EQ(l.timer.interval, UploadProtocol::kQuietInterval);
        l.flush();
        EXPECT_EQ(l.device.writes.size(), before + size_t(tick));
        EXPECT_EQ(l.device.writes.back(), last);
        EXPECT_TRUE(l.timer.active);
    }
    l.protocol.watchdogFired();
    EXPECT_EQ(l.device.writes.size(), before + 11);
    EXPECT_EQ(l.events.timeOuts, 1);
    EXPECT_EQ(l.protocol.linkState(), State::Idle);
    EXPECT_FALSE(l.timer.active);
    EXPECT_FALSE(l.protocol.exchangeRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Upload, TimeOut,
    testing::Values(TimeOutCase{"Query", [](Link &l) { l.connect(); }, 2000},
                    TimeOutCase{"FirstBatch", [](Link &l) { connectAndStartUpload(l, 5); }, 500},
                    TimeOutCase{"WithinABatch",
                                [](Link &l) {
                                    connectAndStartUpload(l, 5);
                                    for (uint32_t i = 0; i < 3; ++i)
                                        l.report(uploadPayload(i));
                                },
                                200},
                    // The follow-up request is watched like the first one, not left hanging.
                    TimeOutCase{"FollowUpBatch",
                                [](Link &l) {
                                    connectAndStartUpload(l, 5);
                                    for (uint32_t i = 0; i < 16; ++i)
                                        l.report(uploadPayload(i));
                                },
                                500},
                    // Resends used up on the first batch do not count against the next.
                    TimeOutCase{"FollowUpBatchAfterResends",
                                [](Link &l) {
                                    connectAndStartUpload(l, 5);
                                    for (int tick = 0; tick < 10; ++tick)
                                        l.silence();
                                    for (uint32_t i = 0; i < 16; ++i)
                                        l.report(uploadPayload(i));
                                },
                                500}),
    [](const auto &info) { return std::string(info.param.name); });

// Reports still in flight when the watchdog fires are not answers to the resend: they
// are dropped, and each one postpones it until the link has been quiet.
TEST(UploadProtocol, ResendWaitsForQuietThenRewindsToTheBatchStart)
{
    Link l;
    connectAndStartUpload(l, 10);  // 40 reports
    for (uint32_t i = 0; i < 21; ++i)
        l.report(uploadPayload(i));
    l.protocol.watchdogFired();
    EXPECT_EQ(l.state->ReportsReceived, 16u);
    EXPECT_EQ(l.protocol.writeIndex(), 16u * 64);
    EXPECT_EQ(l.events.progress, 16u);
    EXPECT_EQ(bufferHead(*l.state, 21 * 64), expectedBody(16) + QByteArray(5 * 64, '\0'));
    const size_t writes = l.device.writes.size();
    l.report(uploadPayload(21));  // late
    l.report(uploadPayload(22));
    EXPECT_EQ(l.device.writes.size(), writes);
    EXPECT_EQ(l.state->ReportsReceived, 16u);
    EXPECT_TRUE(l.protocol.draining());
    l.protocol.watchdogFired();
    EXPECT_EQ(l.device.writes.back(), request(0x11, 16));
    for (uint32_t i = 16; i < 40; ++i)
        l.report(uploadPayload(i));
    ASSERT_EQ(l.events.completions.size(), 1u);
    EXPECT_EQ(l.events.completions[0], expectedBody(40));
}

// Every way a batch can arrive wrong, caught as it arrives: the batch is asked for again
// from its start, and the good answer completes the upload exactly.
struct DamageCase
{
    const char *name;
    std::function<std::vector<std::array<uint8_t, 64>>()> batch2;  // what arrives for reports 16..31
    BatchFault fault;
};

class DamagedBatch : public testing::TestWithParam<DamageCase>
{
};

std::vector<std::array<uint8_t, 64>> reports(uint32_t from, uint32_t count)
{
    std::vector<std::array<uint8_t, 64>> r;
    for (uint32_t i = from; i < from + count; ++i)
        r.push_back(uploadPayload(i));
    return r;
}

TEST_P(DamagedBatch, IsAskedForAgainAndTheRetryCompletesExactly)
{
    Link l;
    connectAndStartUpload(l, 12);  // 48 reports, records at blocks 0, 3, 6, 9
    for (const auto &r : reports(0, 16))
        l.report(r);
    for (const auto &r : GetParam().batch2())
        l.report(r);
    EXPECT_TRUE(l.protocol.draining());
    EXPECT_EQ(l.state->ReportsReceived, 16u);
    EXPECT_EQ(bufferHead(*l.state, 32 * 64), expectedBody(16) + QByteArray(16 * 64, '\0'));
    l.flush();
    EXPECT_EQ(l.batchStartsWritten(), (std::vector<uint32_t>{0, 16, 16}));
    for (const auto &r : reports(16, 32))
        l.report(r);
    ASSERT_EQ(l.events.completions.size(), 1u);
    EXPECT_EQ(l.events.completions[0], expectedBody(48));
    EXPECT_TRUE(l.events.failures.empty());
}

// A repeat is not among these: sent the same again, it is what the instrument holds
// (ARepeatConfirmedByTheInstrumentIsTaken).
class PersistentlyDamagedBatch : public DamagedBatch
{
};

TEST_P(PersistentlyDamagedBatch, FailsNamingTheBatchAndKeepsTheExactPrefix)
{
    Link l;
    connectAndStartUpload(l, 12);
    for (const auto &r : reports(0, 16))
        l.report(r);
    for (int attempt = 0; attempt <= 11 && l.events.failures.empty(); ++attempt) {
        for (const auto &r : GetParam().batch2())
            l.report(r);
        l.flush();
    }
    ASSERT_EQ(l.events.failures.size(), 1u);
    EXPECT_EQ(l.events.failures[0].fault, GetParam().fault);
    EXPECT_EQ(l.events.failures[0].batchStart, 16u);
    EXPECT_EQ(l.events.failures[0].batchReports, 16u);
    EXPECT_EQ(l.batchStartsWritten().size(), 1u + 1u + 11u);
    EXPECT_TRUE(l.events.completions.empty());
    EXPECT_FALSE(l.protocol.exchangeRunning());
    EXPECT_EQ(l.state->ReportsReceived, 16u);
    EXPECT_EQ(bufferHead(*l.state, 48 * 64), expectedBody(16) + QByteArray(32 * 64, '\0'));
    l.report(uploadPayload(16));  // nothing more is taken
    EXPECT_EQ(l.state->ReportsReceived, 16u);
}

const DamageCase kDamages[] = {
    // Shifted by one report, as after a lost one: block starts land mid-block.
    {"Shifted", [] { return reports(17, 16); }, BatchFault::BlockStart},
    // The markers fit, but there are more record headers than the instrument announced.
    {"MoreHeadersThanAnnounced",
     [] {
         auto r = reports(16, 16);
         r[0][0] = r[4][0] = r[12][0] = 0xA5;
         return r;
     },
     BatchFault::TooManyHeaders},
    // The first batch delivered twice.
    {"RepeatOfTheBatchBefore", [] { return reports(0, 16); }, BatchFault::Repeated},
};

const auto kDamageName = [](const auto &info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Upload, DamagedBatch, testing::ValuesIn(kDamages), kDamageName);
INSTANTIATE_TEST_SUITE_P(Upload, PersistentlyDamagedBatch, testing::ValuesIn(kDamages, kDamages + 2), kDamageName);

// After a resend the answer must begin with what arrived of the batch before: late
// reports of the abandoned batch would otherwise take the first places.
TEST(UploadProtocol, LateReportsOfTheAbandonedBatchAreNotTakenForTheResentOne)
{
    Link l;
    connectAndStartUpload(l, 12);
    for (uint32_t i = 0; i < 21; ++i)
        l.report(uploadPayload(i));
    l.silence();  // 16..20 came, then a pause: batch 16 is asked for again
    l.report(uploadPayload(21));  // the rest of the abandoned batch, after the request
    EXPECT_TRUE(l.protocol.draining());
    EXPECT_EQ(l.state->ReportsReceived, 16u);
    for (uint32_t i = 22; i < 32; ++i)
        l.report(uploadPayload(i));
    l.flush();
    for (uint32_t i = 16; i < 48; ++i)
        l.report(uploadPayload(i));
    ASSERT_EQ(l.events.completions.size(), 1u);
    EXPECT_EQ(l.events.completions[0], expectedBody(48));
}

// The last batch holds two blocks; the firmware sends its first, pauses, and finishes it
// after the resend. Put in front of the resent batch, the late block would pass every
// marker and header check: only what arrived while the resend waited for quiet shows it.
TEST(UploadProtocol, ReportsArrivingWhileAResendWaitsVouchForItsAnswer)
{
    Link l;
    connectAndStartUpload(l, 10);  // 40 reports; records at blocks 0, 3, 6, 9
    for (uint32_t i = 0; i < 32; ++i)
        l.report(uploadPayload(i));
    l.protocol.watchdogFired();  // nothing of batch 32 yet: it is asked for again once quiet
    for (uint32_t i = 32; i < 36; ++i)
        l.report(uploadPayload(i));  // then its first block comes after all, and is dropped
    l.flush();
    for (uint32_t i = 36; i < 40; ++i)
        l.report(uploadPayload(i));  // the rest of the abandoned batch, late
    EXPECT_TRUE(l.events.completions.empty());
    l.flush();
    for (uint32_t i = 32; i < 40; ++i)
        l.report(uploadPayload(i));
    ASSERT_EQ(l.events.completions.size(), 1u);
    EXPECT_EQ(l.events.completions[0], expectedBody(40));
}

// Memory can repeat a batch for real; asked again and sent the same, it is taken.
TEST(UploadProtocol, ARepeatConfirmedByTheInstrumentIsTaken)
{
    Link l;
    auto memory = reports(0, 16);
    for (auto &r : reports(0, 16))
        memory.push_back(r);
    connectAndStartUpload(l, 8, 4);  // 32 reports, the second batch equal to the first
    for (const auto &r : memory)
        l.report(r);
    l.flush();
    for (uint32_t i = 16; i < 32; ++i)
        l.report(memory[i]);
    ASSERT_EQ(l.events.completions.size(), 1u);
    EXPECT_EQ(l.events.completions[0], expectedBody(16) + expectedBody(16));
}

TEST(UploadProtocol, ARecordCountOtherThanAnnouncedFailsAtTheEnd)
{
    Link l;
    connectAndStartUpload(l, 8, 4);  // the memory holds 3 records
    for (uint32_t i = 0; i < 32; ++i)
        l.report(uploadPayload(i));
    EXPECT_TRUE(l.events.completions.empty());
    ASSERT_EQ(l.events.failures.size(), 1u);
    EXPECT_EQ(l.events.failures[0].fault, BatchFault::None);
    EXPECT_EQ(l.events.failures[0].headersFound, 3u);
    EXPECT_EQ(l.events.failures[0].headersAnnounced, 4u);
    EXPECT_FALSE(l.protocol.exchangeRunning());
}

TEST(UploadProtocol, TicksWithoutAnInstrumentCountTowardsTheTimeOut)
{
    Link l;
    connectAndStartUpload(l, 10);
    for (uint32_t i = 0; i < 5; ++i)
        l.report(uploadPayload(i));
    l.protocol.setInstrument(nullptr);  // unplugged: the device-change handler found nothing
    const size_t writes = l.device.writes.size();
    for (int tick = 0; tick < 11; ++tick)
        l.silence();
    l.protocol.watchdogFired();
    EXPECT_EQ(l.device.writes.size(), writes);
    EXPECT_EQ(l.events.timeOuts, 1);
    EXPECT_FALSE(l.timer.active);
    // What arrived is kept for the viewer.
    EXPECT_EQ(l.state->ReportsReceived, 5u);
    EXPECT_EQ(bufferHead(*l.state, 5 * 64), expectedBody(5));
}

TEST(UploadProtocol, AnnouncementBeyondTheBufferIsCappedAndSaidSo)
{
    const struct
    {
        const char *name;
        uint32_t blocks;
        bool truncated;
    } cases[] = {{"exactly 8 MiB", 32768, false}, {"one block too many", 32769, true}, {"times four wraps around 2^32", 0x40000001, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Link l;
        bool truncated = false;
        QObject::connect(&l.protocol, &UploadProtocol::answered, [&](uint32_t, uint32_t, bool t) { truncated = t; });
        l.connect();
        l.report(queryReply(c.blocks, 9));
        EXPECT_EQ(l.state->ReportTotal, 131072u);
        EXPECT_EQ(truncated, c.truncated);
    }
}
