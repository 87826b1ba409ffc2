// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/csvcells.h"

#include <charconv>

namespace corvane {

void appendDouble(QByteArray &out, double value)
{
    // With no format argument, to_chars gives the shortest round-trip form. It needs at most 24
    // characters, so 32 leaves room.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

void appendInteger(QByteArray &out, long long value)
{
    // The longest long long, the minimum with its sign, is 20 characters.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

void appendCell(QByteArray &out, QByteArrayView cell, char separator)
{
    // One pass decides whether to quote. For example, a,b with ',' becomes "a,b", and say "hi"
    // becomes "say ""hi""".
    bool quote = false;
    for (char c : cell)
        quote = quote || c == separator || c == '"' || c == '\n' || c == '\r';
    if (!quote) {
        out.append(cell);
        return;
    }
    out += '"';
    for (char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace corvane
