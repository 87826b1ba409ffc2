// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/csvtable.h"

#include <charconv>
#include <cmath>

namespace corvane {

namespace {

// Calls field(view) for each field and rowEnd() after each line. An unquoted field is a
// view into `text`; a quoted one is undone into a scratch buffer, valid until the next call.
template <class Field, class RowEnd>
void scanCsv(QByteArrayView text, char separator, Field &&field, RowEnd &&rowEnd)
{
    const char *d = text.data();
    const qsizetype n = text.size();
    // A line ends at LF or at CR followed by LF. A lone CR is part of the field.
    const auto lineEnd = [&](qsizetype j) { return d[j] == '\n' || (d[j] == '\r' && j + 1 < n && d[j + 1] == '\n'); };
    QByteArray scratch;
    qsizetype i = 0;
    // Each pass of the outer loop reads one line; the inner loop reads one field per pass.
    while (i < n) {
        for (;;) {
            if (i < n && d[i] == '"') {
                scratch.clear();
                ++i;
                while (i < n) {
                    qsizetype j = i;
                    while (j < n && d[j] != '"')
                        ++j;
                    scratch.append(d + i, j - i);
                    i = j;
                    // A doubled quote inside a quoted field gives one quote, and the scan of the
                    // field goes on.
                    if (i + 1 < n && d[i + 1] == '"') {
                        scratch += '"';
                        i += 2;
                        continue;
                    }
                    ++i;  // the closing quote
                    break;
                }
                // Whatever follows the closing quote up to the separator belongs to the field.
                qsizetype j = i;
                // Text between the closing quote and the separator joins the field, so "ab"c reads
                // as abc.
                while (j < n && d[j] != separator && !lineEnd(j))
                    ++j;
                scratch.append(d + i, j - i);
                i = j;
                // The view points into scratch and is valid only until the next field.
                field(QByteArrayView(scratch));
            } else {
                qsizetype j = i;
                while (j < n && d[j] != separator && !lineEnd(j))
                    ++j;
                field(QByteArrayView(d + i, j - i));
                i = j;
            }
            // At a separator another field follows, so "a," ends its line with an empty second
            // field.
            if (i < n && d[i] == separator) {
                ++i;
                continue;
            }
            // CR LF is skipped as two bytes and LF as one. At the end of the text i passes n, so a
            // last line without its end still gets rowEnd.
            i += i < n && d[i] == '\r' ? 2 : 1;
            rowEnd();
            break;
        }
    }
}

SheetCell typedUtf8(QByteArrayView text, bool textColumn, const QList<QByteArray> &absent, bool shownDecimals)
{
    // Absent texts are checked before the column type, so they give absent cells in text columns
    // too.
    for (const QByteArray &a : absent)
        if (text == a)
            return SheetCell::absent();
    if (textColumn)
        return SheetCell::of(QString::fromUtf8(text));
    double v = 0;
    const char *end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    // The whole text and a finite value: "inf", "1,5" and " 1" stay text.
    if (text.isEmpty() || ec != std::errc() || at != end || !std::isfinite(v))
        return SheetCell::of(QString::fromUtf8(text));
    int decimals = -1;
    // The decimals come from the text: "0.80" keeps 2 and "3" keeps 0. Exponent forms keep -1.
    if (shownDecimals && !text.contains('e') && !text.contains('E')) {
        const qsizetype point = text.indexOf('.');
        decimals = point < 0 ? 0 : int(text.size() - point - 1);
    }
    return SheetCell::of(v, decimals);
}

QList<QByteArray> utf8List(const QStringList &texts)
{
    QList<QByteArray> out;
    for (const QString &t : texts)
        out << t.toUtf8();
    return out;
}

} // namespace

std::vector<std::vector<QByteArray>> splitCsv(QByteArrayView text, char separator)
{
    std::vector<std::vector<QByteArray>> rows;
    std::vector<QByteArray> row;
    scanCsv(
        text, separator, [&](QByteArrayView f) { row.emplace_back(f.toByteArray()); },
        [&] {
            // The row is moved out and then cleared, so the same vector collects the next line.
            rows.push_back(std::move(row));
            row.clear();
        });
    return rows;
}

SheetCell typedCell(const QString &text, bool textColumn, const CellTyping &typing)
{
    return typedUtf8(text.toUtf8(), textColumn, utf8List(typing.absentTexts), typing.shownDecimals);
}

SheetTable sheetFromCsv(QByteArrayView csv, char separator, const QString &sheetName, const CellTyping &typing)
{
    SheetTable t;
    t.name = sheetName;
    const QList<QByteArray> absent = utf8List(typing.absentTexts);
    // The LF count is at most one more than the number of data rows.
    t.rows.reserve(size_t(csv.count('\n')));
    std::vector<bool> text;
    std::vector<SheetCell> cells;
    bool header = true;
    scanCsv(
        csv, separator,
        [&](QByteArrayView f) {
            // The first line names the columns. isText is asked once per column with its index and
            // name; without isText every column is read as numbers.
            if (header) {
                t.columns.push_back({QString::fromUtf8(f), {}});
                text.push_back(typing.isText && typing.isText(int(text.size()), t.columns.back().name));
                return;
            }
            const size_t c = cells.size();
            // A cell beyond the header's column count is typed as a number column.
            cells.push_back(typedUtf8(f, c < text.size() && text[c], absent, typing.shownDecimals));
        },
        [&] {
            // The header line is never stored as a row, and the flag turns off at its end.
            if (!header)
                t.rows.push_back(std::move(cells));
            cells.clear();
            cells.reserve(text.size());
            header = false;
        });
    return t;
}

} // namespace corvane
