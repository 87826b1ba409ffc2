// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the program's dialogs from a script, so tests never block on a person.
#include "ui/dialogs.h"

#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace corvane::test {

class ScriptedDialogs : public DialogProvider
{
public:
    struct SaveAnswer
    {
        QString path;          // empty: cancel
        int filterIndex = 0;   // 0: keep the proposed type
        std::vector<int> typeChanges;  // types picked while the dialog is open
    };

    std::deque<SaveAnswer> saveAnswers;
    std::deque<QString> openAnswers;              // empty string: cancel
    std::deque<std::optional<uint32_t>> colourAnswers;  // nullopt: cancel

    std::vector<SaveDialogState> savesSeen;       // settings as each save dialog opened
    std::vector<QString> openTitlesSeen;
    std::vector<QString> errors;                  // texts of error boxes shown
    std::vector<QString> errorTitles;             // and their titles

    bool runSave(SaveDialogState &dlg, const std::function<void(int)> &typeChange) override
    {
        savesSeen.push_back(dlg);
        if (saveAnswers.empty())
            return false;
        SaveAnswer a = saveAnswers.front();
        saveAnswers.pop_front();
        for (int t : a.typeChanges) {
            dlg.FilterIndex = t;
            if (typeChange)
                typeChange(t);
        }
        if (a.path.isEmpty())
            return false;
        if (a.filterIndex > 0)
            dlg.FilterIndex = a.filterIndex;
        dlg.FileName = applyDefaultExtension(a.path, dlg.DefaultExt);
        return true;
    }

    // The figure dialog's options: each answer replaces what the dialog proposed.
    std::deque<FigureOptions> figureOptionAnswers;
    std::vector<FigureOptions> figureOptionsSeen;
    bool runFigureSave(SaveDialogState &dlg, FigureOptions &options) override
    {
        figureOptionsSeen.push_back(options);
        if (!figureOptionAnswers.empty()) {
            options = figureOptionAnswers.front();
            figureOptionAnswers.pop_front();
        }
        // As the real dialog does, each type picked brings its extension.
        return runSave(dlg, [&dlg](int type) {
            dlg.DefaultExt = dlg.Filter.split(QLatin1Char('|')).value(2 * type - 1).section(QLatin1Char('.'), -1);
        });
    }

    bool runOpen(const QString &title, const QString &, QString &fileName) override
    {
        openTitlesSeen.push_back(title);
        if (openAnswers.empty())
            return false;
        const QString a = openAnswers.front();
        openAnswers.pop_front();
        if (a.isEmpty())
            return false;
        fileName = a;
        return true;
    }

    bool runColour(uint32_t &colour) override
    {
        if (colourAnswers.empty())
            return false;
        const auto a = colourAnswers.front();
        colourAnswers.pop_front();
        if (!a)
            return false;
        colour = *a;
        return true;
    }

    std::deque<bool> confirmAnswers;  // none left: yes
    std::vector<QString> questionsSeen;
    bool confirm(const QString &, const QString &text) override
    {
        questionsSeen.push_back(text);
        if (confirmAnswers.empty())
            return true;
        const bool a = confirmAnswers.front();
        confirmAnswers.pop_front();
        return a;
    }

    std::vector<QString> aboutsSeen;  // texts of About boxes shown
    void showAbout(const QString &, const QString &text) override { aboutsSeen.push_back(text); }

    void showError(const QString &title, const QString &text) override
    {
        errorTitles.push_back(title);
        errors.push_back(text);
    }
};

} // namespace corvane::test
