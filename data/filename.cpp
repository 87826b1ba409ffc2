// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/filename.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace corvane {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isEscapedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// Length of the valid UTF-8 sequence at p (no overlongs, no surrogates, at most
// U+10FFFF), or 0 when the byte there starts none.
int validSequence(const unsigned char *p, qsizetype left, char32_t &cp)
{
    // Example: for E2 82 AC the lead gives 0x2, then (0x2<<6 | 0x02) = 0x82 and (0x82<<6 | 0x2C) =
    // 0x20AC; that is at least 0x800, so 3 is returned.
    const unsigned char b = p[0];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    int len = 0;
    char32_t min = 0;
    // C0 and C1 are left out because they could only start an overlong two-byte form.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1F;
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the bytes is invalid, so only its lead byte gets escaped.
    if (left < len)
        return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 gives 0, below the three-byte minimum, and ED A0 80 gives U+D800, a surrogate; both
    // return 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

QString nameFromNative(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        char32_t cp = 0;
        const int len = validSequence(p + i, n - i, cp);
        // Only the one bad byte is escaped and the next byte is read afresh: C3 28 becomes U+DCC3
        // followed by '('.
        if (len == 0) {
            out.append(QChar(char16_t(kEscapeBase + p[i])));
            ++i;
            continue;
        }
        const char32_t one[1] = {cp};
        out.append(QString::fromUcs4(one, 1));
        i += len;
    }
    return out;
}

QByteArray nativeName(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = name[i].unicode();
        // Each escaped unit goes back to its single byte, so any output of nameFromNative turns
        // back into the same bytes.
        if (isEscapedByte(c)) {
            out.append(char(c - kEscapeBase));
            continue;
        }
        qsizetype len = 1;
        // A surrogate pair is encoded together as one four-byte sequence, and i then skips its low
        // half.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(name[i + 1].unicode()))
            len = 2;
        // A lone surrogate outside the escape range has no bytes: toUtf8 writes U+FFFD.
        out.append(QStringView(name).mid(i, len).toUtf8());
        i += len - 1;
    }
    return out;
}

bool openForReading(const QString &path, QFile &file, int &systemError)
{
    // open(2) gets the exact bytes from nativeName. On success the descriptor is handed to QFile,
    // which closes it when it closes.
    const int fd = ::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        systemError = errno;
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // The handle is only QFile's once it opened.
        ::close(fd);
        systemError = 0;
        return false;
    }
    systemError = 0;
    return true;
}

QString displayName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // U+DCC3 shows as \xC3. The hex number always has two digits, since the byte is at least
        // 0x80.
        if (isEscapedByte(c.unicode()))
            out += QStringLiteral("\\x") + QString::number(unsigned(c.unicode() - kEscapeBase), 16).toUpper();
        else
            out += c;
    }
    return out;
}

QString displayPath(const QString &path)
{
    // String work only: QFileInfo would ask the disk with a lossy name.
    QString absolute = path;
    // A relative path is put under the working folder, held in the same escaped form. cleanPath
    // then drops . and .. as text.
    if (!QDir::isAbsolutePath(path))
        absolute = nameFromNative(QFile::encodeName(QDir::currentPath())) + QLatin1Char('/') + path;
    return displayName(QDir::cleanPath(absolute));
}

std::optional<QString> recoverDialogName(const QString &fromDialog)
{
    constexpr QChar kReplacement(0xFFFD);
    if (!fromDialog.contains(kReplacement))
        return fromDialog;
    // Components are rebuilt in order, so each folder listed uses the bytes already recovered for
    // the parts before it. An absolute path's empty first part makes the first folder /.
    const QStringList parts = fromDialog.split(QLatin1Char('/'));
    QString built;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (part.contains(kReplacement)) {
            const QByteArray folder = built.isEmpty() ? QByteArray(i == 0 ? "." : "/") : nativeName(built);
            int matches = 0;
            QString found;
            // A folder that cannot be opened gives no match, and the component stays as given.
            if (DIR *d = ::opendir(folder.constData())) {
                while (const dirent *e = ::readdir(d)) {
                    // The dialog decodes as QFile::decodeName does.
                    if (QFile::decodeName(e->d_name) == part) {
                        ++matches;
                        found = nameFromNative(e->d_name);
                    }
                }
                ::closedir(d);
            }
            if (matches > 1)
                return std::nullopt;
            if (matches == 1)
                part = found;
        }
        built += (i == 0 ? QString() : QStringLiteral("/")) + part;
    }
    return built;
}

QStringList namesFromArguments(int argc, const char *const *argv)
{
    QStringList names;
    // argv[0] is skipped.
    for (int i = 1; i < argc; ++i)
        names.append(nameFromNative(argv[i]));
    return names;
}

} // namespace corvane
