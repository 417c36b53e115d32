// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geo/Trajectory.h"

#include <GeographicLib/Geodesic.hpp>

namespace geo {

namespace {

double normalisedLongitude(double longitude) {
  double l = std::remainder(longitude, 360.0);  // -180 <= l <= 180
  if (l >= 180) l -= 360;
  return l;
}

double azimuthDeg(double eastM, double northM) {
  double azimuth = std::atan2(eastM, northM) * 180 / M_PI;
  if (azimuth < 0) azimuth += 360;
  if (azimuth >= 360) azimuth -= 360;
  return azimuth;
}

}  // namespace

GeoPoint displacedPoint(const StationPosition& station, double eastM, double northM) {
  GeoPoint point;
  if (!station.valid || !std::isfinite(eastM) || !std::isfinite(northM)) return point;
  const double distance = std::hypot(eastM, northM);
  if (distance == 0) {
    point.latitudeDeg = station.latitudeDeg;
    point.longitudeDeg = normalisedLongitude(station.longitudeDeg);
    return point;
  }
  double latitude = NAN;
  double longitude = NAN;
  GeographicLib::Geodesic::WGS84().Direct(station.latitudeDeg, station.longitudeDeg,
                                          std::atan2(eastM, northM) * 180 / M_PI, distance, latitude, longitude);
  point.latitudeDeg = latitude;
  point.longitudeDeg = normalisedLongitude(longitude);
  return point;
}

std::vector<GeoPoint> geographicTrajectory(const StationPosition& station, const std::vector<SoundingLevel>& levels) {
  std::vector<GeoPoint> points;
  points.reserve(levels.size());
  for (const SoundingLevel& level : levels) points.push_back(displacedPoint(station, level.eastM, level.northM));
  return points;
}

std::optional<BurstPoint> burstPoint(const StationPosition& station, const std::vector<SoundingLevel>& levels) {
  for (int i = int(levels.size()) - 1; i >= 0; --i) {
    const SoundingLevel& level = levels[size_t(i)];
    const GeoPoint point = displacedPoint(station, level.eastM, level.northM);
    if (!point.known()) continue;
    BurstPoint burst;
    burst.latitudeDeg = point.latitudeDeg;
    burst.longitudeDeg = point.longitudeDeg;
    burst.distanceKm = std::hypot(level.eastM, level.northM) / 1000;
    burst.azimuthDeg = azimuthDeg(level.eastM, level.northM);
    burst.heightGpm = level.heightGpm;
    burst.level = i;
    return burst;
  }
  return std::nullopt;
}

double roundedAzimuthDeg(double azimuthDeg, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(azimuthDeg * scale) / scale;
  return rounded >= 360 ? rounded - 360 : rounded;
}

}  // namespace geo
