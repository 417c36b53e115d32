// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A high-resolution ascent from a simple physical model: a standard atmosphere
// with a tropopause, a jet stream that carries the balloon east, humidity only
// in the lower troposphere, a radar gap and a level without wind.

#include "core/geo/Trajectory.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fixture {

constexpr double elevationM = 142;
constexpr int gapLevel = 57;       // the radar lost the balloon here
constexpr int calmLevel = 3;       // the wind could not be computed here

inline geo::StationPosition station() {
  geo::StationPosition s;
  s.latitudeDeg = 52.2156;
  s.longitudeDeg = 20.9642;
  s.elevationM = elevationM;
  s.valid = true;
  return s;
}

struct Ascent {
  std::vector<geo::SoundingLevel> levels;
  int tropopause = -1;
  int maximumWind = -1;
};

inline Ascent ascent(int count = 600) {
  Ascent a;
  double east = 0;
  double north = 0;
  double maxSpeed = -1;
  const double step = 10;
  for (int i = 0; i < count; ++i) {
    geo::SoundingLevel l;
    l.timeS = i * step + (i % 3) * 0.3;  // the ground station's clock is not on whole seconds
    l.altitudeM = 5.1 * l.timeS;
    l.heightGpm = elevationM + l.altitudeM * 0.998;
    const double km = l.heightGpm / 1000;
    l.pressurePa = 101325 * std::exp(-l.heightGpm / 7400.0);
    l.temperatureC = km < 11 ? 15 - 6.5 * km : (km < 20 ? -56.5 : -56.5 + (km - 20));
    if (km < 8) l.dewPointC = l.temperatureC - 2 - 0.8 * km;
    l.windSpeedMs = 4 + 40 * std::exp(-std::pow((km - 10.5) / 3, 2));
    l.windDirectionDeg = 245 + 2.5 * std::min(km, 12.0);
    if (i > 0) {
      // The wind blows from its direction: the balloon drifts the other way.
      const double from = l.windDirectionDeg * M_PI / 180;
      east -= l.windSpeedMs * std::sin(from) * step;
      north -= l.windSpeedMs * std::cos(from) * step;
    }
    l.eastM = east;
    l.northM = north;
    if (i == 0) l.marks |= geo::LevelMark::Surface;
    if (a.tropopause < 0 && km >= 11) {
      a.tropopause = i;
      l.marks |= geo::LevelMark::Tropopause;
    }
    if (l.windSpeedMs > maxSpeed) {
      maxSpeed = l.windSpeedMs;
      a.maximumWind = i;
    }
    a.levels.push_back(l);
  }
  a.levels[size_t(a.maximumWind)].marks |= geo::LevelMark::MaximumWind;
  if (gapLevel < count) {
    a.levels[gapLevel].eastM = NAN;
    a.levels[gapLevel].northM = NAN;
  }
  if (calmLevel < count) {
    a.levels[calmLevel].windDirectionDeg = NAN;
    a.levels[calmLevel].windSpeedMs = NAN;
  }
  return a;
}

}  // namespace fixture
