// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/languagechoice.h"

#include "ui/qttranslations.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QWidget>

namespace corvane {

namespace {

const QString kLanguageKey = QStringLiteral("language");

QSettings settings()
{
    // Every call opens a fresh settings object with the same organisation and application name, so
    // all of them read and write one store.
    return QSettings(QStringLiteral("corvane"), QStringLiteral("corvane"));
}

// Said in the language chosen, which is not yet the one installed.
QString appliesNextStart(Language chosen)
{
    return chosen == Language::English ? QStringLiteral("The interface will be in English from the next start.")
                                       : QStringLiteral("下次启动时界面将显示中文。");
}

} // namespace

std::optional<Language> rememberedLanguage()
{
    // The stored code goes through languageFromCode, and startLanguage reads an empty result as
    // nothing remembered.
    return languageFromCode(settings().value(kLanguageKey).toString());
}

void rememberLanguage(Language language)
{
    settings().setValue(kLanguageKey, languageCode(language));
}

// Order of precedence: --lang first, then the remembered choice, then the system's language.
Language startLanguage(std::optional<Language> fromArguments)
{
    if (fromArguments)
        return *fromArguments;
    if (const std::optional<Language> remembered = rememberedLanguage())
        return *remembered;
    return systemLanguage();
}

void installInterfaceLanguage(QApplication &app, Language language)
{
    installLanguage(app, language);
    installQtTranslations(app, language);
}

std::optional<Language> startInterfaceLanguage(QApplication &app, QStringList &args, QString &error)
{
    const std::optional<Language> fromArguments = takeLanguageArgument(args, error);
    // The error text is tested, not the optional, because a start without --lang also gives
    // nullopt, with no error.
    if (!error.isEmpty())
        return std::nullopt;
    const Language language = startLanguage(fromArguments);
    installInterfaceLanguage(app, language);
    return language;
}

QMenu *languageMenu(QWidget *window, Language current)
{
    auto *menu = new QMenu(QCoreApplication::translate("languagechoice", "语言"), window);
    menu->setObjectName(QStringLiteral("LanguageMenu"));
    auto *group = new QActionGroup(menu);
    // Each language is named in itself, so that whoever reads only one finds it.
    for (const auto &[language, name] : {std::pair{Language::Chinese, QStringLiteral("中文")},
                                         std::pair{Language::English, QStringLiteral("English")}}) {
        QAction *action = menu->addAction(name);
        action->setCheckable(true);
        action->setChecked(language == current);
        action->setData(languageCode(language));
        group->addAction(action);
        // The lambda's context is the menu, so the connection ends with the menu; the language is
        // copied because a structured binding cannot be captured directly.
        QObject::connect(action, &QAction::triggered, menu, [window, language = language, current] {
            // The choice is stored even when it is the running language, so it is pinned and
            // overrides the system language at later starts.
            rememberLanguage(language);
            // Choosing the language already running needs no notice.
            if (language == current)
                return;
            // open() keeps the notice non-modal, and WA_DeleteOnClose frees it when it is closed.
            auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Corvane"), appliesNextStart(language),
                                        QMessageBox::Ok, window);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        });
    }
    return menu;
}

void addLanguageMenu(QWidget &window, Language current)
{
    // Both menus belong to the window, which outlives the notice they may open.
    auto *context = new QMenu(&window);
    context->addMenu(languageMenu(&window, current));
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position is in window coordinates, so it is mapped to global before the menu pops
    // up there.
    QObject::connect(&window, &QWidget::customContextMenuRequested, context,
                     [&window, context](const QPoint &pos) { context->popup(window.mapToGlobal(pos)); });
}

} // namespace corvane
