// SPDX-License-Identifier: GPL-3.0-or-later
// The climate as a netCDF-4 file following the CF-1.8 conventions: one profile of
// statistics over the selected ascents on the dimension "height".

#include "core/climate/ClimateWriters.h"
#include "core/export/NetcdfLibrary.h"

#include <QMutexLocker>
#include <functional>
#include <string>
#include <vector>

namespace climate {

namespace {

using exporter::netcdf;

constexpr double KelvinOffset = 273.15;

struct Column {
  const char* name;
  const char* units;
  const char* standardName;  // nullptr: none fits
  const char* longName;
  const char* cellMethods;   // nullptr: none
  bool kelvin;               // the value is a temperature in °C, written in K
  std::function<double(const HeightStats&)> value;
};

struct CountColumn {
  const char* name;
  const char* longName;
  std::function<int(const HeightStats&)> value;
};

std::string utf8(const QString& s) { return s.toStdString(); }

}  // namespace

bool writeClimateNetcdf(const QString& path, const Climate& climate, QString* reason) {
  // The heights that hold a value, as in the table.
  std::vector<const HeightStats*> rows;
  for (const HeightStats& s : climate.heights)
    if (s.temperature.count > 0) rows.push_back(&s);

  const std::vector<Column> columns = {
      {"air_temperature_mean", "K", "air_temperature", "mean air temperature", "time: mean", true,
       [](const HeightStats& s) { return s.temperature.mean; }},
      {"air_temperature_sd", "K", "air_temperature", "standard deviation of the air temperature",
       "time: standard_deviation", false, [](const HeightStats& s) { return s.temperature.sd; }},
      {"air_temperature_p10", "K", "air_temperature", "10th percentile of the air temperature", nullptr, true,
       [](const HeightStats& s) { return s.temperatureP10; }},
      {"air_temperature_p50", "K", "air_temperature", "median air temperature", "time: median", true,
       [](const HeightStats& s) { return s.temperatureP50; }},
      {"air_temperature_p90", "K", "air_temperature", "90th percentile of the air temperature", nullptr, true,
       [](const HeightStats& s) { return s.temperatureP90; }},
      {"dew_point_temperature_mean", "K", "dew_point_temperature", "mean dew point temperature", "time: mean", true,
       [](const HeightStats& s) { return s.dewPoint.mean; }},
      {"dew_point_temperature_sd", "K", "dew_point_temperature", "standard deviation of the dew point temperature",
       "time: standard_deviation", false, [](const HeightStats& s) { return s.dewPoint.sd; }},
      {"relative_humidity_mean", "%", "relative_humidity", "mean relative humidity", "time: mean", false,
       [](const HeightStats& s) { return s.humidity.mean; }},
      {"relative_humidity_sd", "%", "relative_humidity", "standard deviation of the relative humidity",
       "time: standard_deviation", false, [](const HeightStats& s) { return s.humidity.sd; }},
      {"eastward_wind_mean", "m s-1", "eastward_wind", "mean eastward wind", "time: mean", false,
       [](const HeightStats& s) { return s.windUMean; }},
      {"northward_wind_mean", "m s-1", "northward_wind", "mean northward wind", "time: mean", false,
       [](const HeightStats& s) { return s.windVMean; }},
      {"wind_speed_vector_mean", "m s-1", "wind_speed", "speed of the vector mean wind", nullptr, false,
       [](const HeightStats& s) { return s.windSpeedVector; }},
      {"wind_from_direction_vector_mean", "degree", "wind_from_direction", "direction of the vector mean wind",
       nullptr, false, [](const HeightStats& s) { return s.windDirectionVector; }},
      {"wind_speed_mean", "m s-1", "wind_speed", "mean wind speed", "time: mean", false,
       [](const HeightStats& s) { return s.windSpeed.mean; }},
      {"wind_speed_sd", "m s-1", "wind_speed", "standard deviation of the wind speed", "time: standard_deviation",
       false, [](const HeightStats& s) { return s.windSpeed.sd; }},
      {"wind_steadiness", "1", nullptr, "steadiness of the wind (vector mean speed over scalar mean speed)", nullptr,
       false, [](const HeightStats& s) { return s.windSteadiness; }},
  };
  const std::vector<CountColumn> counts = {
      {"count", "number of ascents with a temperature", [](const HeightStats& s) { return s.temperature.count; }},
      {"dew_point_count", "number of ascents with a dew point", [](const HeightStats& s) { return s.dewPoint.count; }},
      {"wind_count", "number of ascents with a wind", [](const HeightStats& s) { return s.windCount; }},
  };

  QMutexLocker locker(&exporter::netcdfLock());
  if (const QString& missing = netcdf().error; !missing.isEmpty()) {
    if (reason) *reason = missing;
    return false;
  }
  exporter::NetcdfFile nc(reason);
  if (!nc.create(path)) return false;
  const int id = nc.id();
  int oldFill = 0;
  if (!nc.ok(netcdf().nc_set_fill(id, NC_NOFILL, &oldFill), "nc_set_fill")) return false;  // every value is written
  int dim = -1;
  if (!nc.ok(netcdf().nc_def_dim(id, "height", rows.size(), &dim), "height")) return false;

  int heightVar = -1;
  if (!nc.ok(netcdf().nc_def_var(id, "height", NC_FLOAT, 1, &dim, &heightVar), "height") ||
      !nc.text(heightVar, "standard_name", "geopotential_height") || !nc.text(heightVar, "units", "m") ||
      !nc.text(heightVar, "long_name", "geopotential height of the grid level") || !nc.text(heightVar, "axis", "Z") ||
      !nc.text(heightVar, "positive", "up"))
    return false;
  std::vector<int> countIds, ids;
  for (const CountColumn& c : counts) {
    int var = -1;
    if (!nc.ok(netcdf().nc_def_var(id, c.name, NC_INT, 1, &dim, &var), c.name) ||
        !nc.text(var, "standard_name", "number_of_observations") || !nc.text(var, "units", "1") ||
        !nc.text(var, "long_name", c.longName))
      return false;
    countIds.push_back(var);
  }
  for (const Column& c : columns) {
    int var = -1;
    if (!nc.ok(netcdf().nc_def_var(id, c.name, NC_FLOAT, 1, &dim, &var), c.name)) return false;
    const float fill = NAN;
    if (!nc.ok(netcdf().nc_put_att_float(id, var, "_FillValue", NC_FLOAT, 1, &fill), c.name) ||
        !nc.text(var, "units", c.units) || !nc.text(var, "long_name", c.longName))
      return false;
    if (c.standardName && !nc.text(var, "standard_name", c.standardName)) return false;
    if (c.cellMethods && !nc.text(var, "cell_methods", c.cellMethods)) return false;
    ids.push_back(var);
  }

  const Selection& s = climate.selection;
  QStringList months, terms;
  for (int m : s.months) months << QString::number(m);
  for (int t : s.terms) terms << QString::number(t);
  const int ascents = climate.ascents;
  if (!nc.text(NC_GLOBAL, "Conventions", "CF-1.8") ||
      !nc.text(NC_GLOBAL, "title", "Climate of the station's radiosonde ascents") ||
      !nc.text(NC_GLOBAL, "selection_from", utf8(termText(s.from))) ||
      !nc.text(NC_GLOBAL, "selection_to", utf8(termText(s.to))) ||
      !nc.text(NC_GLOBAL, "selection_months", utf8(months.join(QLatin1Char(',')))) ||
      !nc.text(NC_GLOBAL, "selection_terms", utf8(terms.join(QLatin1Char(',')))) ||
      !nc.ok(netcdf().nc_put_att_int(id, NC_GLOBAL, "ascents", NC_INT, 1, &ascents), "ascents"))
    return false;
  // The tropopauses and final heights are scalars of the whole selection.
  const auto markAttributes = [&](const char* prefix, const MarkStats& m, bool withTemperature) {
    const std::string p = prefix;
    const int count = m.count;
    if (!nc.ok(netcdf().nc_put_att_int(id, NC_GLOBAL, (p + "_count").c_str(), NC_INT, 1, &count), prefix)) return false;
    std::vector<std::pair<std::string, double>> values = {{"_height_mean_gpm", m.height.mean},
                                                          {"_height_sd_gpm", m.height.sd}};
    if (withTemperature) {
      values.push_back({"_temperature_mean_c", m.temperature.mean});
      values.push_back({"_temperature_sd_c", m.temperature.sd});
    }
    for (const auto& [name, v] : values)
      if (std::isfinite(v) &&
          !nc.ok(netcdf().nc_put_att_double(id, NC_GLOBAL, (p + name).c_str(), NC_DOUBLE, 1, &v), prefix))
        return false;
    return true;
  };
  if (!markAttributes("tropopause_1", climate.tropopause1, true) ||
      !markAttributes("tropopause_2", climate.tropopause2, true) ||
      !markAttributes("final_height", climate.finalHeight, false))
    return false;
  if (!nc.ok(netcdf().nc_enddef(id), "nc_enddef")) return false;

  if (rows.empty()) return nc.close();
  std::vector<float> column(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) column[i] = float(rows[i]->heightGpm);
  if (!nc.ok(netcdf().nc_put_var_float(id, heightVar, column.data()), "height")) return false;
  std::vector<int> whole(rows.size());
  for (size_t c = 0; c < counts.size(); ++c) {
    for (size_t i = 0; i < rows.size(); ++i) whole[i] = counts[c].value(*rows[i]);
    if (!nc.ok(netcdf().nc_put_var_int(id, countIds[c], whole.data()), counts[c].name)) return false;
  }
  for (size_t c = 0; c < columns.size(); ++c) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const double v = columns[c].value(*rows[i]);
      column[i] = std::isfinite(v) ? float(columns[c].kelvin ? v + KelvinOffset : v) : NAN;
    }
    if (!nc.ok(netcdf().nc_put_var_float(id, ids[c], column.data()), columns[c].name)) return false;
  }
  return nc.close();
}

}  // namespace climate
