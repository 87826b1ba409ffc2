// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/unit2.h"

#include "analysis/tablecsv.h"
#include "analysis/tablesheet.h"
#include "analysis/workbookabout.h"
#include "data/xlsxworkbook.h"
#include "ui/columnfit.h"
#include "ui/parametertablemodel.h"
#include "ui/unit2jippage.h"
#include "ui/unit2quenchpage.h"
#include "ui_Unit2.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHeaderView>

#include <algorithm>

namespace corvane {

namespace {

constexpr int kColumnWidths[kTableColumns] = {75, 109, 64, 48, 46, 47, 46, 50, 42, 43, 40, 42,
                                              42, 41, 61, 50, 47, 47, 46, 49, 51, 48, 46};
constexpr int kRowHeight = 24;

// The designed widths are the least a column gets: a text wider than that, in a cell
// or in the header, widens its column so that nothing is cut. A column the user has
// made wider keeps its width.
void fitColumnsToText(QTableView *grid, const ParameterTableModel &model)
{
    const std::vector<TableRow> &rows = model.rows();
    const auto widest = widestCellTexts(std::span(rows).subspan(1), QFontMetricsF(grid->font()));
    widenColumnsToFit(grid, widest, kColumnWidths);
}

} // namespace

void TForm2::setupGrid()
{
    m_gridModel = new ParameterTableModel(this);
    QTableView *grid = m_ui->StrGrid1;
    grid->setModel(m_gridModel);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    // A cell too narrow for its text is cut at its edge, as in a string grid.
    grid->setTextElideMode(Qt::ElideNone);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView *header = grid->horizontalHeader();
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(kRowHeight);
    for (int c = 0; c < kTableColumns; ++c)
        grid->setColumnWidth(c, kColumnWidths[c]);
    connect(m_ui->BtnSaveGrid, &QPushButton::clicked, this, &TForm2::BtnSaveGridClick);
    m_jipPage = new JipPage(m_state, m_model, m_exports, m_dialogs);
    m_ui->PageControl1->addTab(m_jipPage, QCoreApplication::translate("TForm2", "JIP参数"));
    m_quenchPage = new QuenchPage(m_state, m_model, m_exports, m_dialogs);
    m_ui->PageControl1->addTab(m_quenchPage, QuenchPage::title());
}

void TForm2::FillSelectToGrid()
{
    m_gridLines = tickedLines();
    m_gridModel->setRows(parameterTableRows(m_state.MeasurementBuffer, m_state.RecordIndex, m_gridLines));
    fitColumnsToText(m_ui->StrGrid1, *m_gridModel);
}

void TForm2::BtnSaveGridClick()
{
    // The specified CSV stays the first type, its bytes as they were; the workbook is beside it.
    if (!runExportDialog({QCoreApplication::translate("TForm2", "存储表格数据"), datedFileName(QStringLiteral("GridQX_")),
                          QStringLiteral("*.csv|*.csv|") + tr("Excel工作簿") + QStringLiteral("|*.xlsx"),
                          QStringLiteral("csv"),
                          {QStringLiteral("csv"), QStringLiteral("xlsx")}}))
        return;
    if (SaveDialog1.FilterIndex != 2) {
        writeChosenFile([rows = m_gridModel->rows()] { return ExportBytes{tableCsv(rows), {}}; });
        return;
    }
    SaveDialog1.FileName = withExtension(SaveDialog1.FileName, QStringLiteral("xlsx"));
    writeChosenFile([rows = m_gridModel->rows(), file = m_dataFile] {
        ExportBytes out;
        const std::vector<SheetTable> sheets = {
            tableSheet(rows), windowAboutSheet(QStringLiteral("the window's parameter table (表格参数), 保存表格"), {file},
                                               tableConventions(), false)};
        out.failure = xlsxBytes(sheets, out.bytes);
        return out;
    });
}

} // namespace corvane
