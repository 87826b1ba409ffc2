// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/keptuploads.h"

#include "data/datafile.h"
#include "data/filewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>

namespace corvane {

QString keptUploadsFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/corvane/uploads"));
}

QString keptUploadName(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + QStringLiteral(".bin");
}

namespace {

// Compares sizes first, so only a file that could be equal is read.
QString fileWithBytes(const QDir &dir, const QByteArray &bytes)
{
    // Only *.bin regular files are checked, in name order, so the first equal file by name is the
    // one reported. A file that cannot be opened counts as different.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : files) {
        if (info.size() != bytes.size())
            continue;
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
            return info.filePath();
    }
    return {};
}

} // namespace

KeepResult keepUpload(const QString &folder, const QByteArray &file, const QDateTime &at)
{
    KeepResult r;
    QDir dir(folder);
    // mkpath creates the folder and any missing parents, and it also succeeds when the folder
    // already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        r.reason = QCoreApplication::translate("messages", "无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder));
        return r;
    }
    if (const QString same = fileWithBytes(dir, file); !same.isEmpty()) {
        r.outcome = KeepResult::Outcome::AlreadyKept;
        r.path = same;
        return r;
    }
    // This is the name without .bin, so later names for the same second become base_2.bin and so
    // on up to base_999.bin.
    const QString base = keptUploadName(at).chopped(4);
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? base + QStringLiteral(".bin") : base + QStringLiteral("_%1.bin").arg(n);
        bool existed = false;
        const QString error = writeNewFileAtomically(dir.filePath(name), file, &existed);
        if (error.isEmpty()) {
            r.outcome = KeepResult::Outcome::Kept;
            r.path = dir.filePath(name);
            return r;
        }
        // existed means the name was taken, so the next number is tried. Any other failure ends
        // the search with its message.
        if (!existed) {
            r.reason = error;
            return r;
        }
    }
    // All 999 names were taken, and the failure is reported on the first one.
    r.reason = writeFailureText(dir.filePath(base + QStringLiteral(".bin")), QCoreApplication::translate("messages", "文件名已用完"));
    return r;
}

QByteArray uploadFileBytes(const QByteArray &body, uint32_t versionMarker)
{
    // Version-0 data is saved bare, with no header.
    return versionMarker != 0 ? fileHeader() + body : body;
}

UploadSaveResult saveUpload(const UploadSaveRequest &request)
{
    UploadSaveResult r;
    const QByteArray file = uploadFileBytes(request.body, request.versionMarker);
    // Side by side: each write waits mostly for its flush to the disk.
    std::future<KeepResult> kept;
    if (!request.keptFolder.isEmpty())
        kept = std::async(std::launch::async, [&] { return keepUpload(request.keptFolder, file, request.at); });
    // The tmp copy is written on this thread meanwhile; an empty tmpError means that write
    // succeeded.
    r.tmpError = writeFileAtomically(request.tmpPath, file);
    if (kept.valid())
        r.kept = kept.get();
    return r;
}

} // namespace corvane
