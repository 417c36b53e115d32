// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/thermo/Parcel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace thermo {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double LiftedIndexHpa = 500;

// The environment's virtual temperature at a pressure inside the profile, linear in ln p.
double environmentVirtualK(const Profile& profile, size_t above, double lnP) {
  if (above == 0) return profile.virtualTemperatureK[0];
  const size_t below = above - 1;
  const double span = profile.lnPressure[above] - profile.lnPressure[below];
  const double f = span == 0 ? 1 : (lnP - profile.lnPressure[below]) / span;
  return profile.virtualTemperatureK[below] + f * (profile.virtualTemperatureK[above] - profile.virtualTemperatureK[below]);
}

// The pressure-weighted mean (trapezoids in p) of a quantity over points ordered from the
// bottom up; points with a NaN value are left out. NaN when no point has a value.
double pressureWeightedMean(const std::vector<double>& pressures, const std::vector<double>& values) {
  double sum = 0, weight = 0;
  double lastP = NaN, lastValue = NaN;
  for (size_t i = 0; i < pressures.size(); ++i) {
    if (!std::isfinite(values[i])) continue;
    if (std::isfinite(lastValue)) {
      const double dp = lastP - pressures[i];
      sum += dp * (lastValue + values[i]) / 2;
      weight += dp;
    }
    lastP = pressures[i];
    lastValue = values[i];
  }
  if (weight > 0) return sum / weight;
  return lastValue;  // a single point (or NaN when there is none)
}

// The mixed-layer parcel of the layer from the first level up to topHpa.
std::optional<Parcel> meanParcel(const Profile& profile, double topHpa) {
  if (profile.empty()) return std::nullopt;
  std::vector<double> pressures, thetas, ratios;
  for (size_t i = 0; i < profile.size() && profile.pressureHpa[i] >= topHpa; ++i) {
    pressures.push_back(profile.pressureHpa[i]);
    thetas.push_back(potentialTemperatureK(profile.pressureHpa[i], profile.temperatureC[i]));
    ratios.push_back(profile.mixingRatio[i]);
  }
  if (pressures.back() > topHpa) {
    if (const std::optional<ProfilePoint> top = interpolateAtPressure(profile, topHpa)) {
      pressures.push_back(topHpa);
      thetas.push_back(potentialTemperatureK(topHpa, top->temperatureC));
      ratios.push_back(top->mixingRatio ? *top->mixingRatio : NaN);
    }
  }
  const double theta = pressureWeightedMean(pressures, thetas);
  const double ratio = pressureWeightedMean(pressures, ratios);
  if (!std::isfinite(theta) || !std::isfinite(ratio)) return std::nullopt;
  const double p0 = profile.pressureHpa[0];
  return Parcel{p0, temperatureOnDryAdiabatC(p0, theta), temperatureAtMixingRatioC(p0, ratio)};
}

// One point of a parcel's buoyancy curve: ln p and T_v,parcel − T_v,env (K).
struct Buoyancy {
  double lnP;
  double excessK;
};

// The integral of the excess over d ln p between two ln p bounds (bottom > top), the curve
// being linear between its points (ordered from the bottom up).
double excessIntegral(const std::vector<Buoyancy>& curve, double lnBottom, double lnTop) {
  double area = 0;
  for (size_t i = 1; i < curve.size(); ++i) {
    const Buoyancy& lo = curve[i - 1];
    const Buoyancy& hi = curve[i];
    const double a = std::min(lo.lnP, lnBottom);
    const double b = std::max(hi.lnP, lnTop);
    if (!(a > b)) continue;
    const double span = lo.lnP - hi.lnP;
    const auto at = [&](double lnP) { return lo.excessK + (hi.excessK - lo.excessK) * (lo.lnP - lnP) / span; };
    area += (a - b) * (at(a) + at(b)) / 2;
  }
  return area;
}

// Where the excess crosses zero between two points of the curve, linear in ln p.
double zeroCrossing(const Buoyancy& lo, const Buoyancy& hi) {
  const double f = lo.excessK / (lo.excessK - hi.excessK);
  return lo.lnP + f * (hi.lnP - lo.lnP);
}

// T_v,env − T_v,parcel at 500 hPa, where both the profile and the parcel reach it.
std::optional<double> liftedIndex(const Profile& profile, const ParcelAscent& ascent) {
  if (ascent.parcel().pressureHpa < LiftedIndexHpa || profile.empty() || profile.pressureHpa.back() > LiftedIndexHpa)
    return std::nullopt;
  size_t above = 0;
  while (above < profile.size() && profile.pressureHpa[above] > LiftedIndexHpa) ++above;
  const double parcelK = ascent.virtualTemperatureK(LiftedIndexHpa);
  if (!std::isfinite(parcelK)) return std::nullopt;
  return environmentVirtualK(profile, above, std::log(LiftedIndexHpa)) - parcelK;
}

}  // namespace

std::optional<Parcel> surfaceParcel(const Profile& profile) {
  if (profile.empty() || !std::isfinite(profile.dewPointC[0])) return std::nullopt;
  return Parcel{profile.pressureHpa[0], profile.temperatureC[0], profile.dewPointC[0]};
}

