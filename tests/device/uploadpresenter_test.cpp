// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer window's side of the upload without widgets: the status box's texts, the
// progress bar and the upload button from the protocol's events, and tmp.bin and the
// kept copies written on a worker thread, into folders the test names.
#include "data/datafile.h"
#include "linkfakes.h"
#include "support/testfiles.h"
#include "ui/uploadpresenter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kTimeOut = QStringLiteral("通讯超时，请检查连接。");

struct App
{
    QTemporaryDir dir;
    QString keptFolder = dir.filePath(QStringLiteral("share/corvane/uploads"));
    QString tmpPath = dir.filePath(QStringLiteral("tmp.bin"));
    // Kept copies are named from this time, read through the lambda in make, so shifting it
    // between uploads changes the name the presenter would pick.
    QDateTime at{QDate(2026, 12, 13), QTime(4, 5, 1)};
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    FakeTimer timer;
    FakeStatus status;
    FakeProgress progress;
    FakeButton button;
    // The status box's time lines, such as 14:03:27, come from this clock and not from `at`, which
    // only names the kept files.
    FixedClock clock;
    RecordingDevice device;
    UploadProtocol protocol{*state, timer};
    // Members are built in declaration order, so the presenter must stay last. Make hands it
    // references to state, protocol, the fakes and tmpPath, which must already exist.
    std::unique_ptr<UploadPresenter> presenter = make(keptFolder);

    // The kept folder is a parameter, so a test can point a presenter elsewhere. The lambda
    // captures this, so a later change to `at` is seen when the files are written.
    std::unique_ptr<UploadPresenter> make(const QString &kept)
    {
        return std::make_unique<UploadPresenter>(*state, protocol, LinkPorts{status, progress, button, clock},
                                                 UploadFiles{tmpPath, kept, [this] { return at; }});
    }
    // Every request the protocol sends lands in device.writes, which the busy-button test counts.
    App() { protocol.setInstrument(&device); }

