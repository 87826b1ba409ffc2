// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/datafile.h"
#include "data/gbk.h"
#include "data/record.h"
#include "sim/databuilder.h"
#include "sim/synthetic.h"
#include "support/testfiles.h"
#include "support/viewerwindow.h"
#include "ui/anchorlayout.h"
#include "charts/linecolour.h"
#include "ui/recordlistdelegate.h"
#include "ui_Unit2.h"

#include <QDate>
#include <QFile>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QStyleOptionComboBox>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

using test::records;

// The viewer window with what these tests add: files to open, line colours, the
// swatch, and real mouse clicks on the list.
class Viewer : public ::testing::Test, public test::ViewerWindow<>
{
protected:
    // Colour stored for a line in RecordIndex. The tests treat 0 as an unticked line's colour.
    uint32_t colour(int line) const { return state->RecordIndex[size_t(line)].colour; }
    // Paints the swatch label's Window role directly. A later read then shows whether the code
    // under test repainted it.
    void setSwatch(uint32_t c)
    {
        QPalette p = ui()->Label2->palette();
        p.setColor(QPalette::Window, toQColor(c));
        ui()->Label2->setPalette(p);
    }
    // Reads the swatch back as a uint32 through fromQColor, so it compares directly with colour().
    uint32_t swatch() { return fromQColor(ui()->Label2->palette().color(QPalette::Window)); }

    // Texts of every listed line in order, read through the ViewerWindow helpers listedLines and
    // lineText.
    QStringList lines()
    {
        QStringList out;
        for (int i = 0; i < listedLines(); ++i)
            out << lineText(i);
        return out;
    }

    // Every entry of the file selector in order, including its first fixed entry.
    QStringList selectorItems()
    {
        QStringList out;
        for (int i = 0; i < ui()->CBoxFN->count(); ++i)
            out << ui()->CBoxFN->itemText(i);
        return out;
    }

    // A real click on a line (or below the last one), as the user makes it.
    void clickAt(QPoint pos)
    {
        // Item views take mouse input on their viewport, so the click goes there and pos is in
        // viewport coordinates.
        QTest::mouseClick(ui()->ChkListBox1->viewport(), Qt::LeftButton, {}, pos);
        QCoreApplication::processEvents();  // the click is handled once the view is done with it
    }
    // Clicks the line's centre, well away from its tick box, so the click selects without
    // toggling.
    void clickLine(int line) { clickAt(lineRect(line).center()); }

    // Holds the files the tests write; it is removed with the fixture.
    QTemporaryDir dir;
};

