// SPDX-License-Identifier: GPL-3.0-or-later
// The upload state machine driven by a fuzzed script of events, one byte each:
//   c  "连  接" clicked             t  "数据上传" clicked
//   w  the watchdog fires (only while it runs, as a timer does)
//   r  the instrument's next report arrives      b  up to 16 of them arrive
//   d  the instrument's next report is lost      R  the last report arrives again
//   L  the next request leaves the reports still queued in front of its answer
//   u  the instrument is unplugged               a  it is plugged in again
//   Q  a query reply from the 6 bytes behind it  p  a report from the 64 bytes behind it
//   s  a report of the length in the byte behind it, from the bytes behind that
// Any other byte does nothing. After every event the invariants are checked, and an
// upload reported complete must equal the instrument's memory whenever only the
// instrument's own reports reached it, late or lost ones included.
//
// The link counts as quiet (w ends a wait for quiet) while the instrument still holds
// reports only once per upload: a firmware pause mid-batch. Otherwise those reports
// would arrive within the quiet interval, so the wait goes on.
#include "data/appstate.h"
#include "data/bytes.h"
#include "device/hiddevice.h"
#include "device/linkports.h"
#include "device/reportlayout.h"
#include "device/uploadprotocol.h"

#include <cstdlib>
#include <deque>
#include <memory>

namespace corvane {
namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr uint32_t kImageBlocks = 10;  // 40 reports, two and a half batches
constexpr uint32_t kImageReports = kImageBlocks * 4;

constexpr uint16_t kImageRecords = 4;  // a header every third block

// Shaped like the instrument's memory: blocks start with 0xA5 or 0xAA.
std::array<uint8_t, 64> imageReport(uint32_t i)
{
    std::array<uint8_t, 64> p{};
    p.fill(uint8_t(i * 7 + 1));
    writeU32(p, 1, i);
    if (i % 4 == 0)
        p[0] = i % 12 == 0 ? kHeaderMarker : kContinuationMarker;
    return p;
}

struct Timer : UploadTimer
{
    bool active = false;
    int interval = 0;
    void stop() override { active = false; }
    void setInterval(int ms) override { interval = ms; }
    void start() override { active = true; }
};

// Answers a query with the image's size and a batch request with up to 16 reports
// from the batch start; the script decides when each one arrives.
struct Instrument : HidDevice
{
    std::deque<std::array<uint8_t, 64>> pending;
    std::array<uint8_t, 64> last{};
    bool keepQueued = false;
    uint16_t VendorID() const override { return kInstrumentVendorId; }
    uint16_t ProductID() const override { return kInstrumentProductId; }
    HidCaps GetCaps() const override { return {65, 65}; }
    bool open() override { return true; }
    void close() override {}
    bool writeReport(std::span<const uint8_t> r) override
    {
        Report request{};
        std::copy_n(r.begin(), std::min(r.size(), request.size()), request.begin());
        if (!keepQueued)
            pending.clear();
        keepQueued = false;
        if (request[kCommandByte] == kQueryCommand) {
            std::array<uint8_t, 64> reply{};
            writeU32(reply, 0, kImageBlocks);
            writeU16(reply, 4, kImageRecords);
            writeU32(reply, 8, kCurrentVersion);
            pending.push_back(reply);
        } else if (request[kCommandByte] == kBatchRequestCommand) {
            const uint32_t start = batchStartOf(request);
            for (uint32_t i = start; i < kImageReports && i < uint64_t(start) + kBatchReports; ++i)
                pending.push_back(imageReport(i));
        }
        return true;
    }
    int readReport(std::span<uint8_t>, int) override { return 0; }
};

struct Run
{
    AppState &state;
    Timer timer;
    Instrument instrument;
    UploadProtocol protocol{state, timer};
    uint32_t highWater = 0;  // how far the buffer was written since it was last cleared
    bool ownReportsOnly = true;  // since the upload started, only the instrument's reports came
    bool paused = false;         // the one firmware pause of this upload happened
    int completions = 0;

