// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/unit2.h"

#include "charts/bmpexport.h"
#include "charts/curvechart.h"
#include "charts/viewdraw.h"
#include "data/messages.h"
#include "ui/radiobutton.h"
#include "ui_Unit2.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane {

void TForm2::setupChart()
{
    auto *layout = new QVBoxLayout(m_ui->Chart1Host);
    layout->setContentsMargins(0, 0, 0, 0);
    Chart1 = new CurveChart(m_ui->Chart1Host);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    layout->addWidget(Chart1);

    // Checking a radio button from code runs its handler like a click does; unchecking
    // runs none. Combo-box entries chosen from code run no change handler.
    connect(m_ui->RdBtnOJIP, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RdBtnOJIPClick();
    });
    connect(m_ui->RdBtnAL, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RdBtnALClick();
    });
    connect(m_ui->CBoxFN, &QComboBox::activated, this, &TForm2::CBoxFNChange);
    connect(m_ui->CBoxALNO, &QComboBox::activated, this, &TForm2::CBoxALNOChange);
    connect(m_ui->BtnSavePic, &QPushButton::clicked, this, &TForm2::BtnSavePicClick);
    m_ui->CBoxFN->setEditable(false);
    m_ui->CBoxALNO->setEditable(false);
    setupChartFigure();
}

CurveChart &TForm2::chart1() const
{
    return *Chart1;
}

void TForm2::createCurvePool()
{
    Chart1->model().createCurvePool();
    m_chartDrawn = false;
    drawChart();
}

void TForm2::resetCurvePool()
{
    Chart1->model().resetCurvePool();
    m_chartDrawn = false;
    Chart1->refresh();
}

void TForm2::releaseCurvePool()
{
    Chart1->model().releaseCurvePool();
    m_chartDrawn = false;
    Chart1->refresh();
}

void TForm2::DrawSelectInChart()
{
    drawChart();
}

void TForm2::RdBtnOJIPClick()
{
    m_model.chooseOjip();
}

void TForm2::RdBtnALClick()
{
    m_model.chooseActinic();
}

void TForm2::CBoxALNOChange()
{
    m_model.chooseSection(m_ui->CBoxALNO->currentIndex());
}

void TForm2::CBoxFNChange()
{
    m_model.chooseEntry(m_ui->CBoxFN->currentIndex());
}

void TForm2::showState()
{
    showViewControls();
    drawChart();
    if (m_gridLines != tickedLines())
        FillSelectToGrid();
}

namespace {

// Entries and choice set from code run no change handler.
void showEntries(QComboBox *box, const QStringList &entries, int index)
{
    const QSignalBlocker block(box);
    QStringList shown;
    shown.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    if (shown != entries) {
        box->clear();
        box->addItems(entries);
    }
    box->setCurrentIndex(index);
}

// Checked from code without running the button's handler.
void showRadio(QRadioButton *button, bool enabled, bool checked)
{
    button->setEnabled(enabled);
    if (!checked) {
        uncheckRadio(button);
        return;
    }
    const QSignalBlocker block(button);
    button->setChecked(true);
}

} // namespace

void TForm2::showViewControls()
{
    const ViewControls &c = m_model.state().controls;
    showEntries(m_ui->CBoxFN, c.fileEntries, c.fileIndex);
    m_ui->CBoxFN->setEnabled(c.fileEnabled);
    showRadio(m_ui->RdBtnOJIP, c.ojipEnabled, c.ojipChecked);
    showRadio(m_ui->RdBtnAL, c.actinicEnabled, c.actinicChecked);
    showEntries(m_ui->CBoxALNO, c.sectionEntries, c.sectionIndex);
    m_ui->CBoxALNO->setVisible(c.sectionShown);
    m_ui->BtnP700Save->setVisible(c.p700Shown);
}

// The chart is drawn afresh from the model's view; a state that leaves the view and
// its lines as they were (a JIP choice, a tick change past the list) is not drawn again.
void TForm2::drawChart()
{
    std::vector<RecordEntry> entries = m_model.tickedEntries();
    const ChartView &view = m_model.state().chart;
    if (m_chartDrawn && view == m_drawnView && entries == m_drawnEntries)
        return;
    drawView(Chart1->model(), m_state.MeasurementBuffer, entries, view);
    Chart1->refresh();
    m_drawnView = view;
    m_drawnEntries = std::move(entries);
    m_chartDrawn = true;
}

void TForm2::BtnSavePicClick()
{
    if (!runExportDialog({QCoreApplication::translate("TForm2", "存储图像"), QStringLiteral("PicQX_"), QStringLiteral("*.bmp|*.bmp"),
                          QStringLiteral("bmp")}))
        return;
    // Drawn here, where the chart lives; encoded and written on the worker.
    writeChosenFile([image = Chart1->renderImage(), path = SaveDialog1.FileName] {
        QByteArray bytes = bmpBytes(image);
        return bytes.isEmpty() ? ExportBytes{{}, pictureNotEncodedText(path)} : ExportBytes{bytes, {}};
    });
}

} // namespace corvane
