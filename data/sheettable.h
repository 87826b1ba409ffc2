// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table of typed cells for a spreadsheet: a number stays a number, an absent value an
// empty cell, a text a text (never a formula, whatever it starts with).
#include <QString>

#include <cstdint>
#include <vector>

namespace corvane {

struct SheetCell
{
    enum class Type : uint8_t { Absent, Number, Text };
    Type type = Type::Absent;
    double number = 0;
    int8_t decimals = -1;  // shown with exactly this many decimals; -1: the spreadsheet's general form
    QString text;

    static SheetCell absent() { return {}; }
    static SheetCell of(double value, int decimals = -1) { return {Type::Number, value, int8_t(decimals), {}}; }
    static SheetCell of(QString value) { return {Type::Text, 0, -1, std::move(value)}; }
    bool operator==(const SheetCell &) const = default;
};

struct SheetColumn
{
    QString name;
    QString unit;  // shown in the header as "name (unit)"; empty when the name says it
};

struct SheetTable
{
    QString name;  // at most 31 characters, none of []:*?/\ .
    std::vector<SheetColumn> columns;
    std::vector<std::vector<SheetCell>> rows;  // a row may be shorter than the header
};

} // namespace corvane
