// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer window: measurement list, curve page and table page.
#include "data/appstate.h"
#include "data/datafile.h"
#include "ui/dialogs.h"
#include "ui/exportrunner.h"
#include "ui/filejobrunner.h"
#include "ui/forms.h"
#include "ui/processexit.h"
#include "viewer/viewermodel.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class TForm2;
}

namespace corvane {

class TForm2 : public QWidget
{
    Q_OBJECT

public:
    TForm2(AppState &state, Forms &forms, DialogProvider &dialogs, QWidget *parent = nullptr);
    ~TForm2() override;

    Ui::TForm2 *ui() const { return m_ui.get(); }
    void setExitFunction(ExitFunction exit) { m_exit = std::move(exit); }
    SaveDialogState &saveDialog() { return SaveDialog1; }
    // The viewer's model: ticks, colours, the current record and every view choice.
    ViewerModel &model() { return m_model; }
    const ViewerModel &model() const { return m_model; }
    // Set while the raw export's dialog runs: SaveDialog1TypeChange acts only then.
    bool rawExportDialogOpen() const { return m_rawExportDialogOpen; }
    // Opening, saving all and the exports run here, one at a time (unit2filejobs.cpp).
    FileJobRunner &fileJobs() { return m_fileJobs; }

    // ---- window and measurement list (unit2.cpp) ----
    void FormShow();
    void BtnOpenClick();
    void BtnSaveAllClick();
    void BtnExitClick();
    // Opens a data file as "打  开" does after its dialog: from the command line, a drop
    // or the recent files (unit2desktop.cpp).
    void openFile(const QString &path);
    void FillFNtoChkListBox();
    void ChkListBox1Click();
    void ChkListBox1ClickCheck();
    void ChkListBox1DblClick();
    void ChkListBox1MouseMove(int x, int y);
    QPoint listMousePos() const { return m_listMousePos; }
    // The model's ticks, read by the table, the chart and the exports.
    int lineCount() const { return m_model.lineCount(); }
    bool isTicked(int line) const { return m_model.isTicked(line); }
    const std::vector<int> &tickedLines() const { return m_model.state().ticked; }  // in list order

    // ---- parameter table (unit2grid.cpp) ----
    void FillSelectToGrid();
    void BtnSaveGridClick();
    // StrGrid1's cells in grid coordinates (row 0: the header row).
    const class ParameterTableModel &gridModel() const { return *m_gridModel; }
    // The third page, "JIP参数" (unit2jippage.cpp), refreshed with the table.
    class JipPage &jipPage() const { return *m_jipPage; }
    // The fourth page, "淬灭分析" (unit2quenchpage.cpp).
    class QuenchPage &quenchPage() const { return *m_quenchPage; }

    // ---- chart and view selection (unit2chart.cpp) ----
    void createCurvePool();
    void resetCurvePool();
    void releaseCurvePool();
    void DrawSelectInChart();
    void RdBtnOJIPClick();
    void RdBtnALClick();
    void CBoxFNChange();
    void CBoxALNOChange();
    void BtnSavePicClick();
    class CurveChart &chart1() const;
    // The chart's context menu "导出图片…": the chart as a figure for a paper (unit2figure.cpp).
    void exportChartFigure();

    // ---- raw data and P700 export (unit2export.cpp) ----
    void BtnSaveODatClick();
    void SaveDialog1TypeChange(int filterIndex);
    void BtnP700SaveClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Opening a file or leaving drops an upload that exists only in memory: asks first.
    bool mayDropUpload();
    // Per-page set-up called by the constructor; each lives with its page's code.
    void setupList();
    void setupGrid();
    void setupChart();
    void setupChartFigure();
    void setupExport();

    AppState &m_state;
    Forms &m_forms;
    DialogProvider &m_dialogs;
    std::unique_ptr<Ui::TForm2> m_ui;
    ExitFunction m_exit = exitImmediately;
    SaveDialogState SaveDialog1;
    ViewerModel m_model;
    bool m_rawExportDialogOpen = false;
    bool m_shown = false;
    // The data file the list shows ("tmp.bin" for an upload), named in the saved tables.
    QString m_dataFile;
    void setDataFile(const QString &name);

    // ---- window and measurement list state ----
    void setupWindowAnchors();
    void setListHint(const QString &hint);
    void setSwatchColour(uint32_t colour);
    void resetSwatchColour();
    int currentLine() const;  // the list's current line, -1 when none
    bool eventFilter(QObject *watched, QEvent *event) override;
    QPoint m_listMousePos;  // where the mouse last moved or pressed on the list

    // ---- parameter table state ----
    class ParameterTableModel *m_gridModel = nullptr;  // a child of the window
    class JipPage *m_jipPage = nullptr;                // owned by PageControl1
    class QuenchPage *m_quenchPage = nullptr;          // owned by PageControl1

    // ---- chart state ----
    CurveChart *Chart1 = nullptr;  // inside Chart1Host, which owns it
    // What the model publishes: the controls, then the chart when its view changed.
    void showState();
    void showViewControls();
    void drawChart();
    ChartView m_drawnView;                   // what the chart shows, and for which lines
    std::vector<RecordEntry> m_drawnEntries;
    bool m_chartDrawn = false;
    std::vector<int> m_gridLines;  // the lines the parameter table was filled with

    // ---- the export runner (ui/exportrunner, unit2export.cpp), behind every export button ----
    // Runs SaveDialog1 for `d` (type 1 proposed); false when cancelled, and without a
    // dialog while a file job runs. `rawExportTypes`: the raw export's dialog, whose
    // types change the extension through SaveDialog1TypeChange.
    bool runExportDialog(const ExportDialog &d, bool rawExportTypes = false);
    // Makes the bytes and writes the chosen file atomically on the worker; then, back
    // here, a failure is shown under the dialog's title, else `written` runs.
    void writeChosenFile(std::function<ExportBytes()> produce, std::function<void()> written = {});
    void writeChosenFile(QByteArray bytes, std::function<void()> written = {});

    // ---- file jobs (unit2filejobs.cpp) ----
    void setupFileJobs();
    // The shared buffer as it stands, for a worker to read while this one may change.
    std::shared_ptr<const MeasurementBuffer> bufferSnapshot() const;
    // What the worker loaded aside: the shown data changes only when it loaded.
    struct OpenedFile
    {
        std::unique_ptr<MeasurementBuffer> buffer;
        LoadResult loaded;
    };
    void loadAside(const QString &path);
    void showOpenedFile(const QString &path, OpenedFile &opened);
    FileJobRunner m_fileJobs;
    ExportRunner m_exports{SaveDialog1, m_dialogs, m_fileJobs};
};

// Opens a data file dropped onto the viewer.
class FileDrop : public QObject
{
public:
    explicit FileDrop(TForm2 &viewer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm2 &m_viewer;
};
// The one local file a drag carries; empty for anything else (several files, a folder, a web address).
QString droppedFile(const class QMimeData *mime);
// The recent files as a menu whose entries call `open`; the caller shows it.
class QMenu *recentFilesMenu(QWidget *parent, const QStringList &files, const std::function<void(const QString &)> &open);
void installRecentFiles(TForm2 &viewer);

} // namespace corvane
