// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/thermo/Thermo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace thermo {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Magnus form over water, Alduchov & Eskridge (1996).
constexpr double MagnusE0 = 6.1094;   // hPa
constexpr double MagnusA = 17.625;
constexpr double MagnusB = 243.04;    // °C

// One classical Runge-Kutta step of the pseudo-adiabat in ln p.
double rungeKuttaStep(double lnP, double temperatureK, double step) {
  const auto slope = [](double lnPressure, double t) { return pseudoAdiabatSlope(std::exp(lnPressure), t); };
  const double k1 = slope(lnP, temperatureK);
  const double k2 = slope(lnP + step / 2, temperatureK + step * k1 / 2);
  const double k3 = slope(lnP + step / 2, temperatureK + step * k2 / 2);
  const double k4 = slope(lnP + step, temperatureK + step * k3);
  return temperatureK + step * (k1 + 2 * k2 + 2 * k3 + k4) / 6;
}

// Follows the pseudo-adiabat from ln p0 to ln p1 in equal steps of at most MoistStepLnP.
double integratePseudoAdiabat(double lnFrom, double temperatureK, double lnTo) {
  const double span = lnTo - lnFrom;
  const int steps = std::max(1, int(std::ceil(std::abs(span) / MoistStepLnP - 1e-9)));
  const double step = span / steps;
  double lnP = lnFrom;
  for (int i = 0; i < steps; ++i) {
    temperatureK = rungeKuttaStep(lnP, temperatureK, step);
    lnP = lnFrom + (i + 1) * step;
  }
  return temperatureK;
}

}  // namespace

double saturationVaporPressureHpa(double temperatureC) {
  return MagnusE0 * std::exp(MagnusA * temperatureC / (temperatureC + MagnusB));
}

std::optional<double> dewPointC(double temperatureC, double humidityPct) {
  if (!(humidityPct > 0) || !std::isfinite(temperatureC) || !std::isfinite(humidityPct)) return std::nullopt;
  // ln(e / 6.1094) with e = U/100 · e_s(T), without the exponential.
  const double g = std::log(humidityPct / 100) + MagnusA * temperatureC / (temperatureC + MagnusB);
  const double td = MagnusB * g / (MagnusA - g);
  if (!std::isfinite(td)) return std::nullopt;
  return td;
}

double relativeHumidityPct(double temperatureC, double dewPointC) {
  return 100 * saturationVaporPressureHpa(dewPointC) / saturationVaporPressureHpa(temperatureC);
}

double dewPointFromVaporPressureC(double vaporPressureHpa) {
  const double g = std::log(vaporPressureHpa / MagnusE0);
  return MagnusB * g / (MagnusA - g);
}

double mixingRatio(double pressureHpa, double dewPointC) {
  const double e = saturationVaporPressureHpa(dewPointC);
  if (!(e < pressureHpa)) return NaN;
  return Epsilon * e / (pressureHpa - e);
}

double temperatureAtMixingRatioC(double pressureHpa, double mixingRatioKgKg) {
  return dewPointFromVaporPressureC(mixingRatioKgKg * pressureHpa / (Epsilon + mixingRatioKgKg));
}

double potentialTemperatureK(double pressureHpa, double temperatureC) {
  return (temperatureC + ZeroCelsius) * std::pow(1000 / pressureHpa, Kappa);
}

double temperatureOnDryAdiabatC(double pressureHpa, double thetaK) {
  return thetaK * std::pow(pressureHpa / 1000, Kappa) - ZeroCelsius;
}

double equivalentPotentialTemperatureK(double pressureHpa, double temperatureC, double dewPointC) {
  const double t = temperatureC + ZeroCelsius;
  const double td = dewPointC + ZeroCelsius;
  const double e = saturationVaporPressureHpa(dewPointC);
  const double r = Epsilon * e / (pressureHpa - e);
  // Bolton (1980) eq. 15: the temperature at the LCL from T and Td.
  const double tl = 1 / (1 / (td - 56) + std::log(t / td) / 800) + 56;
  // Eq. 43: the dry-air potential temperature at the LCL, then the moist term.
  const double thetaDl = t * std::pow(1000 / (pressureHpa - e), Kappa) * std::pow(t / tl, 0.28 * r);
  return thetaDl * std::exp((3036 / tl - 1.78) * r * (1 + 0.448 * r));
}

double virtualTemperatureK(double temperatureK, double mixingRatioKgKg) {
  if (!std::isfinite(mixingRatioKgKg)) return temperatureK;
  return temperatureK * (mixingRatioKgKg + Epsilon) / (Epsilon * (1 + mixingRatioKgKg));
}

PressureTemperature liftingCondensationLevel(double pressureHpa, double temperatureC, double dewPointC) {
  if (dewPointC >= temperatureC) return {pressureHpa, temperatureC};
  const double t0 = temperatureC + ZeroCelsius;
  const double w = mixingRatio(pressureHpa, dewPointC);
  double p = pressureHpa;
  // The fixed point converges to well under 0.01 hPa in a handful of rounds.
  for (int round = 0; round < 100; ++round) {
    const double td = dewPointFromVaporPressureC(w * p / (Epsilon + w)) + ZeroCelsius;
    const double next = pressureHpa * std::pow(td / t0, 1 / Kappa);
    const bool converged = std::abs(next - p) < 1e-4;
    p = next;
    if (converged) break;
  }
  return {p, t0 * std::pow(p / pressureHpa, Kappa) - ZeroCelsius};
}

double pseudoAdiabatSlope(double pressureHpa, double temperatureK) {
  const double rs = mixingRatio(pressureHpa, temperatureK - ZeroCelsius);
  const double r = std::isfinite(rs) ? rs : 0;
  return (DryGasConstant * temperatureK + LatentHeat * r) /
         (DryHeatCapacity + LatentHeat * LatentHeat * r * Epsilon / (DryGasConstant * temperatureK * temperatureK));
}

double moistAdiabatTemperatureC(double fromHpa, double fromC, double toHpa) {
  return integratePseudoAdiabat(std::log(fromHpa), fromC + ZeroCelsius, std::log(toHpa)) - ZeroCelsius;
}

std::vector<double> moistAdiabatC(double fromHpa, double fromC, const std::vector<double>& pressuresHpa) {
  std::vector<double> result(pressuresHpa.size(), NaN);
  std::vector<size_t> order(pressuresHpa.size());
  std::iota(order.begin(), order.end(), size_t(0));
  // Outwards from the start in both directions, nearest first, so each target continues the
  // integration of the one before it.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::abs(std::log(pressuresHpa[a] / fromHpa)) < std::abs(std::log(pressuresHpa[b] / fromHpa));
  });
  const double lnStart = std::log(fromHpa);
  double lnUp = lnStart, tUp = fromC + ZeroCelsius;
  double lnDown = lnStart, tDown = tUp;
  for (size_t i : order) {
    if (!(pressuresHpa[i] > 0)) continue;
    const double lnP = std::log(pressuresHpa[i]);
    double& lnLast = lnP <= lnStart ? lnUp : lnDown;
    double& tLast = lnP <= lnStart ? tUp : tDown;
    tLast = integratePseudoAdiabat(lnLast, tLast, lnP);
    lnLast = lnP;
    result[i] = tLast - ZeroCelsius;
  }
  return result;
}

double standardAtmospherePressureHpa(double heightGpm) {
  return StandardSeaLevelHpa * std::pow(1 - 0.0065 * heightGpm / 288.15, 5.25588);
}

}  // namespace thermo
