// SPDX-License-Identifier: GPL-3.0-or-later
// Both languages of the interface: every text the windows show, and every message they
// and corvane-cli word, is English under the English translation, and Chinese (the
// source) without it. A text that does not go through the translation system, or that
// the translation file leaves out, stays Chinese and fails here.
#include "data/keptuploads.h"
#include "data/language.h"
#include "data/messages.h"
#include "data/recordtext.h"
#include "device/uploadprotocol.h"
#include "support/viewerwindow.h"
#include "ui/languagechoice.h"
#include "ui/unit2jippage.h"
#include "ui/uploadtexts.h"
#include "ui/viewerlabel.h"
#include "ui_Unit1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>
#include <QXmlStreamReader>

#include <cerrno>

namespace corvane {
namespace {

bool hasChinese(const QString &text)
{
    // CJK ideographs, CJK punctuation and the full-width forms (（，：) that come with them.
    static const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{303F}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    return text.contains(chinese);
}

// The English translation for as long as the scope lasts.
class English
{
public:
    English() : m_translator(installLanguage(*QCoreApplication::instance(), Language::English)) {}
    ~English()
    {
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
    bool loaded() const { return m_translator != nullptr; }

private:
    QTranslator *m_translator;
};

struct Shown
{
    QString where;
    QString text;
};

// Every text a window shows: titles, labels, buttons, tooltips, choices, tab names,
// column names and the text boxes. The list's lines and the tables' cells are data (the
// measurements' names and values) and are left out.
std::vector<Shown> shownTexts(QWidget &window)
{
    std::vector<Shown> out;
    const auto add = [&out](const QWidget *w, const char *what, const QString &text) {
        if (!text.isEmpty())
            out.push_back({QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                                         QString::fromLatin1(what)),
                           text});
    };
    QList<QWidget *> widgets{&window};
    widgets += window.findChildren<QWidget *>();
    for (const QWidget *w : widgets) {
        if (w->isWindow())
            add(w, "title", w->windowTitle());
        add(w, "tooltip", w->toolTip());
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            add(w, "text", b->text());
        if (const auto *l = qobject_cast<const QLabel *>(w))
            add(w, "text", l->text());
        if (const auto *g = qobject_cast<const QGroupBox *>(w))
            add(w, "title", g->title());
        if (const auto *e = qobject_cast<const QTextEdit *>(w))
            add(w, "text", e->toPlainText());
        if (const auto *e = qobject_cast<const QPlainTextEdit *>(w))
            add(w, "text", e->toPlainText());
        if (const auto *t = qobject_cast<const QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i) {
                add(w, "tab", t->tabText(i));
                add(w, "tab tooltip", t->tabToolTip(i));
            }
        if (const auto *c = qobject_cast<const QComboBox *>(w); c && c->objectName() != QLatin1String("CBoxFN"))
            for (int i = 0; i < c->count(); ++i)
                add(w, "item", c->itemText(i));
        if (const auto *h = qobject_cast<const QHeaderView *>(w); h && h->orientation() == Qt::Horizontal && h->model())
            for (int i = 0; i < h->model()->columnCount(); ++i) {
                add(w, "column", h->model()->headerData(i, Qt::Horizontal).toString());
                add(w, "column tooltip", h->model()->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString());
            }
    }
    return out;
}

// An OJIP and a post-steady-state measurement, with names in ASCII so that whatever
// Chinese the windows show is theirs.
DataBuilder twoKinds()
{
    DataBuilder b;
    HeaderFields ojip;
    ojip.Name = "LEAF";
    b.addHeader(ojip);
    b.addCurve({});
    HeaderFields post;
    post.Number = 2;
    post.Name = "DARK";
    post.Kind = 3;
    post.Total = 1;
    b.addHeader(post);
    CurveSamples samples{};
    samples.fill(100);
    b.addCurve(samples, TailSamples{1, 2, 3});
    return b;
}

// All texts of the transfer window, the viewer on each of its pages with every line
// ticked, a line's hint, and the P700 notice.
std::vector<Shown> everyWindowText()
{
    test::ViewerWindow<> v;
    v.windows->form1.FormShow();
    std::vector<Shown> texts = shownTexts(v.windows->form1);

    v.enterWithUpload(twoKinds());
    v.tickAll();
    v.choose(2);  // the post-steady-state line: its P700 button and section choice
    v.form().jipPage().chooseControl(0);
    v.form().jipPage().chooseTableView(JipTableView::Relative);
    QTest::mouseClick(v.ui()->ChkListBox1->viewport(), Qt::LeftButton, {}, v.lineRect(1).center());
    QCoreApplication::processEvents();
    // Each page once on screen, for what a page builds when it is first shown.
    for (int page = 0; page < v.ui()->PageControl1->count(); ++page)
        v.ui()->PageControl1->setCurrentIndex(page);
    for (QWidget *w : {static_cast<QWidget *>(&v.form()), static_cast<QWidget *>(&v.windows->form3)})
        for (Shown &s : shownTexts(*w))
            texts.push_back(std::move(s));
    return texts;
}

// Every message the windows and corvane-cli compose, each of its cases once.
std::vector<QString> everyMessage()
{
    std::vector<QString> m;
    for (int e : {0, EACCES, ENOSPC, EDQUOT, EROFS, ENAMETOOLONG, ENOENT, ENOTDIR, EISDIR})
        m.push_back(systemReasonText(e));
    m.push_back(readReasonText(ENOENT));
    for (FailureCode c : {FailureCode::CannotOpen, FailureCode::Empty, FailureCode::NoMeasurements, FailureCode::BadMarker,
                          FailureCode::WriteFailed, FailureCode::WriteProtected, FailureCode::SameAsInput,
                          FailureCode::AmbiguousName, FailureCode::StandardOutput}) {
        const Failure f{c, QStringLiteral("/tmp/out.csv"), ENOSPC, QStringLiteral("/tmp/in.bin")};
        m.push_back(failureText(f));
        m.push_back(cliFailureText(f));
        m.push_back(openFailureText(f));
    }
    const Failure written{FailureCode::WriteFailed, QStringLiteral("/tmp/jip.csv"), EACCES, {}};
    m.push_back(jipTableNotSavedText(failureText(written)));
    m.push_back(vtPictureNotSavedText(failureText(written)));
    m.push_back(radarPictureNotSavedText(failureText(written)));
    m.push_back(pictureNotEncodedText(QStringLiteral("/tmp/chart.bmp")));
    for (Kind k : {Kind::Ojip, Kind::PulseTransient, Kind::PostSteadyState, Kind{}})
        m.push_back(kindDisplayText(k));
    m.push_back(uploadtext::recordCount(12));
    m.push_back(uploadtext::announcementCut());
    m.push_back(uploadtext::timeOut());
    m.push_back(uploadtext::busy());
    m.push_back(uploadtext::damaged(UploadFailure{BatchFault::None, 0, 0, 3, 5}));
    m.push_back(uploadtext::damaged(UploadFailure{BatchFault::Repeated, 32, 16, 0, 5}));
    for (auto outcome : {KeepResult::Outcome::Kept, KeepResult::Outcome::AlreadyKept, KeepResult::Outcome::Failed})
        m.push_back(uploadtext::kept(KeepResult{outcome, QStringLiteral("/data/x.bin"), systemReasonText(EACCES)},
                                     QStringLiteral("/data")));
    m.push_back(uploadtext::unkeptTitle());
    m.push_back(uploadtext::unkeptQuestion());
    LoadResult loaded;
    loaded.recordCount = 3;
    loaded.blockCount = 131072;
    loaded.truncated = true;
    m.push_back(openedFileLabel(QStringLiteral("x.bin"), loaded));
    m.push_back(leftOutNote(4));
    return m;
}

TEST(Languages, WindowsShowEveryTextInEnglishUnderTheEnglishTranslation)
{
    const std::vector<Shown> chinese = everyWindowText();
    English english;
    ASSERT_TRUE(english.loaded()) << "corvane_en.qm was not built";
    const std::vector<Shown> translated = everyWindowText();

    // The same widgets in the same order: each text has its counterpart.
    ASSERT_EQ(chinese.size(), translated.size());
    int chineseTexts = 0;
    for (size_t i = 0; i < chinese.size(); ++i) {
        ASSERT_EQ(chinese[i].where, translated[i].where);
        EXPECT_FALSE(hasChinese(translated[i].text)) << qPrintable(translated[i].where) << ": " << qPrintable(translated[i].text);
        if (hasChinese(chinese[i].text)) {
            ++chineseTexts;
            EXPECT_NE(translated[i].text, chinese[i].text) << qPrintable(chinese[i].where);
        }
    }
    // The source side is the designed interface: its texts are found at all.
    EXPECT_GT(chineseTexts, 0);
}

TEST(Languages, EveryMessageIsEnglishUnderTheEnglishTranslation)
{
    const std::vector<QString> chinese = everyMessage();
    English english;
    ASSERT_TRUE(english.loaded());
    const std::vector<QString> translated = everyMessage();
    ASSERT_EQ(chinese.size(), translated.size());
    for (size_t i = 0; i < chinese.size(); ++i) {
        EXPECT_TRUE(hasChinese(chinese[i]) || chinese[i].isEmpty() || chinese[i] == QLatin1String("cannot write to standard output")
                    || chinese[i].startsWith(QLatin1String("/tmp")))
            << "Chinese is the source: " << qPrintable(chinese[i]);
        EXPECT_FALSE(hasChinese(translated[i])) << qPrintable(translated[i]);
    }
    // The status box's first lines, as the window words them.
    EXPECT_EQ(uploadtext::recordCount(12), QStringLiteral("Measurements in the instrument: 12"));
}

// What lupdate found in the sources has its English: none unfinished, none still
// Chinese. Texts other engineers add show up here once lupdate has seen them.
TEST(Languages, TheTranslationFileLeavesNothingUntranslated)
{
    QFile ts(QStringLiteral(CORVANE_TS_FILE));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    QString context, source;
    int messages = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            ++messages;
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // A text with a count holds its forms as child elements.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            EXPECT_TRUE(type.isEmpty()) << qPrintable(context) << ": " << qPrintable(source) << " is " << qPrintable(type);
            EXPECT_FALSE(text.isEmpty()) << qPrintable(context) << ": " << qPrintable(source);
            EXPECT_FALSE(hasChinese(text)) << qPrintable(context) << ": " << qPrintable(text);
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    EXPECT_GT(messages, 0);
}

// The choice in the window: both languages, each named in itself, the current one
// ticked; choosing one remembers it for the next start.
TEST(Languages, TheWindowsMenuRemembersTheChoice)
{
    QSettings settings(QStringLiteral("corvane"), QStringLiteral("corvane"));
    const QVariant saved = settings.value(QStringLiteral("language"));
    QWidget window;
    for (Language current : {Language::Chinese, Language::English}) {
        std::unique_ptr<QMenu> menu(languageMenu(&window, current));
        const QList<QAction *> actions = menu->actions();
        ASSERT_EQ(actions.size(), 2);
        EXPECT_EQ(actions[0]->text(), QStringLiteral("中文"));
        EXPECT_EQ(actions[1]->text(), QStringLiteral("English"));
        EXPECT_EQ(actions[0]->isChecked(), current == Language::Chinese);
        EXPECT_EQ(actions[1]->isChecked(), current == Language::English);
        const Language other = current == Language::Chinese ? Language::English : Language::Chinese;
        actions[other == Language::Chinese ? 0 : 1]->trigger();
        EXPECT_EQ(rememberedLanguage(), other);
        EXPECT_EQ(startLanguage(std::nullopt), other);
        // --lang still decides over what was remembered.
        EXPECT_EQ(startLanguage(current), current);
        // The other language applies from the next start, and the window says so.
        auto *notice = window.findChild<QMessageBox *>();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(hasChinese(notice->text()), other == Language::Chinese);
        delete notice;
    }

    // Through the right click on a window: the notice outlives the menu that opened it.
    QWidget transfer;
    addLanguageMenu(transfer, Language::Chinese);
    emit transfer.customContextMenuRequested(QPoint(5, 5));
    QMenu *context = nullptr;
    for (QMenu *m : transfer.findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        if (m->isVisible())
            context = m;
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->actions().size(), 1);
    QMenu *languages = context->actions()[0]->menu();
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->title(), QStringLiteral("语言"));
    languages->actions()[1]->trigger();
    context->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(rememberedLanguage(), Language::English);
    EXPECT_NE(transfer.findChild<QMessageBox *>(), nullptr);

    if (saved.isValid())
        settings.setValue(QStringLiteral("language"), saved);
    else
        settings.remove(QStringLiteral("language"));
}

} // namespace
} // namespace corvane
