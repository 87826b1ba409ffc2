// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parameter table as a spreadsheet sheet: the cells as shown, typed. The name, time
// and kind columns stay text, "----" is an empty cell, "Err" stays text, and every number
// is a number showing the decimals the table shows ("0.80").
#include "analysis/tablerow.h"
#include "data/sheettable.h"

#include <vector>

namespace corvane {

// `rows` as parameterTableRows() gives them: the header row, the data rows and the
// grid's empty last row, which the sheet leaves out.
SheetTable tableSheet(const std::vector<TableRow> &rows);

} // namespace corvane
