// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program remembers between runs, in $XDG_CONFIG_HOME/corvane/corvane.conf:
// the recent files, the last folder of each file dialog and the colours chosen.
#include <QPoint>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

QSettings programSettings();

constexpr int kRecentFiles = 10;
QStringList recentFiles();
void rememberRecentFile(const QString &path);
void forgetRecentFiles();
// `item` first, without its earlier place, at most `max` entries.
QStringList withRecent(QStringList list, const QString &item, int max);

// The folder a file dialog last went to, by the dialog's key; empty the first time.
QString lastFolder(const QString &dialogKey);
void rememberFolder(const QString &dialogKey, const QString &folder);
// A save dialog's key from the name it proposes, the same in every language and on
// every day: "QX_20261213" and "SelQX_20261213" give "QX_" and "SelQX_", a P700
// export's "LEAF0007_P700" gives "_P700".
QString saveDialogKey(const QString &proposedName);

// The colours chosen in the colour dialog, latest first (red in the lowest byte).
constexpr int kRememberedColours = 16;
std::vector<uint32_t> rememberedColours();
void rememberColour(uint32_t colour);

// Where the user last put a window (its frame's top left), by the window's key.
std::optional<QPoint> rememberedPlace(const QString &windowKey);
void rememberPlace(const QString &windowKey, QPoint place);

} // namespace corvane