// With no upload the viewer shows only the prompt. Everything that needs data is disabled or
// hidden, and the first tab page is current.
TEST_F(Viewer, EnteredWithoutUploadShowsThePromptAndAnEmptyList)
{
    enter();
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Corvane-K300/K310"));
    EXPECT_TRUE(form().windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(form().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(ui()->Label1->text(), QStringLiteral("点击【打开】按钮打开测量数据文件。"));
    EXPECT_EQ(listedLines(), 0);
    EXPECT_FALSE(ui()->BtnSaveAll->isEnabled());
    EXPECT_FALSE(ui()->CBoxFN->isEnabled());
    EXPECT_FALSE(ui()->RdBtnOJIP->isEnabled());
    EXPECT_FALSE(ui()->RdBtnAL->isEnabled());
    EXPECT_FALSE(ui()->CBoxALNO->isVisible());
    EXPECT_FALSE(ui()->BtnP700Save->isVisible());
    EXPECT_EQ(ui()->PageControl1->currentWidget(), ui()->TabSheet1);

    // Walks the whole focus chain from BtnExit and keeps only these five widgets in the order met.
    // Other widgets may sit between them; only their relative order is checked.
    const std::vector<QWidget *> tabOrder{ui()->BtnExit, ui()->BtnOpen, ui()->BtnSaveAll, ui()->ChkListBox1, ui()->PageControl1};
    std::vector<QWidget *> chain{ui()->BtnExit};
    for (QWidget *w = ui()->BtnExit->nextInFocusChain(); w != ui()->BtnExit; w = w->nextInFocusChain())
        if (std::find(tabOrder.begin(), tabOrder.end(), w) != tabOrder.end())
            chain.push_back(w);
    EXPECT_EQ(chain, tabOrder);
}

// Twelve records: ten from records(10), one with a full eight-byte name, and one with an unknown
// kind. All are listed unticked with colour 0.
TEST_F(Viewer, ListsEveryRecordOfAnOpenedFileUntickedInBlack)
{
    DataBuilder b = records(10);
    HeaderFields longName;
    longName.Name = "ABCDEFGH";  // eight bytes, no terminator
    longName.Number = 12345;
    b.addHeader(longName);
    // An empty curve block follows the long-name header. Each record then spans two blocks, so the
    // twelfth header starts at 11 × 2 × kBlockSize, as checked below.
    b.addCurve({});
    HeaderFields unknownKind;
    unknownKind.Kind = 9;  // listed all the same
    unknownKind.Number = 7;
    b.addHeader(unknownKind);
    // An upload is entered first, so the test also shows that opening a file replaces it and
    // disables save-all.
    enterWithUpload(records(3));
    ASSERT_TRUE(ui()->BtnSaveAll->isEnabled());

    // The file is loaded into the same shared buffer, so the data pointer must not change.
    const uint8_t *bufferBefore = state->MeasurementBuffer.data();
    open(test::writeTemp(dir, QStringLiteral("QX_20130219.bin"), b.file()));
    EXPECT_EQ(state->MeasurementBuffer.data(), bufferBefore) << "the shared buffer stays where it is";

    EXPECT_EQ(ui()->Label1->text(), QStringLiteral("查看文件:QX_20130219.bin   数据个数:12"));
    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("LEAF%1").arg(i, 4, 10, QLatin1Char('0'));
    // An unterminated name runs into the number, giving ABCDEFGH12345. The default-name record
    // reads LEAF0007 with its number padded to four digits.
    expected << QStringLiteral("ABCDEFGH12345") << QStringLiteral("LEAF0007");
    EXPECT_EQ(lines(), expected);
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(form().isTicked(i)) << i;
        EXPECT_EQ(colour(i), 0u) << i;
    }
    EXPECT_EQ(state->RecordIndex[11].offset, 11u * 2 * kBlockSize);
    // The index entry after the last record stays zero.
    EXPECT_EQ(state->RecordIndex[12].offset, 0u);
    EXPECT_FALSE(ui()->BtnSaveAll->isEnabled());
    EXPECT_EQ(dialogs.openTitlesSeen, std::vector<QString>{QStringLiteral("打开文件")});

    // Lines are 14 px high in a bold, monospaced 13 px font. Equal advances of 'i' and 'W' stand
    // in for a monospace check.
    EXPECT_EQ(lineRect(1).height(), 14);
    const QFontInfo font(ui()->ChkListBox1->font());
    const QFontMetrics metrics(ui()->ChkListBox1->font());
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W'))) << "monospace";
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pixelSize(), 13);
}

TEST_F(Viewer, TickingColoursALineAndFillsTheFileSelector)
{
    // Line 2 a post-steady-state record with actinic-light sections.
    DataBuilder b = records(2);
    HeaderFields post;
    post.Number = 3;
    addPostSteadyStateRecord(b, post, OjipShape{}, 3, 1);
    HeaderFields last;
    last.Number = 4;
    b.addHeader(last);
    b.addCurve({});
    enterWithUpload(b);

    // Its actinic-light sections were showing.
    tick(2, true);
    choose(1);
    QTest::mouseClick(ui()->RdBtnAL, Qt::LeftButton);
    ASSERT_TRUE(ui()->RdBtnAL->isChecked());
    ASSERT_TRUE(ui()->CBoxALNO->isVisible());

    tick(0, true);
    EXPECT_EQ(selectorItems(), (QStringList{QStringLiteral("All First OJIP"), QStringLiteral("LEAF0001"),
                                            QStringLiteral("LEAF0003")}));
    EXPECT_EQ(ui()->CBoxFN->currentIndex(), 0);
    EXPECT_TRUE(ui()->CBoxFN->isEnabled());
    EXPECT_TRUE(ui()->RdBtnOJIP->isEnabled());
    EXPECT_TRUE(ui()->RdBtnOJIP->isChecked());
    EXPECT_FALSE(ui()->RdBtnAL->isEnabled());
    EXPECT_FALSE(ui()->RdBtnAL->isChecked());
    EXPECT_FALSE(ui()->CBoxALNO->isVisible());
    for (int line : {0, 2}) {
        // Ticked colours are nonzero and below 0xFFFFFF, and the two lines get different ones.
        EXPECT_LT(colour(line), 0xFFFFFFu) << line;
        EXPECT_NE(colour(line), 0u) << line;
    }
    EXPECT_NE(colour(0), colour(2));
    // The swatch shows the colour of the line ticked last.
    EXPECT_EQ(swatch(), colour(0));
    EXPECT_EQ(form().tickedLines(), (std::vector<int>{0, 2}));

    // Unticking a line resets its colour to 0, empties the swatch to 0 and drops the line from the
    // selector.
    tick(2, false);
    EXPECT_EQ(colour(2), 0u);
    EXPECT_EQ(swatch(), 0u);
    EXPECT_EQ(selectorItems(), (QStringList{QStringLiteral("All First OJIP"), QStringLiteral("LEAF0001")}));

    // With nothing ticked only the fixed entry remains, and the selector and both radio buttons
    // are disabled.
    tick(0, false);
    EXPECT_EQ(selectorItems(), QStringList{QStringLiteral("All First OJIP")});
    EXPECT_FALSE(ui()->CBoxFN->isEnabled());
    EXPECT_FALSE(ui()->RdBtnOJIP->isEnabled());
    EXPECT_FALSE(ui()->RdBtnAL->isEnabled());
}

