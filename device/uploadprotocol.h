// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exchange with the instrument behind "连  接", "数据上传", the watchdog timer and
// the report handler: a query, then an upload in batches of 16 reports, each request
// resent up to 11 times. Every batch is checked as it arrives and asked for again when
// it fails. The protocol only reports what happened, as events: the transfer window
// words them and writes the files. It fills the shared measurement data in AppState.
#include "data/appstate.h"
#include "device/hiddevice.h"
#include "device/uploadcheck.h"

#include <QByteArray>
#include <QObject>

#include <array>
#include <span>

namespace corvane {

class UploadTimer;

// Why an upload was given up after its resends: a batch kept failing its check, or the
// whole upload holds another number of records than the instrument announced.
struct UploadFailure
{
    BatchFault fault = BatchFault::None;  // None: the record count disagrees
    uint32_t batchStart = 0;              // first report of the damaged batch
    uint32_t batchReports = 0;
    uint32_t headersFound = 0;
    uint32_t headersAnnounced = 0;
};

class UploadProtocol : public QObject
{
    Q_OBJECT

public:
    enum class LinkState : uint8_t { Idle = 0xFF, Query = 0x10, Upload = 0x11 };
    enum class Start { Started, NoInstrument, Busy };

    static constexpr int kQueryInterval = 2000;
    static constexpr int kFirstBatchInterval = 500;
    static constexpr int kReportInterval = 200;
    // Reports still in flight when a request is resent or the exchange restarted would be
    // taken for answers to it: the link must stay silent this long first.
    static constexpr int kQuietInterval = 50;
    static constexpr uint8_t kMaxResends = 11;
    static constexpr uint32_t kReportBytes = kInstrumentReportLength - 1;
    static constexpr uint32_t kMaxReports = kBufferSize / kReportBytes;  // 131 072

    UploadProtocol(AppState &state, UploadTimer &timer, QObject *parent = nullptr);
    ~UploadProtocol() override;

    // The checked-out instrument, or nullptr when there is none.
    void setInstrument(HidDevice *device) { m_device = device; }
    HidDevice *instrument() const { return m_device; }
    bool instrumentFound() const { return m_device != nullptr; }

    Start startQuery();
    Start startUpload();
    void watchdogFired();
    // One input report: its ID byte and the bytes behind it (a short one is zero-filled).
    void reportArrived(uint8_t reportId, std::span<const uint8_t> data);
    void forgetAnnouncement() { m_recordCount = 0; }

    LinkState linkState() const { return m_linkState; }
    // A query or an upload is outstanding: the buttons leave it alone.
    bool exchangeRunning() const { return m_running; }
    bool draining() const { return m_draining; }
    uint8_t retryCount() const { return m_retries; }
    uint32_t writeIndex() const { return m_writeIndex; }
    uint32_t recordCount() const { return m_recordCount; }  // as the last query reply announced

signals:
    void answered(uint32_t recordCount, uint32_t reportTotal, bool truncated);
    void progress(uint32_t reportsReceived);
    // The upload's bytes, 64 per report, every batch checked.
    void completed(const QByteArray &body);
    void failed(const corvane::UploadFailure &failure);
    void timedOut();

private:
    using Report = std::array<uint8_t, kInstrumentReportLength>;

    void send();
    void restartWatchdog(int ms);
    void stopExchange();
    void sendWhenQuiet();
    void startExchange(int requestInterval);
    void takeQueryReply(std::span<const uint8_t> payload);
    void takeUploadReport(std::span<const uint8_t> payload);
    void batchArrived(uint32_t start, uint32_t count);
    void askAgain(uint32_t batchStart, BatchFault fault);
    void rewindTo(uint32_t batchStart);
    void complete();
    void fail(const UploadFailure &failure);
    std::span<const uint8_t> bufferBytes(uint32_t fromReport, uint32_t reports) const;

    AppState &m_state;
    UploadTimer &m_timer;
    HidDevice *m_device = nullptr;

    LinkState m_linkState = LinkState::Idle;
    bool m_running = false;
    bool m_draining = false;
    bool m_linkQuiet = true;  // nothing can be in flight: a start need not wait
    uint8_t m_retries = 0;
    int m_requestInterval = 0;  // the watchdog's interval once a request is out
    uint32_t m_writeIndex = 0;
    uint32_t m_recordCount = 0;
    bool m_truncated = false;  // the announcement was cut to the buffer
    uint32_t m_headers = 0;    // record headers in the batches taken so far
    Report m_out{};
    Report m_in{};

    // What arrived of a batch before it was asked for again: the answer must repeat it,
    // else late reports of the abandoned batch are being taken for the new one.
    std::array<uint8_t, 16 * kReportBytes> m_seen{};
    uint32_t m_seenReports = 0;
    bool m_drainContinuesBatch = false;  // waiting to resend: what arrives meanwhile is the batch's rest
    uint32_t m_drainAt = 0;              // its place in the batch
    // A batch asked for again because it repeated the one before: coming back the same
    // a second time, it is what the instrument holds.
    int64_t m_repeatConfirming = -1;
    BatchFault m_lastFault = BatchFault::None;
};

} // namespace corvane
