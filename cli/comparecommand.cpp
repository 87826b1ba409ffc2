// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli compare: treatment groups against a control, every JIP-test and quenching
// parameter, as a paper reports them (analysis/statistics, docs/statistics.md).
#include "analysis/grouping.h"
#include "analysis/treatmentdata.h"
#include "analysis/workbookabout.h"
#include "cli/clidata.h"
#include "cli/commands.h"
#include "cli/outputtype.h"
#include "cli/workbookout.h"
#include "data/csvcells.h"
#include "data/filename.h"
#include "data/gbk.h"
#include "data/record.h"
#include "data/messages.h"
#include "data/samplesheet.h"

#include <map>

namespace corvane::cli {

namespace {

// The form --format picks. Csv writes the wide table with one row per group. Long and Xlsx both
// write the long table, with one row per parameter and group; Xlsx differs only in needing a
// workbook target.
enum class CompareFormat { Csv, Long, Xlsx };

// A warning names at most this many measurements one by one, then how many more.
constexpr int kListedWarnings = 10;

void appendView(QByteArray &out, std::string_view text)
{
    out.append(text.data(), qsizetype(text.size()));
}

// An absent value writes nothing, so the row keeps the header's column count and shows an empty
// cell.
void appendValue(QByteArray &out, const std::optional<double> &v)
{
    if (v)
        appendDouble(out, *v);
}

// Writes the long table. Parameters form the outer loop and groups the inner one, so 3 groups and
// P parameters give 3·P rows under the header. r is read as r[p][g], and groups[g] must be in the
// same order as the columns of r.
void appendLong(QByteArray &out, const std::vector<QByteArray> &groups, const std::vector<std::vector<GroupComparison>> &r)
{
    out += "parameter,unit,group,n,mean,sd,se,ci_low,ci_high,diff,ratio,t,df,p,p_adj,letter,absent\n";
    const std::vector<ComparedParam> &params = comparedParams();
    for (size_t p = 0; p < params.size(); ++p) {
        for (size_t g = 0; g < groups.size(); ++g) {
            const GroupComparison &c = r[p][g];
            // The wide column's name, as jip --format long names its parameters.
            appendCell(out, QByteArrayView(params[p].column.data(), qsizetype(params[p].column.size())), ',');
            out += ',';
            appendView(out, params[p].unit);
            out += ',';
            appendCell(out, groups[g], ',');
            out += ',';
            appendInteger(out, c.describe.n);
            // These are the eleven optional statistics in the header's order, from mean to p_adj;
            // each one that is absent leaves its cell empty.
            for (const std::optional<double> *v : {&c.describe.mean, &c.describe.sd, &c.describe.se, &c.describe.ciLow,
                                                   &c.describe.ciHigh, &c.diff, &c.ratio, &c.t, &c.df, &c.p, &c.pAdj}) {
                out += ',';
                appendValue(out, *v);
            }
            out += ',';
            out.append(c.letter.c_str());
            out += ',';
            // absent counts the group's measurements with no value for this parameter; they are
            // kept apart from n.
            appendInteger(out, c.absent);
            out += '\n';
        }
    }
}

// One row per group: what a paper's table shows of each parameter.
void appendWide(QByteArray &out, const std::vector<QByteArray> &groups, const std::vector<std::vector<GroupComparison>> &r)
{
    const std::vector<ComparedParam> &params = comparedParams();
    // The header is "group" and then five columns per parameter, such as column_n … column_letter.
    // The row loop below must write the same five values in the same order.
    out += "group";
    for (const ComparedParam &p : params)
        for (const char *s : {"_n", "_mean", "_sd", "_p_adj", "_letter"}) {
            out += ',';
            appendView(out, p.column);
            out += s;
        }
    out += '\n';
    // Groups form the outer loop and parameters the inner one, the transpose of the long table.
    // The results are still read as r[p][g].
    for (size_t g = 0; g < groups.size(); ++g) {
        appendCell(out, groups[g], ',');
        for (size_t p = 0; p < params.size(); ++p) {
            const GroupComparison &c = r[p][g];
            out += ',';
            appendInteger(out, c.describe.n);
            out += ',';
            appendValue(out, c.describe.mean);
            out += ',';
            appendValue(out, c.describe.sd);
            out += ',';
            appendValue(out, c.pAdj);
            out += ',';
            out.append(c.letter.c_str());
        }
        out += '\n';
    }
}

// Builds the rows the workbook's about sheet shows for compare: how the groups were formed, which
// group is the control, and what each statistic column holds. alpha is written into the letter
// rule.
Conventions compareConventions(const QString &groupedBy, const QString &control, double alpha)
{
    return {
        {QStringLiteral("groups"), groupedBy},
        {QStringLiteral("control"), control},
        {QStringLiteral("n"), QStringLiteral("the group's present values; absent ones are counted in absent")},
        {QStringLiteral("sd, se, ci"), QStringLiteral("sample SD (n − 1), SE = SD/√n, 95 % CI = mean ± t(0.975, n − 1)·SE; "
                                                      "n ≥ 2")},
        {QStringLiteral("diff, ratio"), QStringLiteral("mean − control mean, mean / control mean")},
        {QStringLiteral("t, df, p"), QStringLiteral("Welch's t-test against the control, two-sided; n ≥ 2 in both groups")},
        {QStringLiteral("p_adj"), QStringLiteral("Holm's adjustment across the treatments, per parameter")},
        {QStringLiteral("letter"),
         QStringLiteral("groups sharing a letter do not differ: all pairwise Welch tests, Holm-adjusted, at alpha %1")
             .arg(alpha)},
        {QStringLiteral("formulas"), QStringLiteral("docs/statistics.md")},
    };
}

// What the sheet says of each record number, and which of its numbers were used.
struct SheetGroups
{
    SampleSheet sheet;
    // Maps a record number to its sheet row. If the sheet lists a number twice, the later row
    // wins, because the assignment in loadSheet overwrites the earlier one.
    std::map<uint16_t, size_t> byNumber;  // → row
    // Holds one flag per sheet row, set when a measurement matched that row. Rows left false are
    // reported as numbers that no measurement has.
    std::vector<bool> used;
};

// Returns the loader's error text, or an empty string. The number index and the used flags are
// built only after a load succeeds.
QString loadSheet(const QString &path, SheetGroups &out)
{
    if (QString e = loadSampleSheet(path, out.sheet); !e.isEmpty())
        return e;
    for (size_t r = 0; r < out.sheet.rows.size(); ++r)
        out.byNumber[out.sheet.rows[r].number] = r;
    out.used.assign(out.sheet.rows.size(), false);
    return {};
}

} // namespace

// Checks every option, loads the sample sheet if one is given, puts each selected measurement into
// a group, picks the control, and writes the table to -o, to stdout or to a workbook. Option
// errors give 2 and read or write failures give 1.
int runCompare(const ParsedArgs &args)
{
    const QString format = args.value(QStringLiteral("--format"), QStringLiteral("csv"));
    CompareFormat f;
    if (format == QLatin1String("csv"))
        f = CompareFormat::Csv;
    else if (format == QLatin1String("long"))
        f = CompareFormat::Long;
    else if (format == QLatin1String("xlsx"))
        f = CompareFormat::Xlsx;
    else
        return fail(2, QStringLiteral("compare: --format is csv, long or xlsx"));

    const bool bySheet = args.has(QStringLiteral("--groups"));
    // Exactly one of --groups and --group-by must be given. Giving both, or neither, makes the two
    // has() results equal and is a usage error.
    if (bySheet == args.has(QStringLiteral("--group-by")))
        return fail(2, QStringLiteral("compare: give either --group-by name|stem or --groups SHEET.csv"));
    GroupBy by = GroupBy::Name;
    if (!bySheet) {
        const QString g = args.value(QStringLiteral("--group-by"));
        if (g == QLatin1String("stem"))
            by = GroupBy::Stem;
        else if (g != QLatin1String("name"))
            return fail(2, QStringLiteral("compare: --group-by takes name or stem"));
    }

    double alpha = 0.05;
    if (args.has(QStringLiteral("--alpha"))) {
        bool ok = false;
        alpha = args.value(QStringLiteral("--alpha")).toDouble(&ok);
        // The negated range test also rejects NaN, which compares false both ways; 0 and 1
        // themselves are refused too.
        if (!ok || !(alpha > 0.0 && alpha < 1.0))
            return fail(2, QStringLiteral("compare: --alpha is a number between 0 and 1"));
    }

    const QString outPath = args.value(QStringLiteral("-o"));
    OutputKind kind;
    if (QString e = outputKindOf(outPath, QStringLiteral("compare"), {true, true, false}, kind); !e.isEmpty())
        return fail(2, e);
    // The long table in a workbook; -o OUT.xlsx alone writes the --format one.
    if (f == CompareFormat::Xlsx && kind != OutputKind::Xlsx)
        return fail(2, QStringLiteral("compare: --format xlsx writes a workbook: name it with -o OUT.xlsx"));

    SheetGroups sheet;
    const QString sheetPath = args.value(QStringLiteral("--groups"));
    if (bySheet) {
        if (QString e = loadSheet(sheetPath, sheet); !e.isEmpty())
            return fail(1, QStringLiteral("compare: ") + e);
        // fail is called here only for its message. The status it returns is dropped and the
        // command carries on.
        for (const QString &w : sheet.sheet.warnings)
            fail(0, QStringLiteral("compare: %1: %2").arg(displayName(sheetPath), w));
    }

    // A sheet group that no measurement reaches still gets a name here. The later ensureGroups
    // call gives it an empty slot.
    GroupList groups;
    // The sheet's order is the researcher's: its groups come first, in that order.
    for (const SampleSheetRow &row : sheet.sheet.rows)
        groups.indexOf(row.group);
    TreatmentData data;
    // ungrouped keeps at most kListedWarnings descriptions, while ungroupedCount counts every one.
    // For example, 14 unmatched measurements give 10 named warnings and then "and 4 more".
    QStringList ungrouped;
    int ungroupedCount = 0;
    const int status = forEachDataFile(args, [&](const QString &file, const Measurements &s, const std::vector<int> &lines) {
        for (int i : lines) {
            const uint32_t offset = s.RecordIndex[size_t(i)].offset;
            const RecordHeader h(s.MeasurementBuffer, offset);
            size_t group = 0;
            if (bySheet) {
                // The match uses the header's record number alone. The same number in two files
                // therefore falls into the same sheet row's group.
                const auto it = sheet.byNumber.find(h.Number());
                if (it == sheet.byNumber.end()) {
                    // %3%4 writes the name followed by the number padded to four digits; number 7,
                    // for example, shows as 0007.
                    if (++ungroupedCount <= kListedWarnings)
                        ungrouped << QStringLiteral("%1 line %2 (%3%4)")
                                         .arg(file)
                                         .arg(i + 1)
                                         .arg(fromGbk(h.Name()))
                                         .arg(h.Number(), 4, 10, QLatin1Char('0'));
                    // A measurement with no sheet row is left out of every group rather than put
                    // into a group of its own.
                    continue;
                }
                sheet.used[it->second] = true;
                group = groups.indexOf(sheet.sheet.rows[it->second].group);
            } else {
                // Without a sheet, the group comes from the GBK-decoded measurement name. New
                // groups take their index in the order they are first met.
                group = groups.indexOf(groupOfName(fromGbk(h.Name()), by));
            }
            data.add(group, s.MeasurementBuffer, offset);
        }
    });
    // A failing data file ends the command here, before any warning or output.
    if (status != 0)
        return status;
    // This makes the data's group count match the name list that the control and the table index
    // into.
    data.ensureGroups(groups.names().size());

    if (bySheet) {
        for (const QString &u : ungrouped)
            fail(0, QStringLiteral("compare: no group in %1, left out: %2").arg(displayName(sheetPath), u));
        if (ungroupedCount > kListedWarnings)
            fail(0, QStringLiteral("compare: and %1 more measurements without a group, left out")
                        .arg(ungroupedCount - kListedWarnings));
        QStringList unknown;
        // Collects the sheet rows no measurement matched, listed by their numbers in sheet order.
        for (size_t r = 0; r < sheet.used.size(); ++r)
            if (!sheet.used[r])
                unknown << QString::number(sheet.sheet.rows[r].number);
        if (!unknown.isEmpty())
            fail(0, QStringLiteral("compare: %1: no measurement has the number %2").arg(displayName(sheetPath), unknown.join(QStringLiteral(", "))));
    }

    const std::vector<QString> &names = groups.names();
    QStringList listed;
    for (const QString &n : names)
        listed << n;
    std::optional<size_t> control;
    // --control must equal a group name exactly. The error lists every group so a valid name can
    // be picked.
    if (args.has(QStringLiteral("--control"))) {
        const QString wanted = args.value(QStringLiteral("--control"));
        for (size_t g = 0; g < names.size(); ++g)
            if (names[g] == wanted)
                control = g;
        if (!control)
            return fail(2, QStringLiteral("compare: no group %1; the groups are: %2").arg(wanted, listed.join(QStringLiteral(", "))));
    } else {
        // With no --control, defaultControl looks for one group with a name that means control.
        // Finding none gives a usage error that lists the groups.
        control = defaultControl(names);
        if (!control)
            return fail(2, QStringLiteral("compare: name the control with --control (no single group is CK, 对照 or "
                                          "control); the groups are: %1")
                               .arg(listed.join(QStringLiteral(", "))));
    }

    // The control first, then the others in the order they appeared.
    const GroupTable table = compareWithControl(data, *control, alpha);
    // table.order puts the control first. Converting the names in that order keeps groupNames[g]
    // in line with table.results[p][g].
    std::vector<QByteArray> groupNames;
    for (int g : table.order)
        groupNames.push_back(names[size_t(g)].toUtf8());

    // The whole table is built in memory before anything is written.
    QByteArray out;
    if (f == CompareFormat::Csv)
        appendWide(out, groupNames, table.results);
    else
        appendLong(out, groupNames, table.results);
    if (kind == OutputKind::Xlsx) {
        // The about sheet records how the groups were formed: the sheet's path, or the --group-by
        // value as given.
        const QString groupedBy = bySheet ? QStringLiteral("sample sheet ") + displayName(sheetPath)
                                          : QStringLiteral("--group-by ") + args.value(QStringLiteral("--group-by"));
        const QString command = QStringLiteral("compare");
        if (const MaybeFailure e = writeCsvWorkbook(outputTarget(args), out, ',',
                                                    f == CompareFormat::Csv ? QStringLiteral("compare") : QStringLiteral("compare long"),
                                                    aboutSheet(command, args.files, compareConventions(groupedBy, names[*control], alpha), false)))
            return fail(1, *e);
        return 0;
    }
    // Text output goes through writeOutput to -o or stdout; a write failure exits with 1.
    if (const MaybeFailure e = writeOutput(outputTarget(args), out))
        return fail(1, *e);
    return 0;
}

} // namespace corvane::cli
