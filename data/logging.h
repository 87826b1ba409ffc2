// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Logging categories, silent below warnings unless QT_LOGGING_RULES turns them on
// (e.g. QT_LOGGING_RULES="corvane.*.debug=true").
#include <QLoggingCategory>

namespace corvane {
Q_DECLARE_LOGGING_CATEGORY(lcData)
Q_DECLARE_LOGGING_CATEGORY(lcCli)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
} // namespace corvane
