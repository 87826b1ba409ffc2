// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the keyboard does in every desktop program, beside the designed controls:
// Enter presses the focused button, Esc closes the notice, Ctrl+O opens, Ctrl+S saves
// all, Ctrl+Q leaves, F1 shows About, Ctrl+Tab changes pages, and Tab leaves tables.
#include "ui/dialogs.h"

namespace corvane {

class TForm1;
class TForm2;
class TForm3;

void installKeyboard(TForm1 &form1, TForm2 &form2, TForm3 &form3, DialogProvider &dialogs);

} // namespace corvane
