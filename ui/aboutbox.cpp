// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/aboutbox.h"

#include "corvane/version.h"

#include <QCoreApplication>

namespace corvane {

// Looks up the title in the "corvane::AboutBox" translation context, so a loaded translation
// replaces the source text.
QString aboutTitle()
{
    return QCoreApplication::translate("corvane::AboutBox", "关于 Corvane Desktop");
}

QString aboutText()
{
    // The version and homepage each appear twice, in the citation and in the paragraphs below, so
    // both are converted from the Latin-1 program constants once.
    const QString version = QString::fromLatin1(kProgramVersion);
    const QString homepage = QString::fromLatin1(kProgramHomepage);
    // A two-argument arg() fills %1 and %2 in one pass, so a % inside the version text is not
    // substituted again.
    const QString citation = QStringLiteral("Corvane Desktop developers (2026). <i>Corvane Desktop</i> (version %1) "
                                            "[software]. %2")
                                 .arg(version, homepage);
    return QStringLiteral("<p><b>%1</b> %2</p>").arg(QString::fromLatin1(kProgramName), version)
           + QStringLiteral("<p>%1</p>").arg(QCoreApplication::translate("corvane::AboutBox", "荧光仪数据上传、查看与分析程序。"))
           + QStringLiteral("<p>%1 %2<br>%3</p>")
                 .arg(QCoreApplication::translate("corvane::AboutBox", "许可证："), QString::fromLatin1(kProgramLicence),
                      QCoreApplication::translate("corvane::AboutBox", "本程序是自由软件：您可以依据 GNU 通用公共许可证第 3 版或（由您选择）任何更新的版本再分发和修改它。"))
           + QStringLiteral("<p>%1<br>%2</p>").arg(QCoreApplication::translate("corvane::AboutBox", "如果本程序对您的研究有帮助，请引用："), citation)
           + QStringLiteral("<p><a href=\"%1\">%1</a><br>%2</p>").arg(homepage, QString::fromLatin1(kProgramCopyright));
}

} // namespace corvane
