// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/jipgroupview.h"

#include "analysis/treatmentdata.h"
#include "charts/figurewidget.h"
#include "charts/groupfigure.h"
#include "ui/figuresave.h"
#include "ui/jipgrouptable.h"
#include "ui/radiobutton.h"
#include "ui/resulttable.h"
#include "ui/showwhenvisible.h"
#include "viewer/viewermodel.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace corvane {

// The table's texts; the chosen parameter's rows marked. Nothing editable.
class GroupTableModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<GroupTableRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // The early return spares a repaint. Otherwise the whole table is marked changed for
    // BackgroundRole only, because the old and the new parameter's rows both change colour.
    void setChosen(int parameter)
    {
        if (parameter == m_chosen)
            return;
        m_chosen = parameter;
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, kGroupTableColumns - 1), {Qt::BackgroundRole});
    }
    // This is a linear search; because rows come grouped by parameter, the first match starts that
    // parameter's block. It returns -1 when the parameter has no rows.
    int firstRowOf(int parameter) const
    {
        for (size_t r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].parameter == parameter)
                return int(r);
        return -1;
    }
    // A row outside the table gives -1, which the click handler ignores.
    int parameterOf(int row) const { return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].parameter : -1; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : kGroupTableColumns; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || size_t(index.row()) >= m_rows.size())
            return {};
        const GroupTableRow &row = m_rows[size_t(index.row())];
        if (role == Qt::DisplayRole && index.column() < row.cells.size())
            return row.cells[index.column()];
        // Every cell of the chosen parameter's rows gets the highlight, not just the clicked one.
        if (role == Qt::BackgroundRole && row.parameter == m_chosen)
            return QColor(255, 244, 204);
        // Columns 2 to 5 (n, mean ± SD, difference, p) are right-aligned; the parameter, group and
        // letter columns are left-aligned.
        if (role == Qt::TextAlignmentRole && index.column() >= 2 && index.column() <= 5)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
            return {};
        return m_headers[section];
    }

private:
    // The headers are read once, when the model is built, so they carry the translation current at
    // that moment.
    QStringList m_headers = groupTableHeaders();
    std::vector<GroupTableRow> m_rows;
    int m_chosen = -1;
};

namespace {

// A note names at most this many lines one by one.
constexpr int kListedNotes = 10;

// At most ten items are named. Beyond that, the full count is appended: 14 items show ten names
// followed by " 等 14 项", so the count is the total, not the remainder.
QString listed(const QStringList &items)
{
    QString text = items.mid(0, kListedNotes).join(QStringLiteral(", "));
    if (items.size() > kListedNotes)
        text += JipGroupView::tr(" 等 %1 项").arg(items.size());
    return text;
}

} // namespace

