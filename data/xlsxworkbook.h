// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Excel workbooks (.xlsx) through libxlsxwriter: one sheet per table, the header row in
// bold and frozen, numbers as numbers, absent values as empty cells, texts as texts
// (written as strings, so "=..." never becomes a formula).
//
// Numbers are written with 16 significant digits, as libxlsxwriter does; a spreadsheet
// shows and computes with 15.
#include "data/sheettable.h"

#include <QByteArray>
#include <QString>

#include <span>

namespace corvane {

// A sheet holds at most this many rows, the header included.
inline constexpr int kXlsxMaxRows = 1048576;
inline constexpr int kXlsxMaxColumns = 16384;

// The workbook's bytes into `out`. Empty on success, else the reason (a bad sheet name,
// too many rows, a text too long for a cell, a failed scratch file).
QString xlsxBytes(std::span<const SheetTable> sheets, QByteArray &out);

} // namespace corvane
