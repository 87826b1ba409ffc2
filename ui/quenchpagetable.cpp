// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/quenchpagetable.h"

#include "data/csvcells.h"
#include "data/recordtext.h"
#include "ui/resulttable.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// The view need not end in a null byte, so its length is passed along with its data.
QString fromView(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

QString QuenchTableTexts::displayName(QuenchParam p)
{
    // Parameters whose usual spelling differs from their plain name get their own text here; every
    // other parameter falls back to the name in quenchParamInfo, indexed by the enum's value.
    switch (p) {
    case QuenchParam::FvFm: return QStringLiteral("Fv/Fm");
    case QuenchParam::FvpFmp: return QStringLiteral("Fv'/Fm'");
    case QuenchParam::YII: return QStringLiteral("Y(II)");
    case QuenchParam::YNO: return QStringLiteral("Y(NO)");
    case QuenchParam::YNPQ: return QStringLiteral("Y(NPQ)");
    case QuenchParam::Fmp: return QStringLiteral("Fm'");
    default: return fromView(quenchParamInfo()[size_t(p)].name);
    }
}

QStringList QuenchTableTexts::headers()
{
    // The first three worded as the JIP page and the parameter table word them.
    QStringList h{tr("测量"), tr("测量项目"), tr("时间日期")};
    for (QuenchParam p : kQuenchTableParams)
        h << displayName(p);
    h << tr("标记");
    return h;
}

QStringList QuenchTableTexts::row(const QString &name, const RecordHeader &header, const QuenchValues &set)
{
    // An implausible header time leaves the time cell empty rather than showing a meaningless
    // date.
    QStringList cells{name, kindText(header.Kind()), isPlausibleTime(header) ? measurementTimeText(header) : QString()};
    const std::span<const QuenchParam> defined = quenchParamsOf(header.Kind(), QuenchLevel::Record);
    for (QuenchParam p : kQuenchTableParams)
        cells << (std::find(defined.begin(), defined.end(), p) == defined.end() ? kQuenchNotDefined : resultValueText(set[p]));
    cells << QString::fromStdString(quenchFlagCodes(set.flags));
    return cells;
}

QString QuenchTableTexts::flagTooltip(QuenchFlags flags)
{
    // The lines follow the legend's order, not the order of the flags' bits; with no flag raised
    // the empty list joins to an empty string.
    QStringList lines;
    for (const QuenchFlagInfo &f : quenchFlagLegend())
        if (flags.has(f.flag))
            lines << fromView(f.code) + QStringLiteral(": ") + fromView(f.meaning);
    return lines.join(QLatin1Char('\n'));
}

QString QuenchTableTexts::flagLegend()
{
    QStringList lines{tr("淬灭标记：")};
    for (const QuenchFlagInfo &f : quenchFlagLegend())
        lines << fromView(f.code) + QStringLiteral(": ") + fromView(f.meaning);
    return lines.join(QLatin1Char('\n'));
}

QByteArray QuenchTableTexts::csv(const MeasurementBuffer &buffer, std::span<const uint32_t> offsets,
                                 std::span<const QuenchLine> lines)
{
    QByteArray out;
    const QStringList h = headers();
    // The header row uses the same texts as the table on screen, and commas go only between cells,
    // never after the last.
    for (qsizetype c = 0; c < h.size(); ++c) {
        if (c > 0)
            out += ',';
        appendCell(out, h[c].toUtf8(), ',');
    }
    out += '\n';
    // Rows stop at the shorter of the two spans, so extra lines or offsets are dropped rather than
    // read past either end.
    for (size_t i = 0; i < lines.size() && i < offsets.size(); ++i) {
        const RecordHeader header(buffer, offsets[i]);
        const QuenchValues &set = lines[i].record.record;
        appendCell(out, lines[i].name.toUtf8(), ',');
        out += ',';
        appendCell(out, kindText(header.Kind()).toUtf8(), ',');
        out += ',';
        // The comma before this cell is already written, so an implausible time leaves an empty
        // cell.
        if (isPlausibleTime(header))
            appendMeasurementTime(out, header, TimeStyle::Iso);
        const std::span<const QuenchParam> defined = quenchParamsOf(header.Kind(), QuenchLevel::Record);
        for (QuenchParam p : kQuenchTableParams) {
            out += ',';
            const std::optional<double> &v = set[p];
            // A value is written only when it is present, finite and defined for the kind; a
            // negative zero compares equal to 0.0, so it is written as a positive zero.
            if (v && std::isfinite(*v) && std::find(defined.begin(), defined.end(), p) != defined.end())
                appendDouble(out, *v == 0.0 ? 0.0 : *v);  // no "-0"
        }
        out += ',';
        out += quenchFlagCodes(set.flags).c_str();
        out += '\n';
    }
    return out;
}

} // namespace corvane
