// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportfixtures.h"

#include "data/p700export.h"
#include "data/rawexport.h"
#include "support/viewerwindow.h"
#include "ui/windows.h"
#include "ui_Unit2.h"
#include "ui_Unit3.h"
#include "support/testfiles.h"
#include "support/asnobody.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Notes whether the raw export flag was up while each save dialog ran.
class FlagWatchingDialogs : public ScriptedDialogs
{
public:
    // Pointer to the viewer form; runSave dereferences it with no null check, so it must be set
    // before any save dialog runs.
    const TForm2 *viewer = nullptr;  // set by the fixture
    // One entry per save dialog run, in order: the value of rawExportDialogOpen() at the moment
    // the dialog was shown.
    std::vector<bool> flagWhileOpen;

    // Takes the flag reading before handing over to the scripted answer, so it records the state
    // during the dialog rather than after the export code has reacted to the answer.
    bool runSave(SaveDialogState &dlg, const std::function<void(int)> &typeChange) override
    {
        flagWhileOpen.push_back(viewer->rawExportDialogOpen());
        return ScriptedDialogs::runSave(dlg, typeChange);
    }
};

// The viewer after an upload of the built data, `ticked` lines ticked as a click on
// their boxes ticks them.
struct Viewer : ViewerWindow<FlagWatchingDialogs>
{
    // Builds the viewer, wires the watcher to its form before the upload, then ticks each listed
    // line by the same path a click on its box takes.
    Viewer(const DataBuilder &b, const std::vector<int> &ticked)
    {
        // Set first: enterWithUpload and the ticks may already run code that reaches the dialogs,
        // and runSave needs the pointer.
        dialogs.viewer = &form();
        enterWithUpload(b);
        for (int line : ticked)
            tick(line);
    }
    TForm3 &notice() { return windows->form3; }
};

// Three records numbered 1 to 3, each a header, a curve and an extension, all named 玉米 with
// OjipSeconds 2; the loop reuses one HeaderFields and changes only Number.
DataBuilder threeRecords()
{
    DataBuilder b;
    HeaderFields h;
    h.Name = gbk("玉米");
    h.OjipSeconds = 2;
    for (uint16_t n = 1; n <= 3; ++n) {
        h.Number = n;
        b.addHeader(h);
        b.addCurve(curveOf(n));
        b.addExtension(extensionOf(n));
    }
    return b;
}

} // namespace

