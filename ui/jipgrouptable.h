// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the group view's table, kept out of the widget. One row per parameter
// and group, the groups of a parameter together, the control first: a paper's table
// read down, with everything a reviewer asks for beside each mean.
#include "viewer/groupviewmodel.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace corvane {

// Columns: 参数, 组, n, 均值 ± SD, 差值, p (Holm), 字母.
inline constexpr int kGroupTableColumns = 7;
QStringList groupTableHeaders();

// "phiPo" as "φPo", other names as they are.
QString groupParamName(int parameter);
// The name with its unit for an axis or a list: "Fm (counts)".
QString groupParamLabel(int parameter);

// Three decimals, "< 0.001" below; absent: empty.
QString groupPText(const std::optional<double> &p);

struct GroupTableRow
{
    int parameter = 0;  // in comparedParams()
    QStringList cells;
};
// Every parameter's groups in `table` order; the parameter named on its first row only.
std::vector<GroupTableRow> groupTableRows(const GroupViewState &state, const GroupTable &table);

} // namespace corvane
