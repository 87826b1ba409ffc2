// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's file work on the worker, as the user meets it: the same list, labels,
// files and failure messages as when each click waited for its result; nothing else
// starts while a job runs; and the window says that one runs.
#include "analysis/tablecsv.h"
#include "data/datafile.h"
#include "data/rawexport.h"
#include "sim/databuilder.h"
#include "sim/synthetic.h"
#include "support/viewerwindow.h"
#include "ui/jobprogressbar.h"
#include "ui/parametertablemodel.h"
#include "ui/unit2jippage.h"
#include "ui_Unit2.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;

namespace {

// Runs the event loop until `done`, at most 10 s.
template <class Predicate>
bool waitUntil(Predicate done)
{
    // At most 10 s. Events are processed in 5 ms slices, with a 1 ms sleep so the loop does not
    // spin. done() is asked once more at the end so a condition that became true on the last pass
    // still counts.
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

using test::records;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file reads as "(missing)", so two missing files compare equal while a missing file
    // differs from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Everything an open or a save-all can change, as the user and the data see it.
struct Shown
{
    QStringList lines;
    std::vector<bool> ticks;
    QString label;
    bool saveAllEnabled = false;
    std::vector<QString> errors;
    std::vector<QString> errorTitles;
    uint32_t versionMarker = 0;
    QByteArray buffer;
    std::vector<RecordEntry> index;

    // Records are compared only by offset and colour. Other fields of RecordEntry do not take
    // part.
    bool operator==(const Shown &o) const
    {
        return lines == o.lines && ticks == o.ticks && label == o.label && saveAllEnabled == o.saveAllEnabled
            && errors == o.errors && errorTitles == o.errorTitles && versionMarker == o.versionMarker
            && buffer == o.buffer && std::equal(index.begin(), index.end(), o.index.begin(), o.index.end(),
                                                [](const RecordEntry &a, const RecordEntry &b) {
                                                    return a.offset == b.offset && a.colour == b.colour;
                                                });
    }
};

class Window : public test::ViewerWindow<>
{
public:
    // The delivery set here applies to every job that this window's runner starts.
    explicit Window(FileJobRunner::Delivery delivery) { form().fileJobs().setDelivery(delivery); }

    void waitForJob()
    {
        // Through the event loop, as the window gets it.
        ASSERT_TRUE(waitUntil([this] { return !form().fileJobs().busy(); }));
    }
    void open(const QString &path)
    {
        ViewerWindow::open(path);
        waitForJob();
    }
    void saveAll(const QString &path)
    {
        // The answer is queued first. The click goes through the mouse, so a disabled button
        // ignores it and the queued answer stays unused.
        dialogs.saveAnswers.push_back({path, 0, {}});
        QTest::mouseClick(ui()->BtnSaveAll, Qt::LeftButton);  // nothing while disabled
        waitForJob();
    }
    Shown shown()
    {
        Shown s;
        // Each listed line is paired with its tick state.
        for (int i = 0; i < listedLines(); ++i) {
            s.lines << lineText(i);
            s.ticks.push_back(form().isTicked(i));
        }
        s.label = ui()->Label1->text();
        s.saveAllEnabled = ui()->BtnSaveAll->isEnabled();
        s.errors = dialogs.errors;
        s.errorTitles = dialogs.errorTitles;
        s.versionMarker = state->VersionMarker;
        // The whole buffer of kBufferSize bytes is copied, so any change to the data shows up in
        // the comparison.
        s.buffer = QByteArray(reinterpret_cast<const char *>(state->MeasurementBuffer.data()), kBufferSize);
        s.index.assign(state->RecordIndex.begin(), state->RecordIndex.end());
        return s;
    }
    JobProgressBar *bar() { return form().findChild<JobProgressBar *>(); }
};

} // namespace

// Each file is opened, then all is saved, once with every click waiting for its
// result and once through the event loop; what shows and what is written agree.
TEST(FileJobs, OpenAndSaveAllShowAndWriteTheSameThroughTheEventLoop)
{
    QTemporaryDir dir;
    // The open is not checked. A failed write would show up as a wrong expectation in the case
    // that uses the file.
    auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    };
    QByteArray badMarker = fileHeader();
    // A valid header with its fourth byte changed, followed by one record body; it must not open.
    badMarker[3] = 0x21;
    const struct
    {
        const char *name;
        QString path;
        bool opens;
    } cases[] = {
        {"current.bin", write("current.bin", records(12).file()), true},
        {"version0.bin", write("version0.bin", records(3, 25).file(false)), true},
        {"empty.bin", write("empty.bin", {}), false},
        {"headeronly.bin", write("headeronly.bin", fileHeader()), false},
        {"badmarker.bin", write("badmarker.bin", badMarker + records(1).body()), false},
        {"missing.bin", dir.filePath(QStringLiteral("missing.bin")), false},
    };
    const DataBuilder upload = records(4, 25);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets two new windows: one hands results over before the click returns, the
        // other through the event loop.
        Window awaited(FileJobRunner::Delivery::Awaited);
        Window queued(FileJobRunner::Delivery::Queued);
        for (Window *w : {&awaited, &queued}) {
            // Both windows get the same upload and the same tick before opening, so their states
            // start equal.
            w->enterWithUpload(upload, 0);
            w->tick(2);
        }
        // Snapshot before the open. A file that does not open must leave everything but the
        // messages as this.
        const Shown before = queued.shown();

