// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-demo [FILE.bin] [--latency-ms N] [--lang zh|en]: the program with a simulated instrument
// plugged in, holding FILE.bin (samples/demo.bin by default), so the upload can be
// tried without the hardware.
#include "app/infooptions.h"
#include "data/appstate.h"
#include "data/filename.h"
#include "sim/simulatedbackend.h"
#include "ui/languagechoice.h"
#include "ui/windows.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

// The current folder, then the installed copy (share/corvane beside bin/, wherever the
// prefix is), then the source tree of a build that was never installed.
QString defaultDataFile()
{
    const QString here = QStringLiteral("samples/demo.bin");
    if (QFileInfo::exists(here))
        return here;
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("../" CORVANE_DATA_SUBDIR "/demo.bin"));
    if (QFileInfo::exists(installed))
        return QDir::cleanPath(installed);
    return QStringLiteral(CORVANE_SOURCE_DIR "/samples/demo.bin");
}

const char kHelp[] = "usage: corvane-demo [FILE.bin] [--latency-ms N] [--lang zh|en]\n"
                     "The program with a simulated instrument plugged in that holds FILE.bin\n"
                     "(samples/demo.bin by default), to try the upload without the hardware.\n"
                     "  --latency-ms N  milliseconds per 64-byte report (default 1)\n"
                     "  --lang zh|en    Chinese or English windows, whatever the locale\n"
                     "  -h, --help      show this help and exit\n"
                     "  --version       show the version and exit\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int status = corvane::answerInfoOption("corvane-demo", kHelp, argc, argv); status >= 0)
        return status;
    QApplication app(argc, argv);
    QStringList args = corvane::namesFromArguments(argc, argv);
    // Before any window is built, so every window and dialog speaks the chosen language.
    QString langError;
    const std::optional<corvane::Language> language = corvane::startInterfaceLanguage(app, args, langError);
    if (!language) {
        std::fprintf(stderr, "corvane-demo: %s\n", qPrintable(langError));
        return 2;
    }
    corvane::SimulatedInstrumentOptions options;
    // A full-speed interrupt endpoint takes about 1 ms per report.
    options.latencyPerReport = std::chrono::milliseconds(1);
    const qsizetype latency = args.indexOf(QStringLiteral("--latency-ms"));
    if (latency >= 0 && latency + 1 < args.size()) {
        options.latencyPerReport = std::chrono::milliseconds(args[latency + 1].toInt());
        args.remove(latency, 2);
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(QLatin1Char('-')))) {
        std::fputs("usage: corvane-demo [FILE.bin] [--latency-ms N] [--lang zh|en]\n", stderr);
        return 2;
    }
    const QString file = args.isEmpty() ? defaultDataFile() : args[0];
    QString error;
    auto instrument = corvane::SimulatedInstrument::fromDataFile(file, error, options);
    if (!instrument) {
        std::fprintf(stderr, "corvane-demo: %s: %s\n", qPrintable(corvane::displayName(file)), qPrintable(error));
        return 1;
    }

    auto state = std::make_unique<corvane::AppState>();
    corvane::Windows windows(*state);
    auto backend = std::make_unique<corvane::SimulatedBackend>();
    backend->plug(instrument);
    windows.form1.hidController().setBackend(std::move(backend));
    corvane::addLanguageMenu(windows.form1, *language);
    corvane::addLanguageMenu(windows.form2, *language);
    windows.form1.show();
    return app.exec();
}
