// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard: Enter on buttons, Esc on the notice, the program's shortcuts, and Tab
// through every page of the viewer and back.
#include "support/viewerwindow.h"
#include "ui_Unit1.h"
#include "ui_Unit3.h"

#include "corvane/version.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Fixture that joins gtest to the shared viewer-window helper; the ui(), state, dialogs and
// exitStatus used by the tests below come from that base, since this class declares none of them.
class Keyboard : public ::testing::Test, public test::ViewerWindow<>
{
protected:
    // The viewer as the user enters it, active, with a few lines listed and ticked.
    void enterActive()
    {
        enterWithUpload(test::records(3));
        tick(0);
        tick(1);
        // Key clicks and shortcuts only reach an active window, so the helper waits for
        // activation; a failed ASSERT here leaves only this helper, not the calling test.
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }
    void key(QWidget *w, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, Qt::Key(k), m);
        // Runs whatever the click posted to the event queue, so the caller's checks of recorded
        // dialogs and exit status see its effects.
        QApplication::processEvents();
    }
};

// The widgets Tab (or Shift+Tab) visits from `start` until it comes back; empty when it
// never does.
std::vector<QWidget *> tabWalk(QWidget *start, bool forward)
{
    // The start widget is element 0, so a returned walk is start followed by each widget focus
    // moved to, in visiting order.
    std::vector<QWidget *> seen{start};
    start->setFocus();
    QApplication::processEvents();
    // Bounded at 60 steps: if focus never comes back to start within that many presses, the walk
    // is reported as empty and the callers fail on it.
    for (int i = 0; i < 60; ++i) {
        QWidget *w = QApplication::focusWidget();
        // Each press goes to the widget that currently has focus, as a user's key would; Backtab
        // is sent with Shift held, as Shift+Tab arrives.
        QTest::keyClick(w, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QApplication::processEvents();
        // Stops on returning to start without adding it a second time.
        if (QApplication::focusWidget() == start)
            return seen;
        seen.push_back(QApplication::focusWidget());
    }
    return {};
}

QStringList names(const std::vector<QWidget *> &ws)
{
    QStringList out;
    for (QWidget *w : ws)
        out << (w ? w->objectName() + QLatin1Char(':') + QLatin1String(w->metaObject()->className()) : QStringLiteral("null"));
    return out;
}

} // namespace