std::optional<Parcel> parcelAtPressure(const Profile& profile, double pressureHpa) {
  const std::optional<ProfilePoint> point = interpolateAtPressure(profile, pressureHpa);
  if (!point || !point->dewPointC) return std::nullopt;
  return Parcel{pressureHpa, point->temperatureC, *point->dewPointC};
}

std::optional<Parcel> mixedLayerParcel(const Profile& profile, double depthHpa) {
  if (profile.empty()) return std::nullopt;
  return meanParcel(profile, profile.pressureHpa[0] - depthHpa);
}

std::optional<Parcel> mixedLayerParcelByHeight(const Profile& profile, double depthGpm) {
  if (profile.empty()) return std::nullopt;
  const double topHeight = profile.heightGpm[0] + depthGpm;
  double topHpa = profile.pressureHpa.back();
  for (size_t i = 1; i < profile.size(); ++i) {
    if (profile.heightGpm[i] < topHeight) continue;
    const double span = profile.heightGpm[i] - profile.heightGpm[i - 1];
    const double f = span > 0 ? (topHeight - profile.heightGpm[i - 1]) / span : 1;
    topHpa = std::exp(profile.lnPressure[i - 1] + f * (profile.lnPressure[i] - profile.lnPressure[i - 1]));
    break;
  }
  return meanParcel(profile, topHpa);
}

std::optional<Parcel> mostUnstableParcel(const Profile& profile, double depthHpa) {
  if (profile.empty()) return std::nullopt;
  const double topHpa = profile.pressureHpa[0] - depthHpa;
  std::optional<Parcel> best;
  double bestThetaE = -std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < profile.size() && profile.pressureHpa[i] >= topHpa; ++i) {
    if (!std::isfinite(profile.dewPointC[i])) continue;
    const double thetaE = equivalentPotentialTemperatureK(profile.pressureHpa[i], profile.temperatureC[i], profile.dewPointC[i]);
    // On equal values the lowest level wins.
    if (thetaE > bestThetaE) {
      bestThetaE = thetaE;
      best = Parcel{profile.pressureHpa[i], profile.temperatureC[i], profile.dewPointC[i]};
    }
  }
  return best;
}

ParcelAscent::ParcelAscent(const Parcel& parcel, double topHpa)
    : start(parcel),
      condensation(liftingCondensationLevel(parcel.pressureHpa, parcel.temperatureC, parcel.dewPointC)),
      top(topHpa),
      mixingRatio(thermo::mixingRatio(parcel.pressureHpa, std::min(parcel.dewPointC, parcel.temperatureC))),
      theta(potentialTemperatureK(parcel.pressureHpa, parcel.temperatureC)) {
  if (!(top < condensation.pressureHpa)) return;
  const double lnLcl = std::log(condensation.pressureHpa);
  const double lnTop = std::log(top);
  const int steps = std::max(1, int(std::ceil((lnLcl - lnTop) / MoistStepLnP - 1e-9)));
  const double step = (lnTop - lnLcl) / steps;
  moistLnP.reserve(size_t(steps) + 1);
  moistK.reserve(size_t(steps) + 1);
  moistLnP.push_back(lnLcl);
  moistK.push_back(condensation.temperatureC + ZeroCelsius);
  for (int i = 1; i <= steps; ++i) {
    moistK.push_back(moistAdiabatTemperatureC(std::exp(moistLnP.back()), moistK.back() - ZeroCelsius,
                                              std::exp(lnLcl + i * step)) + ZeroCelsius);
    moistLnP.push_back(lnLcl + i * step);
  }
}

double ParcelAscent::temperatureC(double pressureHpa) const {
  if (!(pressureHpa <= start.pressureHpa * (1 + 1e-12)) || !(pressureHpa >= top * (1 - 1e-12))) return NaN;
  if (pressureHpa >= condensation.pressureHpa || moistLnP.empty())
    return temperatureOnDryAdiabatC(pressureHpa, theta);
  if (moistLnP.size() < 2) return moistK[0] - ZeroCelsius;
  const double lnP = std::log(pressureHpa);
  // The steps are equal in ln p: the step below the pressure is found by division.
  const double steps = (lnP - moistLnP[0]) / (moistLnP[1] - moistLnP[0]);
  const size_t i = std::min(size_t(std::max(steps, 0.0)), moistLnP.size() - 2);
  const double f = (lnP - moistLnP[i]) / (moistLnP[i + 1] - moistLnP[i]);
  return moistK[i] + f * (moistK[i + 1] - moistK[i]) - ZeroCelsius;
}

double ParcelAscent::virtualTemperatureK(double pressureHpa) const {
  const double t = temperatureC(pressureHpa);
  if (!std::isfinite(t)) return NaN;
  // Below the LCL the parcel keeps its mixing ratio; above it is saturated (the condensate
  // falls out of a pseudo-adiabatic parcel).
  const double w = pressureHpa >= condensation.pressureHpa ? mixingRatio : thermo::mixingRatio(pressureHpa, t);
  return thermo::virtualTemperatureK(t + ZeroCelsius, w);
}

