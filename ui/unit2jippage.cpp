// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/unit2jippage.h"

#include "charts/radarchart.h"
#include "charts/vtchart.h"
#include "ui/columnfit.h"
#include "ui/flaggedtablemodel.h"
#include "ui/jipgroupview.h"
#include "ui/radiobutton.h"
#include "ui/resulttable.h"
#include "ui/showwhenvisible.h"
#include "data/record.h"
#include "data/recordtext.h"

#include <QCoreApplication>
#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace corvane {

namespace {

// Fixed row height for the JIP table, passed to setUpResultTable.
constexpr int kRowHeight = 24;

// The K time the user chose last, in the user's configuration file.
const QString kKTimeKey = QStringLiteral("jip/kTimeUs");

// Each call opens a new QSettings over the same store, with organization and application both
// "corvane".
QSettings settings()
{
    return QSettings(QStringLiteral("corvane"), QStringLiteral("corvane"));
}

KTime rememberedKTime()
{
    // Only a stored 300 selects 300 µs. A missing key defaults to 270, and any other value, such
    // as 280 or a non-number read as 0, also gives 270 µs.
    return settings().value(kKTimeKey, 270).toInt() == 300 ? KTime::At300us : KTime::At270us;
}

// The curve families of the chart, in the box's order: the curve, then its difference.
constexpr VtView kCurveFamilies[] = {VtView::Vt, VtView::Wok, VtView::Woj};

// Gives each curve view its label. The K- and L-band difference labels are translatable, and a
// value outside the enum yields an empty string.
QString curveTitle(VtView v)
{
    switch (v) {
    case VtView::Vt: return QStringLiteral("Vt");
    case VtView::DeltaVt: return QStringLiteral("ΔVt");
    case VtView::Wok: return QStringLiteral("W_OK");
    case VtView::DeltaWok: return QCoreApplication::translate("JipPage", "ΔW_OK（L 带）");
    case VtView::Woj: return QStringLiteral("W_OJ");
    case VtView::DeltaWoj: return QCoreApplication::translate("JipPage", "ΔW_OJ（K 带）");
    }
    return {};
}

// Push button carrying an object name, so it can be found by name.
QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Stores references to the state, model, exports runner and dialogs, so these must outlive the
// page. The per-line tab is built first, then the group tab; the signals are connected last.
JipPage::JipPage(const AppState &state, ViewerModel &model, ExportRunner &exports, DialogProvider &dialogs,
                 QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(model)
    , m_exports(exports)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("TabSheetJip"));
    // The lines one by one, or as treatment groups.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_views = new QTabWidget(this);
    m_views->setObjectName(QStringLiteral("JipViews"));
    outer->addWidget(m_views);
    m_perLine = new QWidget(m_views);
    // The per-line widgets are filled through this shower: refresh only calls request(), and
    // showAll does the filling.
    m_perLineShower = new ShowWhenVisible(m_perLine, [this] { showAll(); });
    auto *page = new QVBoxLayout(m_perLine);
    page->setContentsMargins(4, 4, 4, 4);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QCoreApplication::translate("JipPage", "对照"), this));
    m_controlBox = new QComboBox(this);
    m_controlBox->setObjectName(QStringLiteral("CBoxControl"));
    m_controlBox->setEditable(false);
    m_controlBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_controlBox->setMinimumContentsLength(12);
    top->addWidget(m_controlBox);
    top->addSpacing(16);
    top->addWidget(new QLabel(QCoreApplication::translate("JipPage", "K 步"), this));
    m_kBox = new QComboBox(this);
    m_kBox->setObjectName(QStringLiteral("CBoxKTime"));
    m_kBox->addItem(QStringLiteral("270 µs"), 270);
    m_kBox->addItem(QStringLiteral("300 µs"), 300);
    // Index 1 is the 300 µs item added above; anything else starts at 270 µs.
    m_kBox->setCurrentIndex(rememberedKTime() == KTime::At300us ? 1 : 0);
    m_kBox->setToolTip(QCoreApplication::translate("JipPage", "FK 取 270 µs（F0 后 0.25 ms，文献通用）或 300 µs（与参数表的 Mo 相同）"));
    top->addWidget(m_kBox);
    top->addSpacing(16);
    auto *tableGroup = new QButtonGroup(this);
    m_valuesButton = groupedRadio(QCoreApplication::translate("JipPage", "数值"), QStringLiteral("RdBtnJipValues"), tableGroup, this);
    m_relativeButton = groupedRadio(QCoreApplication::translate("JipPage", "相对于对照"), QStringLiteral("RdBtnJipRelative"), tableGroup, this);
    // Checked before any toggled connection exists, so no handler runs here.
    m_valuesButton->setChecked(true);
    top->addWidget(m_valuesButton);
    top->addWidget(m_relativeButton);
    top->addStretch(1);
    QPushButton *saveTable = button(QCoreApplication::translate("JipPage", "保存表格"), QStringLiteral("BtnSaveJip"), this);
    top->addWidget(saveTable);
    page->addLayout(top);

    auto *split = new QSplitter(Qt::Vertical, this);
    m_table = new QTableView(split);
    m_table->setObjectName(QStringLiteral("JipGrid"));
    // Starts with the Values headers, matching the Values button checked above.
    m_tableModel = new FlaggedTableModel({kJipTableColumns, 1, kJipFlagsColumn, jipFlagLegendText()},
                                         jipTableHeadersShown(JipTableView::Values), m_table);
    m_table->setModel(m_tableModel);
    setUpResultTable(m_table, kRowHeight, QHeaderView::Interactive);
    split->addWidget(m_table);

    auto *charts = new QWidget(split);
    auto *chartRow = new QHBoxLayout(charts);
    chartRow->setContentsMargins(0, 0, 0, 0);

    auto *vtSide = new QVBoxLayout;
    auto *vtBar = new QHBoxLayout;
    auto *curveGroup = new QButtonGroup(this);
    m_vtButton = groupedRadio(QStringLiteral("Vt"), QStringLiteral("RdBtnVt"), curveGroup, charts);
    m_deltaButton = groupedRadio(QStringLiteral("ΔVt"), QStringLiteral("RdBtnDVt"), curveGroup, charts);
    // Checked before the connections below, so chooseCurveView is not called during construction.
    m_vtButton->setChecked(true);
    m_curveBox = new QComboBox(charts);
    m_curveBox->setObjectName(QStringLiteral("CBoxCurves"));
    // Only the non-delta families are listed, each with its VtView as item data. The delta form is
    // chosen by the radio pair instead.
    for (VtView v : kCurveFamilies)
        m_curveBox->addItem(curveTitle(v), int(v));
    vtBar->addWidget(m_curveBox);
    vtBar->addWidget(m_vtButton);
    vtBar->addWidget(m_deltaButton);
    vtBar->addStretch(1);
    QPushButton *saveVt = button(QCoreApplication::translate("JipPage", "保存曲线图"), QStringLiteral("BtnSaveVt"), charts);
    vtBar->addWidget(saveVt);
    QPushButton *exportVt = button(tr("导出图片…"), QStringLiteral("BtnExportVt"), charts);
    vtBar->addWidget(exportVt);
    vtSide->addLayout(vtBar);
    m_vtChart = new VtChart(charts);
    m_vtChart->setObjectName(QStringLiteral("VtChart"));
    vtSide->addWidget(m_vtChart, 1);
    chartRow->addLayout(vtSide, 2);

    auto *radarSide = new QVBoxLayout;
    auto *radarBar = new QHBoxLayout;
    radarBar->addStretch(1);
    QPushButton *saveRadar = button(QCoreApplication::translate("JipPage", "保存雷达图"), QStringLiteral("BtnSaveRadar"), charts);
    radarBar->addWidget(saveRadar);
    m_exportRadar = button(tr("导出图片…"), QStringLiteral("BtnExportRadar"), charts);
    radarBar->addWidget(m_exportRadar);
    radarSide->addLayout(radarBar);
    m_radar = new RadarChart(charts);
    m_radar->setObjectName(QStringLiteral("RadarChart"));
    radarSide->addWidget(m_radar, 1);
    chartRow->addLayout(radarSide, 1);

    split->addWidget(charts);
    // The pictures get the larger share; the table scrolls.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    // Initial pixel heights for the table and the charts; the splitter redistributes them by the
    // stretch factors on resize.
    split->setSizes({150, 300});
    page->addWidget(split, 1);
    m_views->addTab(m_perLine, tr("逐条"));
    // The group view gets the state, model and dialogs but not the exports runner.
    m_groupView = new JipGroupView(m_state, m_model, m_dialogs, m_views);
    m_views->addTab(m_groupView, tr("组"));

    // Item data is the line number, with -1 for the "无" entry, so the model gets a line and not a
    // box position.
    connect(m_controlBox, &QComboBox::activated, this,
            [this](int index) { chooseControl(m_controlBox->itemData(index).toInt()); });
    // Only the relative button is connected. The two buttons share a group, so checking Values
    // unchecks Relative, emits toggled(false), and chooses Values.
    connect(m_relativeButton, &QRadioButton::toggled, this,
            [this](bool on) { chooseTableView(on ? JipTableView::Relative : JipTableView::Values); });
    // Keeps the current family and only adds or removes the difference. For example, W_OK becomes
    // ΔW_OK.
    connect(m_deltaButton, &QRadioButton::toggled, this,
            [this](bool on) { chooseCurveView(withDelta(m_shown.curves, on)); });
    // Keeps the delta state while switching family. For example, showing ΔW_OK and choosing Vt
    // gives ΔVt.
    connect(m_curveBox, &QComboBox::activated, this, [this](int index) {
        chooseCurveView(withDelta(VtView(m_curveBox->itemData(index).toInt()), isDeltaView(m_shown.curves)));
    });
    // Item data 300 means 300 µs; any other value means 270 µs.
    connect(m_kBox, &QComboBox::activated, this,
            [this](int index) { chooseKTime(m_kBox->itemData(index).toInt() == 300 ? KTime::At300us : KTime::At270us); });
    connect(saveTable, &QPushButton::clicked, this, &JipPage::BtnSaveJipClick);
    connect(saveVt, &QPushButton::clicked, this, &JipPage::BtnSaveVtClick);
    connect(saveRadar, &QPushButton::clicked, this, &JipPage::BtnSaveRadarClick);
    connect(exportVt, &QPushButton::clicked, this, &JipPage::BtnExportVtClick);
    connect(m_exportRadar, &QPushButton::clicked, this, &JipPage::BtnExportRadarClick);
    // Every model change goes through refresh, which decides what actually needs redoing.
    connect(&m_model, &ViewerModel::changed, this, &JipPage::refresh);
    // The model is given the remembered K time before the first showAll, so the model and the K
    // box start in agreement.
    m_model.chooseKTime(rememberedKTime());

    showAll();
}

