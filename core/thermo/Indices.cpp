// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/thermo/Indices.h"

#include <cmath>

namespace thermo {

namespace {

constexpr double WaterDensity = 1000;  // kg/m³: 1 kg/m² of water is 1 mm

struct Wind {
  double u;
  double v;
};

// The wind at a height, linear in height between the two levels with wind around it.
std::optional<Wind> windAtHeight(const Profile& profile, double heightGpm) {
  std::optional<size_t> below;
  for (size_t i = 0; i < profile.size(); ++i) {
    if (!std::isfinite(profile.windU[i])) continue;
    const double h = profile.heightGpm[i];
    if (h == heightGpm) return Wind{profile.windU[i], profile.windV[i]};
    if (h > heightGpm) {
      if (!below) return std::nullopt;
      const double f = (heightGpm - profile.heightGpm[*below]) / (h - profile.heightGpm[*below]);
      return Wind{profile.windU[*below] + f * (profile.windU[i] - profile.windU[*below]),
                  profile.windV[*below] + f * (profile.windV[i] - profile.windV[*below])};
    }
    below = i;
  }
  return std::nullopt;
}

}  // namespace

ParcelIndices parcelIndices(const Profile& profile, const std::optional<Parcel>& parcel) {
  ParcelIndices indices;
  if (!parcel) return indices;
  const ParcelResult r = liftParcel(profile, *parcel);
  indices.lclPressureHpa = r.lclPressureHpa;
  indices.lclHeightGpm = r.lclHeightGpm;
  indices.lfcPressureHpa = r.lfcPressureHpa;
  indices.elPressureHpa = r.elPressureHpa;
  indices.capeJKg = r.capeJKg;
  indices.cinJKg = r.cinJKg;
  indices.liftedIndexC = r.liftedIndexC;
  return indices;
}

std::optional<double> kIndex(const Profile& profile) {
  const std::optional<ProfilePoint> p850 = interpolateAtPressure(profile, 850);
  const std::optional<ProfilePoint> p700 = interpolateAtPressure(profile, 700);
  const std::optional<ProfilePoint> p500 = interpolateAtPressure(profile, 500);
  if (!p850 || !p700 || !p500 || !p850->dewPointC || !p700->dewPointC) return std::nullopt;
  return (p850->temperatureC - p500->temperatureC) + *p850->dewPointC - (p700->temperatureC - *p700->dewPointC);
}

std::optional<double> totalTotals(const Profile& profile) {
  const std::optional<ProfilePoint> p850 = interpolateAtPressure(profile, 850);
  const std::optional<ProfilePoint> p500 = interpolateAtPressure(profile, 500);
  if (!p850 || !p500 || !p850->dewPointC) return std::nullopt;
  return p850->temperatureC + *p850->dewPointC - 2 * p500->temperatureC;
}

std::optional<double> precipitableWaterMm(const Profile& profile) {
  // (1 / g ρw) ∫ w dp over the levels with humidity (MetPy's precipitable_water), bridging a
  // level without humidity between two that have it.
  double sum = 0;
  int humid = 0;
  double lastP = 0, lastW = 0;
  for (size_t i = 0; i < profile.size(); ++i) {
    const double w = profile.mixingRatio[i];
    if (!std::isfinite(w)) continue;
    if (humid > 0) sum += (lastP - profile.pressureHpa[i]) * 100 * (lastW + w) / 2;
    lastP = profile.pressureHpa[i];
    lastW = w;
    ++humid;
  }
  if (humid < 2) return std::nullopt;
  return sum / (Gravity * WaterDensity) * 1000;
}

std::optional<double> freezingLevelGpm(const Profile& profile) {
  if (profile.empty()) return std::nullopt;
  if (profile.temperatureC[0] <= 0) return profile.heightGpm[0];
  for (size_t i = 1; i < profile.size(); ++i) {
    const double t = profile.temperatureC[i];
    if (t > 0) continue;
    const double tBelow = profile.temperatureC[i - 1];
    const double f = tBelow / (tBelow - t);
    return profile.heightGpm[i - 1] + f * (profile.heightGpm[i] - profile.heightGpm[i - 1]);
  }
  return std::nullopt;
}

std::optional<double> bulkShearMs(const Profile& profile, double depthGpm) {
  if (profile.empty()) return std::nullopt;
  const double ground = profile.heightGpm[0];
  const std::optional<Wind> bottom = windAtHeight(profile, ground);
  const std::optional<Wind> top = windAtHeight(profile, ground + depthGpm);
  if (!bottom || !top) return std::nullopt;
  return std::hypot(top->u - bottom->u, top->v - bottom->v);
}

StabilityIndices stabilityIndices(const Profile& profile) {
  StabilityIndices indices;
  const std::optional<Parcel> surface = surfaceParcel(profile);
  const std::optional<Parcel> unstable = mostUnstableParcel(profile, 300);
  indices.surfaceBased = parcelIndices(profile, surface);
  indices.mixedLayer = parcelIndices(profile, mixedLayerParcel(profile, 100));
  // The most unstable air is often the surface's own.
  const bool same = surface && unstable && surface->pressureHpa == unstable->pressureHpa &&
                    surface->temperatureC == unstable->temperatureC && surface->dewPointC == unstable->dewPointC;
  indices.mostUnstable = same ? indices.surfaceBased : parcelIndices(profile, unstable);
  indices.liftedIndexC = indices.surfaceBased.liftedIndexC;
  if (const std::optional<Parcel> p850 = parcelAtPressure(profile, 850)) indices.showalterIndexC = liftedIndexC(profile, *p850);
  indices.kIndexC = kIndex(profile);
  indices.totalTotalsC = totalTotals(profile);
  indices.precipitableWaterMm = precipitableWaterMm(profile);
  indices.freezingLevelGpm = freezingLevelGpm(profile);
  indices.bulkShear06Ms = bulkShearMs(profile, 6000);
  return indices;
}

Thermodynamics analyseAscent(const std::vector<Level>& levels, const SurfacePressure& surface,
                             const std::vector<float>* levelPressuresHpa) {
  Thermodynamics t;
  t.surface = surface;
  const std::vector<float>* own = surface.source == PressureSource::Levels ? levelPressuresHpa : nullptr;
  t.levelPressuresHpa = levelPressures(levels, surface.hpa, own);
  if (surface.source == PressureSource::Levels && surface.protocolHpa)
    t.checkPressuresHpa = levelPressures(levels, *surface.protocolHpa);
  t.profile = buildProfile(levels, t.levelPressuresHpa);
  t.indices = stabilityIndices(t.profile);
  return t;
}

}  // namespace thermo
