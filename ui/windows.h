// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds the three windows in their start-up order, all hidden, sharing one state.
#include "ui/forms.h"
#include "ui/qtdialogs.h"
#include "ui/screenfit.h"
#include "ui/shortcuts.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"

#include <memory>

namespace corvane {

struct Windows
{
    explicit Windows(AppState &state, DialogProvider *dialogs = nullptr)
        : dialogProvider(dialogs ? dialogs : &qtDialogs)
        , form1(state, forms, dialogProvider)
        , form2(state, forms, *dialogProvider)
        , form3(forms)
    {
        forms = {&form1, &form2, &form3};
        qtDialogs.setParent(&form2);
        // Each window opens inside its screen at any scaling; the designed layout
        // scrolls where the screen is too small for it. Owned by the windows.
        (new ScreenFit(&form1, form1.size(), form1.pos()))->rememberPlaceAs(QStringLiteral("transfer"));
        new ScreenFit(&form2, form2.minimumSize());
        new ScreenFit(&form3, form3.size());
        installKeyboard(form1, form2, form3, *dialogProvider);
        new FileDrop(form2);
        installRecentFiles(form2);
    }

    Forms forms;
    QtDialogProvider qtDialogs;
    DialogProvider *dialogProvider;
    TForm1 form1;
    TForm2 form2;
    TForm3 form3;
};

} // namespace corvane
