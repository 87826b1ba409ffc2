// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qtdialogs.h"

#include "charts/linecolour.h"
#include "data/filename.h"
#include "data/messages.h"
#include "data/keptuploads.h"
#include "ui/desktopsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeView>
#include <QUrl>

namespace corvane {

QString datedFileName(const QString &prefix)
{
    return prefix + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

QString applyDefaultExtension(const QString &path, const QString &ext)
{
    if (ext.isEmpty() || path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + ext;
}

QStringList qtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        out << (parts[i] == parts[i + 1] ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    if (parts.size() == 1 && !parts[0].isEmpty())
        out << parts[0];
    return out;
}

namespace {

// Qt's own dialog gives its detail columns fixed widths that cut the type and the date:
// those take the width of their texts and the name column the rest. A native dialog
// has no such view and is left as it is.
void fitDetailColumns(QFileDialog &fd)
{
    auto *tree = fd.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView *header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < header->count(); ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
}

// What every save dialog starts with: its types with the chosen one selected, the
// proposed name and extension, and the folder this kind of file was last saved in.
void setUpSaveDialog(QFileDialog &fd, const SaveDialogState &dlg, const QStringList &filters, const QString &folderKey)
{
    fd.setAcceptMode(QFileDialog::AcceptSave);
    fd.setFileMode(QFileDialog::AnyFile);
    fd.setOption(QFileDialog::DontUseNativeDialog);
    fd.setNameFilters(filters);
    if (dlg.FilterIndex >= 1 && dlg.FilterIndex <= filters.size())
        fd.selectNameFilter(filters[dlg.FilterIndex - 1]);
    fd.setDefaultSuffix(dlg.DefaultExt);
    if (const QString folder = lastFolder(folderKey); !folder.isEmpty() && QFileInfo(folder).isDir())
        fd.setDirectory(folder);
    fd.selectFile(dlg.FileName);
    fitDetailColumns(fd);
}

} // namespace

bool QtDialogProvider::execSave(QFileDialog &fd, SaveDialogState &dlg, const QStringList &filters, const QString &folderKey)
{
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty())
        return false;
    if (!takeChosenName(fd.selectedFiles().constFirst(), dlg.Title, dlg.FileName))
        return false;
    rememberFolder(folderKey, QFileInfo(dlg.FileName).absolutePath());
    dlg.FilterIndex = int(filters.indexOf(fd.selectedNameFilter())) + 1;
    return true;
}

bool QtDialogProvider::takeChosenName(const QString &fromDialog, const QString &title, QString &name)
{
    // The dialog lists a name that is not UTF-8 with U+FFFD: the file on the disk is found again.
    const std::optional<QString> recovered = recoverDialogName(fromDialog);
    if (!recovered) {
        showError(title, failureText(Failure{FailureCode::AmbiguousName, fromDialog, 0, {}}));
        return false;
    }
    name = *recovered;
    return true;
}

bool QtDialogProvider::runSave(SaveDialogState &dlg, const std::function<void(int)> &typeChange)
{
    QFileDialog fd(m_parent, dlg.Title);
    const QStringList filters = qtNameFilters(dlg.Filter);
    // Each export starts where it last saved.
    const QString key = saveDialogKey(dlg.FileName);
    setUpSaveDialog(fd, dlg, filters, key);
    QObject::connect(&fd, &QFileDialog::filterSelected, &fd, [&](const QString &f) {
        if (typeChange)
            typeChange(int(filters.indexOf(f)) + 1);
        fd.setDefaultSuffix(dlg.DefaultExt);
    });
    return execSave(fd, dlg, filters, key);
}

bool QtDialogProvider::runFigureSave(SaveDialogState &dlg, FigureOptions &options)
{
    QFileDialog fd(m_parent, dlg.Title);
    const QStringList filters = qtNameFilters(dlg.Filter);
    const QString key = saveDialogKey(dlg.FileName);
    setUpSaveDialog(fd, dlg, filters, key);
    // Each type brings its extension, so a name typed without one gets the type's.
    QObject::connect(&fd, &QFileDialog::filterSelected, &fd, [&](const QString &f) {
        const QString pattern = dlg.Filter.split(QLatin1Char('|')).value(2 * filters.indexOf(f) + 1);
        fd.setDefaultSuffix(pattern.section(QLatin1Char('.'), -1));
    });

    // The options sit below the file list, in the dialog's own grid.
    auto *panel = new QGroupBox(QCoreApplication::translate("QtDialogProvider", "图片选项"), &fd);
    auto *form = new QFormLayout(panel);
    auto *width = new QDoubleSpinBox(panel);
    width->setRange(20, 1000);
    width->setDecimals(0);
    width->setSuffix(QStringLiteral(" mm"));
    width->setValue(options.widthMm);
    auto *dpi = new QSpinBox(panel);
    dpi->setRange(50, 2400);
    dpi->setSuffix(QStringLiteral(" dpi"));
    dpi->setValue(options.dpi);
    auto *palette = new QComboBox(panel);
    palette->addItem(QCoreApplication::translate("QtDialogProvider", "色盲友好 (Okabe–Ito)"));
    palette->addItem(QCoreApplication::translate("QtDialogProvider", "列表颜色"));
    palette->setCurrentIndex(options.palette == FigurePalette::List ? 1 : 0);
    auto *legend = new QCheckBox(QCoreApplication::translate("QtDialogProvider", "图例"), panel);
    legend->setChecked(options.legend);
    form->addRow(QCoreApplication::translate("QtDialogProvider", "宽度"), width);
    form->addRow(QCoreApplication::translate("QtDialogProvider", "分辨率 (PNG)"), dpi);
    form->addRow(QCoreApplication::translate("QtDialogProvider", "颜色"), palette);
    form->addRow(QString(), legend);
    if (auto *grid = qobject_cast<QGridLayout *>(fd.layout()))
        grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
    else
        fd.layout()->addWidget(panel);

    if (!execSave(fd, dlg, filters, key))
        return false;
    options.widthMm = width->value();
    options.dpi = dpi->value();
    options.palette = palette->currentIndex() == 1 ? FigurePalette::List : FigurePalette::OkabeIto;
    options.legend = legend->isChecked();
    return true;
}

bool QtDialogProvider::runOpen(const QString &title, const QString &filter, QString &fileName)
{
    QFileDialog fd(m_parent, title);
    fd.setAcceptMode(QFileDialog::AcceptOpen);
    fd.setFileMode(QFileDialog::ExistingFile);
    fd.setNameFilters(qtNameFilters(filter));
    // The kept uploads are one click away, wherever the dialog starts.
    if (const QString kept = keptUploadsFolder(); QFileInfo(kept).isDir())
        fd.setSidebarUrls(fd.sidebarUrls() << QUrl::fromLocalFile(kept));
    const QString key = QStringLiteral("open");
    if (const QString folder = lastFolder(key); !folder.isEmpty() && QFileInfo(folder).isDir())
        fd.setDirectory(folder);
    fitDetailColumns(fd);
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty())
        return false;
    if (!takeChosenName(fd.selectedFiles().constFirst(), title, fileName))
        return false;
    rememberFolder(key, QFileInfo(fileName).absolutePath());
    return true;
}

bool QtDialogProvider::runColour(uint32_t &colour)
{
    // The colours chosen before, in this run or an earlier one, are offered as custom colours.
    const std::vector<uint32_t> chosen = rememberedColours();
    for (int i = 0; i < QColorDialog::customCount() && size_t(i) < chosen.size(); ++i)
        QColorDialog::setCustomColor(i, toQColor(chosen[size_t(i)]));
    const QColor c = QColorDialog::getColor(toQColor(colour), m_parent);
    if (!c.isValid())
        return false;
    colour = fromQColor(c);
    rememberColour(colour);
    return true;
}

void QtDialogProvider::showError(const QString &title, const QString &text)
{
    QMessageBox::warning(m_parent, title, text);
}

bool QtDialogProvider::confirm(const QString &title, const QString &text)
{
    return QMessageBox::question(m_parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void QtDialogProvider::showAbout(const QString &title, const QString &text)
{
    // Over the window the user pressed F1 in: the transfer window too, while the viewer is hidden.
    QWidget *over = QApplication::activeWindow();
    QMessageBox::about(over ? over : m_parent, title, text);
}

} // namespace corvane