// Four runs of the raw export; the type picks sent through the dialog's type-change callback
// decide CSV or data file and the written extension. In the last case the pick is CSV while the
// typed name already ends in .bin, and the file keeps that name but holds CSV bytes.
TEST(RawExportButton, TypeChosenInTheDialogDecidesFormAndExtension)
{
    struct Case
    {
        const char *name;
        // Filter indices handed in turn to the type-change callback while the dialog is open; {2,
        // 1} picks CSV and then returns to the data file, so the last pick wins.
        std::vector<int> typeChanges;
        const char *typed;
        const char *written;
        bool csv;
    } cases[] = {
        {"proposed type: data file", {}, "out", "out.bin", false},
        {"CSV picked: csv extension", {2}, "out", "out.csv", true},
        {"CSV picked and back: data file", {2, 1}, "out", "out.bin", false},
        {"typed extension does not decide the form", {2}, "out.bin", "out.bin", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v(threeRecords(), {0, 2});
        QTemporaryDir dir;
        // The answer gives the typed path, 0 in the middle field, and the type picks; an answer
        // with no extension lets the export add one.
        v.dialogs.saveAnswers.push_back({dir.filePath(QString::fromLatin1(c.typed)), 0, c.typeChanges});
        v.ui()->BtnSaveODat->click();

        ASSERT_EQ(v.dialogs.savesSeen.size(), 1u);
        const SaveDialogState &seen = v.dialogs.savesSeen[0];
        EXPECT_EQ(seen.Title, QStringLiteral("存储选中文件的原始数据"));
        // The proposed name is SelQX_ plus today's date, e.g. SelQX_20240131 for a run on that
        // day, so the check reads the date at test time.
        EXPECT_EQ(seen.FileName, QStringLiteral("SelQX_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        EXPECT_EQ(seen.Filter, QStringLiteral("二进制|*.bin|CSV格式|*.csv"));
        EXPECT_EQ(seen.DefaultExt, QStringLiteral("bin"));
        EXPECT_EQ(seen.FilterIndex, 1);
        // Exactly one dialog ran, and the raw export flag was up while it did; the next line
        // checks that it is down again after the export.
        EXPECT_EQ(v.dialogs.flagWhileOpen, std::vector<bool>{true});
        EXPECT_FALSE(v.form().rawExportDialogOpen());

        const std::vector<int> ticked{0, 2};
        // The expected output comes from the same library functions the button uses, so this test
        // checks which form, path and records the button picks rather than the byte format itself.
        const QByteArray expected = c.csv ? rawCsvBytes(v.state->MeasurementBuffer, v.state->RecordIndex, ticked)
                                          : rawDataFileBytes(v.state->MeasurementBuffer, v.state->RecordIndex, ticked);
        EXPECT_EQ(readFile(dir.filePath(QString::fromLatin1(c.written))), expected);
        // Exactly one file in the folder: nothing else, such as a second file under the other
        // extension, was left next to it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        EXPECT_TRUE(v.dialogs.errors.empty());
    }
}

// An empty path stands for a cancelled dialog and writes nothing with no error; a path under a
// folder that does not exist gives one error, and the folder is not created.
TEST(RawExportButton, CancelAndWriteFailureLeaveNoFile)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QString path;
        size_t errors;
    } cases[] = {
        {"cancelled", QString(), 0},
        {"folder does not exist", dir.filePath(QStringLiteral("missing/out.csv")), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v(threeRecords(), {1});
        // The middle field 2 leaves the CSV type selected, so the failing case goes through the
        // CSV path.
        v.dialogs.saveAnswers.push_back({c.path, 2, {}});
        v.form().BtnSaveODatClick();
        EXPECT_EQ(v.dialogs.errors.size(), c.errors);
        EXPECT_FALSE(v.form().rawExportDialogOpen());
        // AllEntries with NoDotAndDotDot also counts folders, so a created missing/ folder would
        // fail this check.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST(RawExportButton, TypeChangeActsOnlyForTheRawExport)
{
    // Only the first line is ticked; the type-change handler is called directly here, outside any
    // open raw export dialog.
    Viewer v(threeRecords(), {0});
    // Another export's dialog: the handler leaves its extension alone.
    v.form().saveDialog().DefaultExt = QStringLiteral("png");
    // Index 2 would mean CSV to the raw export, but with the raw export flag down the handler must
    // leave DefaultExt as it was.
    v.form().SaveDialog1TypeChange(2);
    EXPECT_EQ(v.form().saveDialog().DefaultExt, QStringLiteral("png"));

    // The P700 export hands its dialog no type-change handler at all, so a type
    // picked in it cannot turn its csv into bin.
    v.choose(1);
    QTemporaryDir dir;
    // The pick 1 would give .bin to the raw export; here the P700 file must still end in .csv.
    v.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("p")), 0, {1}});
    v.form().BtnP700SaveClick();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("p.csv"))));
    // A successful P700 save leaves its notice open and the viewer disabled, so the test closes it
    // through its OK handler.
    v.notice().BtnOKClick();
}

