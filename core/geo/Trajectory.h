// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ascent on the globe: each level's radar displacement from the launch point
// carried onto the WGS84 ellipsoid along a geodesic, and the burst point.

#include "core/geo/StationPosition.h"

#include <QFlags>
#include <cmath>
#include <optional>
#include <vector>

namespace geo {

// What a level is in the sounding, as the WMO flags mark it.
enum class LevelMark : unsigned {
  Surface = 1,
  Tropopause = 2,
  MaximumWind = 4,
};
Q_DECLARE_FLAGS(LevelMarks, LevelMark)

// One level as the geographic outputs take it; NaN where it is not known.
struct SoundingLevel {
  double timeS = NAN;       // since launch
  double eastM = NAN;       // X: metres east of the launch point
  double northM = NAN;      // Y: metres north of it
  double altitudeM = NAN;   // Z: metres above it
  double heightGpm = NAN;   // geopotential height
  double pressurePa = NAN;
  double temperatureC = NAN;
  double dewPointC = NAN;   // NaN where there is no humidity
  double windDirectionDeg = NAN;
  double windSpeedMs = NAN;
  LevelMarks marks;
};

struct GeoPoint {
  double latitudeDeg = NAN;
  double longitudeDeg = NAN;  // -180 <= longitude < 180
  bool known() const { return std::isfinite(latitudeDeg) && std::isfinite(longitudeDeg); }
};

// The point eastM and northM from the station: the geodesic leaving it at the
// azimuth atan2(east, north) for the distance hypot(east, north). Unknown when
// either displacement is not finite.
GeoPoint displacedPoint(const StationPosition& station, double eastM, double northM);

// Every level's point, in the levels' order (unknown where its X or Y is).
std::vector<GeoPoint> geographicTrajectory(const StationPosition& station, const std::vector<SoundingLevel>& levels);

// Where the ascent ended: its final level that has a position.
struct BurstPoint {
  double latitudeDeg = NAN;
  double longitudeDeg = NAN;
  double distanceKm = NAN;  // from the launch point
  double azimuthDeg = NAN;  // at the launch point, clockwise from north, 0 <= azimuth < 360
  double heightGpm = NAN;
  int level = -1;           // index into the levels
};
std::optional<BurstPoint> burstPoint(const StationPosition& station, const std::vector<SoundingLevel>& levels);

// An azimuth as written with `decimals` places, kept below 360: 359.996° to two
// places is 0, not 360.
double roundedAzimuthDeg(double azimuthDeg, int decimals);

}  // namespace geo

Q_DECLARE_OPERATORS_FOR_FLAGS(geo::LevelMarks)
