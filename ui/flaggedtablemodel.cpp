// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/flaggedtablemodel.h"

namespace corvane {

// The layout stays fixed for the model's whole life; only the headers, rows and tooltips are
// replaced later, through setContent.
FlaggedTableModel::FlaggedTableModel(FlaggedTableLayout layout, QStringList headers, QObject *parent)
    : QAbstractTableModel(parent), m_layout(std::move(layout)), m_headers(std::move(headers))
{
}

void FlaggedTableModel::setContent(QStringList headers, std::vector<QStringList> rows, std::vector<QString> flagTips)
{
    // The three swaps sit between beginResetModel and endResetModel so that attached views drop
    // what they hold and ask again for counts and data only once all new content is in place.
    beginResetModel();
    m_headers = std::move(headers);
    m_rows = std::move(rows);
    m_flagTips = std::move(flagTips);
    endResetModel();
}

int FlaggedTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FlaggedTableModel::columnCount(const QModelIndex &parent) const
{
    // The column count comes from the layout, not from the headers or the rows; a row with fewer
    // cells than this shows empty cells at its end, because data returns nothing past row.size().
    return parent.isValid() ? 0 : m_layout.columns;
}

QVariant FlaggedTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const QStringList &row = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole && index.column() < row.size())
        return row[index.column()];
    // A row gets a flags tooltip only if flagTips reaches that far, so with fewer tips than rows
    // the later rows show none.
    if (role == Qt::ToolTipRole && index.column() == m_layout.flagsColumn && size_t(index.row()) < m_flagTips.size())
        return m_flagTips[size_t(index.row())];
    // Right alignment covers firstValueColumn up to but not including flagsColumn: with
    // firstValueColumn 1 and flagsColumn 4, columns 1 to 3 are right-aligned and columns 0 and 4
    // keep the default.
    if (role == Qt::TextAlignmentRole && index.column() >= m_layout.firstValueColumn
        && index.column() < m_layout.flagsColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FlaggedTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Sections are checked against the header list, not against the layout's column count.
    if (o != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headers[section];
    if (role == Qt::ToolTipRole && section == m_layout.flagsColumn)
        return m_layout.flagLegend;
    return {};
}

} // namespace corvane
