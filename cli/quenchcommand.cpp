// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli quench: the quenching set of every selected pulse-transient and
// post-steady-state measurement, record by record (step 0) and pulse by pulse.
#include "analysis/quenching.h"
#include "cli/clidata.h"
#include "data/filename.h"
#include "cli/commands.h"
#include "cli/tidytext.h"
#include "data/record.h"

#include <string>

namespace corvane::cli {

namespace {

// The cycle's start in the run, in seconds: the time-course view's placement.
constexpr std::string_view kStepTime = "t_s";
// The unit cell of the long form's time row, which appendLongRows writes under the name kStepTime.
constexpr std::string_view kStepTimeUnit = "s";
// An unflagged row says so, so the column is text in R and pandas whatever the file.
constexpr std::string_view kNoFlags = "OK";

void appendView(QByteArray &out, std::string_view text)
{
    out.append(text.data(), qsizetype(text.size()));
}

// An absent value writes nothing, so the cell between its two separators stays empty.
void appendValue(QByteArray &out, const std::optional<double> &v)
{
    if (v)
        appendDouble(out, *v);
}

// Every row ends here: the flag codes or kNoFlags, then the line feed.
void appendFlags(QByteArray &out, QuenchFlags flags)
{
    if (flags.none())
        appendView(out, kNoFlags);
    else
        out.append(quenchFlagCodes(flags).c_str());
    out += '\n';
}

// The header lists the parameter names in quenchParamInfo() order, and appendWideRow writes one
// cell per entry of v.values in their order. The columns line up only while both follow the same
// order and length.
void appendWideHeader(QByteArray &out)
{
    for (const char *c : kMeasurementHeader) {
        out += c;
        out += ',';
    }
    out += "step,";
    appendView(out, kStepTime);
    out += ',';
    for (const QuenchParamInfo &p : quenchParamInfo()) {
        appendView(out, p.name);
        out += ',';
    }
    out += "flags\n";
}

// Every parameter column, empty where the level does not define the value or it is absent.
void appendWideRow(QByteArray &out, const QByteArray &cells, int step, const std::optional<double> &time,
                   const QuenchValues &v)
{
    // The measurement cells already end with a separator, so the step number follows them
    // directly.
    out.append(cells);
    appendInteger(out, step);
    out += ',';
    appendValue(out, time);
    out += ',';
    for (const std::optional<double> &x : v.values) {
        appendValue(out, x);
        out += ',';
    }
    appendFlags(out, v.flags);
}

void appendLongRow(QByteArray &out, const QByteArray &cells, int step, std::string_view name,
                   const std::optional<double> &value, std::string_view unit, QuenchFlags flags)
{
    out.append(cells);
    appendInteger(out, step);
    out += ',';
    appendView(out, name);
    out += ',';
    appendValue(out, value);
    out += ',';
    appendView(out, unit);
    out += ',';
    appendFlags(out, flags);
}

// One row per parameter the level defines: an absent value is an empty cell.
void appendLongRows(QByteArray &out, const QByteArray &cells, Kind kind, QuenchLevel level, int step,
                    const std::optional<double> &time, const QuenchValues &v)
{
    // The step's start time becomes its own row, named t_s in s, and carries the step's flags. The
    // record-level call passes nullopt, so step 0 has no time row.
    if (time)
        appendLongRow(out, cells, step, kStepTime, time, kStepTimeUnit, v.flags);
    for (QuenchParam p : quenchParamsOf(kind, level)) {
        // The info entry is found by the parameter's enum value, so quenchParamInfo() must be
        // indexed in QuenchParam's numbering.
        const QuenchParamInfo &info = quenchParamInfo()[size_t(p)];
        appendLongRow(out, cells, step, info.name, info.value(v), info.unit, v.flags);
    }
}

} // namespace

int runQuench(const ParsedArgs &args)
{
    // Without --format the wide CSV is written. Any other value is a usage error with status 2,
    // reported before any file is read.
    const QString format = args.value(QStringLiteral("--format"), QStringLiteral("csv"));
    if (format != QLatin1String("csv") && format != QLatin1String("long"))
        return fail(2, QStringLiteral("quench: --format is csv or long"));
    const bool wide = format == QLatin1String("csv");

    QByteArray out;
    if (wide)
        appendWideHeader(out);
    else
        out = "file,line,name,number,kind,time,step,parameter,value,unit,flags\n";
    // Rows for all files collect in one buffer. A nonzero status returns before anything is
    // written, so a failing file leaves no partial output.
    const int status = forEachDataFile(args, [&](const QString &file, const Measurements &s, const std::vector<int> &lines) {
        const QByteArray fileUtf8 = displayName(file).toUtf8();
        for (int i : lines) {
            // The selected lines are record indices counted from 0; the line cell shows i + 1.
            const uint32_t offset = s.RecordIndex[size_t(i)].offset;
            const std::optional<QuenchRecord> r = quenchRecord(s.MeasurementBuffer, offset);
            // A record that yields no quenching set is left out and gets no row.
            if (!r)
                continue;
            const QByteArray cells = measurementCells(fileUtf8, i + 1, RecordHeader(s.MeasurementBuffer, offset), ',');
            if (wide) {
                // The record-level set is written as step 0 with no time, followed by one row per
                // step under its cycle number and start time.
                appendWideRow(out, cells, 0, std::nullopt, r->record);
                for (const QuenchStep &step : r->steps)
                    appendWideRow(out, cells, step.cycle, step.timeS, step.values);
            } else {
                // In the long form each level lists only the parameters quenchParamsOf gives for
                // that kind and level.
                appendLongRows(out, cells, r->kind, QuenchLevel::Record, 0, std::nullopt, r->record);
                for (const QuenchStep &step : r->steps)
                    appendLongRows(out, cells, r->kind, QuenchLevel::Step, step.cycle, step.timeS, step.values);
            }
        }
    });
    if (status != 0)
        return status;
    // The output is written once, after every file has been read.
    if (const MaybeFailure f = writeOutput(outputTarget(args), out))
        return fail(1, *f);
    return 0;
}

} // namespace corvane::cli
