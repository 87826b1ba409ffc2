// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/jippagetable.h"

#include "ui/resulttable.h"

#include <QCoreApplication>

namespace corvane {

namespace {

// A string_view need not end in a null, so the length is passed explicitly.
QString fromView(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

// The enum's value is used directly as an index into jipParamInfo().
QString jipDisplayName(JipParam p)
{
    return paramDisplayName(jipParamInfo()[size_t(p)].name);
}

namespace {

// The headers are the measurement column, one column per parameter and the flags column,
// kJipParams + 2 in all. In the relative view each name takes the relative suffix and drops its
// unit.
QStringList headersWith(JipTableView view, const QString &measurement, const QString &relative, const QString &flags)
{
    QStringList h{measurement};
    for (int p = 0; p < kJipParams; ++p) {
        const QString name = jipDisplayName(JipParam(p));
        const std::string_view unit = jipParamInfo()[size_t(p)].unit;
        if (view == JipTableView::Relative)
            h << name + relative;
        else
            h << (unit.empty() ? name : name + QStringLiteral(" (") + fromView(unit) + QLatin1Char(')'));
    }
    h << flags;
    return h;
}

} // namespace

// These are the untranslated source texts; jipTableHeadersShown below translates the same three.
QStringList jipTableHeaders(JipTableView view)
{
    return headersWith(view, QStringLiteral("测量"), QStringLiteral("/对照"), QStringLiteral("标记"));
}

QStringList jipTableHeadersShown(JipTableView view)
{
    return headersWith(view, QCoreApplication::translate("JipPage", "测量"), QCoreApplication::translate("JipPage", "/对照"),
                       QCoreApplication::translate("JipPage", "标记"));
}

// A parameter in counts shows no decimals; every other parameter uses resultValueText's default.
QString jipValueText(JipParam p, const std::optional<double> &value)
{
    // The instrument counts in whole steps: decimals of a count would be noise.
    if (jipParamInfo()[size_t(p)].unit == "counts")
        return resultValueText(value, 0);
    return resultValueText(value);
}

QString jipRelativeText(const std::optional<double> &value)
{
    return resultValueText(value, 3);
}

// Each set flag gives one line, "code: meaning", in legend order; no flags give an empty tooltip.
QString jipFlagTooltip(QualityFlags flags)
{
    QStringList lines;
    for (const QualityFlagInfo &f : qualityFlagLegend())
        if (flags.has(f.flag))
            lines << fromView(f.code) + QStringLiteral(": ") + fromView(f.meaning);
    return lines.join(QLatin1Char('\n'));
}

// This lists every flag under a title, not only the set ones, for use as the header's tooltip.
QString jipFlagLegendText()
{
    QStringList lines{QCoreApplication::translate("JipPage", "质量标记：")};
    for (const QualityFlagInfo &f : qualityFlagLegend())
        lines << fromView(f.code) + QStringLiteral(": ") + fromView(f.meaning);
    return lines.join(QLatin1Char('\n'));
}

// The cells follow headersWith's order: the name, one value per parameter (relative or absolute,
// by view), then the flag codes.
QStringList jipTableRow(const QString &name, const JipLine &line, const JipValues &relative, JipTableView view)
{
    QStringList cells{name};
    for (int p = 0; p < kJipParams; ++p)
        cells << (view == JipTableView::Relative ? jipRelativeText(relative[size_t(p)])
                                                 : jipValueText(JipParam(p), line.set.values[size_t(p)]));
    cells << QString::fromStdString(qualityFlagCodes(line.set.flags));
    return cells;
}

} // namespace corvane
