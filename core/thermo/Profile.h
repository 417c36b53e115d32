// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An ascent as a function of pressure: the levels that have a pressure, a temperature and a
// height, from the ground up, with what the parcel computations need at each of them.

#include "core/thermo/Pressure.h"

#include <optional>
#include <vector>

namespace thermo {

struct Profile {
  // One entry per kept level, pressure never increasing. Missing values are NaN.
  std::vector<double> pressureHpa;
  std::vector<double> lnPressure;
  std::vector<double> heightGpm;
  std::vector<double> temperatureC;
  std::vector<double> dewPointC;
  std::vector<double> mixingRatio;          // kg/kg
  std::vector<double> virtualTemperatureK;  // the temperature where there is no humidity
  std::vector<double> windU;                // m/s, towards the east
  std::vector<double> windV;                // m/s, towards the north
  std::vector<size_t> levelIndex;           // the input level each entry came from

  size_t size() const { return pressureHpa.size(); }
  bool empty() const { return pressureHpa.empty(); }
};

// The profile of the levels with their pressures (levelPressures): a level without a finite
// pressure, temperature or height is left out.
Profile buildProfile(const std::vector<Level>& levels, const std::vector<double>& pressuresHpa);

// Everything known at one pressure, interpolated linearly in ln p between the levels around it
// (a height, temperature, dew point or wind only where both levels have it).
struct ProfilePoint {
  double pressureHpa = 0;
  double heightGpm = 0;
  double temperatureC = 0;
  std::optional<double> dewPointC;
  std::optional<double> mixingRatio;  // kg/kg
  double virtualTemperatureK = 0;
  std::optional<double> windU;
  std::optional<double> windV;
};
// nullopt outside the profile (below its first level or above its last).
std::optional<ProfilePoint> interpolateAtPressure(const Profile& profile, double pressureHpa);

// The height (gpm) at a pressure, interpolated as above; nullopt outside the profile.
std::optional<double> heightAtPressure(const Profile& profile, double pressureHpa);

}  // namespace thermo
