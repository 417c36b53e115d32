// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lifted parcels: where a parcel starts, its path (dry adiabat to the LCL, pseudo-adiabat
// above), and its buoyancy against the profile with the virtual temperature correction of
// Doswell & Rasmussen (1994) for both the parcel and the environment.

#include "core/thermo/Profile.h"
#include "core/thermo/Thermo.h"

#include <optional>
#include <vector>

namespace thermo {

struct Parcel {
  double pressureHpa = 0;
  double temperatureC = 0;
  double dewPointC = 0;
};

// The first level's air; nullopt without its humidity.
std::optional<Parcel> surfaceParcel(const Profile& profile);
// The profile's air at a pressure (the Showalter index lifts it from 850 hPa); nullopt outside
// the profile or without humidity there.
std::optional<Parcel> parcelAtPressure(const Profile& profile, double pressureHpa);
// A mixed-layer parcel: the pressure-weighted mean potential temperature and mixing ratio of
// the lowest depthHpa, starting at the first level's pressure (MetPy's mixed_parcel). Levels
// without humidity count for the temperature only; nullopt when none in the layer has one.
std::optional<Parcel> mixedLayerParcel(const Profile& profile, double depthHpa = 100);
// The same mean over the lowest depthGpm of height (the 500 m layer some sounding services use).
std::optional<Parcel> mixedLayerParcelByHeight(const Profile& profile, double depthGpm);
// The level of highest equivalent potential temperature within depthHpa of the first level.
std::optional<Parcel> mostUnstableParcel(const Profile& profile, double depthHpa = 300);

// The path of a lifted parcel: dry adiabatic (mixing ratio kept) up to its LCL, then the
// pseudo-adiabat integrated in steps of MoistStepLnP; between the steps the temperature is
// interpolated linearly in ln p.
class ParcelAscent {
 public:
  ParcelAscent(const Parcel& parcel, double topHpa);

  const Parcel& parcel() const { return start; }
  const PressureTemperature& lcl() const { return condensation; }
  double topHpa() const { return top; }
  // The parcel's temperature (°C) and virtual temperature (K) at a pressure between its start
  // and the top; NaN outside.
  double temperatureC(double pressureHpa) const;
  double virtualTemperatureK(double pressureHpa) const;
  // Points for drawing: the start, the dry part every MoistStepLnP, the LCL, the moist steps.
  std::vector<PressureTemperature> path() const;

 private:
  Parcel start;
  PressureTemperature condensation;
  double top;
  double mixingRatio;  // kg/kg, kept below the LCL
  double theta;        // K
  std::vector<double> moistLnP;  // from the LCL upwards
  std::vector<double> moistK;
};

// The path of the parcel up to topHpa, as a list of (p, T) points.
std::vector<PressureTemperature> parcelPath(const Parcel& parcel, double topHpa);

// What a lifted parcel gives. Pressures in hPa, energies in J/kg.
struct ParcelResult {
  Parcel parcel;
  double lclPressureHpa = 0;
  double lclTemperatureC = 0;
  std::optional<double> lclHeightGpm;    // nullopt when the LCL lies above the profile
  std::optional<double> lfcPressureHpa;  // nullopt: the parcel never becomes buoyant
  std::optional<double> elPressureHpa;   // nullopt: no LFC, or still buoyant at the profile's top
  // CAPE >= 0 and CIN <= 0; both 0 when the ascent passes the LCL without the parcel ever
  // becoming buoyant; nullopt when the ascent ends before the parcel's LCL.
  std::optional<double> capeJKg;
  std::optional<double> cinJKg;
  // T_v of the environment minus T_v of the parcel at 500 hPa; nullopt when the profile or
  // the parcel does not span 500 hPa.
  std::optional<double> liftedIndexC;
};

// Lifts the parcel through the profile. The LFC is the lowest level at or above the LCL where
// the parcel becomes warmer (in T_v) than its environment, the EL the highest level above it
// where it becomes colder again, both interpolated linearly in ln p. CAPE is Rd ∫ (T_v,parcel −
// T_v,env) d ln p from the LFC to the EL (to the top when the parcel is still buoyant there),
// CIN the same integral from the start to the LFC, kept at or below 0 (MetPy's cape_cin).
ParcelResult liftParcel(const Profile& profile, const Parcel& parcel);

// The parcel's lifted index alone (T_v,env − T_v,parcel at 500 hPa), without its energies: the
// Showalter index of the 850 hPa parcel.
std::optional<double> liftedIndexC(const Profile& profile, const Parcel& parcel);

}  // namespace thermo