std::vector<PressureTemperature> ParcelAscent::path() const {
  std::vector<PressureTemperature> points;
  const double lnStart = std::log(start.pressureHpa);
  const double lnDryEnd = std::log(std::max(condensation.pressureHpa, top));
  for (double lnP = lnStart; lnP > lnDryEnd; lnP -= MoistStepLnP) {
    const double p = std::exp(lnP);
    points.push_back({p, temperatureOnDryAdiabatC(p, theta)});
  }
  points.push_back({std::exp(lnDryEnd), temperatureOnDryAdiabatC(std::exp(lnDryEnd), theta)});
  for (size_t i = 1; i < moistLnP.size(); ++i) points.push_back({std::exp(moistLnP[i]), moistK[i] - ZeroCelsius});
  return points;
}

std::optional<double> liftedIndexC(const Profile& profile, const Parcel& parcel) {
  if (profile.empty() || profile.pressureHpa.back() > LiftedIndexHpa || parcel.pressureHpa < LiftedIndexHpa)
    return std::nullopt;
  return liftedIndex(profile, ParcelAscent(parcel, LiftedIndexHpa));
}

std::vector<PressureTemperature> parcelPath(const Parcel& parcel, double topHpa) {
  return ParcelAscent(parcel, topHpa).path();
}

ParcelResult liftParcel(const Profile& profile, const Parcel& parcel) {
  ParcelResult result;
  result.parcel = parcel;
  const PressureTemperature lcl = liftingCondensationLevel(parcel.pressureHpa, parcel.temperatureC, parcel.dewPointC);
  result.lclPressureHpa = lcl.pressureHpa;
  result.lclTemperatureC = lcl.temperatureC;
  result.lclHeightGpm = heightAtPressure(profile, lcl.pressureHpa);
  if (profile.empty() || profile.pressureHpa.back() >= parcel.pressureHpa) return result;

  const ParcelAscent ascent(parcel, profile.pressureHpa.back());
  // The buoyancy curve: the start, every level above it, and the LCL among them.
  std::vector<Buoyancy> curve;
  curve.reserve(profile.size() + 2);
  const auto add = [&](double pressureHpa, double environmentK) {
    curve.push_back({std::log(pressureHpa), ascent.virtualTemperatureK(pressureHpa) - environmentK});
  };
  size_t next = 0;
  while (next < profile.size() && profile.pressureHpa[next] >= parcel.pressureHpa) ++next;
  add(parcel.pressureHpa, environmentVirtualK(profile, next, std::log(parcel.pressureHpa)));
  // A parcel saturated at its start condenses there.
  bool lclPlaced = lcl.pressureHpa >= parcel.pressureHpa;
  size_t lclPoint = 0;
  for (size_t i = next; i < profile.size(); ++i) {
    const double p = profile.pressureHpa[i];
    if (!lclPlaced && p <= lcl.pressureHpa) {
      if (p < lcl.pressureHpa) add(lcl.pressureHpa, environmentVirtualK(profile, i, std::log(lcl.pressureHpa)));
      else add(p, profile.virtualTemperatureK[i]);
      lclPoint = curve.size() - 1;
      lclPlaced = true;
      if (p == lcl.pressureHpa) continue;
    }
    // Levels of equal pressure (a height that did not increase) add nothing to the curve.
    if (profile.lnPressure[i] < curve.back().lnP) add(p, profile.virtualTemperatureK[i]);
  }
  if (const std::optional<double> li = liftedIndex(profile, ascent)) result.liftedIndexC = li;
  if (!lclPlaced) return result;  // the LCL lies above the profile
  result.capeJKg = 0;
  result.cinJKg = 0;

  // The LFC: buoyant at the LCL, or the first crossing into buoyancy above it.
  std::optional<double> lnLfc;
  size_t lfcPoint = 0;
  if (curve[lclPoint].excessK > 0) {
    lnLfc = curve[lclPoint].lnP;
    lfcPoint = lclPoint;
  } else {
    for (size_t i = lclPoint + 1; i < curve.size() && !lnLfc; ++i) {
      if (curve[i].excessK > 0 && curve[i - 1].excessK <= 0) {
        lnLfc = zeroCrossing(curve[i - 1], curve[i]);
        lfcPoint = i;
      }
    }
  }
  if (!lnLfc) return result;
  // The EL: the highest crossing out of buoyancy above the LFC; none while buoyant at the top.
  double lnTop = curve.back().lnP;
  if (curve.back().excessK <= 0) {
    for (size_t i = curve.size() - 1; i > lfcPoint; --i) {
      if (curve[i - 1].excessK > 0 && curve[i].excessK <= 0) {
        lnTop = zeroCrossing(curve[i - 1], curve[i]);
        result.elPressureHpa = std::exp(lnTop);
        break;
      }
    }
  }
  result.lfcPressureHpa = std::exp(*lnLfc);
  result.capeJKg = std::max(0.0, DryGasConstant * excessIntegral(curve, *lnLfc, lnTop));
  result.cinJKg = std::min(0.0, DryGasConstant * excessIntegral(curve, curve.front().lnP, *lnLfc));
  return result;
}

}  // namespace thermo
