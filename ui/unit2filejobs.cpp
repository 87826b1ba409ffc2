// The viewer's file work on the worker: opening a data file and writing what the
// export runner chose. The worker gets values only (a path, bytes, a snapshot of the
// buffer), so nothing the window may change while it runs is read off the GUI thread.
#include "ui/unit2.h"

#include "data/filewrite.h"
#include "data/messages.h"
#include "ui/jobprogressbar.h"
#include "ui_Unit2.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>

namespace corvane {

namespace {

// Written in pieces so the bar moves; the bytes are those of one write.
bool writeInPieces(QIODevice &device, const QByteArray &bytes, const JobProgress &progress)
{
    constexpr qsizetype kPiece = 1 << 20;
    for (qsizetype done = 0; done < bytes.size();) {
        const qsizetype n = std::min(kPiece, bytes.size() - done);
        if (device.write(bytes.constData() + done, n) != n)
            return false;
        done += n;
        progress(done, bytes.size());
    }
    return true;
}

} // namespace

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

void TForm2::writeChosenFile(std::function<ExportBytes()> produce, std::function<void()> written)
{
    // Taken now: another export may set the shared dialog before this one is through.
    const QString title = SaveDialog1.Title;
    const QString path = SaveDialog1.FileName;
    m_fileJobs.start<QString>(
        title,
        [produce = std::move(produce), path](const JobProgress &progress) {
            const ExportBytes out = produce();
            if (!out.failure.isEmpty())
                return out.failure;
            // A write-protected file is kept: the window says so, as the shell's > would.
            const MaybeFailure f =
                writeFile(path, [&](QIODevice &device) { return writeInPieces(device, out.bytes, progress); });
            return f ? failureText(*f) : QString();
        },
        [this, title, written = std::move(written)](const QString &error) {
            if (!error.isEmpty())
                m_dialogs.showError(title, error);
            else if (written)
                written();
        });
}

} // namespace corvane
