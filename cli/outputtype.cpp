// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputtype.h"

#include <QFileInfo>
#include <QStringList>

namespace corvane::cli {

namespace {

// Formats a reader would expect to find under these extensions, which no text output is.
const QStringList &knownFormats()
{
    // Built once, on first use. Only extensions in this list can be refused: out.dat or out.log is
    // not listed, so it gets text.
    static const QStringList known = {
        QStringLiteral("csv"),  QStringLiteral("tsv"),  QStringLiteral("txt"),     QStringLiteral("xlsx"),
        QStringLiteral("xls"),  QStringLiteral("xlsm"), QStringLiteral("xlsb"),    QStringLiteral("ods"),
        QStringLiteral("odt"),  QStringLiteral("json"), QStringLiteral("xml"),     QStringLiteral("html"),
        QStringLiteral("htm"),  QStringLiteral("pdf"),  QStringLiteral("png"),     QStringLiteral("svg"),
        QStringLiteral("bmp"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),    QStringLiteral("gif"),
        QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("bin"),     QStringLiteral("gz"),
        QStringLiteral("bz2"),  QStringLiteral("xz"),   QStringLiteral("zst"),     QStringLiteral("lz4"),
        QStringLiteral("zip"),  QStringLiteral("7z"),   QStringLiteral("tar"),     QStringLiteral("tgz"),
        QStringLiteral("parquet"), QStringLiteral("feather"), QStringLiteral("rds"), QStringLiteral("rdata"),
    };
    return known;
}

} // namespace

// kind is set to Text before any check, so a caller holds a defined kind even when an error text
// comes back; an empty return means the name is accepted. Example: with xlsx forms, "r.xlsx" sets
// Xlsx. With the default forms, "r.png" is refused because png is known but not written, while
// "r.dat" passes as Text.
QString outputKindOf(const QString &path, const QString &command, OutputForms forms, OutputKind &kind)
{
    kind = OutputKind::Text;
    if (path.isEmpty() || path == QLatin1String("-"))
        return {};
    // QFileInfo::suffix keeps only what follows the last dot, so out.csv.gz is judged as gz and
    // refused.
    const QString ext = QFileInfo(path).suffix().toLower();
    QStringList written;
    if (forms.text)
        written << QStringLiteral("csv") << QStringLiteral("tsv") << QStringLiteral("txt");
    if (forms.xlsx)
        written << QStringLiteral("xlsx");
    if (forms.dataFile)
        written << QStringLiteral("bin");
    // Xlsx is chosen only when the command offers a workbook. Otherwise .xlsx is in the known list
    // and not in written, so it is refused below.
    if (forms.xlsx && ext == QLatin1String("xlsx"))
        kind = OutputKind::Xlsx;
    if (written.contains(ext) || !knownFormats().contains(ext))
        return {};
    QStringList names;
    for (const QString &w : written)
        names << QLatin1Char('.') + w;
    // The offered extensions are joined with a final "or". Example: text plus xlsx forms give
    // ".csv, .tsv, .txt or .xlsx", and text alone gives ".csv, .tsv or .txt".
    const QString list = names.size() > 1 ? names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + names.last()
                                          : names.value(0);
    return QStringLiteral("-o %1: %2 writes %3 (or a name without extension, or - for standard output), not .%4")
        .arg(path, command, list, ext);
}

} // namespace corvane::cli
