// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulatedinstrument.h"

#include "data/datafile.h"

#include <algorithm>
#include <cstring>

namespace corvane {

SimulatedInstrument::SimulatedInstrument(QByteArray memory, uint32_t versionMarker,
                                         SimulatedInstrumentOptions options)
    : m_memory(std::move(memory))
    , m_versionMarker(versionMarker)
    , m_options(options)
{
    int records = 0;
    // Counts blocks whose first byte is the header marker, stepping a whole block at a time; a
    // trailing partial block is checked by its first byte as well. For example, header, curve,
    // header gives 2.
    for (qsizetype at = 0; at < m_memory.size(); at += kBlockSize)
        records += uint8_t(m_memory[at]) == kHeaderMarker;
    // Capped at 0xFFFF so the count fits the 16-bit field in the query reply.
    m_recordCount = uint16_t(std::min(records, 0xFFFF));
}

std::shared_ptr<SimulatedInstrument> SimulatedInstrument::fromDataFile(const QString &path, QString &error,
                                                                       SimulatedInstrumentOptions options)
{
    auto buffer = std::make_unique<MeasurementBuffer>();
    const LoadResult r = loadDataFile(path, *buffer);
    if (!r.ok()) {
        error = loadErrorText(r.error);
        return nullptr;
    }
    // Only the loaded blocks are copied, `blockCount` × kBlockSize bytes from the start of the
    // buffer.
    QByteArray memory(reinterpret_cast<const char *>(buffer->data()), qsizetype(r.blockCount) * kBlockSize);
    return std::make_shared<SimulatedInstrument>(std::move(memory), r.versionMarker, options);
}

uint32_t SimulatedInstrument::blockCount() const
{
    // An announced count replaces the image's own, which lets the reply claim more or fewer blocks
    // than the memory holds.
    return m_options.announcedBlocks.value_or(uint32_t(m_memory.size() / kBlockSize));
}

Report SimulatedInstrument::uploadReport(uint64_t index) const
{
    Report r{};
    // Report `index` carries the payload bytes starting at index × kReportPayload. Byte 0 is left
    // zero, and a report that would run past the image stays all zero, which is what an announced
    // count larger than the image yields.
    const uint64_t at = index * kReportPayload;
    if (at + kReportPayload <= uint64_t(m_memory.size()))
        std::memcpy(r.data() + 1, m_memory.constData() + at, kReportPayload);
    return r;
}

void SimulatedInstrument::queue(const Report &r, bool upload, Clock::time_point &at, bool inFlight)
{
    // `at` is shared by reference across calls, so each queued report is due latencyPerReport
    // after the one before it.
    at += m_options.latencyPerReport;
    m_pending.push_back({at, r, upload, inFlight});
}

SimulatedInstrument::Clock::time_point SimulatedInstrument::settlePending(Clock::time_point now)
{
    if (m_options.finishBatchFirst) {
        for (Pending &p : m_pending)
            p.inFlight = true;
    } else if (m_options.lateAfterResend) {
        for (std::size_t i = 0; i < std::min(kInFlight, m_pending.size()); ++i)
            m_pending[i].inFlight = true;
    }
    // By default every report not yet in flight is abandoned. lateAfterResend keeps only the first
    // kInFlight (4) entries at the front of the queue, and finishBatchFirst keeps them all.
    std::erase_if(m_pending, [](const Pending &p) { return !p.inFlight; });
    // New reports are scheduled after the last surviving one, so late reports always arrive before
    // the answer to the new request.
    return m_pending.empty() ? now : std::max(now, m_pending.back().due);
}

bool SimulatedInstrument::receive(std::span<const uint8_t> report)
{
    // A request must reach at least the 4 bytes from kBatchStartByte; shorter or post-unplug
    // writes are rejected before anything is recorded.
    if (!m_pluggedIn || report.size() < kBatchStartByte + 4)
        return false;
    std::lock_guard lock(m_mutex);
    Report request{};
    // The request is truncated or zero-padded to the Report size before it is logged and parsed.
    std::copy_n(report.begin(), std::min(report.size(), request.size()), request.begin());
    m_requests.push_back(request);

    Clock::time_point at = Clock::now();
    const uint8_t command = request[kCommandByte];
    if (command == kQueryCommand) {
        at = settlePending(at);
        Report reply{};
        // Reply layout: block count at byte 1, record count at byte 5, version marker at byte 9.
        writeU32(reply, 1, blockCount());
        writeU16(reply, 5, m_recordCount);
        writeU32(reply, 9, m_versionMarker);
        queue(reply, false, at);
    } else if (command == kBatchRequestCommand) {
        const uint32_t start = batchStartOf(request);
        // With resendSendsBatchAgain off, a request for the batch just answered is accepted but
        // produces nothing.
        if (m_lastBatchStart == start && !m_options.resendSendsBatchAgain)
            return true;
        if (int64_t(start) == m_options.loseRequestAt && !m_lost) {
            // `m_lastBatchStart` is left unchanged here, so a resend of the lost request is
            // answered normally.
            m_lost = true;
            return true;
        }
        m_lastBatchStart = start;
        at = settlePending(at);
        const uint64_t total = uint64_t(blockCount()) * 4;
        // Report indices count four per block; `end` stops the batch at the last report of the
        // announced blocks.
        uint64_t end = std::min<uint64_t>(uint64_t(start) + kBatchReports, total);
        // Surplus reports run past `end`; a negative surplusReports count adds none.
        const uint64_t last = int64_t(start) == m_options.surplusAt ? end + uint64_t(std::max(m_options.surplusReports, 0)) : end;
        const bool repeat = int64_t(start) == m_options.repeatBatchAt && !m_repeated;
        m_repeated = m_repeated || repeat;
        const bool twice = int64_t(start) == m_options.deliverTwiceAt && !m_twice;
        m_twice = m_twice || twice;
        // Two passes when the batch is to be repeated or delivered twice; for deliverTwiceAt the
        // second pass is marked in flight, so a following request cannot cancel the copy.
        for (int pass = 0; pass < (repeat || twice ? 2 : 1); ++pass) {
            for (uint64_t i = start; i < last; ++i) {
                if (i >= end) {
                    Report extra{};
                    // Byte 0 stays zero and every payload byte is the continuation marker, so the
                    // extra report reads like block data.
                    std::fill(extra.begin() + 1, extra.end(), kContinuationMarker);
                    queue(extra, true, at);
                    continue;
                }
                if (int64_t(i) == m_options.stallAt && !m_stalled) {
                    m_stalled = true;
                    // Leaves the whole pass, so every later report of the batch is never queued;
                    // on a second pass the flag is already set and the reports come through.
                    break;
                }
                if (int64_t(i) == m_options.dropReport && !m_dropped) {
                    m_dropped = true;
                    continue;
                }
                if (int64_t(i) == m_options.pauseAt && !m_paused) {
                    m_paused = true;
                    // Shifting `at` delays this report and, through the chained schedule, all that
                    // follow it.
                    at += m_options.pauseFor;
                }
                queue(uploadReport(i), true, at, twice && pass == 1);
            }
        }
    }
    // Wakes a reader waiting in `nextReport` so it re-checks the head of the queue against the new
    // due times.
    m_wake.notify_all();
    return true;
}

int SimulatedInstrument::nextReport(std::span<uint8_t> out, int timeoutMs)
{
    std::function<void()> unplugged;
    int length = 0;
    {
        std::unique_lock lock(m_mutex);
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (!m_pluggedIn)
                return -1;
            if (m_interrupted) {
                m_interrupted = false;
                return 0;
            }
            const auto now = Clock::now();
            // Reports are handed out strictly in queue order; a report is taken only once its due
            // time has passed.
            if (!m_pending.empty() && m_pending.front().due <= now)
                break;
            if (now >= deadline)
                return 0;
            // The loop re-checks every condition after each wake, so spurious wake-ups, new
            // reports and interrupts are all handled the same way.
            const auto until = m_pending.empty() ? deadline : std::min(deadline, m_pending.front().due);
            m_wake.wait_until(lock, until);
        }
        const Pending p = m_pending.front();
        m_pending.pop_front();
        // The copied length is the smaller of the caller's span and the configured report length.
        length = int(std::min<size_t>(out.size(), m_options.reportLength));
        std::copy_n(p.report.begin(), std::min<size_t>(size_t(length), p.report.size()), out.begin());
        // Only upload reports count towards unplugAfter; query replies do not.
        if (p.upload && int64_t(++m_uploadReportsSent) == m_options.unplugAfter) {
            m_pluggedIn = false;
            unplugged = m_unplugHandler;
        }
    }
    // The handler runs after the lock is released, so it may call back into this instrument
    // without deadlocking.
    if (unplugged)
        unplugged();
    return length;
}

void SimulatedInstrument::interrupt()
{
    std::lock_guard lock(m_mutex);
    // The flag is consumed by one `nextReport` call, which then returns 0 as on time-out.
    m_interrupted = true;
    m_wake.notify_all();
}

void SimulatedInstrument::unplug()
{
    std::function<void()> handler;
    {
        std::lock_guard lock(m_mutex);
        // A second unplug does nothing, so the handler runs at most once per unplug.
        if (!m_pluggedIn)
            return;
        m_pluggedIn = false;
        handler = m_unplugHandler;
        m_wake.notify_all();
    }
    if (handler)
        handler();
}

void SimulatedInstrument::setUnplugHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_unplugHandler = std::move(handler);
}

std::vector<Report> SimulatedInstrument::requests() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so a test can read it while the reader thread runs.
    return m_requests;
}

} // namespace corvane
