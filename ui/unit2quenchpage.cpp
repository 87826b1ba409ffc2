// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/unit2quenchpage.h"

#include "charts/curvechart.h"
#include "charts/jipgeometry.h"
#include "charts/quenchfigure.h"
#include "data/record.h"
#include "ui/columnfit.h"
#include "ui/flaggedtablemodel.h"
#include "ui/figuresave.h"
#include "ui/quenchpagetable.h"
#include "ui/radiobutton.h"
#include "ui/resulttable.h"
#include "ui/showwhenvisible.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <array>

namespace corvane {

namespace {

// The table's row height in pixels, handed to setUpResultTable for every row of the quenching
// table.
constexpr int kRowHeight = 24;

} // namespace

// Builds the chart-choice radios and the two save buttons, the note label, and a splitter with the
// table above the chart, then connects to the model and calls refresh once so the page starts from
// the model's current state instead of waiting for its first change.
QuenchPage::QuenchPage(const AppState &state, ViewerModel &model, ExportRunner &exports, DialogProvider &dialogs,
                       QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(model)
    , m_exports(exports)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("TabSheetQuench"));
    // refresh only asks this helper to show; showAll runs when the page is visible, so ticking
    // lines on another page does not redraw a hidden table and chart.
    m_shower = new ShowWhenVisible(this, [this] { showAll(); });
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);

    auto *top = new QHBoxLayout;
    auto *chartGroup = new QButtonGroup(this);
    m_npqButton = groupedRadio(QStringLiteral("NPQ"), QStringLiteral("RdBtnQuenchNpq"), chartGroup, this);
    m_yiiButton = groupedRadio(QStringLiteral("Y(II)"), QStringLiteral("RdBtnQuenchYII"), chartGroup, this);
    // Matches the default of m_shown, so the buttons agree with the page before the first showAll.
    m_npqButton->setChecked(true);
    m_yiiButton->setToolTip(tr("Y(II) 只有脉冲瞬态测量逐脉冲给出"));
    top->addWidget(m_npqButton);
    top->addWidget(m_yiiButton);
    top->addStretch(1);
    auto *saveTable = new QPushButton(tr("保存表格"), this);
    saveTable->setObjectName(QStringLiteral("BtnSaveQuench"));
    top->addWidget(saveTable);
    auto *saveFigure = new QPushButton(tr("保存曲线图"), this);
    saveFigure->setObjectName(QStringLiteral("BtnSaveQuenchFig"));
    top->addWidget(saveFigure);
    page->addLayout(top);
    // Its own line, wrapped: beside the buttons a narrow page (a small screen, English)
    // cut its end off.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("LabelQuenchNote"));
    m_note->setWordWrap(true);
    // Stays hidden until showNote finds something to say.
    m_note->hide();
    page->addWidget(m_note);

    auto *split = new QSplitter(Qt::Vertical, this);
    m_table = new QTableView(split);
    m_table->setObjectName(QStringLiteral("QuenchGrid"));
    m_tableModel = new FlaggedTableModel(
        {kQuenchTableColumns, kQuenchFirstValueColumn, kQuenchFlagsColumn, QuenchTableTexts::flagLegend()},
        QuenchTableTexts::headers(), m_table);
    m_table->setModel(m_tableModel);
    setUpResultTable(m_table, kRowHeight, QHeaderView::Interactive);
    split->addWidget(m_table);
    m_chart = new CurveChart(split);
    m_chart->setObjectName(QStringLiteral("QuenchChart"));
    m_chart->model().createCurvePool();
    split->addWidget(m_chart);
    // The chart gets the larger share; the table scrolls.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    split->setSizes({150, 300});
    page->addWidget(split, 1);

    // The two radios share one button group, so checking NPQ unchecks Y(II); listening to Y(II)'s
    // toggled alone therefore catches every switch in either direction.
    connect(m_yiiButton, &QRadioButton::toggled, this,
            [this](bool on) { chooseChart(on ? QuenchChartView::YII : QuenchChartView::Npq); });
    connect(saveTable, &QPushButton::clicked, this, &QuenchPage::BtnSaveQuenchClick);
    connect(saveFigure, &QPushButton::clicked, this, &QuenchPage::BtnSaveQuenchFigClick);
    // Any change the model publishes goes through refresh, which itself decides whether anything
    // on this page is affected.
    connect(&m_model, &ViewerModel::changed, this, &QuenchPage::refresh);
    refresh();
}

