// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

namespace corvane {

// Goes by prefix only: an empty name, "C", "POSIX" and any "C." name such as "C.UTF-8" give
// Chinese, as does "zh_CN.UTF-8"; "en_US.UTF-8" or "de_DE" give English.
Language languageForLocaleName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX")
        || name.startsWith(QLatin1String("C.")) || name.startsWith(QLatin1String("zh")))
        return Language::Chinese;
    return Language::English;
}

Language systemLanguage()
{
    // LC_ALL wins over LC_MESSAGES, which wins over LANG; a variable set to an empty string counts
    // as unset, so LC_ALL="" with LANG=en_US gives English.
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(var);
        if (!value.isEmpty())
            return languageForLocaleName(value);
    }
    // With none of the three set, the result matches what languageForLocaleName gives for an empty
    // name.
    return Language::Chinese;
}

QString languageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}

std::optional<Language> languageFromCode(const QString &code)
{
    if (code == QLatin1String("zh"))
        return Language::Chinese;
    if (code == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

std::optional<Language> takeLanguageArgument(QStringList &args, QString &error)
{
    std::optional<Language> chosen;
    // i advances only past other words; after a removal the same index holds the next word and is
    // checked again, so every --lang is taken out and the last good one wins:
    // {"--lang","zh","--lang=en"} ends as English with an empty list.
    for (qsizetype i = 0; i < args.size();) {
        QString code;
        qsizetype words = 0;
        if (args[i] == QLatin1String("--lang")) {
            // A trailing "--lang" with nothing behind it removes only itself and leaves the code
            // empty, which languageFromCode rejects.
            words = i + 1 < args.size() ? 2 : 1;
            code = words == 2 ? args[i + 1] : QString();
        } else if (args[i].startsWith(QLatin1String("--lang="))) {
            words = 1;
            code = args[i].mid(7);
        } else {
            ++i;
            continue;
        }
        args.remove(i, words);
        chosen = languageFromCode(code);
        // The first bad code ends the walk, so any later --lang words stay in args.
        if (!chosen) {
            error = QStringLiteral("--lang takes zh or en");
            return std::nullopt;
        }
    }
    return chosen;
}

namespace {

// Installed beside bin/ as share/corvane/translations; a build that was never installed
// finds the files lrelease made in its own tree.
QString translationsFolder()
{
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("../" CORVANE_TRANSLATIONS_SUBDIR));
    // Only corvane_en.qm is probed, since English is the only translation this code loads.
    if (QFileInfo::exists(installed + QStringLiteral("/corvane_en.qm")))
        return installed;
    return QStringLiteral(CORVANE_TRANSLATIONS_BUILD_DIR);
}

} // namespace

QTranslator *installLanguage(QCoreApplication &app, Language language)
{
    if (language == Language::Chinese)
        return nullptr;
    // With app as parent the translator lives as long as app; when loading or installing fails it
    // is deleted at once, so nothing stays attached to app.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("corvane_en"), translationsFolder())
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace corvane
