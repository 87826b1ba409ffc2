// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the quenching page's table, kept out of the widget: headers, cell texts,
// the flags' tooltip, and the saved bytes.
#include "analysis/quenching.h"
#include "charts/quenchplot.h"
#include "data/record.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <iterator>
#include <optional>
#include <span>

namespace corvane {

// The record-level parameters the table shows, in its column order.
inline constexpr QuenchParam kQuenchTableParams[] = {QuenchParam::FvFm, QuenchParam::FvpFmp, QuenchParam::qP,
                                                     QuenchParam::qN,   QuenchParam::qL,     QuenchParam::NPQ,
                                                     QuenchParam::YII,  QuenchParam::YNO,    QuenchParam::YNPQ};
// Columns: the measurement, its kind and time, the parameters, the flags.
inline constexpr int kQuenchFirstValueColumn = 3;
inline constexpr int kQuenchTableColumns = kQuenchFirstValueColumn + int(std::size(kQuenchTableParams)) + 1;
inline constexpr int kQuenchFlagsColumn = kQuenchTableColumns - 1;

// Shown where a parameter is not defined for the record's kind (a post-steady-state
// record stores no primed values); an absent value is an empty cell, and flagged.
inline const QString kQuenchNotDefined = QStringLiteral("—");

class QuenchTableTexts
{
    Q_DECLARE_TR_FUNCTIONS(QuenchTableTexts)

public:
    static QStringList headers();
    // "Fv'/Fm'", "Y(II)": the names a paper uses.
    static QString displayName(QuenchParam p);
    // The cells of one ticked record's row.
    static QStringList row(const QString &name, const RecordHeader &header, const QuenchValues &set);
    // One line per raised flag: "ABSENT: at least one …"; empty when none.
    static QString flagTooltip(QuenchFlags flags);
    static QString flagLegend();
    // The table as a CSV file for scripts: the header row as shown, then one row per
    // line (`offsets[i]` the header of lines[i]) with the time in ISO form and the values
    // at full precision (the shortest text that reads back to the same double); absent
    // and not defined are both empty cells. UTF-8 with LF line ends.
    static QByteArray csv(const MeasurementBuffer &buffer, std::span<const uint32_t> offsets,
                          std::span<const QuenchLine> lines);
};

} // namespace corvane
