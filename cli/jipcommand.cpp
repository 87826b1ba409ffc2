// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli jip: the JIP-test set and quality flags of every selected measurement.
#include "analysis/grouping.h"
#include "analysis/jiptest.h"
#include "cli/clidata.h"
#include "data/filename.h"
#include "cli/commands.h"
#include "cli/outputtype.h"
#include "cli/tidytext.h"
#include "cli/workbookout.h"
#include "data/gbk.h"
#include "data/record.h"

#include <cmath>
#include <map>
#include <string>

namespace corvane::cli {

namespace {

// Csv and Tsv share the wide layout and differ only in the separator; Long writes one row per
// parameter.
enum class JipFormat { Csv, Tsv, Long };

void appendValue(QByteArray &out, const std::optional<double> &v)
{
    if (v)
        appendDouble(out, *v);
}

void appendView(QByteArray &out, std::string_view text)
{
    out.append(text.data(), qsizetype(text.size()));
}

// The wide header lists the measurement columns, the k-time column, each JIP parameter in order,
// and flags last; appendWideRow writes cells in the same order.
void appendWideHeader(QByteArray &out, char sep)
{
    for (const char *c : kMeasurementHeader) {
        out += c;
        out += sep;
    }
    appendView(out, kKTimeColumn);
    out += sep;
    for (const JipParamInfo &p : jipParamInfo()) {
        out.append(p.column.data(), qsizetype(p.column.size()));
        out += sep;
    }
    out += "flags\n";
}

// cells already holds the measurement columns, each followed by sep, as built by measurementCells.
void appendWideRow(QByteArray &out, const QByteArray &cells, const JipSet &set, char sep)
{
    out.append(cells);
    appendInteger(out, kTimeUs(set.kTime));
    out += sep;
    for (int p = 0; p < kJipParams; ++p) {
        appendValue(out, set.values[size_t(p)]);
        out += sep;
    }
    out.append(qualityFlagCell(set.flags).c_str());
    out += '\n';
}

void appendLongRow(QByteArray &out, const QByteArray &cells, std::string_view parameter,
                   const std::optional<double> &value, std::string_view unit, const std::string &flags)
{
    out.append(cells);
    appendView(out, parameter);
    out += ',';
    appendValue(out, value);
    out += ',';
    appendView(out, unit);
    out += ',';
    out.append(flags.c_str());
    out += '\n';
}

// The parameter is the wide file's column name, so the two forms join on it.
void appendLongRows(QByteArray &out, const QByteArray &cells, const JipSet &set)
{
    const std::string flags = qualityFlagCell(set.flags);
    // The k time is written as a row of its own, so each measurement gives 1 + kJipParams rows,
    // all with the same flags.
    appendLongRow(out, cells, kKTimeColumn, double(kTimeUs(set.kTime)), kKTimeUnit, flags);
    for (int p = 0; p < kJipParams; ++p) {
        const JipParamInfo &info = jipParamInfo()[size_t(p)];
        appendLongRow(out, cells, info.column, set.values[size_t(p)], info.unit, flags);
    }
}

// n, mean and sample SD by Welford's update: stable for values of any size.
struct Stats
{
    // Worked example: adding 2 and then 4 gives, after the first call, n=1, mean=2, m2=0. After
    // the second call, d=2, mean=3 and m2=2·(4−3)=2, so sd = √(2/1) ≈ 1.414.
    long long n = 0;
    double mean = 0, m2 = 0;
    void add(double x)
    {
        ++n;
        const double d = x - mean;
        mean += d / double(n);
        m2 += d * (x - mean);
    }
};

struct Group
{
    QByteArray name;
    Stats kTime;
    // A parameter with no value is not added, so a parameter's n can be smaller than the group's
    // count of measurements.
    std::array<Stats, kJipParams> stats;
};

void appendGroupRow(QByteArray &out, const QByteArray &group, std::string_view parameter, std::string_view unit,
                    const Stats &s, char sep)
{
    appendCell(out, group, sep);
    out += sep;
    appendView(out, parameter);
    out += sep;
    appendView(out, unit);
    out += sep;
    appendInteger(out, s.n);
    out += sep;
    // The mean is written only when n > 0. A mean of −0.0 compares equal to 0.0 and is written as
    // 0.
    if (s.n > 0)
        appendDouble(out, s.mean == 0.0 ? 0.0 : s.mean);
    out += sep;
    // A sample SD needs n ≥ 2; a result that is not finite leaves the cell empty.
    if (s.n > 1) {
        const double sd = std::sqrt(s.m2 / double(s.n - 1));
        if (std::isfinite(sd))
            appendDouble(out, sd);
    }
    out += '\n';
}

// One row per group and parameter. The long form names its first column `name`, as the
// long per-measurement rows do, so the two join on it.
void appendGroupRows(QByteArray &out, const std::vector<Group> &groups, char sep, bool longForm)
{
    out += longForm ? "name" : "group";
    for (const char *c : {"parameter", "unit", "n", "mean", "sd"}) {
        out += sep;
        out += c;
    }
    out += '\n';
    for (const Group &g : groups) {
        appendGroupRow(out, g.name, kKTimeColumn, kKTimeUnit, g.kTime, sep);
        for (int p = 0; p < kJipParams; ++p) {
            const JipParamInfo &info = jipParamInfo()[size_t(p)];
            appendGroupRow(out, g.name, info.column, info.unit, g.stats[size_t(p)], sep);
        }
    }
}

} // namespace

// Checks the options and runs jipTest on each selected measurement. It then writes one row per
// measurement, or it collects per-group statistics and writes them after the last file.
int runJip(const ParsedArgs &args)
{
    const QString format = args.value(QStringLiteral("--format"), QStringLiteral("csv"));
    JipFormat f;
    if (format == QLatin1String("csv"))
        f = JipFormat::Csv;
    else if (format == QLatin1String("tsv"))
        f = JipFormat::Tsv;
    else if (format == QLatin1String("long"))
        f = JipFormat::Long;
    else
        return fail(2, QStringLiteral("jip: --format is csv, tsv or long"));
    const QString groupBy = args.value(QStringLiteral("--group-by"));
    const bool grouped = args.has(QStringLiteral("--group-by"));
    if (grouped && groupBy != QLatin1String("name") && groupBy != QLatin1String("stem"))
        return fail(2, QStringLiteral("jip: --group-by takes name or stem"));
    const GroupBy by = groupBy == QLatin1String("stem") ? GroupBy::Stem : GroupBy::Name;
    const std::optional<KTime> k = kTimeFromText(args.value(QStringLiteral("--k-time"), QStringLiteral("270")).toStdString());
    if (!k)
        return fail(2, QStringLiteral("jip: --k-time is 270 or 300"));
    // sep is also handed to the workbook writer, so tsv output converts with tabs.
    const char sep = f == JipFormat::Tsv ? '\t' : ',';
    const QString outPath = args.value(QStringLiteral("-o"));
    OutputKind kind;
    if (QString e = outputKindOf(outPath, QStringLiteral("jip"), {true, true, false}, kind); !e.isEmpty())
        return fail(2, e);

    QByteArray out;
    std::vector<Group> groups;
    std::map<QByteArray, size_t> groupIndex;
    // Grouped output writes its own header after all files are read, so none is written here.
    if (!grouped) {
        if (f == JipFormat::Long)
            out = "file,line,name,number,kind,time,parameter,value,unit,flags\n";
        else
            appendWideHeader(out, sep);
    }
    const int status = forEachDataFile(args, [&](const QString &file, const Measurements &s, const std::vector<int> &lines) {
        const QByteArray fileUtf8 = displayName(file).toUtf8();
        for (int i : lines) {
            const uint32_t offset = s.RecordIndex[size_t(i)].offset;
            const RecordHeader h(s.MeasurementBuffer, offset);
            const JipSet set = jipTest(s.MeasurementBuffer, offset, *k);
            // A cut curve still gives a row with its available values; only this warning is added.
            if (set.flags.has(QualityFlag::Cut))
                warn(QStringLiteral("jip: %1 line %2: the curve runs past the end of the file; "
                                    "values that need the missing samples are empty")
                         .arg(file)
                         .arg(i + 1));
            if (grouped) {
                const QByteArray name = groupOfName(fromGbk(h.Name()), by).toUtf8();
                // try_emplace inserts the next index only for a name not seen before. groups keeps
                // the order of first appearance, and the map gives lookup by name.
                auto [it, added] = groupIndex.try_emplace(name, groups.size());
                if (added)
                    groups.push_back(Group{name, {}, {}});
                Group &g = groups[it->second];
                // The k time is always added, so kTime.n counts every measurement in the group.
                g.kTime.add(kTimeUs(set.kTime));
                for (int p = 0; p < kJipParams; ++p)
                    if (const auto &v = set.values[size_t(p)])
                        g.stats[size_t(p)].add(*v);
                continue;
            }
            const QByteArray cells = measurementCells(fileUtf8, i + 1, h, sep);
            if (f == JipFormat::Long)
                appendLongRows(out, cells, set);
            else
                appendWideRow(out, cells, set, sep);
        }
    });
    if (status != 0)
        return status;
    if (grouped)
        appendGroupRows(out, groups, sep, f == JipFormat::Long);
    if (kind == OutputKind::Xlsx) {
        // The sheet name follows the output: groups, jip long, or jip.
        const QString sheet = grouped ? QStringLiteral("groups") : f == JipFormat::Long ? QStringLiteral("jip long") : QStringLiteral("jip");
        if (const MaybeFailure f = writeCsvWorkbook(outputTarget(args), out, sep, sheet,
                                                    aboutSheet(QStringLiteral("jip"), args.files, jipConventions(*k), true)))
            return fail(1, *f);
        return 0;
    }
    if (const MaybeFailure f = writeOutput(outputTarget(args), out))
        return fail(1, *f);
    return 0;
}

} // namespace corvane::cli
