// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which ascent an open command proposes, and the search for the neighbouring
// ascent in the archive. Plain logic; the date-and-term dialog is beside it.

#include "core/data/arcdata.h"

#include <QString>
#include <cstdint>
#include <vector>

// Which open command asks for an ascent.
enum SelectMode : uint8_t {
  smPrimaryFirst,   // "Открыть" while no primary ascent has been loaded yet
  smPrimary,        // "Открыть" while a primary ascent is loaded
  smPrimaryPrev,    // "Открыть предыдущий"
  smPrimaryNext,    // "Открыть следующий"
  smSecondary,      // "Вторичный"
  smSecondaryPrev,  // "Вторичный предыдущий"
  smSecondaryNext   // "Вторичный следующий"
};

// The dialog's result when the user wants to pick the file in an open-file dialog.
inline constexpr int SelManualResult = 4;

// The date and term proposed for `mode` when the clock shows `now` (a day count);
// reads the primary's AscentTime, HourShift and SoundingInterval.
double ProposeAscentTime(const ArchiveState& state, SelectMode mode, double now);

// True for the four previous/next modes.
bool IsNeighbourMode(SelectMode mode);

// The candidate times of the automatic neighbour search, in the order they are tried
// (three per pass, passes until the step from AscentTime exceeds 36.5 hours).
std::vector<double> NeighbourCandidates(const ArchiveState& state, SelectMode mode);

// ArcRoot + the archive's relative results path of `when` + ".EDT".
QString EdtPathOf(const ArchiveState& state, double when);

// The first existing .EDT among the candidates of the neighbour search; empty when none.
QString FindNeighbour(const ArchiveState& state, SelectMode mode);

// The day count of a whole number of hours after day `days` (exact to the second).
double DayHour(int64_t days, int hour);
