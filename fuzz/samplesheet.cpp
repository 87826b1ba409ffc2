// SPDX-License-Identifier: GPL-3.0-or-later
// A sample sheet as a spreadsheet program (or a person) may leave it: any bytes, in
// either encoding. The parser must accept or refuse it without fault, and what it
// accepts must hold each number once, each with a group.
#include "fuzzsupport.h"

#include "data/samplesheet.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace corvane;
    SampleSheet sheet;
    const QString error = parseSampleSheet(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), sheet);
    std::set<uint16_t> numbers;
    int lastLine = 1;
    for (const SampleSheetRow &row : sheet.rows) {
        fuzz::require(numbers.insert(row.number).second);
        fuzz::require(!row.group.isEmpty() && row.group == row.group.trimmed());
        fuzz::require(row.line > lastLine);
        lastLine = row.line;
    }
    // A refused sheet says why.
    fuzz::require(error.isEmpty() || !error.trimmed().isEmpty());
    return 0;
}
