// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/workbookout.h"

#include "cli/clidata.h"
#include "data/xlsxworkbook.h"

namespace corvane::cli {

CellTyping tidyTyping()
{
    static const QStringList names = {
        QStringLiteral("file"),    QStringLiteral("name"),      QStringLiteral("kind"), QStringLiteral("time"),
        QStringLiteral("flags"),   QStringLiteral("section"),   QStringLiteral("group"),
        QStringLiteral("parameter"), QStringLiteral("unit"),
    };
    CellTyping t;
    t.isText = [](int, const QString &header) { return names.contains(header); };
    return t;
}

QString writeWorkbook(const QString &path, const std::vector<SheetTable> &sheets)
{
    QByteArray bytes;
    if (QString e = xlsxBytes(sheets, bytes); !e.isEmpty())
        return QStringLiteral("%1: %2").arg(path, e);
    return writeOutput(path, bytes);
}

QString writeCsvWorkbook(const QString &path, QByteArrayView csv, char separator, const QString &sheetName,
                         const SheetTable &about)
{
    return writeWorkbook(path, {sheetFromCsv(csv, separator, sheetName, tidyTyping()), about});
}

} // namespace corvane::cli
