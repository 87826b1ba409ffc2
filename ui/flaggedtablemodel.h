// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page's table of results as texts: values right-aligned, a last column of flags whose
// meanings are the cells' tooltips and the legend the header's; nothing editable. The
// JIP and quenching pages show their tables through it.
#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace corvane {

struct FlaggedTableLayout
{
    int columns = 0;
    int firstValueColumn = 1;  // the columns before it are names and times, left-aligned
    int flagsColumn = 0;       // the last: the flags, with their meanings as tooltips
    QString flagLegend;        // the header's tooltip over the flags
};

class FlaggedTableModel : public QAbstractTableModel
{
public:
    FlaggedTableModel(FlaggedTableLayout layout, QStringList headers, QObject *parent = nullptr);

    // One tooltip per row, for its flags cell.
    void setContent(QStringList headers, std::vector<QStringList> rows, std::vector<QString> flagTips);
    const std::vector<QStringList> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    FlaggedTableLayout m_layout;
    QStringList m_headers;
    std::vector<QStringList> m_rows;
    std::vector<QString> m_flagTips;
};

} // namespace corvane