// Two separate runs on fresh state tick lines in the order 1, 0, 2. Equal colour sequences show
// the colours depend only on tick order.
TEST_F(Viewer, TickColoursFollowTheSameSequenceInEveryRun)
{
    std::vector<uint32_t> runs[2];
    for (auto &colours : runs) {
        // This run uses its own windows and state; the fixture's are left untouched.
        test::ViewerWindow<> run;  // new windows on new state
        run.enterWithUpload(records(3));
        for (int line : {1, 0, 2}) {
            run.tick(line, true);
            colours.push_back(run.state->RecordIndex[size_t(line)].colour);
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(Viewer, DoubleClickChangesTheColourOfATickedLineOnlyWhenConfirmed)
{
    enterWithUpload(records(2));
    // The scripted colour dialog takes answers from this queue, and a consumed answer is removed.
    // An unchanged size therefore means no dialog opened.
    dialogs.colourAnswers = {0x00FF00u};
    setCurrentLine(1);
    form().ChkListBox1DblClick();
    EXPECT_EQ(dialogs.colourAnswers.size(), 1u) << "an unticked line opens no dialog";
    EXPECT_EQ(colour(1), 0u);

    tick(1, true);
    const uint32_t given = colour(1);
    // std::nullopt is the scripted cancel. The answer is consumed, but the colour stays.
    dialogs.colourAnswers = {std::nullopt};
    form().ChkListBox1DblClick();
    EXPECT_TRUE(dialogs.colourAnswers.empty());
    EXPECT_EQ(colour(1), given) << "cancel keeps the colour";

    dialogs.colourAnswers = {0x00FF00u};
    // A real click and double-click through the viewport. The confirmed colour reaches both the
    // line and the swatch, and the double-click does not untick the line.
    clickLine(1);
    QTest::mouseDClick(ui()->ChkListBox1->viewport(), Qt::LeftButton, {}, lineRect(1).center());
    EXPECT_EQ(colour(1), 0x00FF00u);
    EXPECT_EQ(swatch(), 0x00FF00u);
    EXPECT_TRUE(form().isTicked(1));
}

TEST_F(Viewer, SaveAllWritesTheUploadWithTheMarkerAndDisablesTheButton)
{
    DataBuilder b = records(5, 25);  // 10 blocks: 40 reports of version-0 data
    const QString path = dir.filePath(QStringLiteral("all"));
    // The answer path has no extension. The default extension "bin" is appended, which is why the
    // file is opened as path + ".bin".
    dialogs.saveAnswers.push_back({path, 0, {}});
    enterWithUpload(b, 0);
    ASSERT_EQ(state->ReportTotal, 40u);

    // Saving goes through the button so the dialog state it fills in can be checked.
    QTest::mouseClick(ui()->BtnSaveAll, Qt::LeftButton);

    ASSERT_EQ(dialogs.savesSeen.size(), 1u);
    const SaveDialogState &seen = dialogs.savesSeen[0];
    EXPECT_EQ(seen.Title, QStringLiteral("存储所有数据"));
    // The proposed name is QX_ followed by today's date in yyyyMMdd form. The filter is a single
    // "*.bin|*.bin" pair, and the filter index is 1.
    EXPECT_EQ(seen.FileName, QStringLiteral("QX_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(seen.Filter, QStringLiteral("*.bin|*.bin"));
    EXPECT_EQ(seen.DefaultExt, QStringLiteral("bin"));
    EXPECT_EQ(seen.FilterIndex, 1);

    QFile f(path + QStringLiteral(".bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    // The written size is 256 plus 2560 bytes, the file header and then the ten blocks of the
    // upload.
    ASSERT_EQ(written.size(), 256 + 2560);
    MeasurementBuffer reread;
    const LoadResult loaded = loadDataFile(QByteArrayView(written), reread);
    EXPECT_EQ(loaded.versionMarker, kCurrentVersion);
    // The upload's FrTime of 25 was multiplied to 250 when listed, and the saved file keeps 250
    // under the current version marker.
    EXPECT_EQ(RecordHeader(reread, 2 * kBlockSize).FrTime(), 250) << "converted once when listed";
    EXPECT_FALSE(ui()->BtnSaveAll->isEnabled());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(Viewer, SaveAllThatCannotWriteSaysSoAndKeepsTheButton)
{
    // The folder does not exist, so the write fails. The second scripted answer is empty, which is
    // a cancel.
    dialogs.saveAnswers.push_back({dir.filePath(QStringLiteral("missing/folder/QX.bin")), 0, {}});
    dialogs.saveAnswers.push_back({});  // then the user cancels
    enterWithUpload(records(1));

    form().BtnSaveAllClick();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("QX.bin"))) << dialogs.errors[0].toStdString();
    // After the failure the button stays enabled so the user can try again.
    EXPECT_TRUE(ui()->BtnSaveAll->isEnabled());

    form().BtnSaveAllClick();
    // The cancel adds no error and leaves the button enabled.
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(ui()->BtnSaveAll->isEnabled());
}

// Empty, header-only, bad-marker and missing files must each report an error naming the file and
// leave the upload exactly as it was.
TEST_F(Viewer, AFileThatFailsToLoadLeavesTheUploadAsItWas)
{
    QByteArray badMarker = fileHeader();
    // Byte 3 of an otherwise valid header is changed to 0x21.
    badMarker[3] = 0x21;
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool exists;
    } cases[] = {
        {"empty.bin", QByteArray(), true},
        {"headeronly.bin", fileHeader(), true},
        {"badmarker.bin", badMarker + records(1).body(), true},
        {"missing.bin", QByteArray(), false},
    };
    const DataBuilder upload = records(3, 25);
    enterWithUpload(upload, 0);
    const QStringList listed = lines();
    const QString label = ui()->Label1->text();
    tick(1, true);
    const uint32_t ticked = colour(1);
    // Snapshot of the upload's bytes in the shared buffer, compared after every failed open.
    const QByteArray before(reinterpret_cast<const char *>(state->MeasurementBuffer.data()), upload.size());

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        dialogs.errors.clear();
        // The missing case uses a path in the folder that was never written.
        open(c.exists ? test::writeTemp(dir, name, c.bytes) : dir.filePath(name));

        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_TRUE(dialogs.errors[0].contains(name)) << dialogs.errors[0].toStdString();
        EXPECT_EQ(lines(), listed);
        EXPECT_EQ(ui()->Label1->text(), label);
        EXPECT_TRUE(ui()->BtnSaveAll->isEnabled());
        EXPECT_TRUE(form().isTicked(1));
        EXPECT_EQ(colour(1), ticked);
        EXPECT_EQ(state->VersionMarker, 0u);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(state->MeasurementBuffer.data()), upload.size()), before);
        // The byte just past the upload is still zero, so a failed load wrote nothing beyond the
        // old data.
        EXPECT_EQ(state->MeasurementBuffer.byteAt(upload.size()), 0);
    }
}

// Each open reloads from disk, so a version-0 FrTime of 25 reads 250 after every open, never 2500.
// A current-version file keeps its 25.
TEST_F(Viewer, AVersion0FileConvertsFrTimeOnceEachTimeItIsOpened)
{
    enter();
    const QString path = test::writeTemp(dir, QStringLiteral("old.bin"), records(2, 25).file(false));
    for (int round = 0; round < 2; ++round) {
        open(path);
        EXPECT_EQ(state->VersionMarker, 0u);
        for (int line = 0; line < 2; ++line)
            EXPECT_EQ(RecordHeader(state->MeasurementBuffer, state->RecordIndex[size_t(line)].offset).FrTime(), 250)
                << "round " << round << " line " << line;
    }
    open(test::writeTemp(dir, QStringLiteral("new.bin"), records(1, 25).file(true)));
    EXPECT_EQ(RecordHeader(state->MeasurementBuffer, 0).FrTime(), 25);
}

// Kinds 1 to 3 give a description with the measurement time. Kinds 0 and 4 give the error text.
TEST_F(Viewer, ClickingALineDescribesItsRecordInTheHint)
{
    DataBuilder b;
    const struct
    {
        uint16_t kind;
        QString hint;
    } cases[] = {
        {1, QStringLiteral("OJIP测量数据[测量时间:2013/02/19  09:05:30]")},
        {2, QStringLiteral("脉冲瞬态荧光动力学测量数据[测量时间:2013/02/19  09:05:30]")},
        {3, QStringLiteral("后稳态荧光动力学测量数据[测量时间:2013/02/19  09:05:30]")},
        {0, QStringLiteral("数据类型错误")},
        {4, QStringLiteral("数据类型错误")},
    };
    for (const auto &c : cases) {
        HeaderFields h;
        h.Kind = c.kind;
        b.addHeader(h);
    }
    enterWithUpload(b);
    tick(0, true);
    tick(3, true);

    for (int line = 0; line < 5; ++line) {
        SCOPED_TRACE(line);
        setSwatch(0x123456);
        clickLine(line);
        // The click's position is recorded as the list's mouse position.
        EXPECT_EQ(form().listMousePos(), lineRect(line).center());
        EXPECT_EQ(ui()->ChkListBox1->currentIndex().row(), line);
        EXPECT_EQ(ui()->ChkListBox1->toolTip(), cases[line].hint);
        EXPECT_EQ(swatch(), line < 3 ? colour(line) : 0x123456u) << "an invalid kind leaves the swatch";
    }

    // A click on a line's tick box describes that line too, not the one current before.
    const QRect box = lineRect(2);
    clickAt(QPoint(box.left() + 6, box.center().y()));
    EXPECT_TRUE(form().isTicked(2));
    EXPECT_EQ(ui()->ChkListBox1->toolTip(), cases[2].hint);
    clickLine(4);

    // The hint shows at once where the mouse rests, for two seconds.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
    const QPoint onLine = lineRect(1).center();
    QHelpEvent rest(QEvent::ToolTip, onLine, ui()->ChkListBox1->viewport()->mapToGlobal(onLine));
    QApplication::sendEvent(ui()->ChkListBox1->viewport(), &rest);
    EXPECT_EQ(QToolTip::text(), cases[4].hint) << "describes the line clicked last";

    const QRect last = lineRect(4);
    // Twenty pixels below the last line is empty list area, and clicking there clears the hint.
    clickAt(QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_EQ(ui()->ChkListBox1->toolTip(), QString()) << "below the last line";

    const QPoint resting(5, 3);
    // A plain move with no button also updates the stored mouse position.
    QMouseEvent move(QEvent::MouseMove, resting, ui()->ChkListBox1->viewport()->mapToGlobal(resting), Qt::NoButton, {}, {});
    QApplication::sendEvent(ui()->ChkListBox1->viewport(), &move);
    EXPECT_EQ(form().listMousePos(), resting);
}

// The keys move through the list and describe the line they reach, as a click does;
// the space bar ticks the current line as a click on its box does.
TEST_F(Viewer, TheKeysMoveThroughTheListAndTheSpaceBarTicks)
{
    // Three records with kinds 1, 2 and 3, numbered the same, so each line has a distinct hint and
    // name.
    DataBuilder b;
    for (uint16_t kind : {1, 2, 3}) {
        HeaderFields h;
        h.Kind = kind;
        h.Number = kind;
        b.addHeader(h);
    }
    enterWithUpload(b);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    QListView *list = ui()->ChkListBox1;
    clickLine(0);  // the mouse rests on a line: the hint describes the current one
    list->setFocus();

    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_TRUE(list->toolTip().startsWith(QStringLiteral("脉冲瞬态荧光动力学测量数据"))) << list->toolTip().toStdString();

    // Space ticks the current line: it gets a colour, the swatch follows, and LEAF0002 joins the
    // selector.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(form().isTicked(1));
    EXPECT_NE(colour(1), 0u);
    EXPECT_EQ(swatch(), colour(1));
    EXPECT_EQ(selectorItems(), (QStringList{QStringLiteral("All First OJIP"), QStringLiteral("LEAF0002")}));

    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentIndex().row(), 2);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(form().isTicked(1));
    EXPECT_EQ(swatch(), 0u);
    EXPECT_EQ(selectorItems(), QStringList{QStringLiteral("All First OJIP")});
}

TEST_F(Viewer, MoreRecordsThanTheListHoldsAreCountedInTheLabel)
{
    DataBuilder b;
    // kMaxListed + 2 records, two more than the list holds, so the label reports two unlisted.
    for (int i = 0; i < kMaxListed + 2; ++i)
        b.addHeader(HeaderFields{});
    enterWithUpload(b);
    EXPECT_EQ(listedLines(), kMaxListed);
    EXPECT_TRUE(ui()->Label1->text().startsWith(QStringLiteral("查看上传的数据:")));
    EXPECT_TRUE(ui()->Label1->text().contains(QStringLiteral("另有2个未列出"))) << ui()->Label1->text().toStdString();
}

TEST_F(Viewer, ControlsFollowTheWindowEdgesTheyAreAnchoredTo)
{
    enter();
    form().showNormal();
    // 200 px wider and 100 px taller than designed. Controls anchored right move by 200, and those
    // anchored on both sides stretch.
    form().resize(1103, 690);  // 200 px wider and 100 px taller than designed
    // Page-relative rects use TabSheet1's size. The pages share one page area, so the same size
    // applies to the page made current here.
    ui()->PageControl1->setCurrentWidget(ui()->TabSheet2);
    const QSize page = ui()->TabSheet1->size();

    const struct
    {
        QWidget *control;
        QRect expected;
    } cases[] = {
        {ui()->Label1, QRect(16, 8, 944, 25)},
        {ui()->BtnOpen, QRect(995, 17, 101, 25)},
        {ui()->Label2, QRect(1079, 128, 17, 17)},
        {ui()->ChkListBox1, QRect(967, 144, 129, 509)},
        {ui()->PageControl1, QRect(8, 48, 952, 605)},
        {ui()->Label3, QRect(8, 8, 57, 25)},
        {ui()->BtnSavePic, QRect(page.width() - 73, 8, 73, 25)},
        {ui()->Chart1Host, QRect(8, 40, page.width() - 16, page.height() - 44)},
        {ui()->StrGrid1, QRect(0, 40, page.width(), page.height() - 44)},
        {ui()->BtnSaveODat, QRect(page.width() - 113, 8, 105, 25)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.control->geometry(), c.expected) << c.control->objectName().toStdString();
}

// Design rect (10, 20, 100, 50) in a 400 × 300 parent. A 600 × 500 parent gives 200 px more each
// way: right-anchored x becomes 210, left-and-right width 300, bottom-anchored y 220.
TEST(AnchoredGeometry, FollowsTheAnchoredEdges)
{
    const QRect design(10, 20, 100, 50);
    const QSize designParent(400, 300);
    const struct
    {
        const char *name;
        Qt::Edges anchors;
        QSize parent;
        QRect expected;
    } cases[] = {
        {"left top stays", Qt::LeftEdge | Qt::TopEdge, {600, 500}, QRect(10, 20, 100, 50)},
        {"right moves", Qt::TopEdge | Qt::RightEdge, {600, 500}, QRect(210, 20, 100, 50)},
        {"left right stretches", Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge, {600, 500}, QRect(10, 20, 300, 50)},
        {"all four stretch", kAllAnchors, {600, 500}, QRect(10, 20, 300, 250)},
        {"bottom moves", Qt::LeftEdge | Qt::BottomEdge, {600, 500}, QRect(10, 220, 100, 50)},
        {"shrinking never goes negative", kAllAnchors, {50, 40}, QRect(10, 20, 0, 0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(anchoredGeometry(design, designParent, c.parent, c.anchors), c.expected) << c.name;
}

} // namespace

TEST_F(Viewer, AFileLargerThanTheBufferSaysSoInTheLabel)
{
    DataBuilder b;
    HeaderFields h;
    h.Kind = 2;
    b.addHeader(h);
    // One header plus kBlockPositions continuation blocks, one block more than the buffer holds,
    // so the label adds the truncation note.
    for (uint32_t i = 1; i <= kBlockPositions; ++i)  // one block more than the buffer holds
        b.addBlock(kContinuationMarker);
    enter();
    open(test::writeTemp(dir, QStringLiteral("big.bin"), b.file()));
    EXPECT_EQ(ui()->Label1->text(),
              QStringLiteral("查看文件:big.bin   数据个数:1   （文件过大，只读入前32768个数据块，其余部分已忽略）"));

    // A file that fits drops the note again.
    open(test::writeTemp(dir, QStringLiteral("small.bin"), records(2).file()));
    EXPECT_EQ(ui()->Label1->text(), QStringLiteral("查看文件:small.bin   数据个数:2"));
}

TEST_F(Viewer, CannotBeMadeSmallerThanItsDesignedClientSize)
{
    enter();
    form().showNormal();
    // Asking for 600 × 400 is refused; the window stays at its minimum of 903 × 590.
    form().resize(600, 400);
    QApplication::processEvents();
    EXPECT_EQ(form().size(), QSize(903, 590));
    // At that size the curve page's controls still stand apart.
    EXPECT_FALSE(ui()->BtnSavePic->geometry().intersects(ui()->RdBtnAL->geometry()));
    EXPECT_FALSE(ui()->BtnSavePic->geometry().intersects(ui()->CBoxALNO->geometry()));
    EXPECT_GE(ui()->Chart1Host->width(), 728);
    EXPECT_GE(ui()->Chart1Host->height(), 433);
}

// Opening a file returns the swatch to the window's own Window colour. autoFillBackground must
// stay on for the label to paint that role.
TEST_F(Viewer, OpeningAFileGivesTheSwatchBackTheWindowsColour)
{
    enterWithUpload(records(2));
    const QColor neutral = form().palette().color(QPalette::Window);
    EXPECT_EQ(ui()->Label2->palette().color(QPalette::Window), neutral);
    tick(1, true);
    ASSERT_NE(ui()->Label2->palette().color(QPalette::Window), neutral);

    open(test::writeTemp(dir, QStringLiteral("next.bin"), records(3).file()));
    EXPECT_EQ(ui()->Label2->palette().color(QPalette::Window), neutral);
    EXPECT_TRUE(ui()->Label2->autoFillBackground());
}

TEST_F(Viewer, TheClosedFileSelectorShowsWholeLineTexts)
{
    // Four names, one GBK-encoded, each with numbers 7 and 65535. That makes eight records, and
    // the ticked selector has nine entries.
    const QByteArray names[] = {"ARABID01", "WWWWWWWW", "MMMMMMMM", toGbk(QStringLiteral("光合作用"))};
    DataBuilder b;
    for (const QByteArray &name : names)
        for (uint16_t number : {uint16_t(7), uint16_t(65535)}) {
            HeaderFields h;
            h.Name = name;
            h.Number = number;
            b.addHeader(h);
        }
    enterWithUpload(b);
    form().showNormal();
    QApplication::processEvents();
    tickAll();
    ASSERT_EQ(ui()->CBoxFN->count(), 9);
    // Numbers are padded to four digits, so 7 reads ARABID010007.
    EXPECT_EQ(ui()->CBoxFN->itemText(1), QStringLiteral("ARABID010007"));

    QComboBox *box = ui()->CBoxFN;
    const QFontMetrics metrics(box->font());
    for (int i = 0; i < box->count(); ++i) {
        choose(i);
        // Builds a non-editable, framed combo option so the style reports the edit field where the
        // closed box draws its text. The text must fit with a pixel spare at each side.
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.editable = false;
        opt.frame = true;
        opt.currentText = box->currentText();
        // The label is drawn in the edit field, a pixel in from either side.
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
        EXPECT_LE(metrics.horizontalAdvance(box->currentText()), field.width() - 2) << box->currentText().toStdString();
    }
    // The controls beside it moved along, and still stand apart from those on the right.
    const std::vector<QWidget *> row{ui()->Label3, ui()->CBoxFN, ui()->RdBtnOJIP, ui()->Bevel1, ui()->RdBtnAL, ui()->CBoxALNO, ui()->BtnP700Save};
    // What a control draws ends at its size hint when that is less than its place.
    const auto drawnRight = [](const QWidget *w) { return w->x() + std::min(w->width(), w->sizeHint().width()); };
    // Each control's drawn right edge must not pass the left edge of the next one in the row.
    for (size_t i = 0; i + 1 < row.size(); ++i)
        EXPECT_LE(drawnRight(row[i]), row[i + 1]->x())
            << row[i]->objectName().toStdString() << " runs into " << row[i + 1]->objectName().toStdString();
}

// On white and on the active selection fill, the chosen text colour reaches 4.5:1 contrast. A
// colour already at 4.5 is kept. Any other stays under 5.0 and, when saturation is above 50,
// within 3 degrees of its hue.
TEST(ListTextColour, ReadsOnTheListAndOnTheSelectionKeepingItsHue)
{
    const QPalette palette = QApplication::palette();
    const QColor grounds[] = {Qt::white, selectionFill(palette, QPalette::Active)};
    const struct
    {
        const char *name;
        QColor colour;
        bool keptOnWhite;
    } cases[] = {
        {"black", QColor(0, 0, 0), true},
        {"dark red", QColor(128, 0, 0), true},
        {"navy", QColor(0, 0, 128), true},
        {"yellow", QColor(255, 255, 0), false},
        {"almost white", QColor(254, 255, 255), false},
        {"pale cyan", QColor(160, 255, 255), false},
        {"mid green", QColor(40, 200, 40), false},
    };
    for (const QColor &ground : grounds) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const QColor text = legibleTextColour(c.colour, ground);
            EXPECT_GE(contrastRatio(text, ground), 4.5) << text.name().toStdString() << " on " << ground.name().toStdString();
            if (contrastRatio(c.colour, ground) >= 4.5) {
                EXPECT_EQ(text, c.colour) << "a colour that reads is kept";
                continue;
            }
            EXPECT_LT(contrastRatio(text, ground), 5.0) << "darkened no further than it takes";
            if (c.colour.hsvSaturation() > 50) {
                EXPECT_NEAR(text.hsvHue(), c.colour.hsvHue(), 3);
            }
        }
    }
    // keptOnWhite marks which colours already read on white and come back unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(legibleTextColour(c.colour, Qt::white) == c.colour, c.keptOnWhite) << c.name;
    // The selection fill must be light, above 200, for the kept dark text colours to read on it.
    EXPECT_GT(selectionFill(palette, QPalette::Active).lightness(), 200) << "a light selection fill";
}

TEST_F(Viewer, TheSelectedLineIsALightFillWithAFrameAndPaleTextReads)
{
    enterWithUpload(records(3));
    form().showNormal();
    tick(0, true);
    tick(1, true);
    // Set straight into RecordIndex after ticking, so the drawn text must be adjusted from the
    // stored colour.
    const uint32_t paleYellow = 0x40FFFF;  // red and green in the low bytes
    state->RecordIndex[0].colour = paleYellow;
    state->RecordIndex[1].colour = paleYellow;
    setCurrentLine(1);
    QApplication::processEvents();
    // The grab is scaled by the device pixel ratio, so logical points are multiplied by dpr before
    // reading pixels.
    const QImage image = ui()->ChkListBox1->viewport()->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    // The selection fill and frame colour depend on whether the window is active.
    const QPalette::ColorGroup group = ui()->ChkListBox1->isActiveWindow() ? QPalette::Active : QPalette::Inactive;

    for (int line : {0, 1}) {
        SCOPED_TRACE(line);
        const QRect rect = lineRect(line);
        const QColor fill = line == 1 ? selectionFill(ui()->ChkListBox1->palette(), group) : QColor(Qt::white);
        // Right of the text, where nothing but the fill is drawn.
        const QPoint ground(rect.right() - 4, rect.center().y());
        EXPECT_EQ(image.pixelColor(ground * dpr), fill);
        if (line == 1) {
            EXPECT_GT(fill.lightness(), 200);
            // The top row at the right end of the current line is the frame, drawn in the
            // Highlight colour.
            EXPECT_EQ(image.pixelColor(QPoint(rect.right() - 4, rect.top()) * dpr),
                      ui()->ChkListBox1->palette().color(group, QPalette::Highlight))
                << "the frame";
        }
        // Finds the darkest pixel between 18 and 90 px from the line's left, past the tick box, as
        // the text colour that must reach 4.5:1 against the fill.
        QColor darkest = fill;
        for (int x = rect.left() + 18; x < rect.left() + 90; ++x)
            for (int y = rect.top() + 2; y < rect.bottom() - 1; ++y) {
                const QColor p = image.pixelColor(QPoint(x, y) * dpr);
                if (p.lightness() < darkest.lightness())
                    darkest = p;
            }
        EXPECT_GE(contrastRatio(darkest, fill), 4.5) << darkest.name().toStdString();
    }
    // Darkening applies only when drawing; the stored colour the curves use is unchanged.
    EXPECT_EQ(state->RecordIndex[1].colour, paleYellow) << "the curves keep the line's own colour";
}

// Twenty lines alternate an ASCII name and a GBK name, each with five-digit 54321, so both name
// kinds are measured.
TEST_F(Viewer, LinesOfEightCharacterNamesAndFiveDigitNumbersFitTheListWithoutScrolling)
{
    DataBuilder b;
    for (int i = 0; i < 20; ++i) {
        HeaderFields h;
        h.Name = i % 2 ? QByteArray("WHEATLF2") : toGbk(QStringLiteral("光合作用"));
        h.Number = 54321;
        b.addHeader(h);
    }
    enterWithUpload(b);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    tick(0, true);
    setCurrentLine(0);
    QApplication::processEvents();
    QListView *list = ui()->ChkListBox1;
    // Forces the item layout so the scroll-bar ranges are current before they are checked.
    list->doItemsLayout();
    QApplication::processEvents();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "nothing to scroll to";
    const QFontMetrics metrics(list->font());
    for (int line : {0, 1}) {  // both kinds of name
        const QRect rect = lineRect(line);
        const int advance = metrics.horizontalAdvance(lineText(line));
        // Each line is at least 16 px wider than its text, leaving room for the tick box, and ends
        // inside the viewport.
        EXPECT_GE(rect.width(), advance + 16) << "room for the tick box and the text";
        EXPECT_LE(rect.right(), list->viewport()->width() - 1) << "the selection frame is seen whole";
    }
}

// Forty lines overflow the designed height, so the vertical scroll bar is present. Even at the
// designed 129 px width, no horizontal scrolling is needed.
TEST_F(Viewer, TwelveCharacterLinesFitTheDesignedListBesideItsScrollBar)
{
    DataBuilder b;
    for (int i = 0; i < 40; ++i) {  // more than the designed height shows
        HeaderFields h;
        h.Name = "ARABID01";
        h.Number = uint16_t(i);
        b.addHeader(h);
    }
    enterWithUpload(b);
    form().showNormal();
    QListView *list = ui()->ChkListBox1;
    list->doItemsLayout();
    QApplication::processEvents();
    ASSERT_EQ(list->width(), 129);
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "ARABID010007 is seen whole";
}
