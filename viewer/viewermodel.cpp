// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/viewermodel.h"

#include "data/recordtext.h"

#include <algorithm>

namespace corvane {

ViewerModel::ViewerModel(const MeasurementBuffer &buffer, RecordIndex &index, QObject *parent)
    : QAbstractListModel(parent)
    , m_buffer(buffer)
    , m_index(index)
{
}

void ViewerModel::listRebuilt(int lines)
{
    beginResetModel();
    lines = std::clamp(lines, 0, kMaxListed);
    // The texts are read when first asked for: a view asks only for the lines it
    // shows, and an open of 9999 records is not held up by decoding every name.
    m_texts.assign(size_t(lines), QString());
    m_ticked.assign(size_t(lines), 0);
    m_state.ticked.clear();
    m_offered.clear();

    // Nothing can be chosen until a line is ticked. The selector keeps its old
    // entries, disabled; the radio buttons keep their check marks.
    ViewControls &c = m_state.controls;
    c.fileEnabled = false;
    c.fileIndex = -1;
    c.ojipEnabled = false;
    c.sectionIndex = -1;
    c.sectionShown = false;
    c.actinicEnabled = false;
    c.p700Shown = false;
    // No curve, axis range or time course of the previous list stays on the chart.
    m_state.chart.base.reset();
    m_state.chart.curves.reset();
    keepControl();
    endResetModel();
    emit changed();
}

void ViewerModel::tickQuietly(int line, bool on)
{
    m_ticked[size_t(line)] = on;
    m_index[size_t(line)].colour = on ? nextTickColour(m_tickColourState) : 0;
}

void ViewerModel::setTicked(int line, bool on)
{
    if (line < 0 || line >= lineCount() || isTicked(line) == on)
        return;
    tickQuietly(line, on);
    Plan plan;
    offerTicked(plan);
    draw(plan);
    publish(line, line, {Qt::CheckStateRole, ColourRole});
}

void ViewerModel::tickInOrder(const std::vector<int> &lines)
{
    int first = lineCount(), last = -1;
    for (int line : lines) {
        if (line < 0 || line >= lineCount() || isTicked(line))
            continue;
        tickQuietly(line, true);
        first = std::min(first, line);
        last = std::max(last, line);
    }
    // Each tick's plan ends by drawing the whole selection, so one offer draws what
    // all of them together would.
    Plan plan;
    offerTicked(plan);
    draw(plan);
    publish(first, last, {Qt::CheckStateRole, ColourRole});
}

void ViewerModel::offerTicked(Plan &plan)
{
    m_state.ticked.clear();
    for (int line = 0; line < lineCount(); ++line)
        if (m_ticked[size_t(line)])
            m_state.ticked.push_back(line);
    keepControl();

    // After a tick change nothing is chosen: the view controls wait for the selector.
    ViewControls &c = m_state.controls;
    c.fileEnabled = false;
    c.ojipEnabled = false;
    c.actinicEnabled = false;
    c.actinicChecked = false;
    c.sectionShown = false;
    c.p700Shown = false;

    m_offered = m_state.ticked;
    QStringList texts;
    texts.reserve(qsizetype(m_offered.size()));
    for (int line : m_offered)
        texts << lineText(line);
    c.fileEntries = selectorEntries(texts);
    c.fileIndex = -1;
    if (!m_offered.empty()) {
        c.ojipEnabled = true;
        // Checking the OJIP button shows its view at once, before the selector has a choice.
        if (!c.ojipChecked)
            showOjip(plan);
        c.fileEnabled = true;
        c.fileIndex = 0;
    }
    plan.push_back(selection());
}

void ViewerModel::chooseEntry(int entry)
{
    // The first ticked line with the entry's text, as lines may share one.
    int line = -1;
    const QStringList &entries = m_state.controls.fileEntries;
    if (entry > 0 && entry < entries.size() && size_t(entries.size()) == m_offered.size() + 1) {
        const auto first = std::find(entries.begin() + 1, entries.end(), entries[entry]);
        line = m_offered[size_t(first - entries.begin() - 1)];
    }
    chooseLine(entry, line);
}

void ViewerModel::chooseLine(int entry, int line)
{
    Plan plan;
    lineChosen(plan, entry, line);
    draw(plan);
    publish();
}

void ViewerModel::lineChosen(Plan &plan, int entry, int line)
{
    ViewControls &c = m_state.controls;
    c.fileIndex = entry;
    c.p700Shown = false;
    // Back to the OJIP view first when the actinic-light view was showing.
    if (!c.ojipChecked)
        showOjip(plan);
    c.actinicEnabled = false;
    c.actinicChecked = false;
    c.sectionShown = false;
    if (entry == 0) {
        plan.push_back(selection());
        return;
    }
    if (line < 0 || line >= kMaxListed || entry < 0 || entry >= c.fileEntries.size())
        return;
    chooseRecord(line, c.fileEntries[entry]);
    // The axes stay as the previous view left them.
    plan.push_back(curves(DrawMode::AllCurves));
    const RecordControls offered = controlsFor(currentHeader());
    c.actinicEnabled = offered.actinicEnabled;
    c.p700Shown = offered.p700Shown;
}

void ViewerModel::chooseOjip()
{
    Plan plan;
    showOjip(plan);
    draw(plan);
    publish();
}

void ViewerModel::chooseActinic()
{
    Plan plan;
    ViewControls &c = m_state.controls;
    c.ojipChecked = false;
    c.actinicChecked = true;
    // The selector keeps the entries of the last record that had sections.
    c.sectionIndex = c.sectionEntries.isEmpty() ? -1 : 0;
    const RecordHeader h = currentHeader();
    switch (actinicView(h)) {
    case ActinicView::None:
        break;
    case ActinicView::TimeCourse:
        plan.push_back({.op = DrawStep::Op::TimeCourse, .record = m_state.currentRecord});
        break;
    case ActinicView::Sections:
        c.sectionShown = true;
        c.sectionEntries = actinicSelectorEntries(h);
        c.sectionIndex = 0;
        plan.push_back({.op = DrawStep::Op::Axis, .axis = AxisMode::ActinicOjip, .fileIndex = c.fileIndex,
                        .record = m_state.currentRecord});
        plan.push_back(curves(DrawMode::ActinicCurves));
        break;
    }
    draw(plan);
    publish();
}

void ViewerModel::chooseSection(int entry)
{
    m_state.controls.sectionIndex = entry;
    draw({curves(DrawMode::ActinicCurves)});
    publish();
}

void ViewerModel::setColour(int line, uint32_t colour)
{
    if (!isTicked(line))
        return;
    m_index[size_t(line)].colour = colour;
    // The selection is drawn again in the new colour, whatever the view showed.
    draw({selection()});
    publish(line, line, {ColourRole});
}

void ViewerModel::chooseControl(int line)
{
    const bool ticked = std::find(m_state.ticked.begin(), m_state.ticked.end(), line) != m_state.ticked.end();
    m_state.jip.controlLine = ticked ? line : -1;
    keepControl();
    publish();
}

void ViewerModel::chooseTableView(JipTableView view)
{
    m_state.jip.table = m_state.jip.hasControl() ? view : JipTableView::Values;
    publish();
}

void ViewerModel::chooseCurveView(VtView view)
{
    m_state.jip.curves = m_state.jip.hasControl() ? view : withDelta(view, false);
    publish();
}

void ViewerModel::chooseKTime(KTime k)
{
    if (m_state.jip.kTime == k)
        return;
    m_state.jip.kTime = k;
    publish();
}

void ViewerModel::chooseQuenchChart(QuenchChartView view)
{
    if (m_state.quench.chart == view)
        return;
    m_state.quench.chart = view;
    publish();
}

// The control stays while its line stays ticked; the views against it fall back
// without one.
void ViewerModel::keepControl()
{
    JipView &j = m_state.jip;
    if (std::find(m_state.ticked.begin(), m_state.ticked.end(), j.controlLine) == m_state.ticked.end())
        j.controlLine = -1;
    if (!j.hasControl()) {
        j.table = JipTableView::Values;
        j.curves = withDelta(j.curves, false);
    }
}

DrawStep ViewerModel::selection() const
{
    return {.op = DrawStep::Op::Selection, .fileIndex = m_state.controls.fileIndex, .record = m_state.currentRecord};
}

void ViewerModel::showOjip(Plan &plan)
{
    ViewControls &c = m_state.controls;
    c.actinicChecked = false;
    c.sectionShown = false;
    c.ojipChecked = true;
    if (c.fileIndex != 0) {
        plan.push_back({.op = DrawStep::Op::Axis, .axis = AxisMode::Ojip, .fileIndex = c.fileIndex,
                        .record = m_state.currentRecord});
        plan.push_back(curves(DrawMode::AllCurves));
    } else {
        plan.push_back(selection());
    }
}

// Every view of one record starts in pool series 0 in red.
DrawStep ViewerModel::curves(DrawMode mode) const
{
    return {.op = DrawStep::Op::Curves, .mode = mode, .record = m_state.currentRecord,
            .section = m_state.controls.sectionIndex};
}

// The drawing routines applied one after another come to the last base step and the
// last curves drawn after it: a base empties every series, curves replace the pool.
void ViewerModel::draw(const Plan &plan)
{
    ChartView &chart = m_state.chart;
    for (const DrawStep &step : plan) {
        if (step.op == DrawStep::Op::Curves) {
            chart.curves = step;
            continue;
        }
        chart.base = step;
        chart.curves.reset();
        if (step.op == DrawStep::Op::Selection && m_state.ticked.size() > size_t(kCurvePoolSize))
            chart.limitTitle = true;
    }
}

void ViewerModel::chooseRecord(int line, const QString &text)
{
    if (line < 0 || line >= kMaxListed)
        return;
    m_state.currentRecordName = text;
    m_state.currentRecord = m_index[size_t(line)].offset;
}

void ViewerModel::publish(int firstLine, int lastLine, const QList<int> &roles)
{
    if (firstLine >= 0 && lastLine >= firstLine)
        emit dataChanged(index(firstLine), index(lastLine), roles);
    emit changed();
}

QString ViewerModel::lineText(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    // A line text is never empty: the number has at least four digits.
    QString &text = m_texts[size_t(line)];
    if (text.isNull())
        text = listLineText(RecordHeader(m_buffer, m_index[size_t(line)].offset));
    return text;
}

std::vector<RecordEntry> ViewerModel::tickedEntries() const
{
    std::vector<RecordEntry> entries;
    entries.reserve(m_state.ticked.size());
    for (int line : m_state.ticked)
        entries.push_back(m_index[size_t(line)]);
    return entries;
}

QStringList ViewerModel::selectorEntries(const QStringList &tickedTexts)
{
    QStringList names{QStringLiteral("All First OJIP")};
    names.reserve(tickedTexts.size() + 1);
    names += tickedTexts;
    return names;
}

RecordControls ViewerModel::controlsFor(const RecordHeader &h)
{
    if (!h.isHeader())
        return {};
    return {h.Kind() != Kind::Ojip && h.hasActinicArea(), h.Kind() == Kind::PostSteadyState};
}

ActinicView ViewerModel::actinicView(const RecordHeader &h)
{
    if (!h.isHeader())
        return ActinicView::None;
    switch (h.Kind()) {
    case Kind::PulseTransient: return ActinicView::TimeCourse;
    case Kind::PostSteadyState: return ActinicView::Sections;
    default: return ActinicView::None;
    }
}

QStringList ViewerModel::actinicSelectorEntries(const RecordHeader &h)
{
    QStringList entries{QStringLiteral("All AL OJIP")};
    for (int i = 1; i < int(h.Total()); ++i)
        entries << QString::number(i);
    return entries;
}

int ViewerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : lineCount();
}

QVariant ViewerModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole: return lineText(index.row());
    case Qt::CheckStateRole: return isTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
    case ColourRole: return colour(index.row());
    default: return {};
    }
}

bool ViewerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    if (role == Qt::CheckStateRole) {
        setTicked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
        return true;
    }
    if (role != ColourRole)
        return false;
    // Only a ticked line has a colour of its own; a colour has three bytes.
    bool ok = false;
    const uint colour = value.toUInt(&ok);
    if (!ok || colour > 0xFFFFFF || !isTicked(index.row()))
        return false;
    setColour(index.row(), colour);
    return true;
}

Qt::ItemFlags ViewerModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

} // namespace corvane
