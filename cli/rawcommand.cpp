// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clidata.h"
#include "cli/commands.h"
#include "cli/outputtype.h"
#include "data/rawexport.h"

namespace corvane::cli {

int runRaw(const ParsedArgs &args)
{
    // There is no default here, so a missing --format fails with status 2 like a wrong one.
    const QString format = args.value(QStringLiteral("--format"));
    if (format != QLatin1String("csv") && format != QLatin1String("bin"))
        return fail(2, QStringLiteral("raw needs --format csv or --format bin"));
    // --format decides the form whatever the name, as the dialog's file type does.
    OutputKind kind;
    // The check only validates -o against the allowed output kinds. The bytes are chosen by
    // --format below, not by kind.
    if (QString e = outputKindOf(args.value(QStringLiteral("-o")), QStringLiteral("raw"), {true, false, true}, kind); !e.isEmpty())
        return fail(2, e);
    LoadedData data;
    if (const MaybeFailure f = loadForCli(args.file, data))
        return fail(1, *f);
    std::vector<int> lines;
    if (QString e = selectLines(args.value(QStringLiteral("--select")), args.has(QStringLiteral("--select")), data.listed, lines);
        !e.isEmpty())
        return fail(2, e);
    const Measurements &s = *data.state;
    // The bin form is the data-file layout of the selected records, and csv is their text.
    const QByteArray bytes = format == QLatin1String("bin") ? rawDataFileBytes(s.MeasurementBuffer, s.RecordIndex, lines)
                                                            : rawCsvBytes(s.MeasurementBuffer, s.RecordIndex, lines);
    if (const MaybeFailure f = writeOutput(outputTarget(args), bytes))
        return fail(1, *f);
    // The left-out warning comes only after a successful write. Argument errors return 2, and load
    // or write failures return 1.
    warnLeftOut(args.file, data);
    return 0;
}

} // namespace corvane::cli
