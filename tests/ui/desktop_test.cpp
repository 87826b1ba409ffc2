// SPDX-License-Identifier: GPL-3.0-or-later
// What desktop programs do: a file opened from the command line, a drop or the recent
// files; folders and colours remembered; --help and --version without a window.
#include "data/filename.h"
#include "support/clirun.h"
#include "support/testfiles.h"
#include "support/viewerwindow.h"
#include "ui/desktopsettings.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>

using namespace corvane;

TEST(DesktopSettings, RecentListsAndDialogKeys)
{
    // withRecent puts the entry first, drops an earlier copy of it and keeps at most the limit:
    // adding "d" to {a, b, c} with limit 3 pushes "c" off the end.
    EXPECT_EQ(withRecent({"a", "b", "c"}, "b", 10), QStringList({"b", "a", "c"}));
    EXPECT_EQ(withRecent({"a", "b", "c"}, "d", 3), QStringList({"d", "a", "b"}));
    EXPECT_EQ(withRecent({}, "a", 10), QStringList({"a"}));

    const struct
    {
        const char *proposed;
        const char *key;
    } keys[] = {{"QX_20261213", "QX_"},    {"SelQX_20130219", "SelQX_"}, {"GridQX_20261213", "GridQX_"},
                {"PicQX_", "PicQX_"},       {"LEAF0007_P700", "_P700"},   {"*.bin", "*.bin"}};
    for (const auto &k : keys)
        EXPECT_EQ(saveDialogKey(QString::fromUtf8(k.proposed)), QString::fromUtf8(k.key)) << k.proposed;
}

