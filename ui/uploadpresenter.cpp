// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uploadpresenter.h"

#include "ui/uploadtexts.h"

#include <QtConcurrent/QtConcurrentRun>

namespace corvane {

// Wires the protocol's signals to the status box, progress bar and upload button ports, and the
// save watcher to saveFinished.
UploadPresenter::UploadPresenter(AppState &state, UploadProtocol &protocol, LinkPorts ports, UploadFiles files,
                                 QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_protocol(protocol)
    , m_ports(ports)
    , m_files(std::move(files))
{
    connect(&m_protocol, &UploadProtocol::answered, this, &UploadPresenter::answered);
    connect(&m_protocol, &UploadProtocol::progress, this, [this](uint32_t n) {
        m_ports.progress.setPosition(int(n));
        // Once progress passes zero, the upload's data counts as held only in memory; saveFinished
        // clears the flag only after a copy is kept.
        if (n != 0)
            m_state.UploadOnlyInMemory = true;
    });
    connect(&m_protocol, &UploadProtocol::completed, this, &UploadPresenter::completed);
    connect(&m_protocol, &UploadProtocol::failed, this, &UploadPresenter::failed);
    // A timeout replaces the whole status text rather than appending to it.
    connect(&m_protocol, &UploadProtocol::timedOut, this,
            [this] { m_ports.status.replaceText(uploadtext::timeOut()); });
    connect(&m_watcher, &QFutureWatcher<UploadSaveResult>::finished, this, &UploadPresenter::saveFinished);
}

// The queued request is dropped first so no further save starts; waitForFinished then blocks until
// a running saveUpload returns.
UploadPresenter::~UploadPresenter()
{
    m_queued.reset();
    m_watcher.waitForFinished();
}

void UploadPresenter::connectClicked()
{
    switch (m_protocol.startQuery()) {
    case UploadProtocol::Start::Started: m_ports.status.replaceText(QString()); break;
    case UploadProtocol::Start::Busy: m_ports.status.appendLine(uploadtext::busy()); break;
    // Nothing is written to the status box here when there is no instrument.
    case UploadProtocol::Start::NoInstrument: break;
    }
}

void UploadPresenter::uploadClicked()
{
    switch (m_protocol.startUpload()) {
    case UploadProtocol::Start::Started:
        m_ports.status.appendLine(uploadtext::timeLine(m_ports.clock.timeOfDay()));
        break;
    case UploadProtocol::Start::Busy: m_ports.status.appendLine(uploadtext::busy()); break;
    case UploadProtocol::Start::NoInstrument: break;
    }
}

void UploadPresenter::answered(uint32_t records, uint32_t reportTotal, bool truncated)
{
    m_ports.status.replaceText(uploadtext::recordCount(records));
    if (truncated)
        m_ports.status.appendLine(uploadtext::announcementCut());
    // With zero records the upload button and progress bar are left as they were.
    if (records != 0) {
        m_ports.uploadButton.enable();
        m_ports.progress.setRange(0, int(reportTotal));
        m_ports.progress.setPosition(0);
    }
}

void UploadPresenter::completed(const QByteArray &body)
{
    // maximum() from the port is the requested maximum, so the bar ends full even when it was
    // widened to avoid a busy indicator.
    m_ports.progress.setPosition(m_ports.progress.maximum());
    m_ports.status.appendLine(uploadtext::completeLine(m_ports.clock.timeOfDay()));
    startSave({body, m_state.VersionMarker, m_files.tmpPath, m_files.keptFolder, m_files.now()});
}

void UploadPresenter::failed(const UploadFailure &failure)
{
    m_ports.status.appendLine(uploadtext::damaged(failure));
}

void UploadPresenter::startSave(UploadSaveRequest request)
{
    // Only one save runs at a time; a newer request replaces any still waiting, so the latest
    // upload is the one written last.
    if (m_watcher.isRunning()) {
        // Written in the order they completed, so tmp.bin ends with the latest.
        m_queued = std::move(request);
        return;
    }
    // Kept for saveFinished, which names this folder in its status line; an empty folder means no
    // kept copy.
    m_runningFolder = request.keptFolder;
    m_watcher.setFuture(QtConcurrent::run([r = std::move(request)] { return saveUpload(r); }));
}

void UploadPresenter::saveFinished()
{
    const UploadSaveResult r = m_watcher.result();
    if (!r.tmpError.isEmpty())
        m_ports.status.appendLine(r.tmpError);
    if (!m_runningFolder.isEmpty()) {
        m_ports.status.appendLine(uploadtext::kept(r.kept, m_runningFolder));
        // On the disk for good: nothing needs to ask before it is replaced.
        if (r.kept.outcome != KeepResult::Outcome::Failed && !m_queued && !m_protocol.exchangeRunning())
            m_state.UploadOnlyInMemory = false;
    }
    if (m_queued) {
        UploadSaveRequest next = std::move(*m_queued);
        m_queued.reset();
        // The next save starts before saved is emitted, so saving() already reports it to anyone
        // reacting to the signal.
        startSave(std::move(next));
    }
    emit saved(r);
}

} // namespace corvane