        awaited.open(c.path);
        queued.open(c.path);
        EXPECT_EQ(queued.shown(), awaited.shown());
        // Exactly one error for a file that does not open, and none for one that does.
        EXPECT_EQ(queued.dialogs.errors.size(), c.opens ? 0u : 1u);
        if (!c.opens) {
            // The list, ticks, labels and data as they were; only the message is new.
            Shown expected = before;
            // The new message is copied into the expected state, so the comparison checks that
            // nothing else changed.
            expected.errors = queued.dialogs.errors;
            expected.errorTitles = queued.dialogs.errorTitles;
            EXPECT_EQ(queued.shown(), expected);
        }

        // Separate targets so that both windows write their own file and the two files can be
        // compared.
        const QString awaitedTarget = dir.filePath(QStringLiteral("awaited-%1").arg(QLatin1String(c.name)));
        const QString queuedTarget = dir.filePath(QStringLiteral("queued-%1").arg(QLatin1String(c.name)));
        awaited.saveAll(awaitedTarget);
        queued.saveAll(queuedTarget);
        EXPECT_EQ(queued.shown(), awaited.shown());
        EXPECT_EQ(readFile(queuedTarget), readFile(awaitedTarget));
        if (!c.opens) {
            // When the open failed, save-all still writes the uploaded data. That is the file
            // bytes for the buffer and the upload's record count.
            EXPECT_EQ(readFile(queuedTarget), dataFileBytes(queued.state->MeasurementBuffer, upload.size()));
        }
        // The progress bar is hidden again once the job is through.
        EXPECT_FALSE(queued.bar()->isVisible());
    }
}

