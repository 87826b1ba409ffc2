// SPDX-License-Identifier: GPL-3.0-or-later
// The JIP page's saves: its table (CSV or workbook), its two pictures (the widgets' PNG
// or SVG) and their figures for a paper. The table and the pictures go through the
// viewer's export runner, so they are written on the file-job worker like every other
// export of the window.
#include "ui/unit2jippage.h"

#include "charts/jipfigure.h"
#include "charts/radarchart.h"
#include "charts/vtchart.h"
#include "data/messages.h"
#include "data/xlsxworkbook.h"
#include "ui/figuresave.h"
#include "ui/jiptablefile.h"

#include <QCoreApplication>

namespace corvane {

namespace {

enum class JipTableType { Utf8Csv = 1, GbkCsv = 2, Workbook = 3 };

} // namespace

void JipPage::BtnSaveJipClick()
{
    if (!m_exports.run({QCoreApplication::translate("JipPage", "存储JIP参数表"), datedFileName(QStringLiteral("JIP_")),
                        QCoreApplication::translate("JipPage", "CSV（UTF-8）|*.csv|CSV（GBK）|*.csv") + QStringLiteral("|") + tr("Excel工作簿") + QStringLiteral("|*.xlsx"),
                        QStringLiteral("csv"),
                        {QStringLiteral("csv"), QStringLiteral("csv"), QStringLiteral("xlsx")}}))
        return;
    SaveDialogState &dialog = m_exports.dialog();
    const auto type = JipTableType(dialog.FilterIndex);
    // Values only for the worker: the lines' texts and values, not the comparison's curves.
    JipTableData data = jipTableData(m_cmp, m_names, m_state.MeasurementBuffer, m_dataFile, controlName());
    if (type == JipTableType::Workbook) {
        dialog.FileName = withExtension(dialog.FileName, QStringLiteral("xlsx"));
        m_exports.write(
            [data = std::move(data)] {
                ExportBytes out;
                out.failure = xlsxBytes(jipWorkbookSheets(data), out.bytes);
                return out;
            },
            {}, jipTableNotSavedText);
        return;
    }
    const JipCsvEncoding encoding = type == JipTableType::GbkCsv ? JipCsvEncoding::Gbk : JipCsvEncoding::Utf8;
    m_exports.write([data = std::move(data), view = m_shown.table,
                     encoding] { return ExportBytes{jipSavedCsv(data, view, encoding), {}}; },
                    {}, jipTableNotSavedText);
}

void JipPage::savePicture(const QString &title, const QString &prefix,
                          const std::function<QByteArray(PictureType)> &encode, QString (*notSaved)(const QString &))
{
    if (!m_exports.run({title, datedFileName(prefix), QCoreApplication::translate("JipPage", "PNG图像|*.png|SVG矢量图|*.svg"), QStringLiteral("png"),
                        {QStringLiteral("png"), QStringLiteral("svg")}}))
        return;
    SaveDialogState &dialog = m_exports.dialog();
    // A name with another extension gets the chosen type's: the picture is PNG or SVG.
    if (pictureTypeOf(dialog.FileName) == PictureType::Unknown)
        dialog.FileName += dialog.FilterIndex == 2 ? QStringLiteral(".svg") : QStringLiteral(".png");
    // Drawn here, where the widget lives; written on the worker.
    const QByteArray bytes = encode(pictureTypeOf(dialog.FileName));
    m_exports.write([bytes, path = dialog.FileName] {
        return bytes.isEmpty() ? ExportBytes{{}, pictureNotEncodedText(path)} : ExportBytes{bytes, {}};
    }, {}, notSaved);
}

void JipPage::BtnSaveVtClick()
{
    savePicture(QCoreApplication::translate("JipPage", "存储Vt曲线图"), QStringLiteral("VtQX_"), [this](PictureType t) { return m_vtChart->encode(t); },
                vtPictureNotSavedText);
}

void JipPage::BtnSaveRadarClick()
{
    savePicture(QCoreApplication::translate("JipPage", "存储雷达图"), QStringLiteral("RadarQX_"), [this](PictureType t) { return m_radar->encode(t); },
                radarPictureNotSavedText);
}

void JipPage::BtnExportVtClick()
{
    if (m_exports.jobs().busy())
        return;
    saveFigureFromWindow(m_dialogs, normalisedFigure(m_cmp, m_shown.curves, m_names), tr("导出曲线图"),
                         QStringLiteral("VtFigQX_"));
}

void JipPage::BtnExportRadarClick()
{
    if (m_exports.jobs().busy() || !m_cmp.hasControl())
        return;
    saveFigureFromWindow(m_dialogs, radarFigure(m_cmp, m_names), tr("导出雷达图"), QStringLiteral("RadarFigQX_"));
}

} // namespace corvane
