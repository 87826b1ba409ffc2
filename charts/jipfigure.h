// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JIP page's pictures as figures: the normalised curves (Vt, ΔVt and the views
// added beside them) with the O–K–J–I–P steps marked, and the radar against the control.
#include "analysis/jipcomparison.h"
#include "charts/figure.h"
#include "charts/jipgeometry.h"

#include <QString>

#include <span>

namespace corvane {

struct NormalisedViewInfo
{
    VtView view;
    QString yTitle;
};

// Every normalised view a figure can show, with its vertical axis' title; a view added
// to jipgeometry's VtView needs one entry here.
std::span<const NormalisedViewInfo> normalisedViews();

// `names[i]` names cmp.lines()[i] in the legend; the control is marked as such.
Figure normalisedFigure(const JipComparison &cmp, VtView view, std::span<const QString> names);
Figure radarFigure(const JipComparison &cmp, std::span<const QString> names);

} // namespace corvane
