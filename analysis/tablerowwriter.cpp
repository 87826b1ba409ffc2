// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/tablerowwriter.h"

#include "analysis/numberformat.h"

namespace corvane {

TableRowWriter::TableRowWriter()
{
    // Drops the blank line the default TableRow shares, so this row's bytes are its own; the start
    // offsets are written as each cell opens.
    m_row.m_line = QByteArray();
    m_row.m_line.reserve(160);
}

QByteArray &TableRowWriter::open()
{
    // Every cell but the first is preceded by a comma, and its start is the line's size after that
    // comma.
    if (m_cell > 0)
        m_row.m_line += ',';
    m_row.m_start[size_t(m_cell)] = uint16_t(m_row.m_line.size());
    return m_row.m_line;
}

void TableRowWriter::close()
{
    ++m_cell;
}

void TableRowWriter::add(QByteArrayView text)
{
    // Writes past the 23rd cell are ignored.
    if (m_cell >= kTableColumns)
        return;
    open() += text;
    close();
}

void TableRowWriter::addNumber(uint32_t value)
{
    if (m_cell >= kTableColumns)
        return;
    appendDecimal(open(), value);
    close();
}

void TableRowWriter::addFixed(double value, int decimals)
{
    if (m_cell >= kTableColumns)
        return;
    appendFixed(open(), value, decimals);
    close();
}

TableRow TableRowWriter::finish()
{
    while (m_cell < kTableColumns) {
        open();
        close();
    }
    // The row leaves with its bytes; clearing the line and the count lets the writer begin a fresh
    // row, each open rewriting the start offsets in order.
    TableRow row = std::move(m_row);
    m_row.m_line = QByteArray();
    m_cell = 0;
    return row;
}

} // namespace corvane
