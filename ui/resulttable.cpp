// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/resulttable.h"

#include <QTableView>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace corvane {

QString paramDisplayName(std::string_view ascii)
{
    const QString name = QString::fromUtf8(ascii.data(), qsizetype(ascii.size()));
    // Prefixes are tried in order and the first match wins; only the matched prefix is replaced,
    // so "phiPo" keeps "Po" after mid(3) and becomes "φPo".
    for (const auto &[prefix, greek] : {std::pair{"phi", "φ"}, {"psi", "ψ"}, {"delta", "δ"}})
        if (name.startsWith(QLatin1String(prefix)))
            return QString::fromUtf8(greek) + name.mid(qsizetype(std::strlen(prefix)));
    return name;
}

void setUpResultTable(QTableView *table, int rowHeight, QHeaderView::ResizeMode columns)
{
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->setSectionResizeMode(columns);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QString resultValueText(const std::optional<double> &value, std::optional<int> decimals)
{
    if (!value || !std::isfinite(*value))
        return {};
    const double v = *value;
    if (!decimals) {
        // The decimals follow the order of magnitude: 0.0523 has magnitude -2, so 3+2=5 is clamped
        // to 4 and gives "0.0523"; 152.7 has magnitude 2 and gives one decimal. Zero is given
        // magnitude 0, since log10(0) is undefined.
        const int magnitude = v == 0.0 ? 0 : int(std::floor(std::log10(std::abs(v))));
        decimals = std::clamp(3 - magnitude, 0, 4);
    }
    QString text = QString::number(v, 'f', *decimals);
    // Rounding can turn a small negative value into a negative zero: -0.00004 at four decimals
    // gives "-0.0000", whose rest equals zero at the same precision, so the sign is dropped.
    if (text.startsWith(QLatin1Char('-')) && text.mid(1) == QString::number(0.0, 'f', *decimals))
        text.remove(0, 1);
    return text;
}

} // namespace corvane
