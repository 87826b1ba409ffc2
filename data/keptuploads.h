// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every complete, checked upload is kept as a data file of its own, so the next upload
// (which replaces tmp.bin) or a closed program cannot lose a day's measurements.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace corvane {

// Rewritten in the current folder after every complete upload.
inline constexpr char kUploadFileName[] = "tmp.bin";

// $XDG_DATA_HOME/corvane/uploads, or ~/.local/share/corvane/uploads when it is unset or
// not absolute (as the XDG base directory rules say).
QString keptUploadsFolder();

// "2026-12-13_040501.bin"
QString keptUploadName(const QDateTime &at);

struct KeepResult
{
    enum class Outcome { Kept, AlreadyKept, Failed };
    Outcome outcome = Outcome::Failed;
    QString path;    // the new file, or the one already holding these bytes
    QString reason;  // when it failed: why, for the status box
};

// Writes `file` (a whole data file) under `folder`, creating the folder. A file there
// with the same bytes means it is kept already; a name in use gets "_2", "_3" … behind
// the time, since a kept upload is never overwritten.
KeepResult keepUpload(const QString &folder, const QByteArray &file, const QDateTime &at);

// Everything a complete upload writes, handed to a worker thread by value.
struct UploadSaveRequest
{
    QByteArray body;             // 64 bytes per report
    uint32_t versionMarker = 0;  // a header only for current-version data, as tmp.bin always had
    QString tmpPath;             // tmp.bin
    QString keptFolder;          // empty: no kept copy
    QDateTime at;
};

struct UploadSaveResult
{
    QString tmpError;  // empty when tmp.bin was written
    KeepResult kept;
};

// The data file of the upload: tmp.bin, then the kept copy with the same bytes.
QByteArray uploadFileBytes(const QByteArray &body, uint32_t versionMarker);
UploadSaveResult saveUpload(const UploadSaveRequest &request);

} // namespace corvane
