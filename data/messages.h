// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message about a file that the windows and corvane-cli show, composed here and
// nowhere else, so the interface's language is changed in this one file. Each names
// the file by its full path, marked where its bytes are not UTF-8.
#include "data/failure.h"

#include <QString>

namespace corvane {

// Why the system refused, in the interface's language for the common cases.
QString systemReasonText(int error);

// The same for a file that was to be read: a missing file is named as such, where a
// write's ENOENT can only mean a missing folder.
QString readReasonText(int error);

// A failure as one line: "无法写入文件 /full/path：磁盘已满".
QString failureText(const Failure &failure);

// corvane-cli's line: the same, plus how to go on where the command line offers a way.
QString cliFailureText(const Failure &failure);

// The window's open button: "无法打开数据文件 NAME：reason".
QString openFailureText(const Failure &failure);

// The JIP page's table save.
QString jipTableNotSavedText(const QString &reason);

// The JIP page's pictures, with the reason their save gave.
QString vtPictureNotSavedText(const QString &reason);
QString radarPictureNotSavedText(const QString &reason);

// The chart's picture when the image could not be encoded, on `path`.
QString pictureNotEncodedText(const QString &path);

// A data file's load error alone, as the list shows it.
QString loadErrorReasonText(FailureCode code);

} // namespace corvane
