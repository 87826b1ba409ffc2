// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sheet "about" every workbook ends with: the program and its version, what made the
// workbook and from which files, the conventions of its values and, where a table has
// quality flags, their legend.
#include "analysis/curvenormalise.h"
#include "data/sheettable.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace corvane {

using Conventions = std::vector<std::pair<QString, QString>>;

Conventions jipConventions(KTime k = KTime::At270us);
// The values' convention of `corvane-cli curves` with --normalise `norm`.
Conventions curvesConventions(CurveNorm norm);
Conventions tableConventions();

// `command` as it was given ("jip", "table"); `files` the data files read.
SheetTable aboutSheet(const QString &command, const QStringList &files, const Conventions &conventions, bool flagLegend);
// The same for a workbook the window saved: `savedFrom` names the page and its button.
SheetTable windowAboutSheet(const QString &savedFrom, const QStringList &files, const Conventions &conventions,
                            bool flagLegend);

} // namespace corvane
