// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/tablesheet.h"

#include "data/csvtable.h"
#include "data/gbk.h"

namespace corvane {

SheetTable tableSheet(const std::vector<TableRow> &rows)
{
    SheetTable t;
    t.name = QStringLiteral("table");
    // An empty list gives a sheet named "table" with no columns and no rows.
    if (rows.empty())
        return t;
    // The column heads are the header row's cells, decoded from GBK.
    for (int c = 0; c < kTableColumns; ++c)
        t.columns.push_back({fromGbk(rows.front().cell(c)), {}});
    CellTyping typing;
    typing.absentTexts = {QString(), QStringLiteral("----")};
    typing.shownDecimals = true;
    constexpr int kTextColumns = 3;  // 文件名, 时间日期, 测量项目
    // Starts after the header and stops before the last row, the grid's empty one; fewer than
    // three rows give no data rows.
    for (size_t r = 1; r + 1 < rows.size(); ++r) {
        std::vector<SheetCell> cells;
        cells.reserve(kTableColumns);
        for (int c = 0; c < kTableColumns; ++c)
            cells.push_back(typedCell(fromGbk(rows[r].cell(c)), c < kTextColumns, typing));
        t.rows.push_back(std::move(cells));
    }
    return t;
}

} // namespace corvane
