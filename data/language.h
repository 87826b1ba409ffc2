// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface's two languages. Chinese is the source text everywhere; English comes
// from translations/corvane_en.ts. What the program writes to files never changes with it.
#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;
class QTranslator;

namespace corvane {

enum class Language { Chinese, English };

// The language of a locale name as LC_ALL/LC_MESSAGES/LANG give it: Chinese for zh_*
// and for C/POSIX or none (the interface as designed), English for every other one.
Language languageForLocaleName(const QString &name);

// The system's choice: the first of LC_ALL, LC_MESSAGES, LANG that is set, as the C
// library would take it for messages.
Language systemLanguage();

// "zh" or "en", as --lang and the settings spell it.
QString languageCode(Language language);
std::optional<Language> languageFromCode(const QString &code);

// Takes "--lang CODE" or "--lang=CODE" out of `args`. Nothing there: no value, no error.
// A missing or unknown code: `error` says so.
std::optional<Language> takeLanguageArgument(QStringList &args, QString &error);

// Installs the program's English texts on `app` and returns them, owned by `app`.
// Chinese needs none; nullptr too when the translation file is not found, and the
// texts then stay Chinese.
QTranslator *installLanguage(QCoreApplication &app, Language language);

} // namespace corvane
