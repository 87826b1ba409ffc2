// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sample sheet: a CSV a researcher writes in a spreadsheet program, assigning record
// numbers to treatment groups. Header `number,group`, in any order and case, beside any
// other columns (plot, leaf, note); UTF-8 (with or without BOM) or GBK.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace corvane {

struct SampleSheetRow
{
    uint16_t number = 0;
    QString group;
    int line = 0;  // in the sheet, from 1 (the header is line 1)
};

struct SampleSheet
{
    std::vector<SampleSheetRow> rows;  // in sheet order, each number once
    QStringList warnings;              // rows left out, and why
};

// The text of a sheet: UTF-8 when the bytes are valid UTF-8 (a BOM dropped), else GBK,
// which is what a Chinese spreadsheet program saves.
QString sampleSheetText(QByteArrayView bytes);

// Parses a sheet. A row without a usable number or group is left out with a warning;
// an empty row is skipped. Returns an error text when the sheet cannot be used: no
// `number` or `group` column, or one number given two groups.
QString parseSampleSheet(QByteArrayView bytes, SampleSheet &out);

// Reads and parses the sheet at `path` (opened by its bytes, so a GBK-named sheet opens
// too). Returns "name: reason" when it cannot be read or used.
QString loadSampleSheet(const QString &path, SampleSheet &out);

} // namespace corvane
