// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our own CSV text read back into typed cells, so a workbook holds exactly what the
// CSV of the same data says: the header row names the columns, a cell is a number when
// its text is one (in a column that holds numbers), empty when it is absent, else text.
#include "data/sheettable.h"

#include <QByteArrayView>
#include <QStringList>

#include <functional>

namespace corvane {

// The cells of one CSV text: fields split at `separator`, a quoted field's doubled
// quotes undone, lines ended by LF or CR LF. A last line without its end counts.
std::vector<std::vector<QByteArray>> splitCsv(QByteArrayView text, char separator);

struct CellTyping
{
    std::function<bool(int column, const QString &header)> isText;  // the column holds names, never numbers
    QStringList absentTexts = {QString()};  // texts that stand for "no value"
    bool shownDecimals = false;  // a number keeps the decimals its text shows ("0.80")
};

// One cell's text typed by the rules. A number is read with '.' whatever the locale,
// and only when the whole text is one finite number.
SheetCell typedCell(const QString &text, bool textColumn, const CellTyping &typing);

// A UTF-8 CSV text as a sheet: its first line the header.
SheetTable sheetFromCsv(QByteArrayView csv, char separator, const QString &sheetName, const CellTyping &typing);

} // namespace corvane
