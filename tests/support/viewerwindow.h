// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer window with its own state and scripted dialogs, driven as the user drives
// it: through the window's handlers, never by setting its widgets. The view rules live
// in the window's model; a selector filled or a radio button checked by hand would
// leave the model deciding on something else than the widgets show.
#include "charts/chartmodel.h"
#include "charts/curvechart.h"
#include "sim/databuilder.h"
#include "support/scripteddialogs.h"
#include "ui/windows.h"
#include "ui_Unit2.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace corvane::test {

// n small OJIP records numbered from 1, one curve block each.
inline DataBuilder records(int n, uint16_t frTime = 0)
{
    DataBuilder b;
    for (int i = 0; i < n; ++i) {
        HeaderFields h;
        h.Number = uint16_t(i + 1);
        h.FrTime = frTime;
        b.addHeader(h);
        b.addCurve({});
    }
    return b;
}

// As the user picks the entry of a selector that reacts to the user's choice only.
inline void pick(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
}

// Dialogs: the scripted answers the windows ask; a subclass may watch them as well.
template <class Dialogs = ScriptedDialogs>
class ViewerWindow
{
    static_assert(std::is_base_of_v<DialogProvider, Dialogs>);

public:
    ViewerWindow()
    {
        // Closing the window would otherwise end the test run.
        form().setExitFunction([this](int status) { exitStatus = status; });
        // File work still runs on the worker, but each handler returns with its result
        // shown, so a test reads the outcome right after the click.
        form().fileJobs().setDelivery(FileJobRunner::Delivery::Awaited);
    }

    TForm2 &form() { return windows->form2; }
    Ui::TForm2 *ui() { return form().ui(); }

    // Shows the window as the user enters it; its first showing lists an upload.
    void enter() { form().show(); }

    // The viewer as "查  看" leaves it after an upload of these blocks.
    void enterWithUpload(const DataBuilder &b, uint32_t versionMarker = kCurrentVersion)
    {
        b.loadInto(state->MeasurementBuffer);
        state->VersionMarker = versionMarker;
        state->ReportTotal = b.size() / 64;
        state->UploadedDataPresent = true;
        enter();
    }

    // These blocks in the buffer and the list filled from them, as the window fills it,
    // without showing the window. Another list for a window already ticked comes from
    // an open, as the user gets it, so the model starts afresh with the list.
    void list(const DataBuilder &b, uint32_t versionMarker = kCurrentVersion)
    {
        EXPECT_TRUE(form().tickedLines().empty()) << "a ticked window is listed afresh through an open";
        b.loadInto(state->MeasurementBuffer);
        state->VersionMarker = versionMarker;
        form().FillFNtoChkListBox();
    }

    // The list's lines as its view reads them from the model.
    QModelIndex lineIndex(int line) { return ui()->ChkListBox1->model()->index(line, 0); }
    int listedLines() { return ui()->ChkListBox1->model()->rowCount(); }
    QString lineText(int line) { return lineIndex(line).data().toString(); }
    QRect lineRect(int line) { return ui()->ChkListBox1->visualRect(lineIndex(line)); }
    void setCurrentLine(int line) { ui()->ChkListBox1->setCurrentIndex(lineIndex(line)); }

    // As a click on the line's box: the view hands the tick to the model, the line
    // becomes current and the list's tick handler runs, colouring the line and offering
    // it in the file selector.
    void tick(int line, bool on = true)
    {
        ui()->ChkListBox1->model()->setData(lineIndex(line), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // Every line not yet ticked, in list order.
    void tickAll()
    {
        for (int line = 0; line < listedLines(); ++line)
            if (!form().isTicked(line))
                tick(line);
    }

    // "打开" answered with this file.
    void open(const QString &path)
    {
        dialogs.openAnswers.push_back(path);
        form().BtnOpenClick();
    }

    // The user's choice of file-selector entry: 0 the selection, then the ticked lines.
    void choose(int entry)
    {
        ui()->CBoxFN->setCurrentIndex(entry);
        form().CBoxFNChange();
    }

    ChartModel &chart() { return form().chart1().model(); }
    // The pool curves that hold points: those drawn.
    int curves()
    {
        int n = 0;
        for (const ChartSeries &s : chart().CurvePool)
            n += s.points.empty() ? 0 : 1;
        return n;
    }

    // Declared in this order so the windows go before the dialogs and state they use.
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    Dialogs dialogs;
    std::unique_ptr<Windows> windows = std::make_unique<Windows>(*state, &dialogs);
    int exitStatus = -1;  // what the window last exited with; -1 while it has not
};

} // namespace corvane::test
