// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every file the program writes goes through a temporary file in the target folder,
// flushed to the disk, and an atomic rename, so a failed or killed write never
// destroys an existing file. A target that exists and is not a regular file (a
// device node, a FIFO) is written in place as a stream: replacing it would destroy it.
// A target the user may not write is kept unless the caller says to replace it, as
// `cp -f` would; a replaced file keeps its mode, and its group where the writer may set it.
#include "data/failure.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <sys/types.h>

class QIODevice;

namespace corvane {

// Temporary files are named "." + NAME + kTempFileTag + kTempRandomLength characters
// of [0-9a-z], beside NAME; NAME is cut short so the whole fits within NAME_MAX. One left
// by a killed write is removed by the next write of the same target.
inline constexpr char kTempFileTag[] = ".corvane-tmp-";
inline constexpr int kTempRandomLength = 12;

// The system call that puts bytes into the open file, as write(2): tests hand in one
// that fails the way a full disk does.
using WriteCall = std::function<ssize_t(int fd, const void *data, size_t size)>;

// Writes to the device and returns false on failure.
using Producer = std::function<bool(QIODevice &)>;

struct WriteOptions
{
    bool replaceProtected = false;  // corvane-cli --force
    bool createOnly = false;        // never replace: the name is taken only while nobody has it
    WriteCall writeCall;            // empty: write(2)
};

MaybeFailure writeFile(const QString &path, const Producer &produce, const WriteOptions &options = {});
MaybeFailure writeFile(const QString &path, QByteArrayView bytes, const WriteOptions &options = {});

// The same with the failure as its message (empty on success), for callers that only
// show it.
QString writeFileAtomically(const QString &path, QByteArrayView bytes);
QString writeFileAtomically(const QString &path, const Producer &produce);

// The message of a failed write: "无法写入文件 /full/path：reason".
QString writeFailureText(const QString &path, const QString &reason);

// The whole name (no folder, bytes as on the disk) of a temporary file of `targetName`
// with the given random part.
QByteArray tempFileName(QByteArrayView targetName, QByteArrayView randomPart);

// Whether `fileName` is exactly a name tempFileName() gives for `targetName`.
bool isTempFileOf(QByteArrayView fileName, QByteArrayView targetName);

// Like writeFile, but never replaces anything: a path that exists (or comes to exist
// while writing) is left alone, the call fails and `existed` says why.
QString writeNewFileAtomically(const QString &path, QByteArrayView bytes, bool *existed = nullptr);

bool isTempFileOf(const QString &fileName, const QString &targetName);

// Removes from `dir` the temporary files of `targetName` that a killed write left: only
// regular files of this user with one link, whose name matches exactly and that no live
// writer holds. Opens nothing that could block. Returns how many it removed.
int removeStaleTempFiles(const QByteArray &dir, QByteArrayView targetName);

} // namespace corvane