// The group model is built from the measurement buffer, the record index and the viewer, and is a
// child of this widget.
JipGroupView::JipGroupView(const AppState &state, const ViewerModel &viewer, DialogProvider &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_model(new GroupViewModel(state.MeasurementBuffer, state.RecordIndex, viewer, this))
{
    setObjectName(QStringLiteral("JipGroupView"));
    // showAll runs only through this helper; refresh merely asks it to run.
    m_shower = new ShowWhenVisible(this, [this] { showAll(); });
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("分组"), this));
    m_sourceBox = new QComboBox(this);
    m_sourceBox->setObjectName(QStringLiteral("CBoxGroupBy"));
    // A long sample sheet name must not push the row's buttons off: the box keeps a
    // width of its own, and its list shows the whole name.
    m_sourceBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_sourceBox->setMinimumContentsLength(18);
    top->addWidget(m_sourceBox);
    auto *load = new QPushButton(tr("载入样品表…"), this);
    load->setObjectName(QStringLiteral("BtnLoadSheet"));
    top->addWidget(load);
    top->addSpacing(16);
    top->addWidget(new QLabel(tr("对照"), this));
    m_controlBox = new QComboBox(this);
    m_controlBox->setObjectName(QStringLiteral("CBoxGroupControl"));
    m_controlBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_controlBox->setMinimumContentsLength(8);
    top->addWidget(m_controlBox);
    top->addSpacing(16);
    top->addWidget(new QLabel(tr("参数"), this));
    m_paramBox = new QComboBox(this);
    m_paramBox->setObjectName(QStringLiteral("CBoxGroupParam"));
    // Each item carries its parameter index as data, so findData in fillBoxes finds it whatever
    // the label's translation.
    for (int p = 0; p < int(comparedParams().size()); ++p)
        m_paramBox->addItem(groupParamLabel(p), p);
    top->addWidget(m_paramBox);
    auto *styles = new QButtonGroup(this);
    m_barsButton = groupedRadio(tr("柱形"), QStringLiteral("RdBtnGroupBars"), styles, this);
    m_dotsButton = groupedRadio(tr("点"), QStringLiteral("RdBtnGroupDots"), styles, this);
    // Bars is checked before the toggled connection below is made, so building the view sends no
    // style to the model.
    m_barsButton->setChecked(true);
    top->addWidget(m_barsButton);
    top->addWidget(m_dotsButton);
    top->addStretch(1);
    m_saveButton = new QPushButton(tr("保存组图"), this);
    m_saveButton->setObjectName(QStringLiteral("BtnSaveGroupFigure"));
    top->addWidget(m_saveButton);
    page->addLayout(top);

    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("GroupNotes"));
    m_notes->setWordWrap(true);
    m_notes->setStyleSheet(QStringLiteral("color: #a04000;"));
    m_notes->hide();
    page->addWidget(m_notes);

    auto *split = new QSplitter(Qt::Horizontal, this);
    m_table = new QTableView(split);
    m_table->setObjectName(QStringLiteral("GroupGrid"));
    // The table model is parented to the table view, which deletes it.
    m_tableModel = new GroupTableModel(m_table);
    m_table->setModel(m_tableModel);
    setUpResultTable(m_table, 22, QHeaderView::ResizeToContents);
    split->addWidget(m_table);
    m_figure = new FigureWidget(split);
    m_figure->setObjectName(QStringLiteral("GroupFigure"));
    split->addWidget(m_figure);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    page->addWidget(split, 1);

    // activated fires only on the user's choice, so the boxes being refilled in fillBoxes do not
    // echo back into the model; the signal blockers there add to this.
    connect(m_sourceBox, &QComboBox::activated, this,
            [this](int index) { m_model->chooseSource(GroupSource(m_sourceBox->itemData(index).toInt())); });
    connect(load, &QPushButton::clicked, this, &JipGroupView::BtnLoadSheetClick);
    // The control is sent by its text, not by its index.
    connect(m_controlBox, &QComboBox::activated, this, [this](int index) { m_model->chooseControl(m_controlBox->itemText(index)); });
    connect(m_paramBox, &QComboBox::activated, this,
            [this](int index) { m_model->chooseParameter(m_paramBox->itemData(index).toInt()); });
    // A click on any cell chooses that row's parameter.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (const int p = m_tableModel->parameterOf(index.row()); p >= 0)
            m_model->chooseParameter(p);
    });
    // Only the bars button is connected. In the exclusive group, checking dots unchecks bars,
    // toggled delivers false, and the model receives Dots.
    connect(m_barsButton, &QRadioButton::toggled, this,
            [this](bool on) { m_model->chooseStyle(on ? GroupChartStyle::Bars : GroupChartStyle::Dots); });
    connect(m_saveButton, &QPushButton::clicked, this, &JipGroupView::BtnSaveGroupFigureClick);
    connect(m_model, &GroupViewModel::changed, this, &JipGroupView::refresh);
    // This first request lets the view fill itself the first time it is shown.
    refresh();
}

JipGroupView::~JipGroupView() = default;

void JipGroupView::refresh()
{
    // The statistics wait while the view is hidden, so ticking elsewhere costs nothing here.
    m_shower->request();
}

void JipGroupView::showAll()
{
    const GroupViewState &s = m_model->state();
    // The table shows every parameter: only the groups, the control and K change it.
    const bool groupsChanged = !m_tableShown || s.groups != m_shown.groups || s.members != m_shown.members
                               || s.control != m_shown.control || s.kTime != m_shown.kTime;
    const bool parameterChanged = !m_tableShown || s.parameter != m_shown.parameter;
    // m_shown is copied before fillBoxes and showNotes, which read it rather than the model.
    m_shown = s;
    fillBoxes();
    showNotes();
    if (groupsChanged) {
        // The rows are rebuilt only when the groups, members, control or K time change; a change
        // of parameter only moves the highlight.
        m_tableModel->setRows(groupTableRows(s, m_model->table()));
        m_tableShown = true;
    }
    // This is called on every show; setChosen does nothing when the parameter has not changed.
    m_tableModel->setChosen(s.parameter);
    // A parameter chosen in the box brings its rows into sight.
    if (parameterChanged || groupsChanged)
        if (const int row = m_tableModel->firstRowOf(s.parameter); row >= 0)
            m_table->scrollTo(m_tableModel->index(row, 0), QAbstractItemView::EnsureVisible);
    m_figure->setFigure(figure());
    // With no groups the save button is off, which matches the guard in BtnSaveGroupFigureClick.
    m_saveButton->setEnabled(!s.groups.empty());
}

