// Corvane Desktop: the transfer window first; the viewer is reached from it.
#include "data/appstate.h"
#include "device/hidapibackend.h"
#include "ui/languagechoice.h"
#include "ui/windows.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

#include <cstdio>

#include <exception>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString langError;
    const std::optional<corvane::Language> lang = corvane::takeLanguageArgument(args, langError);
    if (!langError.isEmpty()) {
        std::fprintf(stderr, "corvane: %s\n", qPrintable(langError));
        return 2;
    }
    // Before any window is built, so every window and dialog speaks the chosen language.
    const corvane::Language language = corvane::startLanguage(lang);
    corvane::installInterfaceLanguage(app, language);
    try {
        auto state = std::make_unique<corvane::AppState>();
        corvane::Windows windows(*state);
        windows.form1.hidController().setBackend(std::make_unique<corvane::HidapiBackend>());
        corvane::addLanguageMenu(windows.form1, language);
        corvane::addLanguageMenu(windows.form2, language);
        windows.form1.show();
        app.exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Corvane"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Corvane"), QString());
    }
    return 0;
}
