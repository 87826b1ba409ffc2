// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/tablecsv.h"

namespace corvane {

QByteArray tableCsv(const std::vector<TableRow> &rows)
{
    // Sums each line's length plus two for its CR LF, so the single reserve below fits the whole
    // output and the appends never regrow the buffer.
    qsizetype size = 0;
    for (const TableRow &row : rows)
        size += row.line().size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const TableRow &row : rows) {
        out += row.line();
        out += "\r\n";
    }
    return out;
}

} // namespace corvane
