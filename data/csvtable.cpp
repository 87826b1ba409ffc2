// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/csvtable.h"

#include <charconv>
#include <cmath>

namespace corvane {

std::vector<std::vector<QByteArray>> splitCsv(QByteArrayView text, char separator)
{
    std::vector<std::vector<QByteArray>> rows;
    std::vector<QByteArray> row;
    QByteArray field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        any = true;
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.isEmpty()) {
            quoted = true;
        } else if (c == separator) {
            row.push_back(field);
            field.clear();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            if (c == '\r')
                ++i;
            row.push_back(field);
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            any = false;
        } else {
            field += c;
        }
    }
    if (any) {
        row.push_back(field);
        rows.push_back(std::move(row));
    }
    return rows;
}

SheetCell typedCell(const QString &text, bool textColumn, const CellTyping &typing)
{
    if (typing.absentTexts.contains(text))
        return SheetCell::absent();
    if (textColumn)
        return SheetCell::of(text);
    const QByteArray latin = text.toLatin1();
    double v = 0;
    const char *end = latin.constData() + latin.size();
    const auto [at, ec] = std::from_chars(latin.constData(), end, v);
    // The whole text, a finite value, and nothing the reader would take for a name.
    if (latin.isEmpty() || ec != std::errc() || at != end || !std::isfinite(v) || text.contains(QChar(0xFFFD)))
        return SheetCell::of(text);
    int decimals = -1;
    if (typing.shownDecimals && !latin.contains('e') && !latin.contains('E')) {
        const qsizetype point = latin.indexOf('.');
        decimals = point < 0 ? 0 : int(latin.size() - point - 1);
    }
    return SheetCell::of(v, decimals);
}

SheetTable sheetFromCsv(QByteArrayView csv, char separator, const QString &sheetName, const CellTyping &typing)
{
    SheetTable t;
    t.name = sheetName;
    std::vector<std::vector<QByteArray>> rows = splitCsv(csv, separator);
    if (rows.empty())
        return t;
    for (const QByteArray &h : rows.front())
        t.columns.push_back({QString::fromUtf8(h), {}});
    std::vector<bool> text;
    for (size_t c = 0; c < t.columns.size(); ++c)
        text.push_back(typing.isText && typing.isText(int(c), t.columns[c].name));
    t.rows.reserve(rows.size() - 1);
    for (size_t r = 1; r < rows.size(); ++r) {
        std::vector<SheetCell> cells;
        cells.reserve(rows[r].size());
        for (size_t c = 0; c < rows[r].size(); ++c)
            cells.push_back(typedCell(QString::fromUtf8(rows[r][c]), c < text.size() && text[c], typing));
        t.rows.push_back(std::move(cells));
    }
    return t;
}

} // namespace corvane
