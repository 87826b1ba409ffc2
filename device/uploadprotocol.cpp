// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/uploadprotocol.h"

#include "device/linkports.h"
#include "device/reportlayout.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstring>

// Off by default; QT_LOGGING_RULES="corvane.device.upload.debug=true" shows the exchange.
Q_LOGGING_CATEGORY(lcUpload, "corvane.device.upload", QtWarningMsg)

namespace corvane {

static_assert(UploadProtocol::kReportBytes == kReportPayload);

UploadProtocol::UploadProtocol(AppState &state, UploadTimer &timer, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_timer(timer)
{
}

UploadProtocol::~UploadProtocol() = default;

void UploadProtocol::send()
{
    if (m_device)
        m_device->writeReport(m_out);
}

void UploadProtocol::restartWatchdog(int ms)
{
    m_timer.stop();
    m_timer.setInterval(ms);
    m_timer.start();
}

void UploadProtocol::stopExchange()
{
    m_timer.stop();
    m_running = false;
    m_draining = false;
    m_drainContinuesBatch = false;
    // An upload's reports may still be in flight when it ends; a query has one answer.
    if (m_linkState != LinkState::Query)
        m_linkQuiet = false;
}

// The request in m_out goes out once no report has arrived for the quiet interval;
// every report until then is dropped and restarts the wait.
void UploadProtocol::sendWhenQuiet()
{
    m_draining = true;
    restartWatchdog(kQuietInterval);
}

// A start waits for quiet only when reports may still be on their way: after an upload
// ended, or when one arrived outside an exchange. A fresh link or an answered query
// has nothing in flight, so the request goes out at once.
void UploadProtocol::startExchange(int requestInterval)
{
    m_retries = 0;
    m_running = true;
    m_requestInterval = requestInterval;
    if (!m_linkQuiet) {
        sendWhenQuiet();
        return;
    }
    send();
    restartWatchdog(requestInterval);
}

UploadProtocol::Start UploadProtocol::startQuery()
{
    if (!m_device)
        return Start::NoInstrument;
    if (m_running)
        return Start::Busy;
    setQuery(m_out);
    m_linkState = LinkState::Query;
    startExchange(kQueryInterval);
    return Start::Started;
}

UploadProtocol::Start UploadProtocol::startUpload()
{
    if (!m_device)
        return Start::NoInstrument;
    if (m_running)
        return Start::Busy;
    m_state.MeasurementBuffer.clear();
    m_writeIndex = 0;
    m_state.ReportsReceived = 0;
    m_headers = 0;
    m_seenReports = 0;
    m_repeatConfirming = -1;
    setFirstBatchRequest(m_out);
    m_linkState = LinkState::Upload;
    startExchange(kFirstBatchInterval);
    return Start::Started;
}

void UploadProtocol::watchdogFired()
{
    if (!m_running) {
        m_timer.stop();
        return;
    }
    if (m_draining) {
        m_draining = false;
        m_drainContinuesBatch = false;
        m_linkQuiet = true;
        qCDebug(lcUpload) << "request" << Qt::hex << m_out[kCommandByte] << Qt::dec << "from" << batchStartOf(m_out);
        send();
        restartWatchdog(m_requestInterval);
        return;
    }
    if (m_retries >= kMaxResends) {
        stopExchange();
        m_linkState = LinkState::Idle;
        m_linkQuiet = false;  // the answer may still come
        emit timedOut();
        return;
    }
    ++m_retries;
    // With the instrument gone there is nothing to write to; the try still counts, so an
    // unplugged instrument ends in the time-out instead of waiting forever, and what
    // arrived stays for the viewer.
    if (!m_device) {
        restartWatchdog(m_requestInterval);
        return;
    }
    if (m_linkState == LinkState::Upload && m_out[kCommandByte] == kBatchRequestCommand) {
        // The instrument answers from the batch start; keep what came of the batch so far
        // to hold the answer against.
        const uint32_t start = std::min(batchStartOf(m_out), kMaxReports);
        const uint32_t got = std::min(m_state.ReportsReceived - std::min(m_state.ReportsReceived, start), kBatchReports);
        const auto bytes = bufferBytes(start, got);
        std::copy(bytes.begin(), bytes.end(), m_seen.begin());
        m_seenReports = std::max(m_seenReports, got);
        m_drainAt = got;
        rewindTo(start);
        m_drainContinuesBatch = true;
    }
    sendWhenQuiet();
}

void UploadProtocol::reportArrived(uint8_t reportId, std::span<const uint8_t> data)
{
    auto &in = m_in;
    in.fill(0);
    in[0] = reportId;
    std::copy_n(data.begin(), std::min<size_t>(data.size(), in.size() - 1), in.begin() + 1);
    const std::span<const uint8_t> payload(in.data() + 1, kReportPayload);

    if (m_draining) {
        // What still comes of the abandoned batch continues it: the answer must repeat it too.
        if (m_drainContinuesBatch && m_drainAt < kBatchReports) {
            if (m_drainAt >= m_seenReports) {
                std::copy(payload.begin(), payload.end(), m_seen.begin() + m_drainAt * kReportPayload);
                m_seenReports = m_drainAt + 1;
            }
            ++m_drainAt;
        }
        restartWatchdog(kQuietInterval);
        return;
    }
    if (!m_running)
        m_linkQuiet = false;
    if (m_linkState == LinkState::Query)
        takeQueryReply(payload);
    else if (m_linkState == LinkState::Upload && m_running)
        takeUploadReport(payload);
    // Idle, or an upload that already ended: the report is dropped, so nothing late
    // lands behind checked data.
}

void UploadProtocol::takeQueryReply(std::span<const uint8_t> payload)
{
    const QueryReply reply = parseQueryReply(payload);
    // The buffer holds 131 072 reports; announcing more must not let an upload run past it.
    const uint64_t announced = uint64_t(reply.BlockCount) * 4;
    m_state.ReportTotal = uint32_t(std::min<uint64_t>(announced, kMaxReports));
    m_truncated = announced > kMaxReports;
    m_recordCount = reply.RecordCount;
    m_state.VersionMarker = reply.VersionMarker == kCurrentVersion ? kCurrentVersion : 0;
    stopExchange();
    emit answered(m_recordCount, m_state.ReportTotal, m_truncated);
}

void UploadProtocol::takeUploadReport(std::span<const uint8_t> payload)
{
    const uint32_t position = m_state.ReportsReceived;
    const uint32_t batchStart = position / kBatchReports * kBatchReports;
    const uint32_t inBatch = position - batchStart;
    if (m_seenReports > inBatch && batchStart == batchStartOf(m_out)
        && !std::equal(payload.begin(), payload.end(), m_seen.begin() + inBatch * kReportPayload)) {
        askAgain(batchStart, BatchFault::OutOfOrder);
        return;
    }
    if (m_writeIndex <= kBufferSize - kReportPayload) {
        std::memcpy(m_state.MeasurementBuffer.writable(m_writeIndex, kReportPayload).data(), payload.data(),
                    kReportPayload);
        m_writeIndex += kReportPayload;
    }
    const uint32_t n = ++m_state.ReportsReceived;
    const uint32_t total = m_state.ReportTotal;
    if (n > total) {
        // More than announced (an announcement of no blocks): kept as it came, nothing to check.
        stopExchange();
        return;
    }
    emit progress(n);
    if (n < total && n % kBatchReports != 0) {
        restartWatchdog(kReportInterval);
        return;
    }
    batchArrived(batchStart, n - batchStart);
}

void UploadProtocol::batchArrived(uint32_t start, uint32_t count)
{
    const auto batch = bufferBytes(start, count);
    BatchFault fault = BatchFault::None;
    const uint32_t headers = headerBlocks(batch);
    if (!blockStartsValid(batch))
        fault = BatchFault::BlockStart;
    else if (m_headers + headers > m_recordCount && !m_truncated)
        fault = BatchFault::TooManyHeaders;
    else if (start >= kBatchReports && int64_t(start) != m_repeatConfirming
             && suspiciousRepeat(batch, bufferBytes(start - kBatchReports, kBatchReports).first(batch.size())))
        fault = BatchFault::Repeated;
    if (fault != BatchFault::None) {
        askAgain(start, fault);
        return;
    }
    m_headers += headers;
    m_seenReports = 0;
    m_repeatConfirming = -1;
    const uint32_t n = start + count;
    if (n == m_state.ReportTotal) {
        complete();
        return;
    }
    setFollowUpBatchRequest(m_out, n);
    send();
    m_retries = 0;
    // Watched like the first request, so a lost one is resent and can time out.
    restartWatchdog(kFirstBatchInterval);
    m_requestInterval = kFirstBatchInterval;
}

// A batch that fails its check is asked for again from its start, after the link is
// quiet; the tries count against the same 11 resends as the watchdog's.
void UploadProtocol::askAgain(uint32_t batchStart, BatchFault fault)
{
    qCDebug(lcUpload) << "batch" << batchStart << "failed its check" << int(fault);
    const uint32_t end = std::min(m_state.ReportTotal, batchStart + kBatchReports);
    if (m_retries >= kMaxResends) {
        UploadFailure f;
        f.fault = fault;
        f.batchStart = batchStart;
        f.batchReports = end - batchStart;
        fail(f);
        return;
    }
    ++m_retries;
    // Neither the batch nor what came of it before can vouch for the next answer.
    m_seenReports = 0;
    m_drainContinuesBatch = false;
    if (fault == BatchFault::Repeated)
        m_repeatConfirming = batchStart;
    rewindTo(batchStart);
    setFollowUpBatchRequest(m_out, batchStart);
    m_requestInterval = kFirstBatchInterval;
    sendWhenQuiet();
}

void UploadProtocol::rewindTo(uint32_t batchStart)
{
    const uint32_t from = std::min(batchStart, kMaxReports) * kReportPayload;
    if (m_writeIndex > from)
        std::memset(m_state.MeasurementBuffer.writable(from, m_writeIndex - from).data(), 0, m_writeIndex - from);
    m_state.ReportsReceived = std::min(batchStart, kMaxReports);
    m_writeIndex = from;
    emit progress(m_state.ReportsReceived);
}

void UploadProtocol::complete()
{
    stopExchange();
    const uint32_t total = m_state.ReportTotal;
    if (!m_truncated && m_headers != m_recordCount) {
        UploadFailure f;
        f.batchStart = total - std::min(total, (total - 1) % kBatchReports + 1);
        f.batchReports = total - f.batchStart;
        f.headersFound = m_headers;
        f.headersAnnounced = m_recordCount;
        fail(f);
        return;
    }
    const auto body = bufferBytes(0, total);
    emit completed(QByteArray(reinterpret_cast<const char *>(body.data()), qsizetype(body.size())));
}

// What arrived before the damaged batch stays, as after a time-out: an exact prefix of
// the instrument's memory. The damaged batch itself is cleared away.
void UploadProtocol::fail(const UploadFailure &failure)
{
    stopExchange();
    m_linkState = LinkState::Idle;
    if (failure.fault != BatchFault::None)
        rewindTo(failure.batchStart);
    emit failed(failure);
}

std::span<const uint8_t> UploadProtocol::bufferBytes(uint32_t fromReport, uint32_t reports) const
{
    return std::as_const(m_state.MeasurementBuffer).bytes().subspan(size_t(fromReport) * kReportPayload,
                                                                    size_t(reports) * kReportPayload);
}

} // namespace corvane
