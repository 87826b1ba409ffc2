// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files a test hands the program, what the program wrote read back, and GBK bytes
// spelled as UTF-8 in the source.
#include "data/gbk.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::test {

// Writes the bytes as `name` in the directory and returns its path.
inline QString writeTemp(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// The whole file, or nothing when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray gbk(const char *utf8)
{
    return toGbk(QString::fromUtf8(utf8));
}

} // namespace corvane::test
