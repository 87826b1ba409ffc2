// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's ways in besides "打  开": a file named on the command line, a file
// dropped onto the window, the recent files under the button's context menu.
#include "ui/unit2.h"

#include "data/filename.h"
#include "ui/desktopsettings.h"
#include "ui_Unit2.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>

namespace corvane {

void TForm2::openFile(const QString &path)
{
    if (m_fileJobs.busy() || !mayDropUpload())
        return;
    loadAside(path);
}

QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls()[0].isLocalFile())
        return {};
    // The URL carries the name's bytes percent-encoded; toLocalFile() would decode them as
    // UTF-8, and a GBK name would then name no file.
    const QByteArray bytes = QByteArray::fromPercentEncoding(mime->urls()[0].path(QUrl::FullyEncoded).toLatin1());
    struct stat st {};
    if (::stat(bytes.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return nameFromNative(bytes);
}

FileDrop::FileDrop(TForm2 &viewer) : QObject(&viewer), m_viewer(viewer)
{
    viewer.setAcceptDrops(true);
    viewer.installEventFilter(this);
}

bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_viewer)
        return false;
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto *drag = static_cast<QDropEvent *>(event);
        if (droppedFile(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = droppedFile(drop->mimeData());
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        m_viewer.openFile(path);
        return true;
    }
    return false;
}

QMenu *recentFilesMenu(QWidget *parent, const QStringList &files, const std::function<void(const QString &)> &open)
{
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *heading = menu->addAction(QCoreApplication::translate("corvane::RecentFiles", "最近打开的文件"));
    heading->setEnabled(false);
    for (const QString &file : files) {
        QAction *a = menu->addAction(displayName(QFileInfo(file).fileName()));
        a->setToolTip(displayPath(file));
        a->setData(file);
        QObject::connect(a, &QAction::triggered, parent, [open, file] { open(file); });
    }
    if (files.isEmpty())
        menu->addAction(QCoreApplication::translate("corvane::RecentFiles", "（无）"))->setEnabled(false);
    else {
        menu->addSeparator();
        QObject::connect(menu->addAction(QCoreApplication::translate("corvane::RecentFiles", "清除列表")),
                         &QAction::triggered, parent, [] { forgetRecentFiles(); });
    }
    return menu;
}

void installRecentFiles(TForm2 &viewer)
{
    // The button's own click stays the designed one; the list is its context menu
    // (right click, the menu key or Shift+F10).
    QPushButton *open = viewer.ui()->BtnOpen;
    open->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(open, &QWidget::customContextMenuRequested, &viewer, [&viewer, open](const QPoint &pos) {
        recentFilesMenu(&viewer, recentFiles(), [&viewer](const QString &f) { viewer.openFile(f); })
            ->popup(open->mapToGlobal(pos));
    });
}

} // namespace corvane