JipPage::~JipPage() = default;

void JipPage::chooseKTime(KTime k)
{
    // Saved as microseconds; rememberedKTime reads it back and distinguishes only 300.
    settings().setValue(kKTimeKey, kTimeUs(k));
    m_model.chooseKTime(k);
}

void JipPage::refresh()
{
    // The comparison is built again only when the ticked lines, their colours or the
    // K time changed; the widgets wait while the page or its per-line tab is hidden, so ticking elsewhere
    // costs little here.
    const ViewState &view = m_model.state();
    std::vector<RecordEntry> entries = m_model.tickedEntries();
    // The lines count as changed when the ticked line numbers differ or when their record entries
    // differ, for example in colour.
    const bool linesChanged = m_lines != view.ticked || entries != m_entries;
    if (!linesChanged && m_shown == view.jip)
        return;
    // m_cmp is rebuilt only for new lines or a new K time. A change of control, table view or
    // curve view reuses the comparison.
    if (linesChanged || view.jip.kTime != m_shown.kTime) {
        m_lines = view.ticked;
        m_entries = std::move(entries);
        // m_names is rebuilt in step with m_lines, so m_names[i] labels m_lines[i];
        // fillControlBox, controlName and showTable rely on this.
        m_names.clear();
        m_names.reserve(m_lines.size());
        for (int line : m_lines)
            m_names.push_back(m_model.lineText(line));
        m_cmp.build(m_state.MeasurementBuffer, m_state.RecordIndex, m_lines, view.jip.kTime);
    }
    m_shown = view.jip;
    {
        // The K box follows the model's K time even when it was changed elsewhere; the blocker
        // keeps chooseKTime from running.
        const QSignalBlocker block(m_kBox);
        m_kBox->setCurrentIndex(m_shown.kTime == KTime::At300us ? 1 : 0);
    }
    // The control is passed as a position within m_lines. For example, with lines {3, 7, 9} and
    // control 7 the position is 1; a control no longer ticked gives -1.
    const auto at = std::find(m_lines.begin(), m_lines.end(), m_shown.controlLine);
    m_cmp.setControl(at == m_lines.end() ? -1 : int(at - m_lines.begin()));
    // The per-line widgets are redrawn through the shower, not directly.
    m_perLineShower->request();
}

