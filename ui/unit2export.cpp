// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/unit2.h"

#include "data/p700export.h"
#include "data/filewrite.h"
#include "data/messages.h"
#include "data/rawexport.h"
#include "data/record.h"
#include "data/recordtext.h"
#include "ui/unit3.h"
#include "ui_Unit2.h"

#include <QCoreApplication>

namespace corvane {

void TForm2::setupExport()
{
    connect(m_ui->BtnSaveODat, &QPushButton::clicked, this, &TForm2::BtnSaveODatClick);
    connect(m_ui->BtnP700Save, &QPushButton::clicked, this, &TForm2::BtnP700SaveClick);
}

// Sets m_rawExportDialogOpen only while the dialog runs, so the type callback passed to
// m_exports.run adjusts the extension only for the raw export. The flag is cleared again
// afterwards, whether or not a file was chosen.
bool TForm2::runExportDialog(const ExportDialog &d, bool rawExportTypes)
{
    m_rawExportDialogOpen = rawExportTypes;
    const bool chosen = m_exports.run(d, [this](int type) { SaveDialog1TypeChange(type); });
    m_rawExportDialogOpen = false;
    return chosen;
}

// The producer runs on the worker, and written runs after a successful write. Captures must
// therefore be values, never live window state.
void TForm2::writeChosenFile(std::function<ExportBytes()> produce, std::function<void()> written)
{
    m_exports.write(std::move(produce), std::move(written));
}

// Wraps bytes that are already made into a producer that never reports a failure.
void TForm2::writeChosenFile(QByteArray bytes, std::function<void()> written)
{
    writeChosenFile([bytes = std::move(bytes)] { return ExportBytes{bytes, {}}; }, std::move(written));
}

// Captures a buffer snapshot, the record index, the ticked lines and the chosen type. The worker
// then reads nothing the window can change.
void TForm2::BtnSaveODatClick()
{
    if (!runExportDialog({QCoreApplication::translate("TForm2", "存储选中文件的原始数据"), datedFileName(QStringLiteral("SelQX_")),
                          QCoreApplication::translate("TForm2", "二进制|*.bin|CSV格式|*.csv"), QStringLiteral("bin")},
                         true))
        return;
    // The type picked decides the form, whatever extension the name was given.
    writeChosenFile([buffer = bufferSnapshot(), index = m_state.RecordIndex, lines = tickedLines(),
                     binary = SaveDialog1.FilterIndex == 1] {
        // FilterIndex counts filter pairs from 1: 1 is "二进制|*.bin", so binary; any other index
        // gives CSV.
        return ExportBytes{binary ? rawDataFileBytes(*buffer, index, lines) : rawCsvBytes(*buffer, index, lines), {}};
    });
}

void TForm2::SaveDialog1TypeChange(int filterIndex)
{
    // The dialog is shared by every export; only the raw export has two types.
    if (!m_rawExportDialogOpen)
        return;
    // For example, switching the dialog to the second pair, CSV, makes an extensionless name end
    // in .csv.
    if (filterIndex == 1)
        SaveDialog1.DefaultExt = QStringLiteral("bin");
    else if (filterIndex == 2)
        SaveDialog1.DefaultExt = QStringLiteral("csv");
}

// The suggested name is the current record's name plus "_P700".
void TForm2::BtnP700SaveClick()
{
    if (!runExportDialog({QCoreApplication::translate("TForm2", "存储当前文件的P700数据"), m_model.state().currentRecordName + QStringLiteral("_P700"),
                          QStringLiteral("*.csv|*.csv"), QStringLiteral("csv")}))
        return;
    // The header is read from the live buffer on the GUI thread; only its list-line bytes travel
    // to the worker.
    const RecordHeader current(m_state.MeasurementBuffer, m_model.state().currentRecord);
    auto produce = [buffer = bufferSnapshot(), record = m_model.state().currentRecord, name = listLineBytes(current)] {
        return ExportBytes{p700CsvBytes(*buffer, record, name), {}};
    };
    // Nothing was saved after a failure, so the notice that says it was stays away.
    writeChosenFile(produce, [this] {
        // This window is disabled, and Form3 is shown, raised and activated.
        setEnabled(false);
        m_forms.Form3->show();
        m_forms.Form3->raise();
        m_forms.Form3->activateWindow();
    });
}

} // namespace corvane
