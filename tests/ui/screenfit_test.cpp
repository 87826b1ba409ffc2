// SPDX-License-Identifier: GPL-3.0-or-later
// Windows on small and scaled screens: inside the screen, every button within reach.
// The window cases run once on the test suite's screen and again, through CTest, on
// 1280×800 and 1920×1080 at 100, 150 and 200 % (tests/CMakeLists.txt).
#include "support/scripteddialogs.h"
#include "ui/desktopsettings.h"
#include "ui/screenfit.h"
#include "ui/windows.h"
#include "ui_Unit2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;

TEST(PlaceWindow, KeepsCentresOrScrolls)
{
    // The frame is 4 px left, right and bottom and 30 px top, 8 × 34 in all. Centring 377 × 237
    // puts the frame's left at (1280 − 385) / 2 = 447 and the client at x 451. The top goes to
    // (800 − 271) / 2 = 264 and the client to y 294. A design too big for the screen is cut to
    // 1272 × 766 and scrolls.
    const QRect screen(0, 0, 1280, 800);
    const QMargins frame(4, 30, 4, 4);
    const struct
    {
        const char *name;
        QSize designed;
        std::optional<QPoint> place;
        QRect client;
        bool scrolls;
    } cases[] = {
        {"fits at its designed place", {377, 237}, QPoint(324, 179), QRect(328, 209, 377, 237), false},
        {"no designed place: centred", {377, 237}, std::nullopt, QRect(451, 294, 377, 237), false},
        {"designed place runs off the screen: centred", {377, 237}, QPoint(1000, 700), QRect(451, 294, 377, 237), false},
        {"too wide: as wide as the screen, scrolls", {1400, 590}, std::nullopt, QRect(4, 118, 1272, 590), true},
        {"too tall and wide", {1400, 900}, QPoint(0, 0), QRect(4, 30, 1272, 766), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement p = placeWindow(c.designed, frame, screen, c.place);
        EXPECT_EQ(p.client, c.client);
        EXPECT_EQ(p.scrolls, c.scrolls);
        // In every case the client plus its frame lies inside the screen.
        EXPECT_TRUE(screen.contains(p.client.marginsAdded(frame)));
    }
    // A screen that does not start at the origin (the second of two).
    const WindowPlacement second = placeWindow({377, 237}, frame, QRect(1280, 0, 1920, 1080));
    // Called without a designed place. The result must land on the screen starting at x 1280, not
    // at the origin.
    EXPECT_TRUE(QRect(1280, 0, 1920, 1080).contains(second.client));
}

namespace {

// The buttons of `window` that the user cannot reach: clipped by a parent that does
// not scroll, or in a window that reaches beyond the screen's free area.
QStringList unreachableButtons(QWidget *window)
{
    QStringList out;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // Hidden buttons are skipped, since they need no reach.
        if (!b->isVisible())
            continue;
        QRect r = b->rect();
        // Walks from the button up to the window, moving r into each parent's coordinates in turn.
        for (QWidget *w = b; w != window; w = w->parentWidget()) {
            r.translate(w->pos());
            QWidget *parent = w->parentWidget();
            auto *scroll = qobject_cast<QScrollArea *>(parent->parentWidget());
            // When the parent is a scroll area's viewport, w is the scrolled page. A button inside
            // it counts as the whole viewport from here up.
            if (scroll && parent == scroll->viewport()) {
                // Anywhere on the scrolled page is reached by scrolling.
                if (!QRect(QPoint(), w->size()).contains(r.translated(-w->pos())))
                    break;
                r = QRect(QPoint(), parent->size());
                continue;
            }
            // A button not wholly inside its parent at any level is reported once, by object
            // names.
            if (!QRect(QPoint(), parent->size()).contains(r)) {
                out << b->objectName() + QStringLiteral(" clipped by ") + parent->objectName();
                break;
            }
        }
    }
    return out;
}

void expectWithinScreen(QWidget *window)
{
    // Lets pending moves and resizes take effect before the frame geometry is read.
    QApplication::processEvents();
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->objectName().toStdString() << " " << window->frameGeometry().x() << ","
        << window->frameGeometry().y() << " " << window->frameGeometry().width() << "×"
        << window->frameGeometry().height() << " on " << available.width() << "×" << available.height();
    // The available geometry leaves out the screen areas the desktop reserves.
    EXPECT_TRUE(unreachableButtons(window).isEmpty()) << unreachableButtons(window).join(", ").toStdString();
}

} // namespace

