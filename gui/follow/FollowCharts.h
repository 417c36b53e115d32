// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Continuing the charts of an ascent in progress: records appended to what is
// shown, without clearing and without touching the user's zoom. The redraw is
// the caller's (ChartSet::Refresh), so that only the chart on view is drawn at once.

#include "core/data/tBaseArray.h"
#include "gui/charts/arcchart.h"

// Levels [from, Count) of `levels`, which holds the whole ascent so far, after
// the levels [0, from) already shown; the wind series catch up to lastWind.
// The array is left as it is, and so is the zoom.
void appendLevels(ChartSet& charts, const tBaseArray& levels, int from, int lastWind);
// The raw records from the given indexes on, after those already shown.
void appendRawData(ChartSet& charts, const tBaseArray& telemetry, int telemetryFrom, const tBaseArray& coordinates,
                   int coordinatesFrom);
// The primary's level series, the telemetry or the coordinate series emptied; the zoom stays.
void clearPrimaryLevelsKeepingZoom(ChartSet& charts);
void clearTelemetryKeepingZoom(ChartSet& charts);
void clearCoordinatesKeepingZoom(ChartSet& charts);
