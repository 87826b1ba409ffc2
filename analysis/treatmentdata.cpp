// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/treatmentdata.h"

#include "analysis/jiptest.h"
#include "analysis/quenching.h"
#include "data/record.h"

#include <algorithm>

namespace corvane {

namespace {

// Ties one quenching parameter to its position in params, so add can file its value there.
struct QuenchSlot
{
    QuenchParam param;
    size_t index;  // in comparedParams()
};

// Built from the analysis code's own tables, so a parameter added there is compared too.
struct ParamTable
{
    std::vector<ComparedParam> params;
    std::vector<QuenchSlot> quench;
    // JIP-test parameters come first in their own order; a quenching parameter whose name equals
    // an existing column or name is left out, so it is compared once. Its slot records
    // params.size() before the push, which is the position it is about to take.
    ParamTable()
    {
        for (const JipParamInfo &p : jipParamInfo())
            params.push_back({p.name, p.column, p.unit});
        for (const QuenchParamInfo &q : quenchParamInfo()) {
            const bool known = std::any_of(params.begin(), params.end(),
                                           [&](const ComparedParam &c) { return c.column == q.name || c.name == q.name; });
            if (known)
                continue;
            quench.push_back({q.param, params.size()});
            params.push_back({q.name, q.name, q.unit});
        }
    }
};

const ParamTable &table()
{
    // Built on first use and shared by every TreatmentData.
    static const ParamTable t;
    return t;
}

} // namespace

const std::vector<ComparedParam> &comparedParams()
{
    return table().params;
}

TreatmentData::TreatmentData() : m_values(comparedParams().size()) {}

void TreatmentData::ensureGroups(size_t groups)
{
    // Only grows: groups already there keep their values, and every parameter's list ends at least
    // `groups` wide.
    for (std::vector<GroupValues> &v : m_values)
        if (v.size() < groups)
            v.resize(groups);
}

void TreatmentData::add(size_t group, const MeasurementBuffer &buffer, uint32_t headerOffset, KTime k)
{
    ensureGroups(group + 1);
    auto put = [&](size_t param, const std::optional<double> &v) {
        GroupValues &g = m_values[param][group];
        if (v)
            g.values.push_back(*v);
        else
            ++g.absent;
    };
    const JipSet jip = jipTest(buffer, headerOffset, k);
    // p indexes params directly because the JIP-test's entries open comparedParams() in their own
    // order.
    for (size_t p = 0; p < jip.values.size(); ++p)
        put(p, jip.values[p]);
    const std::optional<QuenchValues> q = quenchSet(buffer, headerOffset);
    // Without a quenching set no quenching parameter is counted at all, neither as a value nor as
    // absent.
    if (!q)
        return;
    const Kind kind = RecordHeader(buffer, headerOffset).Kind();
    const std::span<const QuenchParam> defined = quenchParamsOf(kind, QuenchLevel::Record);
    // Only the parameters the record's kind defines at record level are counted, so an absent
    // count means defined but without a value.
    for (const QuenchSlot &s : table().quench)
        if (std::find(defined.begin(), defined.end(), s.param) != defined.end())
            put(s.index, (*q)[s.param]);
}

std::vector<std::vector<GroupComparison>> compareTreatments(const TreatmentData &data, size_t control, double alpha)
{
    std::vector<std::vector<GroupComparison>> out;
    out.reserve(data.values().size());
    for (const std::vector<GroupValues> &groups : data.values())
        out.push_back(compareGroups(groups, control, alpha));
    return out;
}

GroupTable compareWithControl(const TreatmentData &data, size_t control, double alpha)
{
    GroupTable t;
    // Every parameter's list has the same width, since ensureGroups grows them together, so the
    // first one gives the group count.
    const size_t k = data.values().empty() ? 0 : data.values().front().size();
    // Example: three groups and control 1 give order {1, 0, 2}; a control of 3 or more gives {0,
    // 1, 2}.
    if (control < k)
        t.order.push_back(int(control));
    for (size_t g = 0; g < k; ++g)
        if (g != control)
            t.order.push_back(int(g));
    const std::vector<std::vector<GroupComparison>> all = compareTreatments(data, control, alpha);
    t.values.resize(data.values().size());
    t.results.resize(all.size());
    // values and results are both picked through order, so position i in each belongs to group
    // order[i].
    for (size_t p = 0; p < data.values().size(); ++p)
        for (int g : t.order) {
            t.values[p].push_back(data.values()[p][size_t(g)]);
            t.results[p].push_back(all[p][size_t(g)]);
        }
    return t;
}

} // namespace corvane
