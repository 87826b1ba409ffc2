// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box (F1): the program, its version, its licence and how to cite it.
#include <QString>

namespace corvane {

QString aboutTitle();
// Rich text: name and version, licence, homepage and the citation as CITATION.cff gives it.
QString aboutText();

} // namespace corvane