    explicit Run(AppState &s) : state(s)
    {
        state.MeasurementBuffer.clear();
        state.VersionMarker = 0;
        state.ReportTotal = state.ReportsReceived = 0;
        protocol.setInstrument(&instrument);
        QObject::connect(&protocol, &UploadProtocol::completed, [this](const QByteArray &body) {
            ++completions;
            require(body.size() == qsizetype(state.ReportTotal) * qsizetype(kReportPayload));
            if (!ownReportsOnly)
                return;
            const auto *bytes = reinterpret_cast<const uint8_t *>(body.constData());
            for (qsizetype at = 0; at < body.size(); at += kReportPayload) {
                const auto expected = imageReport(uint32_t(at / kReportPayload));
                require(at / kReportPayload < kImageReports && std::equal(expected.begin(), expected.end(), bytes + at));
            }
        });
    }

    void deliver(std::span<const uint8_t> payload) { protocol.reportArrived(0, payload); }
    void deliverNext()
    {
        if (instrument.pending.empty())
            return;
        instrument.last = instrument.pending.front();
        instrument.pending.pop_front();
        deliver(instrument.last);
    }

    void check()
    {
        const AppState &s = state;
        require(protocol.writeIndex() <= kBufferSize);
        require(protocol.writeIndex() == kReportPayload * std::min(s.ReportsReceived, UploadProtocol::kMaxReports));
        highWater = std::max(highWater, protocol.writeIndex());
        // Nothing lands behind what the reports filled.
        for (uint32_t p = highWater; p < std::min<uint32_t>(highWater + kReportPayload, kBufferSize); ++p)
            require(s.MeasurementBuffer.byteAt(p) == 0);
        require(!protocol.draining() || protocol.exchangeRunning());
    }
};

} // namespace
} // namespace corvane

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace corvane;
    static const std::unique_ptr<AppState> state = std::make_unique<AppState>();

    Run run(*state);
    size_t i = 0;
    auto take = [&](size_t n) {
        const std::span<const uint8_t> bytes(data + i, std::min(n, size - i));
        i += bytes.size();
        return bytes;
    };
    while (i < size) {
        switch (data[i++]) {
        case 'c':
            run.protocol.startQuery();
            break;
        case 't':
            // Refused during an exchange or without an instrument: then nothing is cleared.
            if (run.protocol.startUpload() == UploadProtocol::Start::Started) {
                run.highWater = 0;
                run.ownReportsOnly = true;
                run.paused = false;
            }
            break;
        case 'w':
            if (run.protocol.draining() && !run.instrument.pending.empty()) {
                if (run.paused)
                    break;
                run.paused = true;
            }
            if (run.timer.active)
                run.protocol.watchdogFired();
            break;
        case 'r': run.deliverNext(); break;
        case 'b':
            for (int k = 0; k < int(kBatchReports); ++k)
                run.deliverNext();
            break;
        case 'd':
            if (!run.instrument.pending.empty())
                run.instrument.pending.pop_front();
            break;
        case 'L': run.instrument.keepQueued = true; break;
        case 'R':
            // A report delivered twice is one the protocol cannot tell from the next.
            run.ownReportsOnly = false;
            run.deliver(run.instrument.last);
            break;
        case 'u':
            run.protocol.setInstrument(nullptr);
            run.instrument.pending.clear();
            break;
        case 'a': run.protocol.setInstrument(&run.instrument); break;
        case 'Q': {
            std::array<uint8_t, 64> reply{};
            const auto b = take(6);
            std::copy(b.begin(), b.end(), reply.begin());
            writeU32(reply, 8, kCurrentVersion);
            run.ownReportsOnly = false;
            run.deliver(reply);
            break;
        }
        case 'p':
            run.ownReportsOnly = false;
            run.deliver(take(64));
            break;
        case 's': {
            const auto n = take(1);
            run.ownReportsOnly = false;
            run.deliver(take(n.empty() ? 0 : n[0]));
            break;
        }
        default: break;
        }
        run.check();
    }
    return 0;
}
