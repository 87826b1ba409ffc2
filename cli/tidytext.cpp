// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/tidytext.h"

#include "data/gbk.h"
#include "data/recordtext.h"

namespace corvane::cli {

QByteArray isoTime(const RecordHeader &h)
{
    QByteArray text;
    // The text comes from appendMeasurementTime in its ISO style.
    appendMeasurementTime(text, h, TimeStyle::Iso);
    return text;
}

QByteArrayView kindToken(Kind kind)
{
    switch (kind) {
    case Kind::Ojip: return "OJIP";
    case Kind::PulseTransient: return "pulse-transient";
    case Kind::PostSteadyState: return "post-steady-state";
    }
    // A value outside the listed enumerators falls through the switch to this token.
    return "invalid";
}

QByteArray measurementCells(QByteArrayView file, int line, const RecordHeader &h, char separator)
{
    QByteArray out;
    appendCell(out, file, separator);
    out += separator;
    appendInteger(out, line);
    out += separator;
    // The name is decoded from GBK to UTF-8 and passes through appendCell, so a separator, quote
    // or line end inside it is quoted.
    appendCell(out, fromGbk(h.Name()).toUtf8(), separator);
    out += separator;
    appendInteger(out, h.Number());
    out += separator;
    out.append(kindToken(h.Kind()));
    out += separator;
    // An impossible date (flag BADTIME) leaves the cell empty, so that R and pandas
    // still read the column as date-times.
    if (isPlausibleTime(h))
        out.append(isoTime(h));
    // Each cell, the last one included, is followed by a separator, so callers append their own
    // columns directly.
    out += separator;
    return out;
}

QByteArray curveRecordCells(QByteArrayView file, int line, const RecordHeader &h)
{
    QByteArray out;
    // This start always uses ',' and has neither the number column nor the time column.
    appendCell(out, file, ',');
    out += ',';
    appendInteger(out, line);
    out += ',';
    appendCell(out, fromGbk(h.Name()).toUtf8(), ',');
    out += ',';
    out.append(kindToken(h.Kind()));
    out += ',';
    return out;
}

} // namespace corvane::cli
