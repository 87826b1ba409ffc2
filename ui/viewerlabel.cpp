// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/viewerlabel.h"

#include "data/recordindex.h"

#include <QCoreApplication>

namespace corvane {

// Uses the viewer form's TForm2 context; when the file was cut, the note names how many blocks
// were read.
QString openedFileLabel(const QString &fileName, const LoadResult &loaded)
{
    QString text = QCoreApplication::translate("TForm2", "查看文件:") + fileName + QCoreApplication::translate("TForm2", "   数据个数:") + QString::number(loaded.recordCount);
    if (loaded.truncated)
        text += QCoreApplication::translate("TForm2", "   （文件过大，只读入前%1个数据块，其余部分已忽略）").arg(loaded.blockCount);
    return text;
}

QString leftOutNote(int leftOut)
{
    // Shows the kMaxListed constant as the count listed, and leftOut as the number of records
    // beyond it.
    return QCoreApplication::translate("TForm2", "   （列表只显示前%1个，另有%2个未列出）").arg(kMaxListed).arg(leftOut);
}

} // namespace corvane
