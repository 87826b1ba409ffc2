// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

namespace corvane {

// A radio button tests and the screen checks find by `name`, exclusive within `group`.
inline QRadioButton *groupedRadio(const QString &text, const QString &name, QButtonGroup *group, QWidget *parent)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(name);
    group->addButton(r);
    return r;
}

// An auto-exclusive radio button refuses to be unchecked directly; the viewer's
// handlers need exactly that, and without running any handler.
inline void uncheckRadio(QRadioButton *button)
{
    if (!button->isChecked())
        return;
    const QSignalBlocker block(button);
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}

} // namespace corvane
