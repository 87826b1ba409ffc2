// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What -o asks a data command for, by the name's extension. A name in a format the
// command does not write (out.csv.gz, out.xlsx where no workbook is offered, a picture)
// is a usage error naming the ones it does; any other name gets the command's text, as
// it always has (no extension, .csv, .tsv, .txt, .dat, "-" for standard output).
// Text means the command's own output: for raw, what its --format says.
#include <QString>

#include <cstdint>

namespace corvane::cli {

enum class OutputKind : uint8_t { Text, Xlsx };

struct OutputForms
{
    bool text = true;       // .csv, .tsv, .txt
    bool xlsx = false;      // .xlsx
    bool dataFile = false;  // .bin
};

// `command` names the command in the message ("jip", "curves --format long").
QString outputKindOf(const QString &path, const QString &command, OutputForms forms, OutputKind &kind);

} // namespace corvane::cli
