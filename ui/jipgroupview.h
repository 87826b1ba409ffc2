// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JIP page's "组" view: the ticked lines in treatment groups, each parameter's
// groups against the control in a table, and one parameter's groups as a bar or dot
// chart with the letters, saved as a figure. It shows its model's state and sends the
// user's choices to it; the rules are the model's (viewer/groupviewmodel).
#include "data/appstate.h"
#include "ui/dialogs.h"
#include "viewer/groupviewmodel.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace corvane {

class ShowWhenVisible;

class FigureWidget;
class GroupTableModel;
class ViewerModel;
struct Figure;

class JipGroupView : public QWidget
{
    Q_OBJECT

public:
    JipGroupView(const AppState &state, const ViewerModel &viewer, DialogProvider &dialogs, QWidget *parent = nullptr);
    ~JipGroupView() override;

    GroupViewModel &model() { return *m_model; }

    // The user's requests, as the controls send them.
    void BtnLoadSheetClick();
    void BtnSaveGroupFigureClick();

    // The chosen parameter's groups as the chart shows and the save writes them.
    Figure figure();

    QTableView *table() const { return m_table; }
    QComboBox *sourceBox() const { return m_sourceBox; }
    QComboBox *controlBox() const { return m_controlBox; }
    QComboBox *parameterBox() const { return m_paramBox; }
    QLabel *notes() const { return m_notes; }
    FigureWidget &figureWidget() const { return *m_figure; }

private:
    void refresh();
    void showAll();
    void fillBoxes();
    void showNotes();

    DialogProvider &m_dialogs;
    GroupViewModel *m_model = nullptr;
    GroupViewState m_shown;
    ShowWhenVisible *m_shower = nullptr;
    bool m_tableShown = false;  // the table shows m_shown's groups

    QComboBox *m_sourceBox = nullptr;
    QComboBox *m_controlBox = nullptr;
    QComboBox *m_paramBox = nullptr;
    QRadioButton *m_barsButton = nullptr;
    QRadioButton *m_dotsButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QLabel *m_notes = nullptr;
    QTableView *m_table = nullptr;
    GroupTableModel *m_tableModel = nullptr;
    FigureWidget *m_figure = nullptr;
};

} // namespace corvane
