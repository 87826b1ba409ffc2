// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/parametertablemodel.h"

#include "data/gbk.h"

#include <QCoreApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace corvane {

ParameterTableModel::ParameterTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_rows(emptyParameterTable())
{
}

void ParameterTableModel::setRows(std::vector<TableRow> rows)
{
    // Padding keeps the header row plus at least one body row. For example, setRows with only a
    // header adds one empty row, and the view shows one blank line.
    while (rows.size() < 2)
        rows.emplace_back();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString ParameterTableModel::cellText(int gridRow, int column) const
{
    if (gridRow < 0 || gridRow >= gridRowCount() || column < 0 || column >= kTableColumns)
        return {};
    // Only the cell asked for is decoded from GBK, which keeps filling the model cheap.
    return fromGbk(m_rows[size_t(gridRow)].cell(column));
}

int ParameterTableModel::rowCount(const QModelIndex &parent) const
{
    // The header row is not a model row, so the view sees one row fewer than the grid.
    return parent.isValid() ? 0 : gridRowCount() - 1;
}

int ParameterTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kTableColumns;
}

QVariant ParameterTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // Model row 0 is grid row 1, right below the header row.
    return cellText(index.row() + 1, index.column());
}

QVariant ParameterTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // The CSV keeps the Chinese header row; only the screen shows it translated.
    if (orientation == Qt::Horizontal)
        return QCoreApplication::translate("ParameterTableModel", cellText(0, section).toUtf8().constData());
    // Body rows are numbered from 1 in the vertical header.
    return section + 1;
}

// The column names that have a translation, for lupdate.
[[maybe_unused]] constexpr const char *kTranslatedHeaders[] = {
    QT_TRANSLATE_NOOP("ParameterTableModel", "文件名"),
    QT_TRANSLATE_NOOP("ParameterTableModel", "时间日期"),
    QT_TRANSLATE_NOOP("ParameterTableModel", "测量项目"),
};

Qt::ItemFlags ParameterTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

std::array<int, kTableColumns> widestCellTexts(std::span<const TableRow> rows, const QFontMetricsF &metrics)
{
    // Nearly every cell is ASCII: summing character advances from a table measures it
    // without decoding or shaping, so thousands of rows take no time. Kerning can only
    // make the real text narrower.
    std::array<qreal, 128> advance{};
    // One advance per ASCII code, measured once and reused for every cell.
    for (int c = 0; c < 128; ++c)
        advance[size_t(c)] = metrics.horizontalAdvance(QChar(c));
    std::array<qreal, kTableColumns> widest{};
    for (const TableRow &row : rows) {
        for (int c = 0; c < kTableColumns; ++c) {
            const QByteArrayView cell = row.cell(c);
            qreal width = 0;
            for (const char ch : cell) {
                // A byte of 0x80 or above means the cell is not plain ASCII, so the partial sum is
                // dropped and the whole decoded cell is measured instead.
                if (uchar(ch) >= 0x80) {
                    width = metrics.horizontalAdvance(fromGbk(cell));
                    break;
                }
                // For example, "12.5" measures as the sum of the advances of '1', '2', '.' and
                // '5'.
                width += advance[uchar(ch)];
            }
            widest[size_t(c)] = std::max(widest[size_t(c)], width);
        }
    }
    std::array<int, kTableColumns> out{};
    for (int c = 0; c < kTableColumns; ++c)
        out[size_t(c)] = int(std::ceil(widest[size_t(c)]));
    return out;
}

} // namespace corvane
