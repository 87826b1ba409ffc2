// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/workbookout.h"

#include "cli/clidata.h"
#include "data/xlsxworkbook.h"

namespace corvane::cli {

CellTyping tidyTyping()
{
    // The list is built once, on the first call. Columns are matched by header name only, and the
    // column index is ignored.
    static const QStringList names = {
        QStringLiteral("file"),    QStringLiteral("name"),      QStringLiteral("kind"), QStringLiteral("time"),
        QStringLiteral("flags"),   QStringLiteral("section"),   QStringLiteral("group"),
        QStringLiteral("parameter"), QStringLiteral("unit"),
    };
    CellTyping t;
    t.isText = [](int, const QString &header) { return names.contains(header); };
    return t;
}

MaybeFailure writeWorkbook(const OutputTarget &target, const std::vector<SheetTable> &sheets)
{
    QByteArray bytes;
    // When xlsxBytes fails, the result is a Workbook failure with system error 0, and nothing is
    // written.
    if (QString e = xlsxBytes(sheets, bytes); !e.isEmpty())
        return Failure{FailureCode::Workbook, target.path, 0, e};
    return writeOutput(target, bytes);
}

MaybeFailure writeCsvWorkbook(const OutputTarget &target, QByteArrayView csv, char separator, const QString &sheetName,
                         const SheetTable &about)
{
    // The tidy CSV becomes the first sheet, typed by tidyTyping, and about becomes the second.
    return writeWorkbook(target, {sheetFromCsv(csv, separator, sheetName, tidyTyping()), about});
}

} // namespace corvane::cli