void JipGroupView::fillBoxes()
{
    const GroupViewState &s = m_shown;
    {
        // The blocker stops clear and addItem from emitting signals while the box is refilled.
        const QSignalBlocker block(m_sourceBox);
        m_sourceBox->clear();
        m_sourceBox->addItem(tr("按名称词干"), int(GroupSource::Stem));
        // The sheet entry exists only once a sheet has been loaded.
        if (!s.sheetName.isEmpty())
            m_sourceBox->addItem(tr("按样品表 %1").arg(s.sheetName), int(GroupSource::Sheet));
        // If the source has no entry, findData returns -1 and std::max falls back to the first
        // item, the name-stem grouping.
        m_sourceBox->setCurrentIndex(std::max(0, m_sourceBox->findData(int(s.source))));
    }
    {
        const QSignalBlocker block(m_controlBox);
        m_controlBox->clear();
        for (const QString &g : s.groups)
            m_controlBox->addItem(g);
        m_controlBox->setCurrentIndex(s.control);
    }
    {
        const QSignalBlocker block(m_paramBox);
        m_paramBox->setCurrentIndex(std::max(0, m_paramBox->findData(s.parameter)));
    }
    // Blocking both buttons keeps setChecked from sending the style straight back to the model.
    const QSignalBlocker b1(m_barsButton), b2(m_dotsButton);
    (s.style == GroupChartStyle::Dots ? m_dotsButton : m_barsButton)->setChecked(true);
}

void JipGroupView::showNotes()
{
    const GroupViewState &s = m_shown;
    QStringList notes;
    // Notes exist only for sheet grouping; with none, the label below is cleared and hidden.
    if (s.source == GroupSource::Sheet) {
        if (!s.leftOut.isEmpty())
            notes << tr("样品表未列出其编号，未计入：%1").arg(listed(s.leftOut));
        if (!s.unknownNumbers.isEmpty())
            notes << tr("样品表中的这些编号没有测量：%1").arg(listed(s.unknownNumbers));
        if (!s.sheetWarnings.isEmpty())
            notes << tr("样品表中略过的行：%1").arg(s.sheetWarnings.join(QStringLiteral("; ")));
    }
    m_notes->setText(notes.join(QLatin1Char('\n')));
    m_notes->setVisible(!notes.isEmpty());
}

Figure JipGroupView::figure()
{
    const GroupViewState &s = m_model->state();
    const GroupTable &t = m_model->table();
    std::vector<QString> names;
    names.reserve(t.order.size());
    for (int g : t.order)
        names.push_back(s.groups[size_t(g)]);
    const size_t p = size_t(s.parameter);
    // A parameter of -1 converts to a huge size_t and fails this test too, so an unset or unknown
    // parameter gives an empty figure instead of indexing out of range.
    if (p >= t.results.size())
        return groupFigure(groupParamName(s.parameter), {}, {}, {}, {}, 0, FigureGroupStyle::Bars);
    const std::string_view unit = comparedParams()[p].unit;
    // names follows t.order, the same order as t.values[p] and t.results[p], so each name stays
    // with its own values and letters.
    return groupFigure(groupParamName(s.parameter), QString::fromUtf8(unit.data(), qsizetype(unit.size())), names,
                       t.values[p], t.results[p], 0,
                       s.style == GroupChartStyle::Dots ? FigureGroupStyle::Dots : FigureGroupStyle::Bars);
}

void JipGroupView::BtnLoadSheetClick()
{
    const QString title = tr("载入样品表");
    QString path;
    // A false return, for example when the dialog is cancelled, ends the load with nothing
    // changed.
    if (!m_dialogs.runOpen(title, tr("样品表（CSV）|*.csv|所有文件|*"), path))
        return;
    SampleSheet sheet;
    // An empty error string means the sheet loaded.
    if (const QString error = loadSampleSheet(path, sheet); !error.isEmpty()) {
        m_dialogs.showError(title, tr("样品表无法使用：%1").arg(error));
        return;
    }
    // Only the file name, without its folder, goes to the model; the source box shows it in its
    // "按样品表" entry.
    m_model->sheetLoaded(sheet, QFileInfo(path).fileName());
}

void JipGroupView::BtnSaveGroupFigureClick()
{
    if (m_model->state().groups.empty())
        return;
    // This draws the same figure the chart shows.
    saveFigureFromWindow(m_dialogs, figure(), tr("存储组图"), QStringLiteral("GroupQX_"));
}

} // namespace corvane