    // One watchdog tick while the protocol says it is draining moves it on. The helpers call this
    // after each click and before handing over any reply.
    void drain()
    {
        if (protocol.draining())
            protocol.watchdogFired();
    }
    // The reply goes in with report ID 0, as the protocol takes it once the ID byte is split off.
    void connect(uint32_t blocks, uint16_t records)
    {
        presenter->connectClicked();
        drain();
        protocol.reportArrived(0, queryReply(blocks, records));
    }
    // A whole upload of uploadPayload's memory, shifted by `from` reports, and its files.
    UploadSaveResult upload(uint32_t blocks, uint32_t from = 0)
    {
        // recordsIn keeps the announced record count equal to what the payload holds, so the
        // upload passes the record check.
        connect(blocks, recordsIn(blocks));
        presenter->uploadClicked();
        drain();
        QSignalSpy saved(presenter.get(), &UploadPresenter::saved);
        // Four reports per block: five blocks give 20 reports, which expectedBody(20) describes.
        // With a nonzero `from`, the contents differ while the length stays the same.
        for (uint32_t i = 0; i < blocks * 4; ++i)
            protocol.reportArrived(0, uploadPayload(i + from));
        // The files are written on a worker thread, so the saved signal needs the event loop. The
        // bound is generous and the wait ends as soon as the signal comes.
        EXPECT_TRUE(saved.wait(60000));
        // If no signal came, an empty result is returned, so the caller's expectations fail
        // instead of indexing an empty spy.
        return saved.isEmpty() ? UploadSaveResult{} : saved.takeFirst().at(0).value<UploadSaveResult>();
    }
    // Hidden files are listed too, so any stray file in the folder would break the comparison.
    QStringList keptFiles() const { return QDir(keptFolder).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST(UploadPresenter, QueryReplyIsShownAndSetsUpTheUpload)
{
    const struct
    {
        const char *name;
        uint32_t blocks;
        uint16_t records;
        QStringList lines;
        bool enabled;
        int max;  // the bar's range; 77 as it was
    } cases[] = {
        {"twelve records", 9, 12, {QStringLiteral("仪器内部数据个数:12")}, true, 36},
        // Nothing to upload: the button and the bar stay as they were.
        {"no records", 9, 0, {QStringLiteral("仪器内部数据个数:0")}, false, 77},
        {"more than the buffer", 32769, 9,
         {QStringLiteral("仪器内部数据个数:9"), QStringLiteral("仪器数据超过8 MiB，只上传前8 MiB。")}, true, 131072},
    };
    // Each case gets a fresh App, so nothing from one case carries into the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        App a;
        // The bar starts at range 77 and position 5, so the no-records case can show that neither
        // was touched.
        a.progress.setRange(0, 77);
        a.progress.setPosition(5);
        a.status.text = QStringLiteral("请连接荧光仪");
        a.presenter->connectClicked();
        EXPECT_EQ(a.status.text, QString()) << "a query starts with an empty status box";
        a.drain();
        // With 32769 blocks, 4 each would be 131076 reports. The bar stops at 131072, the number
        // of 64-byte reports in 8 MiB.
        a.protocol.reportArrived(0, queryReply(c.blocks, c.records));
        EXPECT_EQ(a.status.lines(), c.lines);
        EXPECT_EQ(a.button.enabled, c.enabled);
        EXPECT_EQ(a.progress.max, c.max);
        // The position is reset to 0 only when an upload is set up.
        EXPECT_EQ(a.progress.position, c.enabled ? 0 : 5);
    }
}

TEST(UploadPresenter, CompleteUploadIsWrittenToTmpBinAndKeptOnce)
{
    App a;
    const UploadSaveResult first = a.upload(5);
    const QByteArray file = fileHeader() + expectedBody(20);
    EXPECT_EQ(readFile(a.tmpPath), file);
    EXPECT_TRUE(first.tmpError.isEmpty());
    EXPECT_EQ(first.kept.outcome, KeepResult::Outcome::Kept);
    const QString keptPath = QDir(a.keptFolder).filePath(QStringLiteral("2026-12-13_040501.bin"));
    EXPECT_EQ(first.kept.path, keptPath);
    EXPECT_EQ(readFile(keptPath), file);
    EXPECT_EQ(a.status.lines(), (QStringList{QStringLiteral("仪器内部数据个数:2"), QStringLiteral("14:03:27"),
                                             QStringLiteral(">>>>>>>14:03:27"), QStringLiteral("数据已保存到 ") + keptPath}));
    EXPECT_EQ(a.progress.position, a.progress.max);
    EXPECT_FALSE(a.state->UploadOnlyInMemory) << "kept: nothing needs to ask";

    // The same data again, a minute later: no second copy, and the status box says where it is.
    a.at = a.at.addSecs(60);
    // The identical content is recognised as already kept. No second file appears, even though the
    // time has moved a minute.
    const UploadSaveResult again = a.upload(5);
    EXPECT_EQ(again.kept.outcome, KeepResult::Outcome::AlreadyKept);
    EXPECT_EQ(a.keptFiles(), QStringList{QStringLiteral("2026-12-13_040501.bin")});
    EXPECT_EQ(a.status.lines().last(), QStringLiteral("数据与已保存的 %1 相同，未重复保存").arg(keptPath));

    // Other data in the same second as the first: kept beside it, the first untouched.
    a.at = a.at.addSecs(-60);
    // Shifting by 12 reports gives other content in the same second. It is kept under a _2 suffix,
    // and tmp.bin is overwritten with it.
    a.upload(5, 12);
    EXPECT_EQ(a.keptFiles(), (QStringList{QStringLiteral("2026-12-13_040501.bin"), QStringLiteral("2026-12-13_040501_2.bin")}));
    EXPECT_EQ(readFile(keptPath), file);
    EXPECT_EQ(readFile(QDir(a.keptFolder).filePath(QStringLiteral("2026-12-13_040501_2.bin"))),
              fileHeader() + expectedBody(20, 12));
    EXPECT_EQ(readFile(a.tmpPath), fileHeader() + expectedBody(20, 12));
}

// Where nothing can be kept, the upload still completes, tmp.bin is written, the status
// box says why, and the data counts as existing only in memory.
TEST(UploadPresenter, AFolderThatCannotBeCreatedLeavesTheUploadComplete)
{
    App a;
    // A plain file named share sits where share/corvane/uploads must be created, so keeping fails.
    QFile blocker(a.dir.filePath(QStringLiteral("share")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where a folder must go
    blocker.close();
    const UploadSaveResult r = a.upload(5);
    EXPECT_EQ(r.kept.outcome, KeepResult::Outcome::Failed);
    EXPECT_EQ(readFile(a.tmpPath), fileHeader() + expectedBody(20));
    const QStringList lines = a.status.lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], QStringLiteral(">>>>>>>14:03:27"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("无法在 %1 保存数据副本").arg(a.keptFolder))) << lines[3].toStdString();
    EXPECT_TRUE(a.state->UploadOnlyInMemory);
}

TEST(UploadPresenter, TmpBinThatCannotBeWrittenIsSaidAndTheCopyStillKept)
{
    App a;
    // A folder named tmp.bin can't be replaced by a file, so only the tmp.bin write fails.
    ASSERT_TRUE(QDir(a.dir.path()).mkdir(QStringLiteral("tmp.bin")));  // nothing can replace a folder
    const UploadSaveResult r = a.upload(1);
    EXPECT_FALSE(r.tmpError.isEmpty());
    const QStringList lines = a.status.lines();
    // The tmp.bin error adds a line of its own after the time line, which makes five lines instead
    // of four.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], QStringLiteral(">>>>>>>14:03:27"));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("tmp.bin"))) << lines[3].toStdString();
    EXPECT_EQ(readFile(r.kept.path), fileHeader() + expectedBody(4));
}

TEST(UploadPresenter, FailuresAreSaidAndWriteNothing)
{
    {
        SCOPED_TRACE("a batch that stays damaged");
        App a;
        a.connect(12, recordsIn(12));
        a.presenter->uploadClicked();
        a.drain();
        // Reports 0 to 15, the first batch, arrive intact.
        for (uint32_t i = 0; i < 16; ++i)
            a.protocol.reportArrived(0, uploadPayload(i));
        for (int attempt = 0; attempt < 12; ++attempt) {
            // Each attempt sends 16 reports starting at 17 instead of 16. Every resend of the
            // second batch is therefore shifted, until the protocol gives up.
            for (uint32_t i = 17; i < 33; ++i)  // one report short at the front: shifted
                a.protocol.reportArrived(0, uploadPayload(i));
            a.drain();
        }
        EXPECT_EQ(a.status.lines().last(),
                  QStringLiteral("上传的数据已损坏：第2批（报告17至32）多次重传后仍有错误。数据未保存，请重新上传。"));
        EXPECT_FALSE(QFile::exists(a.tmpPath));
        EXPECT_FALSE(QDir(a.keptFolder).exists());
        EXPECT_TRUE(a.state->UploadOnlyInMemory) << "the exact part before it is still only in memory";
    }
    {
        SCOPED_TRACE("another number of records than announced");
        App a;
        // The 32 reports of 8 blocks hold 3 records, against the 4 announced.
        a.connect(8, 4);
        a.presenter->uploadClicked();
        a.drain();
        for (uint32_t i = 0; i < 32; ++i)
            a.protocol.reportArrived(0, uploadPayload(i));
        EXPECT_EQ(a.status.lines().last(),
                  QStringLiteral("上传的数据已损坏：收到3条记录，仪器报告4条。数据未保存，请重新上传。"));
        EXPECT_FALSE(QFile::exists(a.tmpPath));
    }
    {
        SCOPED_TRACE("time-out");
        App a;
        a.connect(5, 2);
        a.presenter->uploadClicked();
        // There is no drain here: ticks go on until the timer stops, with 30 as the bound.
        for (int tick = 0; tick < 30 && a.timer.active; ++tick)
            a.protocol.watchdogFired();
        EXPECT_EQ(a.status.text, kTimeOut);
        EXPECT_FALSE(QFile::exists(a.tmpPath));
    }
}

TEST(UploadPresenter, AButtonPressedDuringAnExchangeIsRefusedWithAWord)
{
    App a;
    a.connect(5, 2);
    a.presenter->uploadClicked();
    a.drain();
    // The request count is taken here, so both clicks below are checked to send nothing.
    const size_t writes = a.device.writes.size();
    a.presenter->uploadClicked();
    a.presenter->connectClicked();
    EXPECT_EQ(a.device.writes.size(), writes);
    const QString busy = QStringLiteral("正在与荧光仪通讯，请等待本次通讯结束。");
    // One busy line per refused click follows the query line and the time line.
    EXPECT_EQ(a.status.lines(), (QStringList{QStringLiteral("仪器内部数据个数:2"), QStringLiteral("14:03:27"), busy, busy}));
}