TEST_F(Keyboard, EnterPressesTheFocusedButton)
{
    enterActive();
    for (const auto k : {Qt::Key_Return, Qt::Key_Enter}) {
        // Counting from the size before each press checks that every key opens exactly one dialog.
        const size_t before = dialogs.openTitlesSeen.size();
        ui()->BtnOpen->setFocus();
        // Keypad Enter is sent with KeypadModifier, as the keypad key arrives; Return carries no
        // modifier.
        key(ui()->BtnOpen, k, k == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(dialogs.openTitlesSeen.size(), before + 1) << "key " << k;
    }
    // Enter in the list is the list's: no button is pressed for it.
    const size_t before = dialogs.openTitlesSeen.size();
    ui()->ChkListBox1->setFocus();
    key(ui()->ChkListBox1, Qt::Key_Return);
    EXPECT_EQ(dialogs.openTitlesSeen.size(), before);
    // -1 means the exit function has not been called.
    EXPECT_EQ(exitStatus, -1);
}

TEST_F(Keyboard, ShortcutsOpenSaveLeaveAndShowAbout)
{
    enterActive();
    // Shortcuts are sent to the list rather than to the buttons, which shows that they work
    // whichever control has focus.
    key(ui()->ChkListBox1, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.openTitlesSeen.size(), 1u);

    ASSERT_TRUE(ui()->BtnSaveAll->isEnabled());
    key(ui()->ChkListBox1, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.savesSeen.size(), 1u);
    EXPECT_EQ(dialogs.savesSeen[0].DefaultExt, QStringLiteral("bin"));
    // A disabled button's shortcut does nothing.
    ui()->BtnSaveAll->setEnabled(false);
    key(ui()->ChkListBox1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.savesSeen.size(), 1u);

    key(ui()->ChkListBox1, Qt::Key_F1);
    ASSERT_EQ(dialogs.aboutsSeen.size(), 1u);
    // The About text must hold the version, licence, credit line and homepage.
    for (const char *part : {kProgramVersion, kProgramLicence, "Corvane Desktop developers (2026)", kProgramHomepage})
        EXPECT_TRUE(dialogs.aboutsSeen[0].contains(QString::fromLatin1(part))) << part;

    const int page = ui()->PageControl1->currentIndex();
    key(ui()->ChkListBox1, Qt::Key_Tab, Qt::ControlModifier);
    // Ctrl+Tab moves to the next page and wraps: with 3 pages, page 2 goes to (2+1)%3 = 0;
    // Ctrl+Shift+Backtab then returns to the page it started on.
    EXPECT_EQ(ui()->PageControl1->currentIndex(), (page + 1) % ui()->PageControl1->count());
    key(ui()->ChkListBox1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ui()->PageControl1->currentIndex(), page);

    key(ui()->ChkListBox1, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(exitStatus, 0);
}

TEST_F(Keyboard, LeavingByKeyboardAsksFirstWithAnUploadOnlyInMemory)
{
    enterActive();
    // With the upload held only in memory, every way of pressing Exit from the keyboard must ask
    // first.
    state->UploadOnlyInMemory = true;
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"Space on the button", Qt::Key_Space, Qt::NoModifier},
                 {"Enter on the button", Qt::Key_Return, Qt::NoModifier},
                 {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.questionsSeen.clear();
        // Questions are cleared for each case and the one answer is a refusal, so each case
        // expects exactly one question and no exit.
        dialogs.confirmAnswers = {false};
        ui()->BtnExit->setFocus();
        QTest::keyClick(ui()->BtnExit, c.key, c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(dialogs.questionsSeen.size(), 1u);
        EXPECT_EQ(exitStatus, -1);
    }
}

TEST_F(Keyboard, TabCrossesEveryPageBothWaysAndLeavesTables)
{
    enterActive();
    QTabWidget *pages = ui()->PageControl1;
    for (int page = 0; page < pages->count(); ++page) {
        SCOPED_TRACE(pages->tabText(page).toStdString());
        // The page is shown and events are run before walking, so that its widgets are visible and
        // can take focus.
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        const std::vector<QWidget *> forward = tabWalk(ui()->BtnExit, true);
        ASSERT_FALSE(forward.empty()) << "Tab never comes back to " << "BtnExit";
        const std::vector<QWidget *> backward = tabWalk(ui()->BtnExit, false);
        ASSERT_FALSE(backward.empty());
        // Shift+Tab visits the same controls in the opposite order.
        std::vector<QWidget *> reversed{forward[0]};
        // Start, then the forward walk backwards without its start: forward [Exit, Open, Save,
        // List] gives [Exit, List, Save, Open], the order Shift+Tab should visit.
        reversed.insert(reversed.end(), forward.rbegin(), forward.rend() - 1);
        EXPECT_EQ(names(backward), names(reversed)) << names(forward).join(QStringLiteral(" > ")).toStdString();
        // Every button and table in view is reached.
        for (QWidget *w : pages->currentWidget()->findChildren<QWidget *>()) {
            // findChildren also returns hidden, disabled or non-tabbable widgets on the page, so
            // only visible, enabled buttons and tables that accept Tab focus are required.
            const bool wanted = (qobject_cast<QPushButton *>(w) || qobject_cast<QTableView *>(w)) && w->isVisible()
                                && w->isEnabled() && w->focusPolicy() & Qt::TabFocus;
            if (wanted) {
                EXPECT_NE(std::find(forward.begin(), forward.end(), w), forward.end()) << w->objectName().toStdString();
            }
        }
        // The designed order of the window's own controls comes first.
        ASSERT_GE(forward.size(), 4u);
        // The size check above keeps these indexes in range.
        EXPECT_EQ(forward[1], ui()->BtnOpen);
        EXPECT_EQ(forward[2], ui()->BtnSaveAll);
        EXPECT_EQ(forward[3], ui()->ChkListBox1);
    }
}

TEST(NoticeKeyboard, EnterAndEscCloseTheNoticeAndGiveTheViewerBack)
{
    for (const auto k : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(k);
        // Fresh state, dialogs and windows for each key, so one key's closing cannot affect the
        // next.
        auto state = std::make_unique<AppState>();
        test::ScriptedDialogs dialogs;
        Windows w(*state, &dialogs);
        w.form2.setEnabled(false);  // as the P700 export leaves it
        w.form3.show();
        w.form3.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form3));
        w.form3.ui()->Memo1->setFocus();
        QTest::keyClick(w.form3.ui()->Memo1, k);
        QApplication::processEvents();
        EXPECT_FALSE(w.form3.isVisible());
        EXPECT_TRUE(w.form2.isEnabled());
    }
}

TEST(TransferKeyboard, EnterViewsAndShortcutsLeaveOrShowAbout)
{
    auto state = std::make_unique<AppState>();
    test::ScriptedDialogs dialogs;
    Windows w(*state, &dialogs);
    int exitStatus = -1;
    // The exit function only records the status, so after Ctrl+Q the windows stay and the test
    // carries on.
    w.form1.setExitFunction([&](int s) { exitStatus = s; });
    w.form1.show();
    w.form1.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form1));
    QTest::keyClick(w.form1.ui()->BtnView, Qt::Key_F1);
    EXPECT_EQ(dialogs.aboutsSeen.size(), 1u);
    QTest::keyClick(w.form1.ui()->BtnView, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(exitStatus, 0);
    w.form1.ui()->BtnView->setFocus();
    // Return on the focused BtnView hides form1 and shows form2.
    QTest::keyClick(w.form1.ui()->BtnView, Qt::Key_Return);
    EXPECT_TRUE(w.form2.isVisible());
    EXPECT_FALSE(w.form1.isVisible());
}
