// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/tablerow.h"

#include "analysis/kineticsparams.h"
#include "analysis/numberformat.h"
#include "analysis/ojipparams.h"
#include "analysis/tablerowwriter.h"
#include "data/gbk.h"
#include "data/record.h"
#include "data/recordtext.h"

#include <QStringList>

namespace corvane {

namespace {

// Indexes by Kind minus one, so Kind 1 gives "OJIP" and Kind 3 the third text; tableDataRow calls
// it only after isValidKind. The static array converts the texts to GBK once.
QByteArrayView kindCell(Kind kind)
{
    static const QByteArray texts[] = {
        QByteArrayLiteral("OJIP"),
        toGbk(QStringLiteral("脉冲瞬态")),
        toGbk(QStringLiteral("后稳态")),
    };
    return texts[uint16_t(kind) - 1];
}

void addDateTimeCell(TableRowWriter &row, const RecordHeader &h)
{
    // The time is appended straight into the opened cell's bytes, so no separate string is built;
    // close then moves the writer on to the next cell.
    appendMeasurementTime(row.open(), h);
    row.close();
}

} // namespace

TableRow::TableRow()
{
    // Shared by every empty row.
    static const QByteArray blank(kTableColumns - 1, ',');
    m_line = blank;
    // With every cell empty, 22 commas separate 23 cells and cell c starts just after c commas, at
    // offset c: cell 0 at 0, cell 22 at 22.
    for (int c = 0; c < kTableColumns; ++c)
        m_start[size_t(c)] = uint16_t(c);
}

QByteArrayView TableRow::cell(int column) const
{
    // A column outside 0 to 22 gives an empty view instead of indexing past the start array.
    if (column < 0 || column >= kTableColumns)
        return {};
    const qsizetype start = m_start[size_t(column)];
    // A cell ends one byte before the next cell's start, which drops the comma between them; the
    // last cell runs to the line's end. For a line "a,bc,…" with cell 1 starting at 2, cell 0
    // spans 0 up to 2 − 1 = 1, giving "a".
    const qsizetype end = column + 1 < kTableColumns ? m_start[size_t(column + 1)] - 1 : m_line.size();
    return QByteArrayView(m_line.constData() + start, end - start);
}

const TableRow &tableHeaderRow()
{
    // Built on the first call only; the 23 texts fill every column, so finish adds no empty cell.
    static const TableRow row = [] {
        const QStringList texts = {
            QStringLiteral("文件名"), QStringLiteral("时间日期"), QStringLiteral("测量项目"),
            QStringLiteral("SL(T:s)"), QStringLiteral("AL(T:s)"), QStringLiteral("Total T:s"),
            QStringLiteral("FR T:s"), QStringLiteral("Dark T:s"), QStringLiteral("F0"),
            QStringLiteral("Fj"), QStringLiteral("Fi"), QStringLiteral("Fm"),
            QStringLiteral("Fv/Fm"), QStringLiteral("tFm:ms"), QStringLiteral("Area:lg(ms)"),
            QStringLiteral("Mo"), QStringLiteral("F0'"), QStringLiteral("Fm'"),
            QStringLiteral("Fs"), QStringLiteral("qP"), QStringLiteral("qN"),
            QStringLiteral("ΦPSII"), QStringLiteral(" "),
        };
        TableRowWriter w;
        for (const QString &t : texts)
            w.add(toGbk(t));
        return w.finish();
    }();
    return row;
}

TableRow tableDataRow(const MeasurementBuffer &buffer, uint32_t headerOffset)
{
    const RecordHeader h(buffer, headerOffset);
    TableRowWriter row;
    appendListLine(row.open(), h);
    row.close();
    addDateTimeCell(row, h);
    // A record of another kind stops after the name and time cells, and finish leaves the other 21
    // cells empty.
    if (isValidKind(h.Kind())) {
        row.add(kindCell(h.Kind()));
        addSettingsCells(row, h);
        addOjipCells(row, buffer, headerOffset);
        addQuenchingCells(row, h);
    }
    return row.finish();
}

std::vector<TableRow> parameterTableRows(const MeasurementBuffer &buffer, const RecordIndex &index,
                                         const std::vector<int> &lines)
{
    std::vector<TableRow> rows;
    rows.reserve(lines.size() + 2);
    rows.push_back(tableHeaderRow());
    for (int line : lines) {
        // Lines outside 0 to kMaxListed − 1 are skipped without a row, so the table can have fewer
        // data rows than `lines` has entries; a repeated line gives a repeated row.
        if (line >= 0 && line < kMaxListed)
            rows.push_back(tableDataRow(buffer, index[size_t(line)].offset));
    }
    rows.emplace_back();
    return rows;
}

std::vector<TableRow> emptyParameterTable()
{
    // Two default rows with every cell empty, the header's place included.
    return std::vector<TableRow>(2);
}

} // namespace corvane
