// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/p700export.h"
#include "cli/clidata.h"
#include "cli/commands.h"
#include "cli/outputtype.h"
#include "data/record.h"
#include "data/recordtext.h"

namespace corvane::cli {

// Writes the P700 data of one post-steady-state record as CSV to -o or standard output. --record
// uses the list command's numbering from 1. Usage errors and records of another kind exit 2; load
// and write failures exit 1.
int runP700(const ParsedArgs &args)
{
    bool ok = false;
    const int line = args.value(QStringLiteral("--record")).toInt(&ok);
    // Inputs such as --record 0, -3 or abc fail here, before the file is loaded.
    if (!args.has(QStringLiteral("--record")) || !ok || line < 1)
        return fail(2, QStringLiteral("p700 needs --record N (a list line, counted from 1)"));
    OutputKind kind;
    if (QString e = outputKindOf(args.value(QStringLiteral("-o")), QStringLiteral("p700"), {}, kind); !e.isEmpty())
        return fail(2, e);
    LoadedData data;
    if (const MaybeFailure f = loadForCli(args.file, data))
        return fail(1, *f);
    // The upper bound can only be checked once the file is loaded and its listed count is known.
    if (line > data.listed)
        return fail(2, QStringLiteral("--record: line %1 does not exist (the file lists %2)").arg(line).arg(data.listed));
    const Measurements &s = *data.state;
    // The list line becomes a RecordIndex position by subtracting one, so --record 3 reads entry
    // 2.
    const uint32_t offset = s.RecordIndex[size_t(line - 1)].offset;
    const RecordHeader h(s.MeasurementBuffer, offset);
    // The viewer offers this export only for post-steady-state measurements.
    if (h.Kind() != Kind::PostSteadyState)
        return fail(2, QStringLiteral("--record: line %1 (%2) is not a post-steady-state measurement and has no P700 data")
                           .arg(line)
                           .arg(listLineText(h)));
    if (const MaybeFailure f = writeOutput(outputTarget(args), p700CsvBytes(s.MeasurementBuffer, offset, listLineBytes(h))))
        return fail(1, *f);
    return 0;
}

} // namespace corvane::cli
