// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shortcuts.h"

#include "ui/aboutbox.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "ui_Unit1.h"
#include "ui_Unit2.h"
#include "ui_Unit3.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QShortcut>

namespace corvane {

namespace {

// A button ignores Enter outside a dialog; the key then reaches its window, which
// presses the button that has the focus.
class EnterPressesButton : public QObject
{
public:
    explicit EnterPressesButton(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(m_window->focusWidget());
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }

private:
    QWidget *m_window;
};

void onKeys(QWidget *window, const QKeySequence &keys, const std::function<void()> &action)
{
    auto *shortcut = new QShortcut(keys, window);
    QObject::connect(shortcut, &QShortcut::activated, window, action);
}

// Through the button, so a disabled one does nothing and its handler runs as on a click.
void pressButton(QAbstractButton *button)
{
    if (button->isEnabled())
        button->click();
}

// Tab moves between controls, not between the cells of a table or list.
void tabLeavesViews(QWidget *window)
{
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        view->setTabKeyNavigation(false);
}

} // namespace

void installKeyboard(TForm1 &form1, TForm2 &form2, TForm3 &form3, DialogProvider &dialogs)
{
    const auto about = [&dialogs] { dialogs.showAbout(aboutTitle(), aboutText()); };

    new EnterPressesButton(&form1);
    onKeys(&form1, QKeySequence(Qt::CTRL | Qt::Key_Q), [&form1] { pressButton(form1.ui()->BtnExit); });
    onKeys(&form1, QKeySequence(Qt::Key_F1), about);

    Ui::TForm2 *viewer = form2.ui();
    new EnterPressesButton(&form2);
    tabLeavesViews(&form2);
    onKeys(&form2, QKeySequence(Qt::CTRL | Qt::Key_O), [viewer] { pressButton(viewer->BtnOpen); });
    onKeys(&form2, QKeySequence(Qt::CTRL | Qt::Key_S), [viewer] { pressButton(viewer->BtnSaveAll); });
    onKeys(&form2, QKeySequence(Qt::CTRL | Qt::Key_Q), [viewer] { pressButton(viewer->BtnExit); });
    onKeys(&form2, QKeySequence(Qt::Key_F1), about);
    // The page control does this itself only while it holds the focus.
    const auto turnPage = [viewer](int step) {
        QTabWidget *pages = viewer->PageControl1;
        pages->setCurrentIndex((pages->currentIndex() + step + pages->count()) % pages->count());
    };
    onKeys(&form2, QKeySequence(Qt::CTRL | Qt::Key_Tab), [turnPage] { turnPage(1); });
    onKeys(&form2, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [turnPage] { turnPage(-1); });
    onKeys(&form2, QKeySequence(Qt::CTRL | Qt::Key_Backtab), [turnPage] { turnPage(-1); });

    // The notice answers Enter and Esc as its one button; closing it gives the viewer back.
    Ui::TForm3 *notice = form3.ui();
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        onKeys(&form3, QKeySequence(key), [notice] { notice->BtnOK->click(); });
}

} // namespace corvane