// Two cases: three pulse blocks closed with OK, and Total 0, which gives the headings only, closed
// by the window frame. Both must write the chosen record's file, disable the viewer while the
// notice is up and enable it again once the notice closes.
TEST(P700ExportButton, WritesTheCurrentRecordAndShowsTheNoticeUntilClosed)
{
    struct Case
    {
        const char *name;
        uint16_t total;
        bool closeByFrame;
        QByteArray rows;
    } cases[] = {
        {"three pulses, closed with OK", 3, false, "1,812,2040,935,\r\n2,,1990,940,\r\n3,800,2000,,\r\n"},
        {"Total 0, closed by the frame", 0, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Record 12 is a header and curve only, with the default Kind; record 13 is Kind 3 with
        // three curve blocks, each carrying A, B and C tail samples.
        DataBuilder b;
        HeaderFields h;
        h.Name = gbk("玉米");
        h.Number = 12;
        h.IrLevel = 3;
        b.addHeader(h);
        b.addCurve(curveOf(1));
        // h is reused, so Name 玉米 and IrLevel 3 carry over into record 13 and show in its headings
        // and file name.
        h.Kind = 3;
        h.Number = 13;
        // Total limits the rows: with 3 there is one row for each of the three blocks, and with 0
        // there are none.
        h.Total = c.total;
        h.OjipSeconds = 0;
        b.addHeader(h);
        b.addCurve(curveOf(1), TailSamples{812, 2040, 935});
        // A zero sample shows as an empty cell: 0 here becomes "2,,1990,940," in the expected
        // rows.
        b.addCurve(curveOf(2), TailSamples{0, 1990, 940});
        b.addCurve(curveOf(3), TailSamples{800, 2000, 0});
        // The record chosen in the file selector, not the first ticked one.
        Viewer v(b, {0, 1});
        // Record 2 in the file selector is number 13, which gives the proposed name 玉米0013_P700
        // and the 玉米0013 in the headings.
        v.choose(2);
        QTemporaryDir dir;
        v.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("p700")), 0, {}});
        v.ui()->BtnP700Save->click();

        ASSERT_EQ(v.dialogs.savesSeen.size(), 1u);
        const SaveDialogState &seen = v.dialogs.savesSeen[0];
        EXPECT_EQ(seen.Title, QStringLiteral("存储当前文件的P700数据"));
        EXPECT_EQ(seen.FileName, QStringLiteral("玉米0013_P700"));
        EXPECT_EQ(seen.Filter, QStringLiteral("*.csv|*.csv"));
        EXPECT_EQ(seen.DefaultExt, QStringLiteral("csv"));
        EXPECT_EQ(readFile(dir.filePath(QStringLiteral("p700.csv"))),
                  gbk("后稳态测量,文件名:,玉米0013,IR强度等级:3\r\n--暗适应--\r\n饱和脉冲序号,采样点A,采样点B,采样点C \r\n")
                      + c.rows);
        // While the notice is visible the viewer form is disabled, so closing the notice is what
        // must enable it again.
        EXPECT_FALSE(v.form().isEnabled());
        EXPECT_TRUE(v.notice().isVisible());

        // Both ways of closing the notice, the window frame and the OK button, are checked to
        // enable the form.
        if (c.closeByFrame)
            v.notice().close();
        else
            QTest::mouseClick(v.notice().ui()->BtnOK, Qt::LeftButton);
        EXPECT_TRUE(v.form().isEnabled());
        EXPECT_FALSE(v.notice().isVisible());
    }
}

