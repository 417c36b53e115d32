// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/climate/ClimateWriters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <cmath>

namespace climate {

namespace {

QJsonValue jsonNumber(double value) {
  if (!std::isfinite(value)) return QJsonValue(QJsonValue::Null);
  // Through the same shortest text, so the file reads -56.8, not -56.799999237060547.
  return QJsonValue(numberText(value).toDouble());
}

QJsonObject markJson(const MarkStats& s, bool withTemperature) {
  QJsonObject o;
  o[QStringLiteral("count")] = s.count;
  o[QStringLiteral("height_mean_gpm")] = jsonNumber(s.height.mean);
  o[QStringLiteral("height_sd_gpm")] = jsonNumber(s.height.sd);
  if (withTemperature) {
    o[QStringLiteral("temperature_mean_c")] = jsonNumber(s.temperature.mean);
    o[QStringLiteral("temperature_sd_c")] = jsonNumber(s.temperature.sd);
  }
  return o;
}

QJsonArray intArray(const QList<int>& values) {
  QJsonArray a;
  for (int v : values) a.append(v);
  return a;
}

void row(QByteArray& out, std::initializer_list<double> values) {
  bool first = true;
  for (double v : values) {
    if (!first) out += ',';
    first = false;
    out += numberText(v);
  }
  out += '\n';
}

}  // namespace

QByteArray numberText(double value) {
  if (!std::isfinite(value)) return {};
  // Fixed notation always: a reader of the height column wants 100000, not 1e+05.
  char text[400];
  const float f = float(value);
  const std::to_chars_result r = std::isfinite(f)
                                     ? std::to_chars(text, text + sizeof text, f, std::chars_format::fixed)
                                     : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (r.ec != std::errc()) return {};
  return QByteArray(text, int(r.ptr - text));
}

QByteArray climateCsv(const Climate& climate) {
  QByteArray out =
      "height_gpm,count,temperature_mean_c,temperature_sd_c,temperature_p10_c,temperature_p50_c,temperature_p90_c,"
      "dew_point_count,dew_point_mean_c,dew_point_sd_c,humidity_mean_pct,humidity_sd_pct,wind_count,wind_u_mean_ms,"
      "wind_v_mean_ms,wind_speed_vector_ms,wind_direction_vector_deg,wind_speed_mean_ms,wind_speed_sd_ms,"
      "wind_steadiness\n";
  for (const HeightStats& s : climate.heights) {
    if (s.temperature.count == 0) continue;
    row(out, {s.heightGpm, double(s.temperature.count), s.temperature.mean, s.temperature.sd, s.temperatureP10,
              s.temperatureP50, s.temperatureP90, double(s.dewPoint.count), s.dewPoint.mean, s.dewPoint.sd,
              s.humidity.mean, s.humidity.sd, double(s.windCount), s.windUMean, s.windVMean, s.windSpeedVector,
              s.windDirectionVector, s.windSpeed.mean, s.windSpeed.sd, s.windSteadiness});
  }
  return out;
}

QByteArray climateJson(const Climate& climate) {
  QJsonObject selection;
  const Selection& s = climate.selection;
  selection[QStringLiteral("from")] = s.from.isValid() ? QJsonValue(termText(s.from)) : QJsonValue(QJsonValue::Null);
  selection[QStringLiteral("to")] = s.to.isValid() ? QJsonValue(termText(s.to)) : QJsonValue(QJsonValue::Null);
  selection[QStringLiteral("months")] = intArray(s.months);
  selection[QStringLiteral("terms")] = intArray(s.terms);
  selection[QStringLiteral("step_gpm")] = climate.grid.stepGpm;
  selection[QStringLiteral("top_gpm")] = climate.grid.topGpm;
  QJsonArray skipped;
  for (const Skipped& k : climate.skipped) skipped.append(k.name);
  QJsonObject o;
  o[QStringLiteral("selection")] = selection;
  o[QStringLiteral("ascents")] = climate.ascents;
  o[QStringLiteral("skipped")] = skipped;
  o[QStringLiteral("tropopause_1")] = markJson(climate.tropopause1, true);
  o[QStringLiteral("tropopause_2")] = markJson(climate.tropopause2, true);
  o[QStringLiteral("final_height")] = markJson(climate.finalHeight, false);
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QByteArray anomalyCsv(const std::vector<AnomalyRow>& rows) {
  QByteArray out =
      "height_gpm,temperature_c,temperature_mean_c,temperature_sd_c,temperature_z,dew_point_c,dew_point_mean_c,"
      "wind_speed_ms,wind_speed_mean_ms\n";
  for (const AnomalyRow& r : rows)
    row(out, {r.heightGpm, r.temperatureC, r.temperatureMeanC, r.temperatureSdC, r.temperatureZ, r.dewPointC,
              r.dewPointMeanC, r.windSpeedMs, r.windSpeedMeanMs});
  return out;
}

QByteArray sectionCsv(const Section& section) {
  QByteArray out = "time";
  for (int k = 0; k < section.grid.size(); ++k) out += ',' + numberText(section.grid.heightAt(k));
  out += '\n';
  for (const SectionColumn& c : section.columns) {
    out += c.term.toUTC().toString(Qt::ISODate).toLatin1();
    for (float v : c.values) out += ',' + numberText(v);
    out += '\n';
  }
  return out;
}

QString climateFileName(const QString& format) { return QStringLiteral("climate.") + format; }

QString anomalyFileName(const QString& ascentName) { return ascentName + QStringLiteral(".anomaly.csv"); }

QString sectionFileName(SectionQuantity quantity, const QString& format) {
  return QStringLiteral("section.") + sectionQuantityName(quantity) + QLatin1Char('.') + format;
}

}  // namespace climate
