// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JIP page's saved table, which says what it is: beside each line's values the data
// file, the measurement time and kind and the K time, as corvane-cli jip's rows carry
// them; the relative table names its control in every ratio's header and in a column.
// Made from values only, so the file job's worker can write it.
#include "analysis/jipcomparison.h"
#include "data/sheettable.h"
#include "ui/jippagetable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace corvane {

struct JipTableLine
{
    QString name;  // as the list names it
    QString time;  // ISO "2013-02-19T09:05:30", empty when the stored date is impossible
    QString kind;  // "OJIP测量数据" and friends
    JipSet set;
    JipValues relative;  // against the control; absent without one
};

struct JipTableData
{
    QString file;     // the data file the lines come from
    QString control;  // the control's name; empty without one
    KTime kTime = KTime::At270us;
    std::vector<JipTableLine> lines;
};

// The comparison's lines, named by `names` (in its order), with their headers' time and kind.
JipTableData jipTableData(const JipComparison &cmp, std::span<const QString> names, const MeasurementBuffer &buffer,
                          const QString &file, const QString &control);

// The saved table's header: "测量", "文件", "测量时间", "测量项目", "K (μs)", in the
// relative view "对照", then the parameters as the page heads them (a ratio as
// "F0/对照(name)"), then "标记".
QStringList jipSavedHeaders(JipTableView view, const QString &control);

// The table as CSV: values at full precision (shortest text that reads back to the same
// double), absent values empty. UTF-8 with LF line ends for scripts, or GBK with CR LF
// like the program's other files.
QByteArray jipSavedCsv(const JipTableData &data, JipTableView view, JipCsvEncoding encoding);

// The workbook's sheets: the values, the ratios when a control is chosen, then "about"
// with the conventions and the flag legend.
std::vector<SheetTable> jipWorkbookSheets(const JipTableData &data);

} // namespace corvane
