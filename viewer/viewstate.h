// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the viewer shows, as one value: what each control offers and shows, what
// the curve chart draws from a clean chart, and the JIP and quenching pages' choices. The window, its
// pages and `corvane-cli plot` show a ViewState; none of them keeps rules of its own.
#include "analysis/jiptest.h"
#include "viewer/jipviews.h"
#include "viewer/viewmodes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// How the actinic-light radio button shows a record.
enum class ActinicView : uint8_t {
    None,        // no actinic-light view (no header, Kind 1, or OjipSeconds 0)
    TimeCourse,  // Kind 2: the time course of every pulse
    Sections,    // Kind 3: the actinic-light curves, all or one section
};

// What the controls offer once a record is chosen in the file selector.
struct RecordControls
{
    bool actinicEnabled = false;  // RdBtnAL
    bool p700Shown = false;       // BtnP700Save
};

// Everything the curve page's controls show. An index of -1 is no entry chosen.
struct ViewControls
{
    QStringList fileEntries;  // CBoxFN
    int fileIndex = -1;
    bool fileEnabled = false;
    bool ojipEnabled = false;  // RdBtnOJIP
    bool ojipChecked = false;
    bool actinicEnabled = false;  // RdBtnAL
    bool actinicChecked = false;
    QStringList sectionEntries;  // CBoxALNO
    int sectionIndex = -1;
    bool sectionShown = false;
    bool p700Shown = false;  // BtnP700Save

    bool operator==(const ViewControls &) const = default;
};

// One drawing routine with what it was decided on.
struct DrawStep
{
    enum class Op : uint8_t {
        Selection,   // DrawSelectInChart: the first curve of every ticked record
        Axis,        // ReDrawAxis(axis)
        Curves,      // DrawOJIP(mode) of `record` in pool series 0, in red
        TimeCourse,  // DrawAL of `record`
    };
    Op op = Op::Selection;
    AxisMode axis = AxisMode::Ojip;
    DrawMode mode = DrawMode::AllCurves;
    int fileIndex = -1;
    uint32_t record = 0;
    int section = -1;

    bool operator==(const DrawStep &) const = default;
};

// What the curve chart shows, drawn on a clean chart. A base step (the selection, an
// axis set-up or a time course) sets the axes and empties every series; the curves
// drawn after it replace the pool's content and keep the axes the base left.
struct ChartView
{
    std::optional<DrawStep> base;
    std::optional<DrawStep> curves;
    // "最多同时显示61条曲线": once a selection had more lines than the chart holds, the
    // title stays.
    bool limitTitle = false;

    bool operator==(const ChartView &) const = default;
};

// The JIP page's choices. The views against a control need one; without it they are
// Values and Vt.
struct JipView
{
    int controlLine = -1;  // a ticked line, or -1: "无"
    JipTableView table = JipTableView::Values;
    VtView curves = VtView::Vt;
    KTime kTime = KTime::At270us;  // where the JIP-test reads FK

    bool hasControl() const { return controlLine >= 0; }
    bool operator==(const JipView &) const = default;
};

// What the quenching page's chart draws per step: NPQ of every ticked pulse-transient or
// post-steady-state record, or Y(II), which only pulse-transient records have per pulse.
enum class QuenchChartView : uint8_t { Npq, YII };

// The quenching page's choices. Not tied to lines: they stay over ticks and new lists.
struct QuenchView
{
    QuenchChartView chart = QuenchChartView::Npq;

    bool operator==(const QuenchView &) const = default;
};

struct ViewState
{
    std::vector<int> ticked;  // the ticked lines, in list order
    ViewControls controls;
    ChartView chart;
    JipView jip;
    QuenchView quench;
    uint32_t currentRecord = 0;  // the record chosen last in the file selector
    QString currentRecordName;

    bool operator==(const ViewState &) const = default;
};

} // namespace corvane