// The only record is Kind 3 with Total 1 and one pulse block. A cancel or a failed write must
// leave the form enabled, show no notice and create nothing.
TEST(P700ExportButton, CancelOrWriteFailureShowsNoNotice)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QString path;
        size_t errors;
    } cases[] = {
        {"cancelled", QString(), 0},
        {"folder does not exist", dir.filePath(QStringLiteral("missing/p700.csv")), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataBuilder b;
        HeaderFields h;
        h.Kind = 3;
        h.Total = 1;
        b.addHeader(h);
        b.addCurve(curveOf(1), TailSamples{1, 2, 3});
        Viewer v(b, {0});
        v.choose(1);
        v.dialogs.saveAnswers.push_back({c.path, 0, {}});
        v.form().BtnP700SaveClick();
        EXPECT_EQ(v.dialogs.errors.size(), c.errors);
        EXPECT_TRUE(v.form().isEnabled());
        EXPECT_FALSE(v.notice().isVisible());
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST(P700Notice, LayoutTextsAndPicture)
{
    // Builds the windows without a viewer upload; the notice's layout and picture are fixed and do
    // not depend on any data.
    auto state = std::make_unique<AppState>();
    ScriptedDialogs dialogs;
    Windows w(*state, &dialogs);
    TForm3 &f = w.form3;
    auto *ui = f.ui();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("P700数据保存完毕"));
    EXPECT_EQ(f.size(), QSize(461, 194));
    EXPECT_EQ(ui->Image1->geometry(), QRect(24, 16, 171, 115));
    EXPECT_EQ(ui->Memo1->geometry(), QRect(208, 16, 217, 121));
    EXPECT_EQ(ui->BtnOK->geometry(), QRect(176, 152, 105, 33));
    EXPECT_EQ(ui->BtnOK->text(), QStringLiteral("确   定"));
    EXPECT_TRUE(ui->Memo1->isReadOnly());
    EXPECT_EQ(ui->Memo1->font().pixelSize(), 16);
    EXPECT_EQ(ui->Memo1->toPlainText().split(QLatin1Char('\n')),
              QStringList({QStringLiteral("当前测量过程中的P700数据"), QStringLiteral("保存完毕。"), QString(),
                           QStringLiteral("如左图所示，ABC三点为每个"), QStringLiteral("饱和光附近的三个测量点位。")}));

    // The picture must be exactly the size of the Image1 box, 171×115, and its corner pixel is the
    // background colour.
    const QImage picture = ui->Image1->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(171, 115));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 255, 232));
    // Each colour of the drawing is there: base line, pulse, far-red line, dots.
    bool black = false, blue = false, red = false, darkRed = false;
    // The scan only proves that each of the four colours appears somewhere; it does not check
    // where each one is drawn.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor p = picture.pixelColor(x, y);
            black |= p == QColor(Qt::black);
            blue |= p == QColor(Qt::blue);
            red |= p == QColor(Qt::red);
            darkRed |= p == QColor(127, 0, 0);
        }
    EXPECT_TRUE(black && blue && red && darkRed);

    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame's centre must lie within 2 pixels, measured as |dx|+|dy|, of the centre of the
    // primary screen's available area.
    EXPECT_LE((f.frameGeometry().center() - screen.center()).manhattanLength(), 2);
    f.close();
}

// Every export runs the shared dialog through one runner: each proposes type 1 even
// after the raw export left type 2 behind, and a failed write is told in Chinese under
// the title the dialog had.
TEST(ExportButtons, ProposeTypeOneAndReportFailuresUnderTheirTitle)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *title;
        void (TForm2::*click)();
    } cases[] = {
        {"存储所有数据", &TForm2::BtnSaveAllClick},
        {"存储表格数据", &TForm2::BtnSaveGridClick},
        {"存储图像", &TForm2::BtnSavePicClick},
        {"存储选中文件的原始数据", &TForm2::BtnSaveODatClick},
        {"存储当前文件的P700数据", &TForm2::BtnP700SaveClick},
    };
    // A Kind 3 record with Total 1 and one pulse block, so that the P700 export also has a record
    // to write and reaches its dialog.
    DataBuilder b;
    HeaderFields h;
    h.Kind = 3;
    h.Total = 1;
    b.addHeader(h);
    b.addCurve(curveOf(1), TailSamples{1, 2, 3});
    for (const Case &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        SCOPED_TRACE(c.title);
        Viewer v(b, {0});
        v.choose(1);
        // The raw export, CSV chosen, leaves type 2 in the shared dialog.
        v.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("first")), 2, {2}});
        v.form().BtnSaveODatClick();
        // Checks the precondition: the shared dialog really was left on type 2 before the button
        // under test runs.
        ASSERT_EQ(v.form().saveDialog().FilterIndex, 2);
        v.dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("missing/out")), 0, {}});
        (v.form().*c.click)();
        // savesSeen[0] is the raw export run and savesSeen[1] is the button under test, which must
        // propose type 1.
        ASSERT_EQ(v.dialogs.savesSeen.size(), 2u);
        EXPECT_EQ(v.dialogs.savesSeen[1].Title, title);
        EXPECT_EQ(v.dialogs.savesSeen[1].FilterIndex, 1);
        ASSERT_EQ(v.dialogs.errors.size(), 1u);
        EXPECT_EQ(v.dialogs.errorTitles[0], title);
        // Only the start and end of the message are pinned, so an extension added to the path in
        // between does not matter to the check.
        EXPECT_TRUE(v.dialogs.errors[0].startsWith(QStringLiteral("无法写入文件 ") + dir.filePath(QStringLiteral("missing/out"))))
            << v.dialogs.errors[0].toStdString();
        EXPECT_TRUE(v.dialogs.errors[0].endsWith(QStringLiteral("：文件夹不存在"))) << v.dialogs.errors[0].toStdString();
        EXPECT_FALSE(v.form().rawExportDialogOpen());
        EXPECT_FALSE(v.notice().isVisible());
    }
}

