// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's third page, "JIP参数": the JIP-test set of every ticked line, the
// comparison with a chosen control, the Vt / ΔVt curves and the radar plot, and their
// saving. It shows the viewer model's ticked lines and JIP choices and sends the
// user's choices to the model; it keeps no rule of its own.
#include "analysis/jipcomparison.h"
#include "charts/jipgeometry.h"
#include "charts/picturefile.h"
#include "data/appstate.h"
#include "ui/dialogs.h"
#include "ui/exportrunner.h"
#include "ui/jippagetable.h"
#include "viewer/viewermodel.h"

#include <QWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace corvane {

class ShowWhenVisible;

class JipGroupView;
class FlaggedTableModel;
class RadarChart;
class VtChart;

class JipPage : public QWidget
{
    Q_OBJECT

public:
    // `exports` is the viewer's export runner, with its shared save dialog.
    JipPage(const AppState &state, ViewerModel &model, ExportRunner &exports, DialogProvider &dialogs,
            QWidget *parent = nullptr);
    ~JipPage() override;

    // The model's ticked lines and JIP choices, as it published them. While the page is
    // hidden its widgets wait until it shows.
    void refresh();

    // Forwards to the model, as if chosen in "对照" and the view buttons.
    void chooseControl(int line) { m_model.chooseControl(line); }
    void chooseTableView(JipTableView view) { m_model.chooseTableView(view); }
    void chooseCurveView(VtView view) { m_model.chooseCurveView(view); }
    int controlLine() const { return m_shown.controlLine; }
    // Where FK is read; remembered between sessions.
    void chooseKTime(KTime k);
    KTime kTime() const { return m_shown.kTime; }

    const JipComparison &comparison() const { return m_cmp; }
    JipTableView tableView() const { return m_shown.table; }
    VtView curveView() const { return m_shown.curves; }
    QTableView *table() const { return m_table; }
    QComboBox *controlBox() const { return m_controlBox; }
    QComboBox *kTimeBox() const { return m_kBox; }
    QComboBox *curveBox() const { return m_curveBox; }
    VtChart &vtChart() const { return *m_vtChart; }
    RadarChart &radarChart() const { return *m_radar; }
    // The "组" view: the ticked lines as treatment groups against a control.
    JipGroupView &groupView() const { return *m_groupView; }
    QTabWidget *views() const { return m_views; }

    // The data file the lines come from, named in the saved tables (jippagesaves.cpp).
    void setDataFile(const QString &name) { m_dataFile = name; }

    void BtnSaveJipClick();
    void BtnSaveVtClick();
    void BtnSaveRadarClick();
    // "导出图片…": the curves or the radar as a figure for a paper.
    void BtnExportVtClick();
    void BtnExportRadarClick();
    QPushButton *exportRadarButton() const { return m_exportRadar; }

private:
    void showAll();
    void fillControlBox();
    void showTable();
    void showPictures();
    void updateViewButtons();
    QString controlName() const;
    void fitColumns();
    // The pictures' one save: the dialog, the widget's PNG or SVG encoded here, written on the worker.
    void savePicture(const QString &title, const QString &prefix, const std::function<QByteArray(PictureType)> &encode,
                     QString (*notSaved)(const QString &));

    const AppState &m_state;
    ViewerModel &m_model;
    ExportRunner &m_exports;
    DialogProvider &m_dialogs;
    QString m_dataFile;

    std::vector<RecordEntry> m_entries;  // the ticked lines' entries the comparison was built from
    std::vector<int> m_lines;
    std::vector<QString> m_names;  // list line texts of m_lines
    JipComparison m_cmp;
    JipView m_shown;  // the choices the widgets show
    ShowWhenVisible *m_perLineShower = nullptr;  // the per-line tab waits while hidden

    QComboBox *m_controlBox = nullptr;
    QComboBox *m_kBox = nullptr;
    QComboBox *m_curveBox = nullptr;
    QRadioButton *m_valuesButton = nullptr;
    QRadioButton *m_relativeButton = nullptr;
    QRadioButton *m_vtButton = nullptr;
    QRadioButton *m_deltaButton = nullptr;
    QTableView *m_table = nullptr;
    FlaggedTableModel *m_tableModel = nullptr;
    VtChart *m_vtChart = nullptr;
    RadarChart *m_radar = nullptr;
    QPushButton *m_exportRadar = nullptr;
    QTabWidget *m_views = nullptr;
    QWidget *m_perLine = nullptr;  // the lines one by one: the first tab
    JipGroupView *m_groupView = nullptr;
};

} // namespace corvane
