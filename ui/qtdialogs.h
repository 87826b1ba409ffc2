// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ui/dialogs.h"

class QFileDialog;
class QWidget;

namespace corvane {

// The real dialogs, parented to the window that runs them.
class QtDialogProvider : public DialogProvider
{
public:
    explicit QtDialogProvider(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    bool runSave(SaveDialogState &dlg, const std::function<void(int)> &typeChange) override;
    bool runFigureSave(SaveDialogState &dlg, FigureOptions &options) override;
    bool runOpen(const QString &title, const QString &filter, QString &fileName) override;
    bool runColour(uint32_t &colour) override;
    void showError(const QString &title, const QString &text) override;
    bool confirm(const QString &title, const QString &text) override;
    void showAbout(const QString &title, const QString &text) override;

private:
    // The dialog's choice as the name of the file on the disk; false (after saying why)
    // when it cannot be told which file the dialog showed.
    bool takeChosenName(const QString &fromDialog, const QString &title, QString &name);
    // Runs a save dialog set up for `dlg`: the chosen name and type into `dlg`, the
    // folder remembered under `folderKey`; false when cancelled.
    bool execSave(QFileDialog &fd, SaveDialogState &dlg, const QStringList &filters, const QString &folderKey);

    QWidget *m_parent;
};

} // namespace corvane
