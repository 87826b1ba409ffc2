// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktopsettings.h"

#include <QRegularExpression>

namespace corvane {

namespace {
// Keys inside the program's settings file. Recent files are stored as a string list, chosen
// colours as a list of unsigned integers.
const QString kRecentKey = QStringLiteral("files/recent");
const QString kColoursKey = QStringLiteral("colours/chosen");
} // namespace

// The same file as the JIP page's K time.
QSettings programSettings()
{
    // Each call opens a fresh QSettings for the same location, so a value written through one call
    // is read back by the next in the same process.
    return QSettings(QStringLiteral("corvane"), QStringLiteral("corvane"));
}

QStringList withRecent(QStringList list, const QString &item, int max)
{
    // Every earlier copy is dropped before prepending, so no path appears twice. For example, [a,
    // b, c] with b and max 2 gives [b, a].
    list.removeAll(item);
    list.prepend(item);
    while (list.size() > max)
        list.removeLast();
    return list;
}

QStringList recentFiles()
{
    // An absent key reads as an empty list.
    return programSettings().value(kRecentKey).toStringList();
}

void rememberRecentFile(const QString &path)
{
    programSettings().setValue(kRecentKey, withRecent(recentFiles(), path, kRecentFiles));
}

void forgetRecentFiles()
{
    // The key is removed outright, so recentFiles() returns an empty list afterwards.
    programSettings().remove(kRecentKey);
}

QString saveDialogKey(const QString &proposedName)
{
    // Every P700 export shares one key whatever its sample name. Other names lose only their
    // trailing digits.
    if (proposedName.endsWith(QStringLiteral("_P700")))
        return QStringLiteral("_P700");
    return QString(proposedName).remove(QRegularExpression(QStringLiteral("[0-9]+$")));
}

QString lastFolder(const QString &dialogKey)
{
    // Stored under "folders/" plus the key; an unknown key gives an empty string.
    return programSettings().value(QStringLiteral("folders/") + dialogKey).toString();
}

void rememberFolder(const QString &dialogKey, const QString &folder)
{
    programSettings().setValue(QStringLiteral("folders/") + dialogKey, folder);
}

std::vector<uint32_t> rememberedColours()
{
    std::vector<uint32_t> out;
    for (const QVariant &v : programSettings().value(kColoursKey).toList())
        out.push_back(v.toUInt());
    return out;
}

void rememberColour(uint32_t colour)
{
    // The new colour goes first. Older colours follow in their order, skipping copies of it, up to
    // 16 entries. For example, [A, B] with B chosen gives [B, A].
    QVariantList list{QVariant(colour)};
    for (uint32_t c : rememberedColours())
        if (c != colour && list.size() < kRememberedColours)
            list.append(QVariant(c));
    programSettings().setValue(kColoursKey, list);
}

std::optional<QPoint> rememberedPlace(const QString &windowKey)
{
    const QVariant v = programSettings().value(QStringLiteral("windows/") + windowKey);
    // An absent key gives a null variant, and so does a value that cannot convert to a point; both
    // leave the caller to choose a place.
    if (!v.canConvert<QPoint>() || v.isNull())
        return std::nullopt;
    return v.toPoint();
}

void rememberPlace(const QString &windowKey, QPoint place)
{
    programSettings().setValue(QStringLiteral("windows/") + windowKey, place);
}

} // namespace corvane