void JipPage::showAll()
{
    // The control box and buttons are set before the table and pictures, which read the same
    // m_shown.
    fillControlBox();
    updateViewButtons();
    showTable();
    showPictures();
}

void JipPage::fillControlBox()
{
    // The box is refilled from m_lines without firing activated. findData returns -1 for a control
    // that is not listed, so std::max falls back to index 0, "无".
    const QSignalBlocker block(m_controlBox);
    m_controlBox->clear();
    m_controlBox->addItem(QCoreApplication::translate("JipPage", "无"), -1);
    for (size_t i = 0; i < m_lines.size(); ++i)
        m_controlBox->addItem(m_names[i], m_lines[i]);
    m_controlBox->setCurrentIndex(std::max(0, m_controlBox->findData(m_shown.controlLine)));
}

void JipPage::updateViewButtons()
{
    // Without a control, Relative, ΔVt and radar export are disabled; the check marks still follow
    // m_shown.
    const bool control = m_shown.hasControl();
    const QSignalBlocker b1(m_valuesButton), b2(m_relativeButton), b3(m_vtButton), b4(m_deltaButton), b5(m_curveBox);
    m_relativeButton->setEnabled(control);
    m_deltaButton->setEnabled(control);
    // A radar figure compares with the control: without one there is nothing to draw.
    m_exportRadar->setEnabled(control);
    (m_shown.table == JipTableView::Relative ? m_relativeButton : m_valuesButton)->setChecked(true);
    (isDeltaView(m_shown.curves) ? m_deltaButton : m_vtButton)->setChecked(true);
    // The family is the non-delta view. For example, DeltaWoj gives Woj, so the box shows W_OJ and
    // the buttons read W_OJ and ΔW_OJ（K 带）.
    const VtView family = withDelta(m_shown.curves, false);
    m_curveBox->setCurrentIndex(std::max(0, m_curveBox->findData(int(family))));
    m_vtButton->setText(curveTitle(family));
    m_deltaButton->setText(curveTitle(withDelta(family, true)));
}

