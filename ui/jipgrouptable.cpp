// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/jipgrouptable.h"

#include "analysis/treatmentdata.h"
#include "ui/resulttable.h"

#include <QCoreApplication>

#include <cmath>

namespace corvane {

namespace {


// A string_view need not end in a null, so the length is passed explicitly.
QString fromView(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

QStringList groupTableHeaders()
{
    return {QCoreApplication::translate("corvane::JipGroupTable", "参数"),     QCoreApplication::translate("corvane::JipGroupTable", "组"),
            QStringLiteral("n"),                                QCoreApplication::translate("corvane::JipGroupTable", "均值 ± SD"),
            QCoreApplication::translate("corvane::JipGroupTable", "与对照之差"), QCoreApplication::translate("corvane::JipGroupTable", "p（Holm）"),
            QCoreApplication::translate("corvane::JipGroupTable", "字母")};
}

// An index outside comparedParams() gives an empty name rather than failing.
QString groupParamName(int parameter)
{
    const std::vector<ComparedParam> &params = comparedParams();
    if (parameter < 0 || size_t(parameter) >= params.size())
        return {};
    return paramDisplayName(params[size_t(parameter)].name);
}

QString groupParamLabel(int parameter)
{
    const std::vector<ComparedParam> &params = comparedParams();
    if (parameter < 0 || size_t(parameter) >= params.size())
        return {};
    const std::string_view unit = params[size_t(parameter)].unit;
    // Without a unit the label is the bare name; with one, a name "Fm" and unit "counts" become
    // "Fm (counts)".
    return unit.empty() ? groupParamName(parameter) : groupParamName(parameter) + QStringLiteral(" (") + fromView(unit) + QLatin1Char(')');
}

QString groupPText(const std::optional<double> &p)
{
    // A missing, NaN or infinite p leaves the cell empty.
    if (!p || !std::isfinite(*p))
        return {};
    // A p rounded to 0.000 would read as impossible certainty.
    if (*p < 0.001)
        return QStringLiteral("< 0.001");
    // For example, 0.0374 becomes "0.037", while 0.0004 was already turned into "< 0.001" above.
    return QString::number(*p, 'f', 3);
}

std::vector<GroupTableRow> groupTableRows(const GroupViewState &state, const GroupTable &table)
{
    std::vector<GroupTableRow> rows;
    // Parameters times groups is an upper bound on the row count, since the inner loop can stop
    // early.
    rows.reserve(table.results.size() * table.order.size());
    for (size_t p = 0; p < table.results.size(); ++p) {
        // The loop stops at the shorter of order and this parameter's results, so a short results
        // row drops its last groups instead of reading past its end.
        for (size_t at = 0; at < table.order.size() && at < table.results[p].size(); ++at) {
            const GroupComparison &c = table.results[p][at];
            // order maps a table position to an index into state.groups; results[p] follows the
            // same positions, so `at` picks the comparison and g picks the name.
            const int g = table.order[at];
            QString group = state.groups[size_t(g)];
            // A control already named so needs no second mark.
            if (g == state.control && group != QCoreApplication::translate("corvane::JipGroupTable", "对照"))
                group += QCoreApplication::translate("corvane::JipGroupTable", "（对照）");
            QString n = QString::number(c.describe.n);
            // Absent values are left out of n; the table says how many.
            if (c.absent > 0)
                n += QCoreApplication::translate("corvane::JipGroupTable", "（缺 %1）").arg(c.absent);
            QString meanSd = resultValueText(c.describe.mean);
            // The SD is appended only when it holds a value; otherwise the cell shows the mean
            // alone.
            if (c.describe.sd)
                meanSd += QStringLiteral(" ± ") + resultValueText(c.describe.sd);
            // Only the first group of each parameter carries the parameter's label, so a
            // parameter's rows read as one block.
            rows.push_back({int(p),
                            {at == 0 ? groupParamLabel(int(p)) : QString(), group, n, meanSd, resultValueText(c.diff),
                             groupPText(c.pAdj), QString::fromStdString(c.letter)}});
        }
    }
    return rows;
}

} // namespace corvane