TEST(DesktopSettings, RememberedAcrossRunsUnderTheConfigHome)
{
    // Starts from an empty list so entries left by earlier tests in the same run's config home
    // cannot change the order checked below.
    forgetRecentFiles();
    rememberRecentFile(QStringLiteral("/data/a.bin"));
    rememberRecentFile(QStringLiteral("/data/b.bin"));
    // Remembering a file again moves it back to the front instead of listing it twice.
    rememberRecentFile(QStringLiteral("/data/a.bin"));
    EXPECT_EQ(recentFiles(), QStringList({"/data/a.bin", "/data/b.bin"}));

    rememberFolder(QStringLiteral("QX_"), QStringLiteral("/data/season"));
    EXPECT_EQ(lastFolder(QStringLiteral("QX_")), QStringLiteral("/data/season"));
    // Folders are kept per key, so a key never remembered gives an empty string.
    EXPECT_EQ(lastFolder(QStringLiteral("GridQX_")), QString());

    rememberColour(0x0000FF);
    rememberColour(0x00FF00);
    // Colours follow the same rule as recent files: the repeated blue returns to the front, and
    // the list keeps two entries, not three.
    rememberColour(0x0000FF);
    EXPECT_EQ(rememberedColours(), (std::vector<uint32_t>{0x0000FF, 0x00FF00}));
    // In the file the config home names, where a new run finds it.
    EXPECT_TRUE(programSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/corvane/"));
}

namespace {

// Each test gets a fresh viewer with scripted dialogs, plus a temporary directory that holds its
// data files until the test ends.
class DesktopViewer : public ::testing::Test, public test::ViewerWindow<>
{
protected:
    QString writeData(const QString &name, int records)
    {
        return test::writeTemp(dir, name, test::records(records).file(true));
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(DesktopViewer, OpensAFileFromTheCommandLineAndRemembersIt)
{
    forgetRecentFiles();
    enter();
    const QString path = writeData(QStringLiteral("season.bin"), 3);
    form().openFile(path);
    EXPECT_EQ(listedLines(), 3);
    EXPECT_EQ(recentFiles().value(0), path);
    // An upload only in memory is not dropped without asking.
    state->UploadOnlyInMemory = true;
    dialogs.confirmAnswers = {false};
    form().openFile(writeData(QStringLiteral("other.bin"), 5));
    EXPECT_EQ(dialogs.questionsSeen.size(), 1u);
    EXPECT_EQ(listedLines(), 3);
}

TEST_F(DesktopViewer, ADroppedDataFileOpensAndAnythingElseIsRefused)
{
    enter();
    const QString path = writeData(QStringLiteral("drop.bin"), 4);
    // Returns a new QMimeData that the caller owns; each case wraps it in a unique_ptr.
    const auto mime = [](const QList<QUrl> &urls) {
        auto *m = new QMimeData;
        m->setUrls(urls);
        return m;
    };
    const struct
    {
        const char *name;
        QList<QUrl> urls;
        bool accepted;
    } cases[] = {
        {"two files", {QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}, false},
        {"a folder", {QUrl::fromLocalFile(dir.path())}, false},
        {"a web address", {QUrl(QStringLiteral("https://corvane.org/x.bin"))}, false},
        {"one data file", {QUrl::fromLocalFile(path)}, true},
    };
    // Each case sends a drag-enter and then a drop. The one accepted case comes last, so every
    // refused case can expect an empty list; moved earlier, it would leave 4 lines for the cases
    // after it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QMimeData> data(mime(c.urls));
        QDragEnterEvent enterEvent(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &enterEvent);
        EXPECT_EQ(enterEvent.isAccepted(), c.accepted);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &drop);
        EXPECT_EQ(listedLines(), c.accepted ? 4 : 0);
    }
}

// A name from a Windows zip, in GBK: the drop hands over its bytes percent-encoded.
TEST_F(DesktopViewer, ADroppedFileWhoseNameIsNotUtf8Opens)
{
    enter();
    const QByteArray path = QFile::encodeName(dir.path()) + "/\xd3\xf1\xc3\xd7.bin";
    {
        // The file is created through fopen with the raw name bytes, so no conversion through
        // QString changes the name on disk.
        std::FILE *f = std::fopen(path.constData(), "wb");
        ASSERT_NE(f, nullptr);
        const QByteArray bytes = test::records(3).file(true);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
        std::fclose(f);
    }
    QMimeData data;
    // Percent-encoding everything but "/" makes the URL carry the name's raw bytes, as a drop from
    // a file manager would.
    data.setUrls({QUrl::fromEncoded("file://" + path.toPercentEncoding("/"))});
    QDragEnterEvent enterEvent(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &enterEvent);
    EXPECT_TRUE(enterEvent.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &drop);
    EXPECT_EQ(listedLines(), 3);
}

TEST_F(DesktopViewer, RecentFilesMenuOpensTheChosenFile)
{
    enter();
    const QString path = writeData(QStringLiteral("recent.bin"), 2);
    QString opened;
    // One path exists and one does not. The callback only records the chosen path, so the test
    // sees what the menu would open.
    std::unique_ptr<QMenu> menu(recentFilesMenu(&form(), {path, QStringLiteral("/gone/old.bin")},
                                                [&](const QString &f) { opened = f; }));
    QAction *entry = nullptr;
    for (QAction *a : menu->actions())
        if (a->data().toString() == path)
            entry = a;
    ASSERT_NE(entry, nullptr);
    // The entry shows only the file's name; the full path travels in the action's data.
    EXPECT_EQ(entry->text(), QStringLiteral("recent.bin"));
    entry->trigger();
    EXPECT_EQ(opened, path);
}

TEST(ProgramOptions, HelpAndVersionWithoutAWindow)
{
    const struct
    {
        const char *program;
        QStringList args;
        int status;
        QString stdoutStart;
    } cases[] = {
        {CORVANE_PATH, {"--version"}, 0, "corvane (Corvane Desktop) "},
        {CORVANE_PATH, {"--help"}, 0, "usage: corvane [--lang zh|en] [FILE.bin]\n"},
        {CORVANE_DEMO_PATH, {"--version"}, 0, "corvane-demo (Corvane Desktop) "},
        {CORVANE_DEMO_PATH, {"-h"}, 0, "usage: corvane-demo [FILE.bin] [--latency-ms N] [--lang zh|en]\n"},
        {CORVANE_SYNTH_PATH, {"--version"}, 0, "corvane-synth (Corvane Desktop) "},
        {CORVANE_SYNTH_PATH, {"--help"}, 0, "usage: corvane-synth demo OUT.bin"},
        {CORVANE_SYNTH_PATH, {}, 2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args.join(' ').toStdString());
        // No display at all: a program that tried to open a window would fail.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With no display and the xcb platform forced, a program that created a window could not
        // start it, so status 0 and the expected output show the option was answered without a
        // window.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const test::CliRun run = test::runProgram(QString::fromUtf8(c.program), c.args, env);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        const QString out = QString::fromUtf8(run.out);
        // An empty expected start means standard output must be empty, not merely that any output
        // is accepted.
        EXPECT_TRUE(c.stdoutStart.isEmpty() ? out.isEmpty() : out.startsWith(c.stdoutStart)) << out.toStdString();
    }
}
