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

} // namespace corvane
