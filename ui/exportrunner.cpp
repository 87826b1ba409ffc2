// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exportrunner.h"

#include "data/filewrite.h"
#include "data/messages.h"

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

ExportRunner::ExportRunner(SaveDialogState &dialog, DialogProvider &dialogs, FileJobRunner &jobs)
    : m_dialog(dialog)
    , m_dialogs(dialogs)
    , m_jobs(jobs)
{
}

bool ExportRunner::run(const ExportDialog &d, const std::function<void(int)> &typeChange)
{
    if (m_jobs.busy())
        return false;
    m_dialog.Title = d.title;
    m_dialog.FileName = d.fileName;
    m_dialog.Filter = d.filter;
    m_dialog.DefaultExt = d.defaultExt;
    // The dialog is shared: a type left from another export's would name another entry.
    m_dialog.FilterIndex = 1;
    const QStringList extensions = d.typeExtensions;
    return m_dialogs.runSave(m_dialog, [this, extensions, typeChange](int type) {
        if (type >= 1 && type <= extensions.size())
            m_dialog.DefaultExt = extensions[type - 1];
        if (typeChange)
            typeChange(type);
    });
}

void ExportRunner::write(std::function<ExportBytes()> produce, std::function<void()> written,
                         std::function<QString(const QString &)> notSaved)
{
    // Taken now: another export may set the shared dialog before this one is through.
    const QString title = m_dialog.Title;
    const QString path = m_dialog.FileName;
    m_jobs.start<QString>(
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
        [this, title, written = std::move(written), notSaved = std::move(notSaved)](const QString &error) {
            if (!error.isEmpty())
                m_dialogs.showError(title, notSaved ? notSaved(error) : error);
            else if (written)
                written();
        });
}

QString withExtension(const QString &path, const QString &ext)
{
    const QString suffix = QLatin1Char('.') + ext;
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

} // namespace corvane