TEST(ScreenFitWindows, EveryWindowInsideTheScreenWithEveryButtonInReach)
{
    auto state = std::make_unique<AppState>();
    test::ScriptedDialogs dialogs;
    Windows w(*state, &dialogs);
    w.form1.setExitFunction([](int) {});
    w.form2.setExitFunction([](int) {});
    w.form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form1));
    expectWithinScreen(&w.form1);

    // The view button opens the viewer, whose pages are then checked one by one.
    w.form1.BtnViewClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form2));
    QTabWidget *pages = w.form2.ui()->PageControl1;
    for (int page = 0; page < pages->count(); ++page) {
        SCOPED_TRACE(pages->tabText(page).toStdString());
        pages->setCurrentIndex(page);
        // BtnP700Save is made visible on the first page only, so that page is checked with the
        // button present and the other pages without it.
        w.form2.ui()->BtnP700Save->setVisible(page == 0);  // shown for a post-steady-state record
        expectWithinScreen(&w.form2);
    }

    w.form3.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form3));
    expectWithinScreen(&w.form3);
}

TEST(ScreenFitWindows, ADesignThatDoesNotFitScrollsAndShowsTheFocusedControl)
{
    auto state = std::make_unique<AppState>();
    test::ScriptedDialogs dialogs;
    Windows w(*state, &dialogs);
    w.form2.setExitFunction([](int) {});
    const QSize available = w.form2.screen()->availableGeometry().size();
    w.form2.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form2));
    QApplication::processEvents();
    auto *scroll = w.form2.findChild<QScrollArea *>(QStringLiteral("designedScroll"));
    // The viewer's designed client is 903 × 590, plus 8 and 34 for the frame. At 200 % on 1280 ×
    // 800 the logical screen is 640 × 400, so the scroll area must exist. When the design fits,
    // the test has nothing to check and skips.
    const bool fits = available.width() >= 903 + 8 && available.height() >= 590 + 34;
    ASSERT_EQ(scroll == nullptr, fits);
    if (fits)
        GTEST_SKIP() << "the viewer fits this screen as designed";

    // The designed layout keeps its designed size and anchors inside the page.
    QWidget *page = scroll->widget();
    EXPECT_GE(page->width(), 903);
    EXPECT_GE(page->height(), 590);
    // BtnOpen stays 8 px from the page's right edge, however wide the page is.
    EXPECT_EQ(w.form2.ui()->BtnOpen->geometry().right(), page->width() - 8);
    // Focus on a control out of view scrolls it into view.
    w.form2.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form2));
    w.form2.ui()->BtnOpen->setFocus();
    QApplication::processEvents();
    // Maps the button's top-left into viewport coordinates and requires the whole button to be
    // visible there.
    const QRect inViewport(w.form2.ui()->BtnOpen->mapTo(scroll->viewport(), QPoint()), w.form2.ui()->BtnOpen->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport));
}

TEST(ScreenFitWindows, TheTransferWindowOpensWhereTheUserLeftItWhenThatIsOnTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        const char *name;
        QPoint remembered;
        bool kept;
    } cases[] = {{"inside the screen", available.topLeft() + QPoint(7, 5), true},
                 {"off the screen", available.bottomRight() + QPoint(50, 50), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The place is stored before the windows are built, so the transfer window reads it when
        // first shown.
        rememberPlace(QStringLiteral("transfer"), c.remembered);
        auto state = std::make_unique<AppState>();
        test::ScriptedDialogs dialogs;
        Windows w(*state, &dialogs);
        w.form1.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form1));
        QApplication::processEvents();
        // A remembered place off the screen is not used, yet the window still ends up inside the
        // available area.
        EXPECT_EQ(w.form1.frameGeometry().topLeft() == c.remembered, c.kept);
        EXPECT_TRUE(available.contains(w.form1.frameGeometry()));
    }
    // Removes the stored place so later runs start without it.
    programSettings().remove(QStringLiteral("windows/transfer"));
}
