// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of the two languages the windows show: --lang, else the one chosen in a window
// before (kept in the program's settings), else the system's. A choice made in a window
// applies from the next start, since texts already shown (the status box) cannot follow.
#include "data/language.h"

#include <optional>

class QApplication;
class QMenu;
class QWidget;

namespace corvane {

std::optional<Language> rememberedLanguage();
void rememberLanguage(Language language);

Language startLanguage(std::optional<Language> fromArguments);

// The program's texts and Qt's own, installed before any window is built.
void installInterfaceLanguage(QApplication &app, Language language);

// A program's start: --lang taken out of `args`, the language chosen as startLanguage
// does and installed. Nullopt, with the reason in `error`, when --lang is wrong.
std::optional<Language> startInterfaceLanguage(QApplication &app, QStringList &args, QString &error);

// The choice as a small menu of `window` ("语言" with 中文 and English, each in its own
// language); choosing one remembers it, and choosing the other says when it applies.
QMenu *languageMenu(QWidget *window, Language current);

// Offers that menu on a right click anywhere on `window` that has no menu of its own,
// so the designed layout stays as it is.
void addLanguageMenu(QWidget &window, Language current);

} // namespace corvane
