// Corvane Desktop: the transfer window first; the viewer is reached from it.
// corvane FILE.bin opens that data file straight in the viewer.
#include "app/infooptions.h"
#include "data/appstate.h"
#include "device/hidapibackend.h"
#include "ui/qttranslations.h"
#include "ui/windows.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

const char kHelp[] = "usage: corvane [FILE.bin]\n"
                     "Uploads the measurements of the Corvane-K300/K310 fluorescence meter and shows them.\n"
                     "With FILE.bin, opens that data file straight in the viewer.\n"
                     "  -h, --help  show this help and exit\n"
                     "  --version   show the version and exit\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int status = corvane::answerInfoOption("corvane", kHelp, argc, argv); status >= 0)
        return status;
    QApplication app(argc, argv);
    // Qt has taken its own options (-platform, -style) out; what is left is ours.
    const QStringList args = app.arguments().mid(1);
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(QLatin1Char('-')))) {
        std::fputs("usage: corvane [FILE.bin]\n", stderr);
        return 2;
    }
    // Before any window is built, so every dialog speaks Chinese.
    corvane::installQtTranslations(app);
    try {
        auto state = std::make_unique<corvane::AppState>();
        corvane::Windows windows(*state);
        windows.form1.hidController().setBackend(std::make_unique<corvane::HidapiBackend>());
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
