// SPDX-License-Identifier: GPL-3.0-or-later
// The real Qt dialogs as the program runs them, answered from timers.
#include "ui/desktopsettings.h"
#include "ui/qtdialogs.h"
#include "ui/qttranslations.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QSpinBox>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;

namespace {

// Runs `answer` on the dialog once it is the modal window on top.
void whenModal(std::function<void(QWidget *)> answer)
{
    // The timer has no parent so it outlives this function, and it polls every 10 ms instead of
    // firing once. The dialog becomes the active modal widget only after the code that runs it
    // starts, which is after whenModal has returned.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer)] {
        // Polling ends at the first tick on which any modal widget exists, whatever its type.
        // Callers check the type themselves with qobject_cast and an assertion.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stop and schedule deletion before calling answer. The answer may open a nested
            // modal, such as the overwrite question, and block in that modal's event loop; a
            // still-running timer would then hand the same dialog over again. deleteLater is used
            // because this lambda is running inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

class QtDialogs : public ::testing::Test
{
protected:
    // A null translator means the Qt translations could not be installed. Tests that need Chinese
    // text assert on it first, so they report that cause instead of failing on odd strings.
    void SetUp() override { translator = installQtTranslations(*QCoreApplication::instance(), Language::Chinese); }
    void TearDown() override
    {
        // The translator is removed from the application only if it was installed. Deleting a null
        // pointer does nothing.
        if (translator)
            QCoreApplication::removeTranslator(translator);
        delete translator;
    }

    QTranslator *translator = nullptr;
    // Google Test builds a new fixture object for each test, so every test gets its own empty
    // temporary folder, removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(QtDialogs, SaveAsksInChineseBeforeReplacingAFile)
{
    ASSERT_NE(translator, nullptr) << "Qt's Chinese translations (qt6-translations-l10n) are not installed";
    // The file must exist so that accepting the dialog with this name makes the file dialog ask
    // whether to replace it.
    const QString existing = dir.filePath(QStringLiteral("GridQX_20130219.csv"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SaveDialogState dlg;
    dlg.Title = QStringLiteral("存储表格数据");
    dlg.FileName = existing;
    // The filter holds description and pattern pairs separated by '|'. FilterIndex counts pairs
    // from 1, as the figure test shows: choosing the third name filter gives FilterIndex 3.
    dlg.Filter = QStringLiteral("*.csv|*.csv");
    dlg.DefaultExt = QStringLiteral("csv");
    dlg.FilterIndex = 1;

    QString question;
    QStringList buttons;
    QStringList dialogButtons;
    QStringList labels;
    // The outer answer reads the file dialog's own button and label texts. It then triggers the
    // overwrite question and answers it from a second, nested whenModal.
    whenModal([&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(fd, nullptr);
        for (const QPushButton *b : fd->findChildren<QPushButton *>())
            dialogButtons << b->text();
        // Labels are looked up by object name, and a missing one is simply not added. The size
        // check of 3 below therefore fails if any of these names no longer matches.
        for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            if (const QLabel *l = fd->findChild<QLabel *>(QLatin1String(name)))
                labels << l->text();
        // The overwrite question runs inside accept(): answer it from there, then cancel.
        whenModal([&](QWidget *box) {
            auto *mb = qobject_cast<QMessageBox *>(box);
            ASSERT_NE(mb, nullptr);
            question = mb->text();
            for (const QAbstractButton *b : mb->buttons())
                buttons << b->text();
            mb->button(QMessageBox::No)->click();
        });
        // The nested whenModal is armed before accept() so that it is already polling when accept
        // blocks in the question's event loop. Answering No leaves the file dialog open, so
        // reject() then closes it.
        static_cast<QDialog *>(fd)->accept();  // as the Save button does
        fd->reject();
    });
    QtDialogProvider provider;
    // The file dialog ends rejected, so runSave reports that nothing was chosen.
    EXPECT_FALSE(provider.runSave(dlg, {}));

    // The question names only the file, not the folder, and breaks the line before the second
    // sentence.
    EXPECT_EQ(question.toStdString(), "GridQX_20130219.csv 已存在。\n您想要替换它吗？");
    // The button texts are joined with spaces in the order the box holds them. "&" marks each
    // keyboard mnemonic.
    EXPECT_EQ(buttons.join(QLatin1Char(' ')).toStdString(), "是(&Y) 否(&N)");
    EXPECT_TRUE(dialogButtons.contains(QStringLiteral("保存(&S)")) && dialogButtons.contains(QStringLiteral("取消")))
        << dialogButtons.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(labels.size(), 3);
    // A run of three lowercase Latin letters would mean an English word was left untranslated in a
    // label.
    for (const QString &label : labels)
        EXPECT_FALSE(label.contains(QRegularExpression(QStringLiteral("[a-z]{3}")))) << label.toStdString();
}

// The columns of the detail view as a person sees them, and what each would need.
struct ColumnFit
{
    // Each entry reads "header shown<wanted", for example "Size 40<56", so a failure names the
    // column and its shortfall in pixels.
    QStringList cut;  // header texts of the columns cut or out of sight
    // Counts every header section, hidden ones included.
    int columns = 0;
};

ColumnFit detailColumns(QFileDialog *fd)
{
    ColumnFit fit;
    // Without a tree view of this object name, the fit stays empty with zero columns, and the
    // caller's check for 4 columns fails.
    const auto *tree = fd->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree)
        return fit;
    const QHeaderView *header = tree->header();
    fit.columns = header->count();
    for (int c = 0; c < header->count(); ++c) {
        // Hidden sections are not on screen, so they are neither measured nor reported as cut.
        if (header->isSectionHidden(c))
            continue;
        // What the header and the visible rows ask for, against what the column has
        // and how much of it lies inside the view.
        const int wanted = std::max(header->sectionSizeHint(c), static_cast<const QAbstractItemView *>(tree)->sizeHintForColumn(c));
        // Only the part of the column left of the viewport's right edge counts. For example, a
        // column at x 300 and 200 wide in a 450-wide viewport shows min(500, 450) - 300 = 150. A
        // column that starts past the edge gives a negative value and so counts as cut.
        const int shown = std::min(header->sectionViewportPosition(c) + header->sectionSize(c), tree->viewport()->width())
                          - header->sectionViewportPosition(c);
        if (shown < wanted)
            fit.cut << tree->model()->headerData(c, Qt::Horizontal).toString()
                           + QStringLiteral(" %1<%2").arg(shown).arg(wanted);
    }
    return fit;
}

TEST_F(QtDialogs, FileDialogsShowTheirDetailColumnsWhole)
{
    // A folder with a long name, a large file and a dated one, as a data folder holds.
    for (const char *name : {"QX_20130219.bin", "GridQX_20130219_leaf_samples_from_the_field.csv"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each file gets 1234567 bytes so the size column has a long value to show.
        f.write(QByteArray(1234567, 'x'));
    }
    // The same check runs on both the save dialog and the open dialog, each run and closed once.
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        ColumnFit fit;
        whenModal([&](QWidget *w) {
            auto *fd = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(fd, nullptr);
            // Detail view is forced so that the tree view with its columns is the one on screen.
            fd->setViewMode(QFileDialog::Detail);
            // The folder is read on a thread; the rows appear once it is done.
            QTest::qWait(300);
            fit = detailColumns(fd);
            // Rejecting makes the runs below return false, which they check.
            fd->reject();
        });
        QtDialogProvider provider;
        if (save) {
            SaveDialogState dlg;
            dlg.Title = QStringLiteral("存储所有数据");
            dlg.FileName = dir.filePath(QStringLiteral("QX_20130219"));
            dlg.Filter = QStringLiteral("*.bin|*.bin");
            dlg.DefaultExt = QStringLiteral("bin");
            dlg.FilterIndex = 1;
            EXPECT_FALSE(provider.runSave(dlg, {}));
        } else {
            QString path = dir.filePath(QStringLiteral("*.bin"));
            EXPECT_FALSE(provider.runOpen(QStringLiteral("打开文件"), QStringLiteral("*.bin"), path));
        }
        // The file system model behind the dialog gives four columns: name, size, type and date.
        EXPECT_EQ(fit.columns, 4);
        EXPECT_TRUE(fit.cut.isEmpty()) << fit.cut.join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(QtDialogs, ColourDialogAndMessageButtonsAreChinese)
{
    ASSERT_NE(translator, nullptr);
    const QColorDialog colour;
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok);
    // Only the start is anchored, so text after the leading Chinese characters, such as a
    // mnemonic, still matches.
    const QRegularExpression chinese(QStringLiteral("^[\\x{4e00}-\\x{9fff}]+"));
    // Covers the window title of a default colour dialog and the text of a standard Ok button.
    for (const QString &text : {colour.windowTitle(), box.button(QMessageBox::Ok)->text()})
        EXPECT_TRUE(chinese.match(text).hasMatch()) << text.toStdString();
}

} // namespace

TEST_F(QtDialogs, FigureDialogOffersItsOptionsAndReturnsTheChosenOnes)
{
    SaveDialogState dlg;
    dlg.Title = QStringLiteral("存储图片");
    dlg.FileName = dir.filePath(QStringLiteral("fig"));
    // Three types; FilterIndex 1 proposes the first, PNG.
    dlg.Filter = QStringLiteral("PNG图像|*.png|SVG矢量图|*.svg|PDF文档|*.pdf");
    dlg.DefaultExt = QStringLiteral("png");
    dlg.FilterIndex = 1;
    FigureOptions options;
    // These values must appear in the dialog's own option widgets, and the edited values must come
    // back in options.
    options.widthMm = 85;
    options.dpi = 600;

    double shownWidth = 0;
    int shownDpi = 0;
    whenModal([&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(fd, nullptr);
        // Each widget is taken as the first child of its type. A second widget of the same type in
        // the dialog could be picked instead.
        auto *width = fd->findChild<QDoubleSpinBox *>();
        auto *dpi = fd->findChild<QSpinBox *>();
        auto *legend = fd->findChild<QCheckBox *>();
        ASSERT_TRUE(width && dpi && legend);
        shownWidth = width->value();
        shownDpi = dpi->value();
        // Width is changed and dpi is left alone, so afterwards widthMm is 120 while dpi stays
        // 600.
        width->setValue(120);
        legend->setChecked(false);
        // The type chosen brings its extension to a name typed without one.
        fd->selectNameFilter(fd->nameFilters().at(2));
        // The signal is emitted by hand, as a user's choice would emit it, so that code listening
        // for it runs.
        emit fd->filterSelected(fd->nameFilters().at(2));
        static_cast<QDialog *>(fd)->accept();  // as the Save button does
    });
    QtDialogProvider provider;
    // The proposed name is kept because runFigureSave rewrites dlg.FileName, here to fig.pdf. The
    // remembered folder is keyed by the proposed name.
    const QString proposed = dlg.FileName;
    ASSERT_TRUE(provider.runFigureSave(dlg, options));
    EXPECT_EQ(shownWidth, 85);
    EXPECT_EQ(shownDpi, 600);
    EXPECT_EQ(options.widthMm, 120);
    EXPECT_EQ(options.dpi, 600);
    EXPECT_FALSE(options.legend);
    // The third type counted from 1 is PDF, and the name typed without an extension gets ".pdf".
    EXPECT_EQ(dlg.FilterIndex, 3);
    EXPECT_EQ(QFileInfo(dlg.FileName).fileName().toStdString(), "fig.pdf");
    // Like every save dialog, the next figure's starts in this folder.
    EXPECT_EQ(lastFolder(saveDialogKey(proposed)), QFileInfo(dlg.FileName).absolutePath());
}
