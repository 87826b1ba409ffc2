// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the viewer model's chart view on a chart model, from a clean chart: the window
// and the plot command draw through this, so a view means the same on screen and in a
// picture, whatever the chart showed before.
#include "charts/chartmodel.h"
#include "data/measurementbuffer.h"
#include "data/recordindex.h"
#include "viewer/viewstate.h"

#include <span>

namespace corvane {

// `ticked` are the ticked lines' entries in list order, with their colours. The curve
// pool keeps its size: the chart draws into the pool it has.
void drawView(ChartModel &chart, const MeasurementBuffer &buffer, std::span<const RecordEntry> ticked,
              const ChartView &view);

} // namespace corvane
