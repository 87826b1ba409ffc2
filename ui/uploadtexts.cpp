// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uploadtexts.h"

#include "data/keptuploads.h"
#include "device/uploadprotocol.h"

#include <QCoreApplication>
#include <QDir>

namespace corvane::uploadtext {

// Every text uses the translation context uploadtext, so translations are looked up under that one
// name.
QString recordCount(uint32_t records)
{
    return QCoreApplication::translate("uploadtext", "仪器内部数据个数:") + QString::number(records);
}

QString announcementCut()
{
    return QCoreApplication::translate("uploadtext", "仪器数据超过8 MiB，只上传前8 MiB。");
}

QString timeOut()
{
    return QCoreApplication::translate("uploadtext", "通讯超时，请检查连接。");
}

QString timeLine(const QTime &t)
{
    // A 24-hour clock with leading zeros, for example 09:05:03.
    return t.toString(QStringLiteral("hh:mm:ss"));
}

QString completeLine(const QTime &t)
{
    return QStringLiteral(">>>>>>>") + timeLine(t);
}

QString busy()
{
    return QCoreApplication::translate("uploadtext", "正在与荧光仪通讯，请等待本次通讯结束。");
}

QString damaged(const UploadFailure &f)
{
    // With no batch fault the batches were fine but the header count disagrees, for example 10
    // records found against 12 announced.
    if (f.fault == BatchFault::None)
        return QCoreApplication::translate("uploadtext", "上传的数据已损坏：收到%1条记录，仪器报告%2条。数据未保存，请重新上传。")
            .arg(f.headersFound)
            .arg(f.headersAnnounced);
    // Batches count from 1 for the reader; the reports show where in the upload it was.
    const uint32_t batch = f.batchStart / 16 + 1;
    return QCoreApplication::translate("uploadtext", "上传的数据已损坏：第%1批（报告%2至%3）多次重传后仍有错误。数据未保存，请重新上传。")
        .arg(batch)
        .arg(f.batchStart + 1)
        .arg(f.batchStart + f.batchReports);
}

QString kept(const KeepResult &k, const QString &folder)
{
    switch (k.outcome) {
    case KeepResult::Outcome::Kept: return QCoreApplication::translate("uploadtext", "数据已保存到 %1").arg(QDir::toNativeSeparators(k.path));
    case KeepResult::Outcome::AlreadyKept:
        return QCoreApplication::translate("uploadtext", "数据与已保存的 %1 相同，未重复保存").arg(QDir::toNativeSeparators(k.path));
    // Failed, like any value the switch does not name, falls through to the message below.
    case KeepResult::Outcome::Failed: break;
    }
    // The failure names the folder passed in rather than k.path, together with the reason the keep
    // gave.
    return QCoreApplication::translate("uploadtext", "无法在 %1 保存数据副本（%2），请在“查  看”中用“保存所有数据”保存。")
        .arg(QDir::toNativeSeparators(folder), k.reason);
}

QString unkeptTitle()
{
    return QCoreApplication::translate("uploadtext", "上传的数据未保存");
}

QString unkeptQuestion()
{
    return QCoreApplication::translate("uploadtext", "上传的数据只在内存中，尚未保存到任何文件。放弃这些数据吗？");
}

} // namespace corvane::uploadtext
