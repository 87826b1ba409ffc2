// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application side of the upload: turns the protocol's events into the status box's
// texts, the progress bar and the upload button, and writes tmp.bin and the kept copy on
// a worker thread. No widgets: the window hands in its controls behind the link ports.
#include "data/appstate.h"
#include "data/keptuploads.h"
#include "device/linkports.h"
#include "device/uploadprotocol.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>

#include <functional>
#include <optional>

namespace corvane {

struct UploadFiles
{
    QString tmpPath;     // tmp.bin
    QString keptFolder;  // where every checked upload is kept; empty: nowhere
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

class UploadPresenter : public QObject
{
    Q_OBJECT

public:
    UploadPresenter(AppState &state, UploadProtocol &protocol, LinkPorts ports, UploadFiles files,
                    QObject *parent = nullptr);
    ~UploadPresenter() override;

    // "连  接" and "数据上传".
    void connectClicked();
    void uploadClicked();

    bool saving() const { return m_watcher.isRunning() || m_queued.has_value(); }

signals:
    // tmp.bin and the kept copy of a complete upload were written (or failed), and said so.
    void saved(const corvane::UploadSaveResult &result);

private:
    void answered(uint32_t records, uint32_t reportTotal, bool truncated);
    void completed(const QByteArray &body);
    void failed(const UploadFailure &failure);
    void saveFinished();
    void startSave(UploadSaveRequest request);

    AppState &m_state;
    UploadProtocol &m_protocol;
    LinkPorts m_ports;
    UploadFiles m_files;
    QFutureWatcher<UploadSaveResult> m_watcher;
    std::optional<UploadSaveRequest> m_queued;  // one upload's files wait for the last's
    QString m_runningFolder;
};

} // namespace corvane
