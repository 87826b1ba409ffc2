// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plotcommand.h"

#include "data/language.h"

#include <QApplication>

namespace corvane::cli {

// An existing application is reused, because Qt allows only one. Otherwise the offscreen platform
// is set before QApplication is built, since the platform is chosen at construction, unless
// QT_QPA_PLATFORM is already set. gui lives until runPlot returns.
int plotMain(AppArgs app, const ParsedArgs &args)
{
    if (QCoreApplication::instance())
        return runPlot(args);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication gui(app.argc, app.argv);
    installLanguage(gui, systemLanguage());
    return runPlot(args);
}

} // namespace corvane::cli
