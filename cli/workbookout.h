// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data commands' -o OUT.xlsx: the command's table as a sheet, typed from the same
// text its CSV holds, then the sheet "about" (analysis/workbookabout).
#include "analysis/workbookabout.h"
#include "cli/clidata.h"
#include "data/csvtable.h"
#include "data/sheettable.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace corvane::cli {

// Tidy text: the columns that hold names (file, name, kind, time, flags, section, group,
// parameter, unit) stay text; every other column is read as numbers.
CellTyping tidyTyping();

// `csv` (cells split at `separator`) as the sheet `sheetName`, then `about`, written to
// the target.
MaybeFailure writeCsvWorkbook(const OutputTarget &target, QByteArrayView csv, char separator, const QString &sheetName,
                         const SheetTable &about);

// The sheets written to the target through the atomic write.
MaybeFailure writeWorkbook(const OutputTarget &target, const std::vector<SheetTable> &sheets);

} // namespace corvane::cli