void JipPage::showTable()
{
    std::vector<QStringList> rows;
    std::vector<QString> tips;
    // The rows follow m_cmp's lines, indexed together with m_names and m_cmp.relative().
    rows.reserve(m_lines.size());
    tips.reserve(m_lines.size());
    for (size_t i = 0; i < m_cmp.lines().size(); ++i) {
        const JipLine &line = m_cmp.lines()[i];
        rows.push_back(jipTableRow(m_names[i], line, m_cmp.relative()[i], m_shown.table));
        tips.push_back(jipFlagTooltip(line.set.flags));
    }
    // The headers switch with the table view, so Values and Relative may show different column
    // titles.
    m_tableModel->setContent(jipTableHeadersShown(m_shown.table), std::move(rows), std::move(tips));
    fitColumns();
}

// Each column as wide as its widest text; a column the user widened keeps its width.
void JipPage::fitColumns()
{
    // Text widths are measured in the table's font. Each row is read for all kJipTableColumns
    // cells, and the per-column maxima go to widenColumnsToFit.
    const QFontMetrics fm(m_table->font());
    std::array<int, kJipTableColumns> widest{};
    for (const QStringList &row : m_tableModel->rows())
        for (int c = 0; c < kJipTableColumns; ++c)
            widest[size_t(c)] = std::max(widest[size_t(c)], fm.horizontalAdvance(row[c]));
    widenColumnsToFit(m_table, widest);
}

QString JipPage::controlName() const
{
    // Empty when there is no control or the control line is no longer ticked.
    const auto at = std::find(m_lines.begin(), m_lines.end(), m_shown.controlLine);
    return at == m_lines.end() ? QString() : m_names[size_t(at - m_lines.begin())];
}

void JipPage::showPictures()
{
    // A difference view's title also names the control, as in "ΔVt（对照：name）".
    const bool delta = isDeltaView(m_shown.curves);
    m_vtChart->showCurves(m_cmp, m_shown.curves,
                          delta ? QCoreApplication::translate("JipPage", "%1（对照：%2）").arg(curveTitle(m_shown.curves), controlName())
                                : curveTitle(m_shown.curves));
    // Without a control, the radar's title asks the user to choose one.
    m_radar->setPicture(radarPicture(m_cmp, m_cmp.hasControl() ? QCoreApplication::translate("JipPage", "相对于对照：%1").arg(controlName())
                                                               : QCoreApplication::translate("JipPage", "雷达图：请选择对照")));
}

} // namespace corvane