QuenchPage::~QuenchPage() = default;

QString QuenchPage::title()
{
    return tr("淬灭分析");
}

void QuenchPage::refresh()
{
    // The sets are computed again only for lines newly ticked; the widgets wait while
    // the page is hidden, so ticking on another page costs little here.
    const ViewState &view = m_model.state();
    std::vector<RecordEntry> entries = m_model.tickedEntries();
    // True on the first call, when the ticked line numbers differ, or when their entries differ
    // with the same lines, for example a changed colour.
    const bool linesChanged = !m_built || m_ticked != view.ticked || entries != m_entries;
    // Neither the lines nor the NPQ/Y(II) choice changed, so the plot and widgets already show the
    // right thing.
    if (!linesChanged && m_shown == view.quench.chart)
        return;
    m_built = true;
    if (linesChanged) {
        m_ticked = view.ticked;
        rebuildLines(entries);
        m_entries = std::move(entries);
    }
    m_shown = view.quench.chart;
    // The plot depends on both the lines and the chart choice, so it is remade for either change;
    // figure() reads it even while the page is hidden.
    m_plot = quenchPlot(m_lines, m_shown);
    m_shower->request();
}

// Pairs entries with m_ticked by index and keeps m_lines and m_offsets index-aligned; each line
// reuses its old analysis found by header offset, else analyses the record from the buffer, else
// is counted in m_leftOut.
void QuenchPage::rebuildLines(const std::vector<RecordEntry> &entries)
{
    std::vector<QuenchLine> lines;
    std::vector<uint32_t> offsets;
    lines.reserve(entries.size());
    offsets.reserve(entries.size());
    m_leftOut = 0;
    // Both bounds are checked, so a length mismatch between entries and m_ticked stops at the
    // shorter one instead of reading past either.
    for (size_t i = 0; i < entries.size() && i < m_ticked.size(); ++i) {
        const uint32_t offset = entries[i].offset;
        QuenchLine line{m_model.lineText(m_ticked[i]), entries[i].colour, {}};
        // A record shown before keeps its analysis; the buffer changes only with a new list,
        // which unticks everything first.
        const auto before = std::find(m_offsets.begin(), m_offsets.end(), offset);
        if (before != m_offsets.end()) {
            // The old m_lines is replaced as a whole at the end, so its records can be moved
            // rather than copied.
            line.record = std::move(m_lines[size_t(before - m_offsets.begin())].record);
        } else if (std::optional<QuenchRecord> r = quenchRecord(m_state.MeasurementBuffer, offset)) {
            line.record = std::move(*r);
        } else {
            // A record with no quenching set is left out of the table and chart; showNote reports
            // how many.
            ++m_leftOut;
            continue;
        }
        lines.push_back(std::move(line));
        offsets.push_back(offset);
    }
    // m_lines and m_offsets are swapped in together, since showTable and the CSV read them by the
    // same index.
    m_lines = std::move(lines);
    m_offsets = std::move(offsets);
}

void QuenchPage::showAll()
{
    {
        // Blocking the signals keeps the programmatic check from firing toggled and sending the
        // same choice back to the model.
        const QSignalBlocker b1(m_npqButton), b2(m_yiiButton);
        (m_shown == QuenchChartView::YII ? m_yiiButton : m_npqButton)->setChecked(true);
    }
    showTable();
    showChart();
    showNote();
}

