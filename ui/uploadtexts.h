// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the transfer window's status box shows about the link, in one place.
#include <QString>
#include <QTime>

namespace corvane {
struct KeepResult;
struct UploadFailure;
}

namespace corvane::uploadtext {

QString recordCount(uint32_t records);          // 仪器内部数据个数:12
QString announcementCut();                      // more than the buffer holds
QString timeOut();                              // 通讯超时，请检查连接。
QString timeLine(const QTime &t);               // 14:03:27
QString completeLine(const QTime &t);           // >>>>>>>14:03:27
QString busy();                                 // a button pressed during an exchange
QString damaged(const UploadFailure &failure);  // names the batch, says nothing was saved
QString kept(const KeepResult &kept, const QString &folder);
// Asked before the data of an upload that is neither saved nor kept would be dropped.
QString unkeptTitle();
QString unkeptQuestion();

} // namespace corvane::uploadtext
