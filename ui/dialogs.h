// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file and colour dialogs sit behind this seam, so tests answer them without a
// person and without blocking.
#include "charts/figure.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace corvane {

// The viewer's one shared save dialog: every export sets these before running it.
// Filters are written "description|pattern|description|pattern"; types count from 1.
struct SaveDialogState
{
    QString Title;
    QString FileName;    // proposed name in; chosen full path out
    QString Filter;
    QString DefaultExt;  // appended when the user types a name without extension
    int FilterIndex = 1; // proposed type in; chosen type out
};

class DialogProvider
{
public:
    virtual ~DialogProvider() = default;

    // Runs the save dialog; it asks before replacing an existing file. `typeChange`
    // is called with the new type whenever the user picks another one while it is open
    // (it may change dlg.DefaultExt). Returns false when cancelled.
    virtual bool runSave(SaveDialogState &dlg, const std::function<void(int)> &typeChange) = 0;
    // The save dialog of a figure for a paper, with its options (size, resolution,
    // palette, legend) beside the file list: `options` comes in as proposed and goes
    // out as chosen. Without a panel of its own it is the plain save dialog.
    virtual bool runFigureSave(SaveDialogState &dlg, FigureOptions &options)
    {
        (void)options;
        return runSave(dlg, {});
    }
    // Returns false when cancelled; else fileName holds the chosen full path.
    virtual bool runOpen(const QString &title, const QString &filter, QString &fileName) = 0;
    // Colours have red in the lowest byte. `colour` comes in as the line's colour and the
    // dialog opens on it. True and the new colour in `colour` when confirmed.
    virtual bool runColour(uint32_t &colour) = 0;
    // A failure the user must hear about: a file that did not load or could not be written.
    virtual void showError(const QString &title, const QString &text) = 0;
    // A yes/no question before data is dropped; true to go on.
    virtual bool confirm(const QString &title, const QString &text) = 0;
    // The About box (rich text); it closes with Enter or Esc.
    virtual void showAbout(const QString &title, const QString &text) { (void)title, (void)text; }
};

// The proposed name of a dated export: prefix + today as "yyyymmdd" (QX_20130219).
QString datedFileName(const QString &prefix);

// "name" + ".ext" when the name has no extension of its own.
QString applyDefaultExtension(const QString &path, const QString &ext);

// "a|*.bin|b|*.csv" as a Qt name filter list ("a (*.bin)", "b (*.csv)").
QStringList qtNameFilters(const QString &filter);

} // namespace corvane
