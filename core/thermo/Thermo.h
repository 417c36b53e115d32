// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moist thermodynamics of the sounding: the formulas the open sounding tools use, in the
// units the station's levels carry (hPa, °C, %, gpm). Everything here is a plain function of
// its arguments; an undefined value is std::nullopt or NaN as each function says, never 0.

#include <optional>
#include <vector>

namespace thermo {

// Constants of the hypsometric equation are the station software's (it derived the levels'
// heights with them); the rest are those of Bolton (1980) and the AMS Glossary.
constexpr double Gravity = 9.80665;             // m/s², standard gravity (gpm → m²/s²)
constexpr double DryGasConstant = 287.05;       // J/(kg·K)
constexpr double DryHeatCapacity = 1004.7;      // J/(kg·K), cp of dry air at constant pressure
constexpr double Kappa = DryGasConstant / DryHeatCapacity;  // ≈ 0.2857, Poisson's exponent
constexpr double Epsilon = 0.622;               // Rd / Rv
constexpr double LatentHeat = 2.501e6;          // J/kg, vaporisation at 0 °C
constexpr double ZeroCelsius = 273.15;          // K
constexpr double StandardSeaLevelHpa = 1013.25;

// The step of the pseudo-adiabat integration: fourth-order Runge-Kutta in ln p with steps of at
// most 0.01 (1 % of the pressure: 10 hPa near 1000 hPa, 1 hPa near 100 hPa). Halving it
// changes a parcel's temperature at 100 hPa by less than 0.001 K.
constexpr double MoistStepLnP = 0.01;

// Saturation vapour pressure over water (hPa), Magnus form of Alduchov & Eskridge (1996):
// the same form as the station analysis' dew point, so that a dew point computed here and
// there agree and e_s(Td) gives back the vapour pressure.
double saturationVaporPressureHpa(double temperatureC);

// Dew point (°C) from temperature and relative humidity over water; nullopt when the humidity
// is missing (NaN), zero or negative.
std::optional<double> dewPointC(double temperatureC, double humidityPct);

// Relative humidity (%) of air of this temperature and dew point (the inverse of dewPointC).
double relativeHumidityPct(double temperatureC, double dewPointC);

// Dew point (°C) of a vapour pressure (hPa), the inverse of saturationVaporPressureHpa.
double dewPointFromVaporPressureC(double vaporPressureHpa);

// Mixing ratio (kg/kg) of air at this pressure whose dew point is given: ε e / (p − e).
// Also the saturation mixing ratio of air at that temperature. NaN when e ≥ p.
double mixingRatio(double pressureHpa, double dewPointC);

// The temperature (°C) at which air of this mixing ratio (kg/kg) saturates at this pressure:
// the mixing-ratio lines of the diagram.
double temperatureAtMixingRatioC(double pressureHpa, double mixingRatioKgKg);

// Potential temperature θ (K), Poisson's equation.
double potentialTemperatureK(double pressureHpa, double temperatureC);

// The temperature (°C) at this pressure on the dry adiabat of potential temperature θ (K).
double temperatureOnDryAdiabatC(double pressureHpa, double thetaK);

// Equivalent potential temperature θe (K), Bolton (1980) eq. 43 with the temperature at the
// LCL from eq. 15 (as MetPy computes it).
double equivalentPotentialTemperatureK(double pressureHpa, double temperatureC, double dewPointC);

// Virtual temperature (K) of air of temperature T (K) and mixing ratio w (kg/kg):
// T (w + ε) / (ε (1 + w)). A NaN mixing ratio (no humidity) gives T.
double virtualTemperatureK(double temperatureK, double mixingRatioKgKg);

// The lifting condensation level of a parcel: where the dry adiabat through (p, T) meets the
// line of constant mixing ratio through (p, Td), found by iterating Td(p_LCL) = T(p_LCL) with
// the saturation vapour pressure above (the fixed point MetPy iterates). A parcel already
// saturated (Td ≥ T) condenses where it is.
struct PressureTemperature {
  double pressureHpa;
  double temperatureC;
};
PressureTemperature liftingCondensationLevel(double pressureHpa, double temperatureC, double dewPointC);

// The slope dT/d ln p (K) of the pseudo-adiabat through (p, T): the pseudoadiabatic lapse rate
// of the AMS Glossary in pressure coordinates, (Rd T + Lv rs) / (cp + Lv² rs ε / (Rd T²)),
// with rs the saturation mixing ratio (as MetPy's moist_lapse integrates it).
double pseudoAdiabatSlope(double pressureHpa, double temperatureK);

// The temperature (°C) at toHpa of a saturated parcel that starts at (fromHpa, fromC) and
// follows the pseudo-adiabat, integrated with the step above.
double moistAdiabatTemperatureC(double fromHpa, double fromC, double toHpa);

// The pseudo-adiabat through (fromHpa, fromC) evaluated at each of pressuresHpa (any order),
// one integration for all of them: the diagram's moist adiabats.
std::vector<double> moistAdiabatC(double fromHpa, double fromC, const std::vector<double>& pressuresHpa);

// Pressure (hPa) of the standard atmosphere (ICAO) at a geopotential height in the troposphere:
// 1013.25 · (1 − 0.0065·H/288.15)^5.25588.
double standardAtmospherePressureHpa(double heightGpm);

}  // namespace thermo
