// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/samplesheet.h"

#include "data/csvtable.h"
#include "data/filename.h"
#include "data/gbk.h"
#include "data/messages.h"

#include <QFile>

#include <QStringDecoder>

#include <cerrno>
#include <map>

namespace corvane {

QString sampleSheetText(QByteArrayView bytes)
{
    // Without this the BOM would decode to U+FEFF at the start of the first header cell, and a
    // leading "number" column would not match.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Decoded in a single call, so hasError below covers every byte of the sheet.
    QString text = utf8.decode(bytes);
    // GBK's two-byte characters almost never form valid UTF-8 sequences.
    if (!utf8.hasError())
        return text;
    return fromGbk(bytes);
}

QString parseSampleSheet(QByteArrayView bytes, SampleSheet &out)
{
    out = {};
    // Re-encoded to UTF-8 so splitCsv and the cell decoding below see one encoding whichever the
    // file used.
    const QByteArray utf8 = sampleSheetText(bytes).toUtf8();
    const std::vector<std::vector<QByteArray>> cells = splitCsv(utf8, ',');
    if (cells.empty())
        return QStringLiteral("the sheet is empty; it needs the columns number and group");
    int numberCol = -1, groupCol = -1;
    for (size_t c = 0; c < cells[0].size(); ++c) {
        // Headers are trimmed and lowercased, so " Group " matches; the numberCol < 0 and groupCol
        // < 0 tests make the first matching column win.
        const QString h = QString::fromUtf8(cells[0][c]).trimmed().toLower();
        if (h == QLatin1String("number") && numberCol < 0)
            numberCol = int(c);
        else if (h == QLatin1String("group") && groupCol < 0)
            groupCol = int(c);
    }
    if (numberCol < 0 || groupCol < 0)
        return QStringLiteral("the header has no column %1").arg(numberCol < 0 ? QStringLiteral("number") : QStringLiteral("group"));

    std::map<uint16_t, size_t> seen;
    for (size_t r = 1; r < cells.size(); ++r) {
        const std::vector<QByteArray> &row = cells[r];
        const int line = int(r) + 1;
        // A row shorter than a column index yields an empty cell there, so missing trailing cells
        // count as blank.
        auto cell = [&](int c) { return size_t(c) < row.size() ? QString::fromUtf8(row[size_t(c)]).trimmed() : QString(); };
        const QString numberText = cell(numberCol);
        const QString group = cell(groupCol);
        if (numberText.isEmpty() && group.isEmpty())
            continue;  // a spreadsheet's empty rows, or a row with a note only
        if (numberText.isEmpty()) {
            out.warnings << QStringLiteral("line %1: group %2 has no number; left out").arg(line).arg(group);
            continue;
        }
        bool ok = false;
        // Base 10 with no tolerance for other text: "12.0" and "1e3" fail, and values above 65535
        // are refused because numbers are kept as uint16_t.
        const uint number = numberText.toUInt(&ok, 10);
        if (!ok || number > 0xFFFF) {
            out.warnings << QStringLiteral("line %1: \"%2\" is not a record number; left out").arg(line).arg(numberText);
            continue;
        }
        if (group.isEmpty()) {
            out.warnings << QStringLiteral("line %1: number %2 has no group; left out").arg(line).arg(number);
            continue;
        }
        // A repeat with the same group is dropped and the first row's line kept; a different group
        // stops the parse, leaving the rows collected so far in out.
        if (auto it = seen.find(uint16_t(number)); it != seen.end()) {
            const SampleSheetRow &first = out.rows[it->second];
            if (first.group == group)
                continue;
            return QStringLiteral("number %1 is in group %2 (line %3) and in group %4 (line %5)")
                .arg(number)
                .arg(first.group)
                .arg(first.line)
                .arg(group)
                .arg(line);
        }
        // seen maps a number to its index in out.rows, which lets a later conflict cite the first
        // row's group and line.
        seen.emplace(uint16_t(number), out.rows.size());
        out.rows.push_back({uint16_t(number), group, line});
    }
    return {};
}

QString loadSampleSheet(const QString &path, SampleSheet &out)
{
    out = {};
    QFile f;
    if (int error = 0; !openForReading(path, f, error))
        return QStringLiteral("%1: %2").arg(displayName(path), readReasonText(error != 0 ? error : EIO));
    if (QString e = parseSampleSheet(f.readAll(), out); !e.isEmpty())
        return QStringLiteral("%1: %2").arg(displayName(path), e);
    return {};
}

} // namespace corvane