TEST(FileJobs, ExportsWriteTheirBytesAndReportFailuresThroughTheEventLoop)
{
    QTemporaryDir dir;
    DataBuilder b = records(3);
    HeaderFields post;
    post.Number = 9;
    // A post-steady-state record numbered 9 is added after three plain records, so the exports
    // cover more than one kind.
    addPostSteadyStateRecord(b, post, OjipShape{}, 3, 2);
    Window w(FileJobRunner::Delivery::Queued);
    w.enterWithUpload(b);
    w.tickAll();
    // The ticked lines are read once and used to compute the bytes each export must write.
    const std::vector<int> ticked = w.form().tickedLines();

    const struct
    {
        const char *name;
        // The button handler to call. type is the filter index answered in the save dialog, and it
        // picks the binary or the CSV form of the raw export.
        void (TForm2::*click)();
        int type;
        QByteArray expected;
    } cases[] = {
        {"raw.bin", &TForm2::BtnSaveODatClick, 1, rawDataFileBytes(w.state->MeasurementBuffer, w.state->RecordIndex, ticked)},
        {"raw.csv", &TForm2::BtnSaveODatClick, 2, rawCsvBytes(w.state->MeasurementBuffer, w.state->RecordIndex, ticked)},
        {"grid.csv", &TForm2::BtnSaveGridClick, 1, tableCsv(w.form().gridModel().rows())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        w.dialogs.saveAnswers.push_back({path, c.type, {}});
        (w.form().*c.click)();
        w.waitForJob();
        EXPECT_EQ(readFile(path), c.expected);
    }

    w.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("missing/grid.csv")), 0, {}});
    w.form().BtnSaveGridClick();
    // The failure is not shown while the click returns; it appears only once the job's result
    // comes back through the event loop.
    EXPECT_TRUE(w.dialogs.errors.empty()) << "told once the write is through";
    w.waitForJob();
    EXPECT_EQ(w.dialogs.errorTitles, std::vector<QString>{QStringLiteral("存储表格数据")});
    ASSERT_EQ(w.dialogs.errors.size(), 1u);
    // The message names the full path and why it could not be written.
    EXPECT_EQ(w.dialogs.errors[0], QStringLiteral("无法写入文件 %1：文件夹不存在").arg(dir.filePath(QStringLiteral("missing/grid.csv"))));

    // The JIP page's table goes through the same runner: written on the worker, its
    // failure told once the write is through, in the page's own words.
    w.dialogs.errors.clear();
    w.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("jip.csv")), 1, {}});
    w.form().jipPage().BtnSaveJipClick();
    // Right after the click the runner is busy, so the page's write went to the worker.
    EXPECT_TRUE(w.form().fileJobs().busy());
    w.waitForJob();
    // The page's table is checked against the UTF-8 bytes of its header text, unlike the grid's
    // GBK CSV.
    EXPECT_TRUE(readFile(dir.filePath(QStringLiteral("jip.csv"))).startsWith(QStringLiteral("测量,文件,").toUtf8()));
    w.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("missing/jip.csv")), 1, {}});
    w.form().jipPage().BtnSaveJipClick();
    EXPECT_TRUE(w.dialogs.errors.empty());
    w.waitForJob();
    ASSERT_EQ(w.dialogs.errors.size(), 1u);
    EXPECT_TRUE(w.dialogs.errors[0].startsWith(QStringLiteral("JIP参数表没有保存。\n无法写入文件"))) << w.dialogs.errors[0].toStdString();
}

namespace {

// A named pipe holds the worker in its open or write until the test serves it: a
// slow disk that the test controls.
class Pipe
{
public:
    // Creates the FIFO with owner-only read and write. The test expects this to succeed on a fresh
    // temporary path.
    explicit Pipe(const QString &path) : m_path(QFile::encodeName(path)) { EXPECT_EQ(::mkfifo(m_path.constData(), 0600), 0); }

    // Waits until the worker reads, then gives it `bytes` and the end of the file.
    void serve(const QByteArray &bytes)
    {
        int fd = -1;
        // Opening the write end with O_NONBLOCK fails until some process has the read end open.
        // Polling here, with events running, detects the moment the worker starts reading.
        ASSERT_TRUE(waitUntil([&] {
            if (fd < 0)
                fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            return fd >= 0;
        })) << std::strerror(errno);
        ::fcntl(fd, F_SETFL, 0);
        // Closing after the write gives the worker the end of the file.
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }

