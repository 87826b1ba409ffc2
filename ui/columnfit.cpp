// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/columnfit.h"

#include <QHeaderView>

#include <algorithm>

namespace corvane {

int cellTextMargin(const QTableView *view)
{
    // The style's focus-frame margin plus one, on each side, plus one pixel for the grid line. For
    // example, a margin of 2 gives 2 * 3 + 1 = 7.
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
}

void widenColumnsToFit(QTableView *view, std::span<const int> textWidths, std::span<const int> least)
{
    const int margin = cellTextMargin(view);
    QHeaderView *header = view->horizontalHeader();
    for (size_t c = 0; c < textWidths.size(); ++c) {
        const int minimum = c < least.size() ? least[c] : 0;
        // Width is only ever added: the column is set only when it is narrower than needed.
        const int needed = std::max({minimum, textWidths[c] + margin, header->sectionSizeHint(int(c))});
        if (view->columnWidth(int(c)) < needed)
            view->setColumnWidth(int(c), needed);
    }
}

} // namespace corvane
