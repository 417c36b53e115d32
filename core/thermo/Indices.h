// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stability indices of an ascent, defined as the open sounding tools (MetPy, SHARPpy)
// define them. Every value is std::nullopt where it is undefined (the ascent ended below
// 500 hPa, no humidity, no wind ...), never 0.

#include "core/thermo/Parcel.h"
#include "core/thermo/Pressure.h"
#include "core/thermo/Profile.h"

#include <optional>
#include <vector>

namespace thermo {

struct ParcelIndices {
  std::optional<double> lclPressureHpa;
  std::optional<double> lclHeightGpm;
  std::optional<double> lfcPressureHpa;
  std::optional<double> elPressureHpa;
  std::optional<double> capeJKg;
  std::optional<double> cinJKg;
  std::optional<double> liftedIndexC;
};
// Every value of a lifted parcel; all null when there is no parcel.
ParcelIndices parcelIndices(const Profile& profile, const std::optional<Parcel>& parcel);

struct StabilityIndices {
  ParcelIndices surfaceBased;  // the first level's air; its LCL, LFC and EL are the ones shown
  ParcelIndices mixedLayer;    // mean θ and mixing ratio of the lowest 100 hPa
  ParcelIndices mostUnstable;  // highest θe in the lowest 300 hPa
  std::optional<double> liftedIndexC;       // surface-based parcel at 500 hPa (T_v)
  std::optional<double> showalterIndexC;    // the 850 hPa parcel at 500 hPa (T_v)
  std::optional<double> kIndexC;            // (T850 − T500) + Td850 − (T700 − Td700)
  std::optional<double> totalTotalsC;       // T850 + Td850 − 2 T500
  std::optional<double> precipitableWaterMm;  // the first level to the top of the humidity
  std::optional<double> freezingLevelGpm;   // the lowest 0 °C crossing (the first level if at or below 0 °C)
  std::optional<double> bulkShear06Ms;      // |wind(H0 + 6000 gpm) − wind(H0)|
};

StabilityIndices stabilityIndices(const Profile& profile);

// Each index on its own, for a profile (the same definitions as above).
std::optional<double> kIndex(const Profile& profile);
std::optional<double> totalTotals(const Profile& profile);
std::optional<double> precipitableWaterMm(const Profile& profile);
std::optional<double> freezingLevelGpm(const Profile& profile);
std::optional<double> bulkShearMs(const Profile& profile, double depthGpm = 6000);

// An ascent's thermodynamics in one call: the levels' pressure from the chosen surface
// pressure (or the levels' own values where the source is the levels), the profile, and the
// indices.
struct Thermodynamics {
  SurfacePressure surface;
  std::vector<double> levelPressuresHpa;  // one per level, NaN where it has none
  // Where the levels' own values are the source and the protocol has a surface pressure: the
  // pressure computed from the protocol's value, shown beside them as a check; else empty.
  std::vector<double> checkPressuresHpa;
  Profile profile;
  StabilityIndices indices;
};
Thermodynamics analyseAscent(const std::vector<Level>& levels, const SurfacePressure& surface,
                             const std::vector<float>* levelPressuresHpa = nullptr);

}  // namespace thermo
