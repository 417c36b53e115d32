// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/thermo/AscentThermo.h"

#include <cmath>
#include <limits>

namespace thermo {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool hasWind(const tEdtLevel& record) {
  return record.WindDir != 0 && record.WindSpeed != 0 && !std::isnan(record.WindDir) && !std::isnan(record.WindSpeed);
}

// The height the standard atmosphere is taken at: the first level that has one.
double firstHeightGpm(const std::vector<Level>& levels) {
  for (const Level& level : levels)
    if (std::isfinite(level.heightGpm)) return level.heightGpm;
  return 0;
}

}  // namespace

std::vector<Level> levelsOfRecords(const tEdtLevel* records, int count) {
  std::vector<Level> levels;
  if (!records || count <= 0) return levels;
  levels.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const tEdtLevel& r = records[i];
    Level level;
    level.timeS = r.Time;
    level.heightGpm = r.H;
    level.temperatureC = r.T;
    level.humidityPct = r.U > 0 ? double(r.U) : NaN;
    const bool wind = hasWind(r);
    level.windDirDeg = wind ? double(r.WindDir) : NaN;
    level.windSpeedMs = wind ? double(r.WindSpeed) : NaN;
    levels.push_back(level);
  }
  return levels;
}

std::vector<float> ownLevelPressures(const tEdtLevel* records, int count) {
  std::vector<float> pressures;
  if (!records || count <= 0) return pressures;
  pressures.reserve(size_t(count));
  for (int i = 0; i < count; ++i) pressures.push_back(records[i].Spare4);
  return pressures;
}

AscentThermodynamics ascentThermodynamics(const tEdtLevel* records, int count, const QString& protocolText,
                                          const ThermoSettings& settings, std::optional<double> userSurfaceHpa) {
  const std::vector<Level> levels = levelsOfRecords(records, count);
  std::optional<std::vector<float>> own;
  if (settings.levelPressures) own = ownLevelPressures(records, count);
  const SurfacePressure surface =
      chooseSurfacePressure(userSurfaceHpa, own, protocolText, settings.protocolPattern, firstHeightGpm(levels));
  AscentThermodynamics result;
  static_cast<Thermodynamics&>(result) = analyseAscent(levels, surface, own ? &*own : nullptr);
  result.notes = std::move(result.surface.notes);
  result.surface.notes.clear();
  result.messages = std::move(result.surface.messages);
  result.surface.messages.clear();
  return result;
}

}  // namespace thermo
