// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-screenshots SHOT: the program's windows as a user leaves them, for the
// screenshots in docs/ (scripts/make-screenshots takes the pictures). The sample data is
// uploaded from the simulated instrument through the transfer window's own buttons, then
// the viewer is entered, lines are ticked and a page is chosen through the viewer's
// handlers. Prints "ready X Y W H" (the window with its frame) once it shows.
#include "data/appstate.h"
#include "sim/simulatedbackend.h"
#include "sim/simulatedinstrument.h"
#include "ui/jipgroupview.h"
#include "ui/languagechoice.h"
#include "ui/unit2jippage.h"
#include "ui/windows.h"
#include "ui_Unit1.h"
#include "ui_Unit2.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <QApplication>
#include <QListView>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>

namespace {

using namespace corvane;

struct Shot
{
    const char *name;
    std::vector<int> ticked;  // list lines from 0
    int page;                 // PageControl1's tab; -1: the transfer window
};

const Shot kShots[] = {
    {"transfer", {}, -1},
    {"curves", {0, 1, 2, 3, 4}, 0},
    {"table", {0, 1, 2, 3, 4, 5, 6}, 1},
    {"jip", {0, 1, 2, 3, 4}, 2},
    {"groups", {0, 1, 2, 3, 4, 5, 6}, 2},
    // The two pulse-transient runs, and an OJIP record the page leaves out.
    {"quench", {0, 3, 4}, 3},
};

// Runs `then` once `done` holds, checking every 50 ms.
void when(std::function<bool()> done, std::function<void()> then)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, done = std::move(done), then = std::move(then)] {
        if (!done())
            return;
        timer->stop();
        timer->deleteLater();
        then();
    });
    timer->start(50);
}

void ready(QWidget &w)
{
    // A moment for the window manager to frame and place it.
    QTimer::singleShot(700, [&w] {
        const QRect r = w.frameGeometry();
        std::printf("ready %d %d %d %d\n", r.x(), r.y(), r.width(), r.height());
        std::fflush(stdout);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The locale's language, as the program's: scripts/make-screenshots runs it under C.
    installInterfaceLanguage(app, systemLanguage());
    const QString wanted = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const Shot *shot = nullptr;
    for (const Shot &s : kShots)
        if (wanted == QLatin1String(s.name))
            shot = &s;
    if (!shot || argc != 3) {
        std::fputs("usage: corvane-screenshots transfer|curves|table|jip|groups|quench FILE.bin\n", stderr);
        return 2;
    }
    QString error;
    SimulatedInstrumentOptions options;
    options.latencyPerReport = std::chrono::milliseconds(0);
    auto instrument = SimulatedInstrument::fromDataFile(QString::fromLocal8Bit(argv[2]), error, options);
    if (!instrument) {
        std::fprintf(stderr, "corvane-screenshots: %s\n", qPrintable(error));
        return 1;
    }
    // Its uploads are kept in a folder of its own, not among the user's.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    auto state = std::make_unique<AppState>();
    Windows windows(*state);
    auto backend = std::make_unique<SimulatedBackend>();
    backend->plug(instrument);
    windows.form1.hidController().setBackend(std::move(backend));
    windows.form1.show();

    Ui::TForm1 &transfer = *windows.form1.ui();
    Ui::TForm2 &viewer = *windows.form2.ui();
    when([&] { return transfer.BtnConn->isEnabled(); }, [&] {
        windows.form1.BtnConnClick();
        when([&] { return transfer.BtnTrans->isEnabled(); }, [&] {
            windows.form1.BtnTransClick();
            when([&] { return transfer.PBar1->maximum() > 0 && transfer.PBar1->value() == transfer.PBar1->maximum(); }, [&] {
                if (shot->page < 0)
                    return ready(windows.form1);
                windows.form1.BtnViewClick();
                // As clicks on the lines' boxes.
                QAbstractItemModel *lines = viewer.ChkListBox1->model();
                for (int line : shot->ticked)
                    lines->setData(lines->index(line, 0), Qt::Checked, Qt::CheckStateRole);
                viewer.PageControl1->setCurrentIndex(shot->page);
                if (shot->page == 2)
                    windows.form2.jipPage().chooseControl(shot->ticked.front());
                if (shot->name == std::string_view("groups")) {
                    // The sample data's three kinds of record as three treatments, as a
                    // loaded sample sheet assigns them.
                    JipGroupView &groups = windows.form2.jipPage().groupView();
                    windows.form2.jipPage().views()->setCurrentWidget(&groups);
                    SampleSheet sheet;
                    const char *names[] = {"对照", "对照", "对照", "干旱", "干旱", "盐胁迫", "盐胁迫"};
                    for (int i = 0; i < 7; ++i)
                        sheet.rows.push_back({uint16_t(i + 1), QString::fromUtf8(names[i]), i + 2});
                    groups.model().sheetLoaded(sheet, QStringLiteral("样品表.csv"));
                }
                ready(windows.form2);
            });
        });
    });
    return app.exec();
}
