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

// The choice as a small menu of `window` ("语言" with 中文 and English, each in its own
// language); choosing one remembers it, and choosing the other says when it applies.
QMenu *languageMenu(QWidget *window, Language current);

// Offers that menu on a right click anywhere on `window` that has no menu of its own,
// so the designed layout stays as it is.
void addLanguageMenu(QWidget &window, Language current);

} // namespace corvane
