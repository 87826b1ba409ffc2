// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/tablecsv.h"
#include "analysis/tablesheet.h"
#include "analysis/workbookabout.h"
#include "cli/clidata.h"
#include "cli/commands.h"
#include "cli/outputtype.h"
#include "cli/workbookout.h"

namespace corvane::cli {

// The bytes "保存表格" writes with the selected list lines ticked (default: all).
int runTable(const ParsedArgs &args)
{
    const QString outPath = args.value(QStringLiteral("-o"));
    OutputKind kind;
    // The kind found from -o later chooses between the workbook and the CSV output.
    if (QString e = outputKindOf(outPath, QStringLiteral("table"), {true, true, false}, kind); !e.isEmpty())
        return fail(2, e);
    LoadedData data;
    if (const MaybeFailure f = loadForCli(args.file, data))
        return fail(1, *f);
    std::vector<int> lines;
    const QString selectOption = QStringLiteral("--select");
    if (QString e = selectLines(args.value(selectOption), args.has(selectOption), data.listed, lines); !e.isEmpty())
        return fail(2, e);
    // The rows are built once from the selected lines and serve either output.
    const std::vector<TableRow> rows = parameterTableRows(data.state->MeasurementBuffer, data.state->RecordIndex, lines);
    if (kind == OutputKind::Xlsx) {
        // The workbook holds the table sheet followed by the about sheet, which names the command
        // and the input file.
        if (const MaybeFailure f = writeWorkbook(outputTarget(args), {tableSheet(rows), aboutSheet(QStringLiteral("table"), {args.file}, tableConventions(), false)}))
            return fail(1, *f);
        // Both paths warn about left-out data only after their write has succeeded.
        warnLeftOut(args.file, data);
        return 0;
    }
    if (const MaybeFailure f = writeOutput(outputTarget(args), tableCsv(rows)))
        return fail(1, *f);
    warnLeftOut(args.file, data);
    return 0;
}

} // namespace corvane::cli
