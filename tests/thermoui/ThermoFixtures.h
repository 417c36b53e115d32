// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ascents for the diagram's tests, made by code.

#include "core/data/records.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fixtures {

// Levels 25 gpm apart from 150 gpm, one each 5 s; `fill` sets T, U and the wind of a level from
// its height above the first (km).
template <typename Fill>
std::vector<tEdtLevel> levelsBy(int count, Fill fill) {
  std::vector<tEdtLevel> levels(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    tEdtLevel& l = levels[size_t(i)];
    const double h = 150 + 25.0 * i;  // gpm
    l.Time = float(5 * i);
    l.H = float(h);
    l.Z = float(h);
    fill(l, (h - 150) / 1000);
  }
  return levels;
}

// A summer afternoon: 30 °C and 65 % at the ground, 7.5 K/km up to the tropopause at 12 km,
// −60 °C above it up to 16 km, drier aloft; a wind veering from south to west and growing with
// height. A parcel from the ground rises freely from low down: thousands of J/kg of CAPE.
inline std::vector<tEdtLevel> convectiveLevels(int count = 640) {
  return levelsBy(count, [](tEdtLevel& l, double km) {
    l.T = float(std::max(30 - 7.5 * km, -60.0));
    l.U = float(km < 2 ? 65 - 5 * km : std::max(60 - 6 * (km - 2), 10.0));
    l.WindDir = float(180 + std::min(90.0, 9 * km));
    l.WindSpeed = float(std::min(3 + 2.5 * km, 38.0));
  });
}

// A winter morning: −28 °C at the ground under an inversion of 10 K in the lowest kilometre,
// 6.5 K/km above it down to −60 °C, moist low down and very dry aloft (5 % above 8 km), so that
// the dew point runs far to the left up high; a west-south-westerly growing with height.
inline std::vector<tEdtLevel> winterLevels(int count = 640) {
  return levelsBy(count, [](tEdtLevel& l, double km) {
    l.T = float(km < 1 ? -28 + 10 * km : std::max(-18 - 6.5 * (km - 1), -60.0));
    l.U = float(std::max(5.0, 85 - 10 * km));
    l.WindDir = 250;
    l.WindSpeed = float(std::min(5 + 3 * km, 45.0));
  });
}

}  // namespace fixtures