    // Takes all the worker writes, until it closes the pipe.
    QByteArray drain()
    {
        // This open waits until a writer opens the other end, which the worker's save does.
        const int fd = ::open(m_path.constData(), O_RDONLY);  // the worker waits for a reader, so this does not block long
        QByteArray out;
        char piece[65536];
        // Reads until read returns 0, meaning the worker closed its end. An interrupted read is
        // retried, and any other error stops the loop.
        for (ssize_t n; (n = ::read(fd, piece, sizeof piece)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            out.append(piece, n);
        }
        ::close(fd);
        return out;
    }

private:
    // The path in the local 8-bit file name encoding that the POSIX calls need.
    QByteArray m_path;
};

// Every button that starts file work, clicked while a job runs: each must do nothing,
// not even run its dialog.
void clickEveryFileButton(Window &w)
{
    // Answers are queued so that a handler that did run its dialog would be answered and raise a
    // count. They are cleared at the end so they cannot answer later steps.
    w.dialogs.openAnswers.push_back(QStringLiteral("/nonexistent/second.bin"));
    w.dialogs.saveAnswers.push_back({QStringLiteral("/nonexistent/second"), 0, {}});
    // Dialog counts before the clicks; they must be unchanged after.
    const size_t opens = w.dialogs.openTitlesSeen.size();
    const size_t saves = w.dialogs.savesSeen.size();
    for (void (TForm2::*click)() : {&TForm2::BtnOpenClick, &TForm2::BtnSaveAllClick, &TForm2::BtnSaveODatClick,
                                    &TForm2::BtnSaveGridClick, &TForm2::BtnSavePicClick, &TForm2::BtnP700SaveClick,
                                    &TForm2::exportChartFigure})
        (w.form().*click)();
    for (void (JipPage::*click)() : {&JipPage::BtnSaveJipClick, &JipPage::BtnSaveVtClick, &JipPage::BtnSaveRadarClick,
                                     &JipPage::BtnExportVtClick, &JipPage::BtnExportRadarClick})
        (w.form().jipPage().*click)();
    EXPECT_EQ(w.dialogs.openTitlesSeen.size(), opens);
    EXPECT_EQ(w.dialogs.savesSeen.size(), saves);
    w.dialogs.openAnswers.clear();
    w.dialogs.saveAnswers.clear();
}

} // namespace

TEST(FileJobs, WhileAFileOpensNoOtherFileWorkStartsAndTheWindowShowsTheJob)
{
    QTemporaryDir dir;
    Window w(FileJobRunner::Delivery::Queued);
    w.enterWithUpload(records(3));
    const Shown before = w.shown();
    Pipe pipe(dir.filePath(QStringLiteral("slow.bin")));
    w.dialogs.openAnswers.push_back(dir.filePath(QStringLiteral("slow.bin")));
    // The worker opens the FIFO and blocks there until pipe.serve, which keeps the job running for
    // the checks below.
    w.form().BtnOpenClick();

    ASSERT_TRUE(w.form().fileJobs().busy());
    // The bar appears through the event loop; its tooltip names the job.
    EXPECT_TRUE(waitUntil([&] { return w.bar()->isVisible(); }));
    EXPECT_EQ(w.bar()->toolTip(), QStringLiteral("打开文件"));
    EXPECT_EQ(w.form().cursor().shape(), Qt::BusyCursor);
    EXPECT_GT(w.bar()->y(), w.ui()->Label1->geometry().bottom());
    EXPECT_LT(w.bar()->geometry().bottom(), w.ui()->PageControl1->y()) << "between the status line and the pages";
    clickEveryFileButton(w);
    // The list, ticks, label and data stay as before while the file is unread.
    EXPECT_EQ(w.shown(), before) << "nothing changes until the file is read";

    // Two records served as a whole file give the two lines and the count in the label.
    pipe.serve(records(2).file());
    w.waitForJob();
    EXPECT_EQ(w.ui()->Label1->text(), QStringLiteral("查看文件:slow.bin   数据个数:2"));
    EXPECT_EQ(w.shown().lines, (QStringList{QStringLiteral("LEAF0001"), QStringLiteral("LEAF0002")}));
    EXPECT_FALSE(w.bar()->isVisible());
    EXPECT_NE(w.form().cursor().shape(), Qt::BusyCursor);
}

TEST(FileJobs, WhileAllIsSavedNoOtherFileWorkStartsAndTheButtonGoesOnlyOnceWritten)
{
    QTemporaryDir dir;
    Window w(FileJobRunner::Delivery::Queued);
    const DataBuilder upload = records(5, 25);
    w.enterWithUpload(upload, 0);
    Pipe pipe(dir.filePath(QStringLiteral("pipe.bin")));
    w.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("pipe")), 0, {}});
    w.form().BtnSaveAllClick();

    ASSERT_TRUE(w.form().fileJobs().busy());
    clickEveryFileButton(w);
    // Save-all stays enabled while its own write is still running.
    EXPECT_TRUE(w.ui()->BtnSaveAll->isEnabled());

    // Drained before waiting, because the worker blocks in its write until a reader takes the
    // bytes.
    EXPECT_EQ(pipe.drain(), dataFileBytes(w.state->MeasurementBuffer, upload.size()));
    w.waitForJob();
    // Disabled only once the write is through.
    EXPECT_FALSE(w.ui()->BtnSaveAll->isEnabled());
    EXPECT_TRUE(w.dialogs.errors.empty());
}
