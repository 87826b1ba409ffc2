// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JIP page's group view as a model: which groups the ticked lines form (by the
// stem of their names or by a loaded sample sheet), which group is the control, which
// parameter the chart shows and how. It follows the viewer model's ticks and K time,
// takes the group view's requests and publishes a GroupViewState with changed(); the
// statistics of the groups it computes when a view asks for them. No widget.
#include "analysis/jiptest.h"
#include "analysis/statistics.h"
#include "analysis/treatmentdata.h"
#include "data/measurementbuffer.h"
#include "data/recordindex.h"
#include "data/samplesheet.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace corvane {

class ViewerModel;

enum class GroupSource : uint8_t { Stem, Sheet };
enum class GroupChartStyle : uint8_t { Bars, Dots };

struct GroupViewState
{
    GroupSource source = GroupSource::Stem;
    QString sheetName;            // the loaded sheet's file name; empty while none is loaded
    std::vector<QString> groups;  // the ticked lines' groups, in the order they first appear
    std::vector<std::vector<int>> members;  // each group's ticked lines, in list order
    int control = -1;             // in `groups`; -1 only without groups
    int parameter = 0;            // in comparedParams()
    GroupChartStyle style = GroupChartStyle::Bars;
    KTime kTime = KTime::At270us;
    // What the sheet could not place, for the user to read.
    QStringList leftOut;          // ticked lines whose number the sheet does not list
    QStringList unknownNumbers;   // sheet numbers no listed measurement has
    QStringList sheetWarnings;    // the sheet's rows it left out, and why

    bool operator==(const GroupViewState &) const = default;
};

class GroupViewModel : public QObject
{
    Q_OBJECT

public:
    // Letters and tests at this level, as compare's default.
    static constexpr double kAlpha = 0.05;

    GroupViewModel(const MeasurementBuffer &buffer, const RecordIndex &index, const ViewerModel &viewer,
                   QObject *parent = nullptr);

    const GroupViewState &state() const { return m_state; }
    // The statistics of the state's groups, computed once per change of the groups.
    const GroupTable &table();

    // ---- requests; each publishes the new state with changed() ----
    // The sheet grouping needs a loaded sheet; without one the stems stay.
    void chooseSource(GroupSource source);
    // A sheet read from `name`: the groups come from it from now on.
    void sheetLoaded(const SampleSheet &sheet, const QString &name);
    // The control by its group's name; a name no group has leaves the default.
    void chooseControl(const QString &group);
    void chooseParameter(int parameter);
    void chooseStyle(GroupChartStyle style);

    // The parameter the chart shows first: Fv/Fm.
    static int defaultParameter();

signals:
    void changed();

private:
    void viewerChanged();
    void indexSheet();
    void regroup();
    void placeControl();

    const MeasurementBuffer &m_buffer;
    const RecordIndex &m_index;
    const ViewerModel &m_viewer;
    std::vector<int> m_ticked;  // as the groups were last formed
    SampleSheet m_sheet;
    // Built when the sheet is loaded and when the list is rebuilt.
    std::map<uint16_t, size_t> m_sheetRow;  // sheet number → its row
    QStringList m_unknownNumbers;           // sheet numbers no listed measurement has
    QString m_wantedControl;    // the user's choice; empty: the default
    GroupViewState m_state;
    // Every parameter of every group in `groups` order: only the members and K change it,
    // so another control costs the tests alone.
    std::optional<TreatmentData> m_data;
    std::optional<GroupTable> m_table;
};

} // namespace corvane
