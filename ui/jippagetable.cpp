#include "ui/jippagetable.h"

#include "data/csvcells.h"
#include "data/gbk.h"
#include "ui/resulttable.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <cmath>

namespace corvane {

namespace {

QString fromView(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

QString jipDisplayName(JipParam p)
{
    return paramDisplayName(jipParamInfo()[size_t(p)].name);
}

namespace {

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

QStringList jipTableHeaders(JipTableView view)
{
    return headersWith(view, QStringLiteral("测量"), QStringLiteral("/对照"), QStringLiteral("标记"));
}

QStringList jipTableHeadersShown(JipTableView view)
{
    return headersWith(view, QCoreApplication::translate("JipPage", "测量"), QCoreApplication::translate("JipPage", "/对照"),
                       QCoreApplication::translate("JipPage", "标记"));
}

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

QString jipFlagTooltip(QualityFlags flags)
{
    QStringList lines;
    for (const QualityFlagInfo &f : qualityFlagLegend())
        if (flags.has(f.flag))
            lines << fromView(f.code) + QStringLiteral(": ") + fromView(f.meaning);
    return lines.join(QLatin1Char('\n'));
}

QString jipFlagLegendText()
{
    QStringList lines{QCoreApplication::translate("JipPage", "质量标记：")};
    for (const QualityFlagInfo &f : qualityFlagLegend())
        lines << fromView(f.code) + QStringLiteral(": ") + fromView(f.meaning);
    return lines.join(QLatin1Char('\n'));
}

QStringList jipTableRow(const QString &name, const JipLine &line, const JipValues &relative, JipTableView view)
{
    QStringList cells{name};
    for (int p = 0; p < kJipParams; ++p)
        cells << (view == JipTableView::Relative ? jipRelativeText(relative[size_t(p)])
                                                 : jipValueText(JipParam(p), line.set.values[size_t(p)]));
    cells << QString::fromStdString(qualityFlagCodes(line.set.flags));
    return cells;
}

QByteArray jipTableCsv(const JipComparison &cmp, std::span<const QString> names, JipTableView view,
                       JipCsvEncoding encoding)
{
    const bool gbk = encoding == JipCsvEncoding::Gbk;
    const QByteArray eol = gbk ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    const auto encode = [gbk](const QString &s) { return gbk ? toGbk(s) : s.toUtf8(); };
    QByteArray out;
    const QStringList headers = jipTableHeaders(view);
    for (qsizetype c = 0; c < headers.size(); ++c) {
        if (c > 0)
            out += ',';
        appendCell(out, encode(headers[c]), ',');
    }
    out += eol;
    for (size_t i = 0; i < cmp.lines().size(); ++i) {
        const JipLine &line = cmp.lines()[i];
        appendCell(out, encode(i < names.size() ? names[i] : QString()), ',');
        for (int p = 0; p < kJipParams; ++p) {
            out += ',';
            const std::optional<double> &v =
                view == JipTableView::Relative ? cmp.relative()[i][size_t(p)] : line.set.values[size_t(p)];
            if (v && std::isfinite(*v))
                appendDouble(out, *v == 0.0 ? 0.0 : *v);  // no "-0"
        }
        out += ',';
        out += qualityFlagCodes(line.set.flags).c_str();
        out += eol;
    }
    return out;
}

} // namespace corvane
