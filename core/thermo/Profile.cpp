// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/thermo/Profile.h"

#include "core/thermo/Thermo.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace thermo {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The first entry at or above the pressure (pressure never increases along the profile).
size_t firstAtOrAbove(const Profile& profile, double pressureHpa) {
  size_t lo = 0, hi = profile.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (profile.pressureHpa[mid] > pressureHpa) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

std::optional<double> blend(double below, double above, double fraction) {
  if (!std::isfinite(below) || !std::isfinite(above)) return std::nullopt;
  return below + fraction * (above - below);
}

}  // namespace

Profile buildProfile(const std::vector<Level>& levels, const std::vector<double>& pressuresHpa) {
  Profile profile;
  const size_t count = std::min(levels.size(), pressuresHpa.size());
  for (size_t i = 0; i < count; ++i) {
    const Level& level = levels[i];
    const double p = pressuresHpa[i];
    if (!(p > 0) || !std::isfinite(level.temperatureC) || !std::isfinite(level.heightGpm)) continue;
    // A pressure above the one below it cannot be used for a function of pressure.
    if (!profile.empty() && p > profile.pressureHpa.back()) continue;
    const std::optional<double> td = dewPointC(level.temperatureC, level.humidityPct);
    const double w = td ? mixingRatio(p, *td) : NaN;
    profile.pressureHpa.push_back(p);
    profile.lnPressure.push_back(std::log(p));
    profile.heightGpm.push_back(level.heightGpm);
    profile.temperatureC.push_back(level.temperatureC);
    profile.dewPointC.push_back(td ? *td : NaN);
    profile.mixingRatio.push_back(w);
    profile.virtualTemperatureK.push_back(virtualTemperatureK(level.temperatureC + ZeroCelsius, w));
    const bool wind = std::isfinite(level.windDirDeg) && std::isfinite(level.windSpeedMs);
    const double direction = level.windDirDeg * std::numbers::pi / 180;
    // The direction is where the wind blows from.
    profile.windU.push_back(wind ? -level.windSpeedMs * std::sin(direction) : NaN);
    profile.windV.push_back(wind ? -level.windSpeedMs * std::cos(direction) : NaN);
    profile.levelIndex.push_back(i);
  }
  return profile;
}

std::optional<ProfilePoint> interpolateAtPressure(const Profile& profile, double pressureHpa) {
  if (profile.empty() || !(pressureHpa > 0)) return std::nullopt;
  const size_t j = firstAtOrAbove(profile, pressureHpa);
  if (j == profile.size()) return std::nullopt;
  if (j == 0 && profile.pressureHpa[0] != pressureHpa) return std::nullopt;
  const size_t below = j == 0 ? 0 : j - 1;
  const double lnP = std::log(pressureHpa);
  const double span = profile.lnPressure[j] - profile.lnPressure[below];
  const double f = span == 0 ? 1 : (lnP - profile.lnPressure[below]) / span;
  ProfilePoint point;
  point.pressureHpa = pressureHpa;
  point.heightGpm = *blend(profile.heightGpm[below], profile.heightGpm[j], f);
  point.temperatureC = *blend(profile.temperatureC[below], profile.temperatureC[j], f);
  point.dewPointC = blend(profile.dewPointC[below], profile.dewPointC[j], f);
  if (point.dewPointC) point.mixingRatio = mixingRatio(pressureHpa, *point.dewPointC);
  point.virtualTemperatureK =
      virtualTemperatureK(point.temperatureC + ZeroCelsius, point.mixingRatio ? *point.mixingRatio : NaN);
  point.windU = blend(profile.windU[below], profile.windU[j], f);
  point.windV = blend(profile.windV[below], profile.windV[j], f);
  if (!point.windU || !point.windV) point.windU = point.windV = std::nullopt;
  return point;
}

std::optional<double> heightAtPressure(const Profile& profile, double pressureHpa) {
  const std::optional<ProfilePoint> point = interpolateAtPressure(profile, pressureHpa);
  if (!point) return std::nullopt;
  return point->heightGpm;
}

}  // namespace thermo
