// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ascents for the diagram's tests, made by code.

#include "core/data/records.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fixtures {

// A summer afternoon: 30 °C and 65 % at the ground, 7.5 K/km up to the tropopause at 12 km,
// −60 °C above it up to 16 km, drier aloft; a wind veering from south to west and growing with
// height. A parcel from the ground rises freely from low down: thousands of J/kg of CAPE.
inline std::vector<tEdtLevel> convectiveLevels(int count = 640) {
  std::vector<tEdtLevel> levels(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    tEdtLevel& l = levels[size_t(i)];
    const double h = 150 + 25.0 * i;  // gpm
    const double km = (h - 150) / 1000;
    l.Time = float(5 * i);
    l.H = float(h);
    l.T = float(std::max(30 - 7.5 * km, -60.0));
    l.U = float(km < 2 ? 65 - 5 * km : std::max(60 - 6 * (km - 2), 10.0));
    l.WindDir = float(180 + std::min(90.0, 9 * km));
    l.WindSpeed = float(std::min(3 + 2.5 * km, 38.0));
    l.Z = float(h);
  }
  return levels;
}

}  // namespace fixtures
