// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every compared parameter of every measurement, gathered per treatment group, and the
// groups compared parameter by parameter (analysis/statistics).
#include "analysis/jiptest.h"
#include "analysis/statistics.h"
#include "data/measurementbuffer.h"

#include <string_view>
#include <vector>

namespace corvane {

struct ComparedParam
{
    std::string_view name;    // as a person reads it (Fv/Fm)
    std::string_view column;  // as the wide tables head it and the long tables name it (Fv_Fm)
    std::string_view unit;
};

// The JIP-test's parameters in their own order, then the record-level quenching
// parameters whose column the JIP-test does not already have (its Fv_Fm is the same
// value from the same header fields, and covers every kind).
const std::vector<ComparedParam> &comparedParams();

class TreatmentData
{
public:
    TreatmentData();
    // Adds the record at headerOffset to `group`, counting each parameter its kind
    // defines: the value, or one more absent. `k` is where the JIP-test reads FK.
    void add(size_t group, const MeasurementBuffer &buffer, uint32_t headerOffset, KTime k = KTime::At270us);
    // [parameter][group], in comparedParams() order; `groups` wide at least.
    const std::vector<std::vector<GroupValues>> &values() const { return m_values; }
    void ensureGroups(size_t groups);

private:
    std::vector<std::vector<GroupValues>> m_values;
};

// [parameter][group]: each parameter compared on its own (Holm within it).
std::vector<std::vector<GroupComparison>> compareTreatments(const TreatmentData &data, size_t control, double alpha);

// The groups compared, every parameter, in the order tables and charts show them: the
// control first, then the others as they appear.
struct GroupTable
{
    std::vector<int> order;  // indices into the groups
    std::vector<std::vector<GroupValues>> values;        // [parameter][position in order]
    std::vector<std::vector<GroupComparison>> results;   // [parameter][position in order]
};

// Every group of `data` against `control`. The groups are compared in their own order
// and put in table order after: the letters break exact ties of the means by that order,
// so the window and compare give the same letters. A control outside the groups leads nothing.
GroupTable compareWithControl(const TreatmentData &data, size_t control, double alpha);

} // namespace corvane
