// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Column widths that leave no text cut: shared by the parameter table and the JIP page.
#include <QTableView>

#include <span>

namespace corvane {

// The room a cell needs beside its text: the item delegate's margin either side and a
// pixel for the grid line.
int cellTextMargin(const QTableView *view);

// Widens column c to the largest of least[c] (0 when `least` is shorter), textWidths[c]
// plus the cell margin and its header's size hint. A column the user made wider keeps
// its width.
void widenColumnsToFit(QTableView *view, std::span<const int> textWidths, std::span<const int> least = {});

} // namespace corvane
