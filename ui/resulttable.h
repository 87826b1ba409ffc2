// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the viewer's pages of results (JIP, quenching, groups) show their tables: the
// view's setup, and a value's text.
#include <QHeaderView>
#include <QString>

#include <optional>
#include <string_view>

class QTableView;

namespace corvane {

// A parameter's name as a paper writes it: "phiPo" as "φPo", "psiEo" as "ψEo",
// "deltaRo" as "δRo"; other names as they are.
QString paramDisplayName(std::string_view name);

// Read-only, selectable in one block, no wrapping and no row numbers; rows of one
// height, headers left-aligned.
void setUpResultTable(QTableView *table, int rowHeight, QHeaderView::ResizeMode columns);

// About four significant digits (at most four decimals), or `decimals` when given; empty
// when absent or not finite; never "-0.000", which reads as a value that is not there.
QString resultValueText(const std::optional<double> &value, std::optional<int> decimals = std::nullopt);

} // namespace corvane
