// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/groupviewmodel.h"

#include "analysis/grouping.h"
#include "analysis/treatmentdata.h"
#include "data/gbk.h"
#include "data/record.h"
#include "viewer/viewermodel.h"

#include <algorithm>
#include <map>
#include <set>

namespace corvane {

GroupViewModel::GroupViewModel(const MeasurementBuffer &buffer, const RecordIndex &index, const ViewerModel &viewer,
                               QObject *parent)
    : QObject(parent)
    , m_buffer(buffer)
    , m_index(index)
    , m_viewer(viewer)
{
    m_state.parameter = defaultParameter();
    connect(&viewer, &ViewerModel::changed, this, &GroupViewModel::viewerChanged);
    // A new list may hold other numbers even with nothing ticked before or after.
    connect(&viewer, &ViewerModel::modelReset, this, [this] {
        m_ticked = m_viewer.state().ticked;
        indexSheet();
        regroup();
        emit changed();
    });
    m_ticked = viewer.state().ticked;
    m_state.kTime = viewer.state().jip.kTime;
    regroup();
}

int GroupViewModel::defaultParameter()
{
    const std::vector<ComparedParam> &params = comparedParams();
    const auto at = std::find_if(params.begin(), params.end(), [](const ComparedParam &p) { return p.name == "Fv/Fm"; });
    return at == params.end() ? 0 : int(at - params.begin());
}

const GroupTable &GroupViewModel::table()
{
    if (m_table)
        return *m_table;
    if (!m_data) {
        const size_t k = m_state.groups.size();
        m_data.emplace();
        m_data->ensureGroups(k);
        for (size_t g = 0; g < k; ++g)
            for (int line : m_state.members[g])
                m_data->add(g, m_buffer, m_index[size_t(line)].offset, m_state.kTime);
    }
    m_table = compareWithControl(*m_data, size_t(m_state.control), kAlpha);
    return *m_table;
}

void GroupViewModel::chooseSource(GroupSource source)
{
    const GroupSource resolved = m_state.sheetName.isEmpty() ? GroupSource::Stem : source;
    // Re-picking the source in force keeps the groups and their computed statistics.
    if (resolved != m_state.source) {
        m_state.source = resolved;
        regroup();
    }
    emit changed();
}

void GroupViewModel::sheetLoaded(const SampleSheet &sheet, const QString &name)
{
    m_sheet = sheet;
    m_state.sheetName = name;
    m_state.source = GroupSource::Sheet;
    indexSheet();
    regroup();
    emit changed();
}

void GroupViewModel::chooseControl(const QString &group)
{
    m_wantedControl = group;
    const int before = m_state.control;
    placeControl();
    if (m_state.control != before)
        m_table.reset();
    emit changed();
}

void GroupViewModel::chooseParameter(int parameter)
{
    if (parameter >= 0 && parameter < int(comparedParams().size()))
        m_state.parameter = parameter;
    emit changed();
}

void GroupViewModel::chooseStyle(GroupChartStyle style)
{
    m_state.style = style;
    emit changed();
}

// Only the ticks and the K time change what the groups hold; the chart's selector, the
// colours and the JIP page's other views do not.
void GroupViewModel::viewerChanged()
{
    const ViewState &v = m_viewer.state();
    if (v.ticked == m_ticked && v.jip.kTime == m_state.kTime)
        return;
    m_ticked = v.ticked;
    m_state.kTime = v.jip.kTime;
    regroup();
    emit changed();
}

void GroupViewModel::regroup()
{
    GroupViewState &s = m_state;
    s.groups.clear();
    s.members.clear();
    s.leftOut.clear();
    s.unknownNumbers.clear();
    s.sheetWarnings.clear();
    m_table.reset();
    m_data.reset();

    GroupList groups;
    std::vector<std::vector<int>> members;
    const auto put = [&](const QString &group, int line) {
        const size_t g = groups.indexOf(group);
        if (g >= members.size())
            members.resize(g + 1);
        members[g].push_back(line);
    };
    if (s.source == GroupSource::Sheet) {
        // The sheet's row order is the researcher's: its groups keep that order.
        std::vector<std::vector<int>> byRow(m_sheet.rows.size());
        for (int line : m_ticked) {
            const auto it = m_sheetRow.find(RecordHeader(m_buffer, m_index[size_t(line)].offset).Number());
            if (it == m_sheetRow.end())
                s.leftOut << m_viewer.lineText(line);
            else
                byRow[it->second].push_back(line);
        }
        for (size_t r = 0; r < byRow.size(); ++r)
            for (int line : byRow[r])
                put(m_sheet.rows[r].group, line);
        s.unknownNumbers = m_unknownNumbers;
        s.sheetWarnings = m_sheet.warnings;
    } else {
        for (int line : m_ticked)
            put(nameStem(fromGbk(RecordHeader(m_buffer, m_index[size_t(line)].offset).Name())), line);
    }
    // Lines come in list order within each group.
    for (std::vector<int> &m : members)
        std::sort(m.begin(), m.end());
    s.groups = groups.names();
    s.members = std::move(members);

    placeControl();
}

// What depends on the sheet and the list alone, so that a tick places its lines only.
void GroupViewModel::indexSheet()
{
    m_sheetRow.clear();
    m_unknownNumbers.clear();
    for (size_t r = 0; r < m_sheet.rows.size(); ++r)
        m_sheetRow.emplace(m_sheet.rows[r].number, r);
    if (m_sheet.rows.empty())
        return;
    // A number no listed measurement has is a slip in the sheet or the wrong file.
    std::set<uint16_t> listed;
    for (int line = 0; line < m_viewer.lineCount(); ++line)
        listed.insert(RecordHeader(m_buffer, m_index[size_t(line)].offset).Number());
    for (const SampleSheetRow &row : m_sheet.rows)
        if (!listed.count(row.number))
            m_unknownNumbers << QString::number(row.number);
}

// The user's control while its group exists; else as compare chooses: the one CK, 对照
// or control; failing that, the first group, so the table always has its tests and letters.
void GroupViewModel::placeControl()
{
    GroupViewState &s = m_state;
    s.control = -1;
    const auto wanted = std::find(s.groups.begin(), s.groups.end(), m_wantedControl);
    if (!m_wantedControl.isEmpty() && wanted != s.groups.end())
        s.control = int(wanted - s.groups.begin());
    else if (const std::optional<size_t> d = defaultControl(s.groups))
        s.control = int(*d);
    else if (!s.groups.empty())
        s.control = 0;
}

} // namespace corvane