void QuenchPage::showTable()
{
    std::vector<QStringList> rows;
    std::vector<QString> tips;
    rows.reserve(m_lines.size());
    tips.reserve(m_lines.size());
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // Each row reads its record header from the measurement buffer at that line's offset.
        const RecordHeader h(m_state.MeasurementBuffer, m_offsets[i]);
        rows.push_back(QuenchTableTexts::row(m_lines[i].name, h, m_lines[i].record.record));
        tips.push_back(QuenchTableTexts::flagTooltip(m_lines[i].record.record.flags));
    }
    const QFontMetrics fm(m_table->font());
    // Zero-initialised, so with no rows every column's measured width stays zero.
    std::array<int, kQuenchTableColumns> widest{};
    for (const QStringList &row : rows)
        for (int c = 0; c < kQuenchTableColumns; ++c)
            widest[size_t(c)] = std::max(widest[size_t(c)], fm.horizontalAdvance(row[c]));
    m_tableModel->setContent(QuenchTableTexts::headers(), std::move(rows), std::move(tips));
    // The widest text per column, measured in the table's own font, is passed on so columns can
    // fit their contents.
    widenColumnsToFit(m_table, widest);
}

void QuenchPage::showChart()
{
    ChartModel &m = m_chart->model();
    fillQuenchChart(m, m_plot, quenchYTitle(m_shown));
    // The left axis's number format is taken from the axes fillQuenchChart has just set.
    m_chart->leftAxis()->setLabelFormat(vtLabelFormat(m.Axes));
    m_chart->refresh();
    // The cycle axis counts; only the time axis carries its unit.
    if (auto *x = qobject_cast<QValueAxis *>(m_chart->bottomAxis()))
        x->setLabelFormat(m_plot.axis == QuenchAxis::Cycle ? QStringLiteral("%.10g") : QStringLiteral("%.10gs"));
}

// Collects either a request to tick suitable records (no lines at all) or the count left out, plus
// why the chart is empty when lines exist but no curve was drawn; joined by a space, the label is
// hidden when nothing was collected.
void QuenchPage::showNote()
{
    QStringList parts;
    if (m_lines.empty())
        parts << tr("请勾选脉冲瞬态或后稳态测量：OJIP测量没有淬灭参数。");
    else if (m_leftOut > 0)
        parts << tr("%n 条勾选的测量没有淬灭参数（OJIP测量），未列出。", nullptr, m_leftOut);
    if (!m_lines.empty() && m_plot.curves.empty())
        parts << (m_shown == QuenchChartView::YII ? tr("Y(II) 只有脉冲瞬态测量逐脉冲给出：勾选的测量中没有。")
                                                  : tr("勾选的测量没有逐脉冲的数值。"));
    m_note->setText(parts.join(QLatin1Char(' ')));
    m_note->setVisible(!parts.isEmpty());
}

Figure QuenchPage::figure() const
{
    return quenchFigure(m_plot, m_shown);
}

// Nothing is written unless run returns true for the dialog with this title, the dated Quench_
// name, the CSV filter and extension.
void QuenchPage::BtnSaveQuenchClick()
{
    if (!m_exports.run({tr("存储淬灭参数表"), datedFileName(QStringLiteral("Quench_")), QStringLiteral("CSV（UTF-8）|*.csv"),
                        QStringLiteral("csv")}))
        return;
    // A table of the ticked lines: made here from the buffer, written on the worker.
    m_exports.write([bytes = QuenchTableTexts::csv(m_state.MeasurementBuffer, m_offsets, m_lines)] { return ExportBytes{bytes, {}}; },
                    {}, [](const QString &reason) { return tr("淬灭参数表没有保存。") + QLatin1Char('\n') + reason; });
}

void QuenchPage::BtnSaveQuenchFigClick()
{
    // Saves the figure of the current plot and chart choice, not a grab of the chart widget.
    saveFigureFromWindow(m_dialogs, figure(), tr("存储淬灭曲线图"), QStringLiteral("QuenchQX_"));
}

} // namespace corvane
