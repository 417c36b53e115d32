// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/NetcdfWriter.h"

#include "core/data/LazyLibrary.h"
#include "core/export/GeoExport.h"
#include "core/export/NetcdfLibrary.h"
#include "core/export/TableWriters.h"
#include "core/export/ThermoExport.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace exporter {

QMutex& netcdfLock() {
  static QMutex lock;
  return lock;
}

const NetcdfLibrary& netcdf() {
  static const NetcdfLibrary library = [] {
    NetcdfLibrary l;
    LazyLibrary file(QStringLiteral(QUORX_NETCDF_LIBRARY));
#define QUORX_TAKE(f) file.Take(l.f, #f);
    QUORX_NETCDF_FUNCTIONS(QUORX_TAKE)
#undef QUORX_TAKE
    l.error = file.Error();
    return l;
  }();
  return library;
}

namespace {

struct Variable {
  const char* name;
  const char* units;
  const char* standardName;  // nullptr: none fits
  const char* longName;
  std::function<float(size_t)> value;
};

constexpr float kelvinOffset = 273.15f;


}  // namespace

bool loadNetcdf(QString* reason) {
  if (reason) *reason = netcdf().error;
  return netcdf().error.isEmpty();
}

bool writeNetcdf(const QString& path, const Ascent& ascent, const analysis::Summary& summary,
                 const ArchiveContext& context, QString* reason) {
  const std::vector<tEdtLevel>& levels = ascent.levels;
  const auto dew = [&](size_t i) {
    const float d = i < summary.dewPointsC.size() ? summary.dewPointsC[i] : NAN;
    return std::isnan(d) ? NAN : d + kelvinOffset;
  };
  const std::vector<Variable> variables = {
      {"time_since_release", "s", nullptr, "time since release", [&](size_t i) { return levels[i].Time; }},
      {"geopotential_height", "m", "geopotential_height", "geopotential height", [&](size_t i) { return levels[i].H; }},
      {"air_pressure", "hPa", "air_pressure", "air pressure", [&](size_t i) { return float(levelPressureHpa(ascent, i)); }},
      {"air_temperature", "K", "air_temperature", "air temperature",
       [&](size_t i) { return levels[i].T + kelvinOffset; }},
      {"relative_humidity", "%", "relative_humidity", "relative humidity", [&](size_t i) { return levels[i].U; }},
      {"dew_point_temperature", "K", "dew_point_temperature", "dew point temperature", dew},
      {"wind_speed", "m s-1", "wind_speed", "wind speed", [&](size_t i) { return levels[i].WindSpeed; }},
      {"wind_from_direction", "degree", "wind_from_direction", "direction the wind blows from",
       [&](size_t i) { return levels[i].WindDir; }},
      {"x", "m", nullptr, "X displacement of the balloon from the release point", [&](size_t i) { return levels[i].X; }},
      {"y", "m", nullptr, "Y displacement of the balloon from the release point", [&](size_t i) { return levels[i].Y; }},
      {"altitude", "m", "altitude", "altitude of the balloon", [&](size_t i) { return levels[i].Z; }},
  };

  // How the levels' pressure was found: it is not measured.
  std::string pressureComment = "not computed";
  if (ascent.thermodynamics) {
    const thermo::PressureSource source = ascent.thermodynamics->surface.source;
    pressureComment = source == thermo::PressureSource::Levels
                          ? "the levels' own values where usable, between them"
                          : "from the surface pressure (" + thermo::pressureSourceName(source).toStdString() + ")";
    pressureComment += " by the hypsometric equation with the layers' mean virtual temperature";
  }

  QMutexLocker locker(&netcdfLock());
  if (const QString& missing = netcdf().error; !missing.isEmpty()) {
    if (reason) *reason = missing;
    return false;
  }
  NetcdfFile nc(reason);
  if (!nc.create(path)) return false;
  const int id = nc.id();
  int oldFill = 0;
  if (!nc.ok(netcdf().nc_set_fill(id, NC_NOFILL, &oldFill), "nc_set_fill")) return false;  // every value is written
  // One profile along a dimension of its own, with the term as its coordinate:
  // the files of a month then concatenate along it, ordered by their terms.
  // An ascent without a level (its levels file holds the header alone, as at the
  // start of a flight) gets one level of missing values: a dimension of length 0
  // stops xarray from merging the month's files.
  const size_t levelCount = std::max<size_t>(levels.size(), 1);
  int profileDim = -1, levelDim = -1;
  if (!nc.ok(netcdf().nc_def_dim(id, "profile", 1, &profileDim), "profile") ||
      !nc.ok(netcdf().nc_def_dim(id, "level", levelCount, &levelDim), "level"))
    return false;
  const int profileLevel[] = {profileDim, levelDim};

  int nameVar = -1;
  if (!nc.ok(netcdf().nc_def_var(id, "ascent_name", NC_STRING, 1, &profileDim, &nameVar), "ascent_name") ||
      !nc.text(nameVar, "cf_role", "profile_id") || !nc.text(nameVar, "long_name", "ascent name"))
    return false;
  // The term twice: as the profile dimension's coordinate, and as the "time"
  // that CF readers look for.
  int termVars[] = {-1, -1};
  const char* const termNames[] = {"profile", "time"};
  if (ascent.term) {
    for (int k = 0; k < 2; ++k) {
      int& var = termVars[k];
      if (!nc.ok(netcdf().nc_def_var(id, termNames[k], NC_DOUBLE, 1, &profileDim, &var), termNames[k]) ||
          !nc.text(var, "standard_name", "time") || !nc.text(var, "long_name", "observation term (UTC)") ||
          !nc.text(var, "units", "seconds since 1970-01-01 00:00:00") || !nc.text(var, "calendar", "standard") ||
          !nc.text(var, "axis", "T"))
        return false;
    }
  }
  // A coordinate for the levels (their number in the ascent): files of
  // different lengths then align, the shorter padded with missing values.
  int levelVar = -1;
  if (!nc.ok(netcdf().nc_def_var(id, "level", NC_INT, 1, &levelDim, &levelVar), "level") ||
      !nc.text(levelVar, "long_name", "number of the level in the ascent, from 0"))
    return false;

  // The name is a coordinate too: a merge then keeps it once per profile.
  const std::string coordinates = std::string(context.station.valid ? "lat lon " : "") +
      (ascent.term ? "time ascent_name geopotential_height" : "ascent_name geopotential_height");
  std::vector<int> ids;
  for (const Variable& v : variables) {
    int var = -1;
    if (!nc.ok(netcdf().nc_def_var(id, v.name, NC_FLOAT, 2, profileLevel, &var), v.name)) return false;
    // One small column each: contiguous storage, no chunk index to build.
    if (!levels.empty() && !nc.ok(netcdf().nc_def_var_chunking(id, var, NC_CONTIGUOUS, nullptr), v.name)) return false;
    const float fill = NAN;
    if (!nc.ok(netcdf().nc_put_att_float(id, var, "_FillValue", NC_FLOAT, 1, &fill), v.name) || !nc.text(var, "units", v.units) ||
        !nc.text(var, "long_name", v.longName))
      return false;
    if (v.standardName && !nc.text(var, "standard_name", v.standardName)) return false;
    const std::string name = v.name;
    if (name == "geopotential_height") {
      if (!nc.text(var, "axis", "Z") || !nc.text(var, "positive", "up")) return false;
    } else if (!nc.text(var, "coordinates", coordinates)) {
      return false;
    }
    if (name == "air_pressure" && !nc.text(var, "comment", pressureComment)) return false;
    ids.push_back(var);
  }
  // Each level's place on the globe, from the station's position (double: a
  // float's degree is a metre coarse).
  int geoVars[] = {-1, -1};
  const char* const geoNames[] = {"lat", "lon"};
  if (context.station.valid) {
    const char* const standardNames[] = {"latitude", "longitude"};
    const char* const units[] = {"degrees_north", "degrees_east"};
    const char* const longNames[] = {"latitude of the balloon", "longitude of the balloon"};
    for (int k = 0; k < 2; ++k) {
      int& var = geoVars[k];
      const double fill = NAN;
      if (!nc.ok(netcdf().nc_def_var(id, geoNames[k], NC_DOUBLE, 2, profileLevel, &var), geoNames[k]) ||
          !nc.ok(netcdf().nc_put_att_double(id, var, "_FillValue", NC_DOUBLE, 1, &fill), geoNames[k]) ||
          !nc.text(var, "standard_name", standardNames[k]) || !nc.text(var, "units", units[k]) ||
          !nc.text(var, "long_name", longNames[k]))
        return false;
    }
  }
  // The stability indices, one value per profile (missing where undefined), and the surface
  // pressure they start from with its source.
  const std::vector<ThermoIndex> indices = thermodynamicIndices(ascent);
  std::vector<int> indexVars;
  for (const ThermoIndex& index : indices) {
    int var = -1;
    const float fill = NAN;
    if (!nc.ok(netcdf().nc_def_var(id, index.name, NC_FLOAT, 1, &profileDim, &var), index.name) ||
        !nc.ok(netcdf().nc_put_att_float(id, var, "_FillValue", NC_FLOAT, 1, &fill), index.name) ||
        !nc.text(var, "units", index.units) || !nc.text(var, "long_name", index.longName))
      return false;
    indexVars.push_back(var);
  }
  int surfaceVar = -1, sourceVar = -1;
  if (ascent.thermodynamics) {
    if (!nc.ok(netcdf().nc_def_var(id, "surface_air_pressure", NC_FLOAT, 1, &profileDim, &surfaceVar),
               "surface_air_pressure") ||
        !nc.text(surfaceVar, "units", "hPa") || !nc.text(surfaceVar, "standard_name", "surface_air_pressure") ||
        !nc.text(surfaceVar, "long_name", "surface pressure the levels' pressure is computed from") ||
        !nc.ok(netcdf().nc_def_var(id, "surface_pressure_source", NC_STRING, 1, &profileDim, &sourceVar),
               "surface_pressure_source") ||
        !nc.text(sourceVar, "long_name", "where the surface pressure comes from: user, protocol, levels or "
                                         "standard_atmosphere (an estimate)"))
      return false;
  }
  // The level's flags, as the levels file keeps them.
  int flagsVar = -1;
  const int flagMasks[] = {efTempHum, efWind};
  if (!nc.ok(netcdf().nc_def_var(id, "level_flags", NC_USHORT, 2, profileLevel, &flagsVar), "level_flags") ||
      !nc.text(flagsVar, "long_name", "what was measured at the level") ||
      !nc.ok(netcdf().nc_put_att_int(id, flagsVar, "flag_masks", NC_USHORT, 2, flagMasks), "flag_masks") ||
      !nc.text(flagsVar, "flag_meanings", "temperature_and_humidity_measured wind_measured") ||
      !nc.text(flagsVar, "coordinates", coordinates))
    return false;

  const std::string term = ascent.term ? utcText(*ascent.term).toStdString() : std::string();
  if (!nc.text(NC_GLOBAL, "Conventions", "CF-1.8") || !nc.text(NC_GLOBAL, "featureType", "profile") ||
      !nc.text(NC_GLOBAL, "title", "Radiosonde ascent " + ascent.name.toStdString()) ||
      !nc.text(NC_GLOBAL, "ascent_name", ascent.name.toStdString()))
    return false;
  const unsigned station = context.stationIndex;
  if (station != 0 && (!nc.ok(netcdf().nc_put_att_uint(id, NC_GLOBAL, "station_index", NC_UINT, 1, &station), "station_index") ||
                       !nc.text(NC_GLOBAL, "wmo_id", wmoId(station).toStdString())))
    return false;
  if (!term.empty() && !nc.text(NC_GLOBAL, "term_time", term)) return false;
  if (levels.empty() && !nc.text(NC_GLOBAL, "comment", "the ascent has no level; its one level holds missing values"))
    return false;
  if (const geo::StationPosition& s = context.station; s.valid) {
    const double position[] = {s.latitudeDeg, s.longitudeDeg, s.elevationM};
    const char* const names[] = {"station_latitude", "station_longitude", "station_elevation"};
    for (int k = 0; k < 3; ++k)
      if (!nc.ok(netcdf().nc_put_att_double(id, NC_GLOBAL, names[k], NC_DOUBLE, 1, &position[k]), names[k])) return false;
    if (!nc.text(NC_GLOBAL, "station_position_units", "degrees_north degrees_east m")) return false;
  }
  if (!nc.ok(netcdf().nc_enddef(id), "nc_enddef")) return false;

  const std::string profileName = ascent.name.toStdString();
  const char* profileText = profileName.c_str();
  if (!nc.ok(netcdf().nc_put_var_string(id, nameVar, &profileText), "ascent_name")) return false;
  if (ascent.term) {
    // The term is a clock reading without a zone; CF reads "since" without one as UTC.
    const QDateTime utc(ascent.term->date(), ascent.term->time(), Qt::UTC);
    const double seconds = static_cast<double>(utc.toSecsSinceEpoch());
    for (int k = 0; k < 2; ++k)
      if (!nc.ok(netcdf().nc_put_var_double(id, termVars[k], &seconds), termNames[k])) return false;
  }
  // Beyond the ascent's levels (the one level of an ascent without any): no flag, missing values.
  std::vector<int> numbers(levelCount, 0);
  for (size_t i = 0; i < levelCount; ++i) numbers[i] = static_cast<int>(i);
  if (!nc.ok(netcdf().nc_put_var_int(id, levelVar, numbers.data()), "level")) return false;
  for (size_t i = 0; i < levelCount; ++i) numbers[i] = i < levels.size() ? levels[i].Flags : 0;
  if (!nc.ok(netcdf().nc_put_var_int(id, flagsVar, numbers.data()), "level_flags")) return false;
  std::vector<float> column(levelCount, NAN);
  for (size_t v = 0; v < variables.size(); ++v) {
    for (size_t i = 0; i < levels.size(); ++i) column[i] = variables[v].value(i);
    if (!nc.ok(netcdf().nc_put_var_float(id, ids[v], column.data()), variables[v].name)) return false;
  }
  for (size_t k = 0; k < indices.size(); ++k) {
    const float value = indices[k].value ? float(*indices[k].value) : NAN;
    if (!nc.ok(netcdf().nc_put_var_float(id, indexVars[k], &value), indices[k].name)) return false;
  }
  if (ascent.thermodynamics) {
    const float surface = float(ascent.thermodynamics->surface.hpa);
    const std::string source = thermo::pressureSourceName(ascent.thermodynamics->surface.source).toStdString();
    const char* sourceText = source.c_str();
    if (!nc.ok(netcdf().nc_put_var_float(id, surfaceVar, &surface), "surface_air_pressure") ||
        !nc.ok(netcdf().nc_put_var_string(id, sourceVar, &sourceText), "surface_pressure_source"))
      return false;
  }
  if (context.station.valid) {
    const std::vector<geo::GeoPoint> points = levelPoints(ascent, context.station);
    std::vector<double> values(levelCount, NAN);
    for (int k = 0; k < 2; ++k) {
      for (size_t i = 0; i < levels.size(); ++i) values[i] = k == 0 ? points[i].latitudeDeg : points[i].longitudeDeg;
      if (!nc.ok(netcdf().nc_put_var_double(id, geoVars[k], values.data()), geoNames[k])) return false;
    }
  }
  return nc.close();
}

}  // namespace exporter
