// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clidata.h"
#include "cli/commands.h"
#include "cli/outputtype.h"
#include "data/record.h"
#include "data/recordtext.h"

namespace corvane::cli {

// Prints one tab-separated row per listed record: its 1-based line number, the list text, the kind
// and the measurement time. A bad -o exits 2, and a load or write failure exits 1.
int runList(const ParsedArgs &args)
{
    OutputKind kind;
    if (QString e = outputKindOf(args.value(QStringLiteral("-o")), QStringLiteral("list"), {}, kind); !e.isEmpty())
        return fail(2, e);
    LoadedData data;
    if (const MaybeFailure f = loadForCli(args.file, data))
        return fail(1, *f);
    QByteArray out;
    // Only the first data.listed entries of RecordIndex are written. Row i + 1 is the line number
    // that --record, --select and --control take in the other commands.
    for (int i = 0; i < data.listed; ++i) {
        const RecordHeader h(data.state->MeasurementBuffer, data.state->RecordIndex[size_t(i)].offset);
        out += QByteArray::number(i + 1) + '\t' + listLineText(h).toUtf8() + '\t' + kindText(h.Kind()).toUtf8()
            + '\t' + measurementTimeText(h).toUtf8() + '\n';
    }
    if (const MaybeFailure f = writeOutput(outputTarget(args), out))
        return fail(1, *f);
    warnLeftOut(args.file, data);
    return 0;
}

} // namespace corvane::cli
