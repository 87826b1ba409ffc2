// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (file and colour dialogs, message-box buttons) in the interface's language.
#include "data/language.h"

class QCoreApplication;
class QTranslator;

namespace corvane {

// Chinese loads Qt's Simplified Chinese texts; English needs none, being Qt's own. Returns
// the installed translator, owned by `app`, or nullptr when there is none to install or
// Qt's translations are not on the system.
QTranslator *installQtTranslations(QCoreApplication &app, Language language);

} // namespace corvane
