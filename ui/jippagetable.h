// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the JIP page's table and its CSV file, kept out of the widget: headers
// with units, cell texts, the flags' tooltip, and the saved bytes.
#include "analysis/jipcomparison.h"
#include "viewer/jipviews.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace corvane {

enum class JipCsvEncoding : uint8_t { Utf8, Gbk };

// Columns: the measurement, the JIP-test set in JipParam order, the flags.
inline constexpr int kJipTableColumns = kJipParams + 2;
inline constexpr int kJipFlagsColumn = kJipTableColumns - 1;

// "phiPo" as "φPo", other names as they are.
QString jipDisplayName(JipParam p);
// "F0 (counts)", "Fv/Fm"; in the relative view "F0/对照".
QStringList jipTableHeaders(JipTableView view);
// The same in the interface's language, for the table on the page; files keep the above.
QStringList jipTableHeadersShown(JipTableView view);

// A value in counts as a whole number, any other with four significant digits and at
// most four decimals, never an exponent; a relative value with three decimals; absent:
// empty. Independent of the locale.
QString jipValueText(JipParam p, const std::optional<double> &value);
QString jipRelativeText(const std::optional<double> &value);

// One line per raised flag: "SAT: the curve peaks …"; empty when none.
QString jipFlagTooltip(QualityFlags flags);
// Every flag with its meaning, for the column's header.
QString jipFlagLegendText();

// The cells of one row as the table shows them (`relative` used in the relative view).
QStringList jipTableRow(const QString &name, const JipLine &line, const JipValues &relative, JipTableView view);

} // namespace corvane
