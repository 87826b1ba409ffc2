// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace corvane {

QTranslator *installQtTranslations(QCoreApplication &app, Language language)
{
    if (language != Language::Chinese)
        return nullptr;
    // Parented to `app`, which then owns it; when the load or the install fails it is deleted at
    // once, so no unused translator stays among the application's children.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace corvane
