// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/anchorlayout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace corvane {

namespace {
// One axis: start and length of the control along it.
std::pair<int, int> anchoredSpan(int start, int length, int designParent, int parent, bool nearAnchor, bool farAnchor)
{
    // The gap from the control's far edge to the parent's far edge in the design. For example, a
    // design parent 400 wide with a control at x 300, width 80, gives a gap of 20.
    const int farDistance = designParent - (start + length);
    if (nearAnchor && farAnchor)
        return {start, std::max(0, parent - start - farDistance)};
    if (farAnchor)
        return {parent - farDistance - length, length};
    return {start, length};
}
} // namespace

QRect anchoredGeometry(const QRect &design, const QSize &designParent, const QSize &parent, Qt::Edges anchors)
{
    // Each axis is placed on its own by the same rule, using the left and right edges for x and
    // the top and bottom edges for y.
    const auto [x, w] = anchoredSpan(design.x(), design.width(), designParent.width(), parent.width(),
                                     anchors.testFlag(Qt::LeftEdge), anchors.testFlag(Qt::RightEdge));
    const auto [y, h] = anchoredSpan(design.y(), design.height(), designParent.height(), parent.height(),
                                     anchors.testFlag(Qt::TopEdge), anchors.testFlag(Qt::BottomEdge));
    return QRect(x, y, w, h);
}

AnchorLayout::AnchorLayout(QWidget *parent, QSize designSize)
    : QObject(parent)
    , m_parent(parent)
    , m_designSize(designSize)
{
    // As the parent's QObject child, the layout is deleted with that widget, and its filter
    // re-applies the layout on every resize.
    parent->installEventFilter(this);
}

void AnchorLayout::add(QWidget *control, Qt::Edges anchors)
{
    // Whatever geometry the control has now becomes its design. Add controls before any apply()
    // moves them, or the moved place is taken as designed.
    m_entries.push_back({control, control->geometry(), anchors});
}

void AnchorLayout::apply()
{
    // Places are computed from the fixed design rects each time, so repeated resizes never
    // accumulate drift.
    const QSize size = m_parent->size();
    for (const Entry &e : m_entries)
        e.control->setGeometry(anchoredGeometry(e.design, m_designSize, size, e.anchors));
}

void AnchorLayout::setParentWidget(QWidget *parent)
{
    // The old parent stops being watched first. Reparenting then moves ownership to the new
    // widget, and apply() places the controls at once, since no resize may follow.
    m_parent->removeEventFilter(this);
    m_parent = parent;
    setParent(parent);
    parent->installEventFilter(this);
    apply();
}

bool AnchorLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_parent && event->type() == QEvent::Resize)
        apply();
    // Returns false so the resize still reaches the parent widget.
    return false;
}

} // namespace corvane
