// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's file work on the worker: opening a data file (the exports' writing is
// ui/exportrunner's). The worker gets values only (a path, bytes, a snapshot of the
// buffer), so nothing the window may change while it runs is read off the GUI thread.
#include "ui/unit2.h"

#include "ui/jobprogressbar.h"
#include "ui_Unit2.h"

#include <QCoreApplication>

namespace corvane {

void TForm2::setupFileJobs()
{
    new JobProgressBar(m_fileJobs, m_ui->Label1, this);
}

std::shared_ptr<const MeasurementBuffer> TForm2::bufferSnapshot() const
{
    auto copy = std::make_shared<MeasurementBuffer>();
    copy->copyFrom(m_state.MeasurementBuffer);
    return copy;
}

void TForm2::loadAside(const QString &path)
{
    m_fileJobs.start<OpenedFile>(
        QCoreApplication::translate("TForm2", "打开文件"),
        [path](const JobProgress &progress) {
            OpenedFile opened{std::make_unique<MeasurementBuffer>(), {}};
            opened.loaded = loadDataFile(path, *opened.buffer, progress);
            return opened;
        },
        [this, path](OpenedFile opened) { showOpenedFile(path, opened); });
}

} // namespace corvane
