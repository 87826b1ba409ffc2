// SPDX-License-Identifier: GPL-3.0-or-later
// Corvane Desktop: the transfer window first; the viewer is reached from it.
// corvane FILE.bin opens that data file straight in the viewer.
#include "app/infooptions.h"
#include "data/appstate.h"
#include "data/filename.h"
#include "device/hidapibackend.h"
#include "ui/languagechoice.h"
#include "ui/windows.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

const char kHelp[] = "usage: corvane [--lang zh|en] [FILE.bin]\n"
                     "Uploads the measurements of the Corvane-K300/K310 fluorescence meter and shows them.\n"
                     "With FILE.bin, opens that data file straight in the viewer.\n"
                     "  --lang zh|en  Chinese or English windows, whatever the locale\n"
                     "  -h, --help  show this help and exit\n"
                     "  --version   show the version and exit\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int status = corvane::answerInfoOption("corvane", kHelp, argc, argv); status >= 0)
        return status;
    QApplication app(argc, argv);
    // Qt has taken its own options (-platform, -style) out of argv; what is left is ours.
    QStringList args = corvane::namesFromArguments(argc, argv);
    // Before any window is built, so every window and dialog speaks the chosen language.
    QString langError;
    const std::optional<corvane::Language> language = corvane::startInterfaceLanguage(app, args, langError);
    if (!language) {
        std::fprintf(stderr, "corvane: %s\n", qPrintable(langError));
        return 2;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(QLatin1Char('-')))) {
        std::fputs("usage: corvane [--lang zh|en] [FILE.bin]\n", stderr);
        return 2;
    }
    try {
        auto state = std::make_unique<corvane::AppState>();
        corvane::Windows windows(*state);
        windows.form1.hidController().setBackend(std::make_unique<corvane::HidapiBackend>());
        corvane::addLanguageMenu(windows.form1, *language);
        corvane::addLanguageMenu(windows.form2, *language);
        if (args.isEmpty()) {
            windows.form1.show();
        } else {
            // Straight to the viewer; the transfer window stays hidden, as after "查  看".
            windows.form2.show();
            windows.form2.openFile(QFileInfo(args[0]).absoluteFilePath());
        }
        app.exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Corvane"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Corvane"), QString());
    }
    return 0;
}
