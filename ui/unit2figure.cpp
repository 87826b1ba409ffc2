// SPDX-License-Identifier: GPL-3.0-or-later
// The curve page's figure for a paper. It is offered on the chart's context menu, so the
// page's controls and its BMP save stay exactly where and what they are.
#include "ui/unit2.h"

#include "charts/curvechart.h"
#include "charts/curvepagefigure.h"
#include "ui/figuresave.h"

#include <QAction>

namespace corvane {

void TForm2::setupChartFigure()
{
    auto *action = new QAction(tr("导出图片…"), Chart1);
    action->setObjectName(QStringLiteral("ActExportFigure"));
    Chart1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Chart1->addAction(action);
    connect(action, &QAction::triggered, this, &TForm2::exportChartFigure);
}

void TForm2::exportChartFigure()
{
    // Like every file button, nothing while a file job runs.
    if (m_fileJobs.busy())
        return;
    // The chart is drawn from every state the model publishes: it shows this view.
    std::vector<QString> names;
    for (int line : tickedLines())
        names.push_back(m_model.lineText(line));
    saveFigureFromWindow(m_dialogs,
                         curvePageFigure(Chart1->model(), m_state.MeasurementBuffer, m_model.state().chart, names),
                         tr("导出图片"), QStringLiteral("FigQX_"));
}

} // namespace corvane
