// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's fourth page, "淬灭分析": the quenching set of every ticked pulse-transient
// and post-steady-state record, and NPQ or Y(II) of each step on a chart, saved as a
// figure. It shows the viewer model's ticked lines and quenching choice and sends the
// user's choice to the model; it keeps no rule of its own.
#include "charts/figure.h"
#include "charts/quenchplot.h"
#include "data/appstate.h"
#include "ui/dialogs.h"
#include "ui/exportrunner.h"
#include "viewer/viewermodel.h"

#include <QWidget>

#include <vector>

class QLabel;
class QRadioButton;
class QTableView;

namespace corvane {

class ShowWhenVisible;

class CurveChart;
class FlaggedTableModel;

class QuenchPage : public QWidget
{
    Q_OBJECT

public:
    // `dialog` is the viewer's shared save dialog, which the table's save uses.
    QuenchPage(const AppState &state, ViewerModel &model, ExportRunner &exports, DialogProvider &dialogs,
               QWidget *parent = nullptr);
    ~QuenchPage() override;

    // The page's tab text.
    static QString title();

    // The model's ticked lines and quenching choice, as it published them. While the page
    // is hidden its widgets wait until it shows.
    void refresh();

    // Forwards to the model, as if chosen with the radio buttons.
    void chooseChart(QuenchChartView view) { m_model.chooseQuenchChart(view); }
    QuenchChartView chartView() const { return m_shown; }

    // The ticked lines of Kind 2 or 3 in list order, and what the chart draws of them.
    const std::vector<QuenchLine> &lines() const { return m_lines; }
    const QuenchPlot &plot() const { return m_plot; }
    Figure figure() const;

    QTableView *table() const { return m_table; }
    CurveChart &chart() const { return *m_chart; }
    // Says what is left out or why the chart is empty; hidden when nothing is.
    QLabel *note() const { return m_note; }

    void BtnSaveQuenchClick();
    void BtnSaveQuenchFigClick();

private:
    void rebuildLines(const std::vector<RecordEntry> &entries);
    void showAll();
    void showTable();
    void showChart();
    void showNote();

    const AppState &m_state;
    ViewerModel &m_model;
    ExportRunner &m_exports;
    DialogProvider &m_dialogs;

    std::vector<int> m_ticked;           // the ticked lines the page was built from
    std::vector<RecordEntry> m_entries;  // and their entries, with the colours
    std::vector<QuenchLine> m_lines;
    std::vector<uint32_t> m_offsets;     // the header offset of each of m_lines
    int m_leftOut = 0;                   // ticked lines without a quenching set
    QuenchChartView m_shown = QuenchChartView::Npq;
    QuenchPlot m_plot;
    bool m_built = false;
    ShowWhenVisible *m_shower = nullptr;

    QRadioButton *m_npqButton = nullptr;
    QRadioButton *m_yiiButton = nullptr;
    QLabel *m_note = nullptr;
    QTableView *m_table = nullptr;
    FlaggedTableModel *m_tableModel = nullptr;
    CurveChart *m_chart = nullptr;
};

} // namespace corvane