namespace {

struct WindowTargetCase
{
    const char *name;
    // 0 means the target does not exist beforehand; any other value is the mode given to a file
    // that holds "old".
    mode_t targetMode;  // 0: no file there before
    mode_t folderMode;
    // The word PATH is replaced with the target's full path before the comparison.
    const char *message;  // PATH for the file's full path
};

const WindowTargetCase kWindowTargets[] = {
    {"write-protected file kept", 0444, 0755, "文件 PATH 是写保护的，没有替换它"},
    {"read-only folder", 0, 0555, "无法写入文件 PATH：没有权限"},
};

} // namespace

// The window's save goes through the CLI's code: a file the user may not write is kept,
// and a message box says so. Clicked by an unprivileged user in a forked child.
TEST(ExportUi, TargetsTheUserMayNotWriteAreRefusedWithAMessage)
{
    // Root may write any file, so under root the click runs as nobody; as an ordinary user it runs
    // as that user. A root system with no nobody user fails here.
    const std::optional<Unprivileged> user = unprivilegedUser();
    ASSERT_TRUE(user.has_value());
    for (const WindowTargetCase &c : kWindowTargets) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
        const QString folder = tmp.filePath(QStringLiteral("case"));
        const QByteArray nativeFolder = QFile::encodeName(folder);
        ASSERT_EQ(::mkdir(nativeFolder.constData(), 0755), 0);
        // The folder belongs to the unprivileged user, so only its mode, set below, can deny the
        // write.
        ASSERT_TRUE(giveTo(nativeFolder, *user));
        const QString target = folder + QStringLiteral("/all.bin");
        if (c.targetMode != 0) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
            f.close();
            // The file is given to the user too, so its 0444 mode is the only thing that keeps the
            // write out.
            ASSERT_TRUE(giveTo(QFile::encodeName(target), *user));
            ::chmod(QFile::encodeName(target).constData(), c.targetMode);
        }
        ::chmod(nativeFolder.constData(), c.folderMode);
        // Built before the fork; the child works on its own copy of this viewer and its dialogs.
        Viewer v(threeRecords(), {});
        v.dialogs.saveAnswers.push_back({target, 0, {}});
        // The child clicks Save all as the dropped user and sends back its single error text, or a
        // count of the errors so that a wrong number shows up in the comparison.
        const std::optional<QByteArray> said = runUnprivileged(*user, [&] {
            v.form().BtnSaveAllClick();
            return v.dialogs.errors.size() == 1 ? v.dialogs.errors[0].toUtf8() : QByteArray("errors: ") + QByteArray::number(qsizetype(v.dialogs.errors.size()));
        });
        ::chmod(nativeFolder.constData(), 0755);
        // A missing value means the child could not drop its privileges, did not finish in time,
        // or did not exit cleanly.
        ASSERT_TRUE(said.has_value());
        EXPECT_EQ(QString::fromUtf8(*said), QString::fromUtf8(c.message).replace(QStringLiteral("PATH"), target));
        // The write-protected file must still hold "old"; in the read-only folder no target file
        // may appear.
        EXPECT_EQ(readFile(target), c.targetMode != 0 ? QByteArray("old") : QByteArray());
    }
}
