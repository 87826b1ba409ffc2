// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names are bytes on Linux, and not every name is UTF-8: a zip made on Windows
// leaves GBK names behind. The program holds a name as a QString in which every byte
// that is not part of valid UTF-8 stands as one lone surrogate U+DC80..U+DCFF (the
// scheme Python calls surrogateescape), so any name goes in and comes back out as the
// same bytes. Every open, stat or rename goes through nativeName().
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

class QFile;

namespace corvane {

// argv or readdir bytes → the name as the program holds it.
QString nameFromNative(QByteArrayView bytes);

// A program's words after its name, argv[1] to argv[argc - 1], each as nameFromNative
// holds it: QCoreApplication::arguments() would turn a byte that is not UTF-8 into
// U+FFFD, and a GBK file name given on the command line would then name no file.
QStringList namesFromArguments(int argc, const char *const *argv);

// The exact bytes to hand to the system.
QByteArray nativeName(const QString &name);

// Opens `path` by its bytes for reading into `file`. False when it could not:
// `systemError` is then the open's errno, or 0 when the system opened the file but
// QFile did not take the descriptor over.
bool openForReading(const QString &path, QFile &file, int &systemError);

// The name for a person to read: each byte that is not UTF-8 shown as \xHH, so two
// different names never look alike and none is replaced by another.
QString displayName(const QString &name);

// The absolute path (folder included) for messages, marked as displayName does.
QString displayPath(const QString &path);

// Qt's file dialog reads folders with a lossy decoder: a byte that is not UTF-8
// comes back as U+FFFD. This finds, component by component, the entry on the disk
// that the dialog showed. A component that matches no entry (a new name typed) stays
// as it is; one that matches several entries cannot be told apart: nullopt.
std::optional<QString> recoverDialogName(const QString &fromDialog);

} // namespace corvane
