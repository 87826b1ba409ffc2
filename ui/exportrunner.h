// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's one way to save a file: the shared save dialog, then the bytes made and
// written atomically on the file-job worker, a failure shown back on the GUI thread
// under the dialog's title. The viewer's pages and the JIP page all save through it, so
// every save waits for a running job, shows the progress bar and never blocks the window.
#include "ui/dialogs.h"
#include "ui/filejobrunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

struct ExportDialog
{
    QString title;
    QString fileName;
    QString filter;
    QString defaultExt;
    // When set, type i brings extension typeExtensions[i - 1] as the default.
    QStringList typeExtensions = {};
};

struct ExportBytes
{
    QByteArray bytes;
    QString failure;  // a message shown instead of writing (the bytes could not be made)
};

class ExportRunner
{
public:
    ExportRunner(SaveDialogState &dialog, DialogProvider &dialogs, FileJobRunner &jobs);

    SaveDialogState &dialog() { return m_dialog; }
    FileJobRunner &jobs() { return m_jobs; }

    // Sets up the shared dialog (type 1 proposed) and runs it; false when cancelled, and
    // without a dialog while a file job runs. `typeChange` is called as the user picks
    // another type, after the type's extension is set.
    bool run(const ExportDialog &d, const std::function<void(int)> &typeChange = {});

    // Makes the bytes and writes the dialog's chosen file on the worker; then, back on
    // this thread, a failure is shown (worded by `notSaved` when given), else `written`
    // runs. `produce` works on values only (a copy, a snapshot), never on shared state.
    void write(std::function<ExportBytes()> produce, std::function<void()> written = {},
               std::function<QString(const QString &)> notSaved = {});

private:
    SaveDialogState &m_dialog;
    DialogProvider &m_dialogs;
    FileJobRunner &m_jobs;
};

// `path` with `.ext` appended unless it already ends so (case-insensitive): a workbook
// or picture saved under another extension would not open by a double click.
QString withExtension(const QString &path, const QString &ext);

} // namespace corvane
