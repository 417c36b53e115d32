#include "core/export/NetcdfWriter.h"

#include "core/data/LazyLibrary.h"
#include "core/export/NetcdfLibrary.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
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
  int levelDim = -1;
  if (!nc.ok(netcdf().nc_def_dim(id, "level", levels.size(), &levelDim), "level")) return false;

  // A single profile: its identity and time are scalars.
  int profileVar = -1;
  if (!nc.ok(netcdf().nc_def_var(id, "profile", NC_STRING, 0, nullptr, &profileVar), "profile") ||
      !nc.text(profileVar, "cf_role", "profile_id") || !nc.text(profileVar, "long_name", "ascent name"))
    return false;
  int timeVar = -1;
  if (ascent.term) {
    if (!nc.ok(netcdf().nc_def_var(id, "time", NC_DOUBLE, 0, nullptr, &timeVar), "time") ||
        !nc.text(timeVar, "standard_name", "time") || !nc.text(timeVar, "long_name", "observation term") ||
        !nc.text(timeVar, "units", "seconds since 1970-01-01 00:00:00") || !nc.text(timeVar, "calendar", "standard"))
      return false;
  }

  const std::string coordinates = ascent.term ? "time geopotential_height" : "geopotential_height";
  std::vector<int> ids;
  for (const Variable& v : variables) {
    int var = -1;
    if (!nc.ok(netcdf().nc_def_var(id, v.name, NC_FLOAT, 1, &levelDim, &var), v.name)) return false;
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
    ids.push_back(var);
  }

  const std::string term = ascent.term ? ascent.term->toString(Qt::ISODate).toStdString() : std::string();
  if (!nc.text(NC_GLOBAL, "Conventions", "CF-1.8") || !nc.text(NC_GLOBAL, "featureType", "profile") ||
      !nc.text(NC_GLOBAL, "title", "Radiosonde ascent " + ascent.name.toStdString()) ||
      !nc.text(NC_GLOBAL, "ascent_name", ascent.name.toStdString()))
    return false;
  const unsigned station = context.stationIndex;
  if (station != 0 && !nc.ok(netcdf().nc_put_att_uint(id, NC_GLOBAL, "station_index", NC_UINT, 1, &station), "station_index"))
    return false;
  if (!term.empty() && !nc.text(NC_GLOBAL, "term_time", term)) return false;
  if (!nc.ok(netcdf().nc_enddef(id), "nc_enddef")) return false;

  const std::string profileName = ascent.name.toStdString();
  const char* profileText = profileName.c_str();
  if (!nc.ok(netcdf().nc_put_var_string(id, profileVar, &profileText), "profile")) return false;
  if (ascent.term) {
    // The term is a clock reading without a zone; CF reads "since" without one as UTC.
    const QDateTime utc(ascent.term->date(), ascent.term->time(), Qt::UTC);
    const double seconds = static_cast<double>(utc.toSecsSinceEpoch());
    if (!nc.ok(netcdf().nc_put_var_double(id, timeVar, &seconds), "time")) return false;
  }
  std::vector<float> column(levels.size());
  for (size_t v = 0; v < variables.size(); ++v) {
    for (size_t i = 0; i < levels.size(); ++i) column[i] = variables[v].value(i);
    if (!levels.empty() && !nc.ok(netcdf().nc_put_var_float(id, ids[v], column.data()), variables[v].name)) return false;
  }
  return nc.close();
}

}  // namespace exporter
