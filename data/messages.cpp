// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/messages.h"

#include "data/filename.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace corvane {

// Zero stands for a short write with no errno. The common errno values get texts in the
// interface's language; any other falls back to strerror in the local encoding, which does not
// follow the interface language.
QString systemReasonText(int error)
{
    switch (error) {
    case 0: return QCoreApplication::translate("messages", "写入不完整");
    // EACCES and EPERM give the same text.
    case EACCES:
    case EPERM: return QCoreApplication::translate("messages", "没有权限");
    case ENOSPC: return QCoreApplication::translate("messages", "磁盘已满");
    case EDQUOT: return QCoreApplication::translate("messages", "磁盘配额已用完");
    case EROFS: return QCoreApplication::translate("messages", "文件系统是只读的");
    case ENAMETOOLONG: return QCoreApplication::translate("messages", "文件名太长");
    case ENOENT: return QCoreApplication::translate("messages", "文件夹不存在");
    case ENOTDIR: return QCoreApplication::translate("messages", "路径中有一项不是文件夹");
    case EISDIR: return QCoreApplication::translate("messages", "这是一个文件夹");
    default: break;
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

// Only ENOENT reads differently from a write failure; every other value goes through
// systemReasonText.
QString readReasonText(int error)
{
    if (error == ENOENT)
        return QCoreApplication::translate("messages", "文件不存在");
    return systemReasonText(error);
}

// Only the four load failures have a text; every other code gives an empty string.
QString loadErrorReasonText(FailureCode code)
{
    switch (code) {
    case FailureCode::CannotOpen: return QCoreApplication::translate("messages", "文件无法打开");
    case FailureCode::Empty: return QCoreApplication::translate("messages", "文件是空的");
    case FailureCode::NoMeasurements: return QCoreApplication::translate("messages", "文件中没有测量数据");
    case FailureCode::BadMarker: return QCoreApplication::translate("messages", "不是荧光仪数据文件（文件头标记不符）");
    default: break;
    }
    return {};
}

// Load and workbook failures name the file by displayName alone, the others by the full
// displayPath. The load cases use the untranslated "%1: %2" pattern, and only the reason inside it
// is translated.
QString failureText(const Failure &f)
{
    const QString path = displayPath(f.path);
    switch (f.code) {
    case FailureCode::CannotOpen:
    case FailureCode::Empty:
    case FailureCode::NoMeasurements:
    case FailureCode::BadMarker:
        return QStringLiteral("%1: %2").arg(displayName(f.path), loadErrorReasonText(f.code));
    case FailureCode::WriteFailed:
        return QCoreApplication::translate("messages", "无法写入文件 %1：%2").arg(path, systemReasonText(f.systemError));
    case FailureCode::WriteProtected:
        return QCoreApplication::translate("messages", "文件 %1 是写保护的，没有替换它").arg(path);
    case FailureCode::SameAsInput:
        return QCoreApplication::translate("messages", "输出文件 %1 就是输入文件 %2，没有写入任何内容").arg(path, displayPath(f.detail));
    case FailureCode::AmbiguousName:
        return QCoreApplication::translate("messages", "无法确定文件 %1：文件夹中有几个文件显示为这个名字").arg(path);
    // This text and the workbook pattern are not passed through translate, so they read the same
    // in both languages.
    case FailureCode::StandardOutput:
        return QStringLiteral("cannot write to standard output");
    case FailureCode::Workbook:
        return QStringLiteral("%1: %2").arg(displayName(f.path), f.detail);
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QString cliFailureText(const Failure &f)
{
    // Only WriteProtected gets the --force hint, since only that refusal can be overridden from
    // the command line.
    if (f.code == FailureCode::WriteProtected)
        return failureText(f) + QCoreApplication::translate("messages", "（加 --force 可替换）");
    return failureText(f);
}

QString openFailureText(const Failure &f)
{
    // The name is only the last path component. AmbiguousName keeps failureText's full path, and
    // every other code goes through loadErrorReasonText, which is empty for codes other than the
    // four load failures.
    const QString name = displayName(QFileInfo(f.path).fileName());
    if (f.code == FailureCode::AmbiguousName)
        return failureText(f);
    return QCoreApplication::translate("messages", "无法打开数据文件 %1：%2").arg(name, loadErrorReasonText(f.code));
}

QString jipTableNotSavedText(const QString &reason)
{
    // The heading ends in a newline so the reason given by the save stands on its own line; the
    // two picture texts below do the same.
    return QCoreApplication::translate("messages", "JIP参数表没有保存。\n") + reason;
}

QString vtPictureNotSavedText(const QString &reason)
{
    return QCoreApplication::translate("messages", "曲线图没有保存。\n") + reason;
}

QString radarPictureNotSavedText(const QString &reason)
{
    return QCoreApplication::translate("messages", "雷达图没有保存。\n") + reason;
}

QString pictureNotEncodedText(const QString &path)
{
    // Reuses the write-failure pattern with a fixed reason, so it reads like any other failed
    // write.
    return QCoreApplication::translate("messages", "无法写入文件 %1：%2").arg(displayPath(path), QCoreApplication::translate("messages", "图像无法编码"));
}

} // namespace corvane
