// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/workbookabout.h"

#include "analysis/jipcomparison.h"
#include "analysis/qualityflags.h"
#include "corvane/version.h"

namespace corvane {

namespace {

QString stepTime(char letter)
{
    // Looks the letter up among the fixed markers; a time of 1000 µs or more is shown in
    // milliseconds, 2000 µs as "2 ms", a smaller one in µs.
    for (const OjipMarker &m : kFixedOjipMarkers)
        if (m.letter == letter)
            return m.timeUs >= 1000 ? QStringLiteral("%1 ms").arg(m.timeUs / 1000) : QStringLiteral("%1 µs").arg(m.timeUs);
    // A letter with no marker gives an empty text, which leaves that row's value cell empty.
    return {};
}

} // namespace

Conventions jipConventions(KTime k)
{
    // Pairs of item and value in the order the rows appear; the K step's text follows the chosen
    // KTime through kTimeUs.
    return {
        {QStringLiteral("F0, Fj, Fi, Fm"), QStringLiteral("the values the instrument stored in the measurement's header")},
        {QStringLiteral("K step"), QStringLiteral("FK = F(%1 µs) on the curve (column K_us)").arg(kTimeUs(k))},
        {QStringLiteral("J step"), stepTime('J')},
        {QStringLiteral("I step"), stepTime('I')},
        {QStringLiteral("steps on the curve"),
         QStringLiteral("tJ, FJ in 0.5–5 ms and tI, FI in 10–100 ms: most negative curvature of F over log time")},
        {QStringLiteral("DFabs, DFtotal"), QStringLiteral("natural logarithms of PIabs and PItotal")},
        {QStringLiteral("formulas"), QStringLiteral("Strasser et al. 2004; Stirbet & Govindjee 2011 (docs/jip-test.md)")},
        {QStringLiteral("absent value"),
         QStringLiteral("an empty cell: a denominator of 0, Fm not above F0, or no curve behind the header")},
        {QStringLiteral("flags"), QStringLiteral("codes separated by ';'; they inform and never change a value")},
    };
}

Conventions curvesConventions(CurveNorm norm)
{
    // These two rows head every curves sheet; the one "values" row added below depends on the
    // normalisation.
    Conventions c = {
        {QStringLiteral("t_...us columns"),
         QStringLiteral("each sample at its nominal time in µs: 118 from 10 µs to 1 s, 90 from 1.1 s to 10 s; "
                        "a pulse's tail values at whole seconds")},
        {QStringLiteral("absent value"), QStringLiteral("an empty cell: the curve has no sample at that time")},
    };
    // Vt, Wok and Woj each get their formula; any other normalisation is described as the raw
    // detector counts.
    if (norm == CurveNorm::Vt)
        c.push_back({QStringLiteral("values"),
                     QStringLiteral("Vt = (F − F0)/(Fm − F0) with the header's F0 and Fm; empty when Fm is not above F0")});
    else if (norm == CurveNorm::Wok)
        c.push_back({QStringLiteral("values"),
                     QStringLiteral("W_OK = (F − F0)/(FK − F0) with the header's F0 and FK on the curve; empty when FK is not above F0")});
    else if (norm == CurveNorm::Woj)
        c.push_back({QStringLiteral("values"),
                     QStringLiteral("W_OJ = (F − F0)/(Fj − F0) with the header's F0 and Fj; empty when Fj is not above F0")});
    else
        c.push_back({QStringLiteral("values"), QStringLiteral("F, the detector's counts")});
    return c;
}

Conventions tableConventions()
{
    // Fixed rows, the same on each call.
    return {
        {QStringLiteral("cells"), QStringLiteral("as the parameter table shows them, rounded halves away from zero, "
                                                 "with the same decimals")},
        {QStringLiteral("----"), QStringLiteral("a value the measurement's kind does not have: an empty cell here")},
        {QStringLiteral("Err"), QStringLiteral("a quotient whose guard fails, kept as text")},
        {QStringLiteral("text"), QStringLiteral("Unicode; the table's CSV export is GBK")},
    };
}

namespace {

SheetTable aboutSheetMadeBy(const QString &madeByItem, const QString &madeBy, const QStringList &files,
                            const Conventions &conventions, bool flagLegend)
{
    // The sheet has two text columns; the rows run program and version, homepage, what made it,
    // the data files, then the conventions in order and, when asked, one row per flag.
    SheetTable t;
    t.name = QStringLiteral("about");
    t.columns = {{QStringLiteral("item"), {}}, {QStringLiteral("value"), {}}};
    const auto add = [&](const QString &item, const QString &value) {
        t.rows.push_back({SheetCell::of(item), SheetCell::of(value)});
    };
    add(QStringLiteral("program"), QStringLiteral("%1 %2").arg(QLatin1String(kProgramName), QLatin1String(kProgramVersion)));
    add(QStringLiteral("homepage"), QLatin1String(kProgramHomepage));
    add(madeByItem, madeBy);
    // The file names are joined with "; " into one cell; no files give an empty value.
    add(QStringLiteral("data files"), files.join(QStringLiteral("; ")));
    for (const auto &[item, value] : conventions)
        add(item, value);
    if (flagLegend)
        for (const QualityFlagInfo &f : qualityFlagLegend())
            add(QStringLiteral("flag ") + QString::fromUtf8(f.code.data(), qsizetype(f.code.size())),
                QString::fromUtf8(f.meaning.data(), qsizetype(f.meaning.size())));
    return t;
}

} // namespace

SheetTable aboutSheet(const QString &command, const QStringList &files, const Conventions &conventions, bool flagLegend)
{
    // The value is the command-line program's name and the command, so "table" gives "corvane-cli
    // table".
    return aboutSheetMadeBy(QStringLiteral("command"), QStringLiteral("corvane-cli ") + command, files, conventions,
                            flagLegend);
}

SheetTable windowAboutSheet(const QString &savedFrom, const QStringList &files, const Conventions &conventions,
                            bool flagLegend)
{
    // Only the row's item differs: "saved from", with the page and button text as given.
    return aboutSheetMadeBy(QStringLiteral("saved from"), savedFrom, files, conventions, flagLegend);
}

} // namespace corvane
