// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/logging.h"

namespace corvane {
// Each category passes info messages and above by default; debug output needs QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcData, "corvane.data", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCli, "corvane.cli", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "corvane.ui", QtInfoMsg)
} // namespace corvane
