#include "TableWriters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace exporter {

namespace {

// One row is formatted into a local buffer and appended at once: a month of
// ascents is millions of values, and one allocation per value would dominate.
char* putFloat(char* at, char* end, float value) {
  if (!std::isfinite(value)) return at;
  const auto result = std::to_chars(at, end, value);
  return result.ec == std::errc() ? result.ptr : at;
}

void appendRow(QByteArray& out, std::initializer_list<float> values, const uint16_t* flags = nullptr) {
  char row[384];
  char* at = row;
  char* const end = row + sizeof row;
  bool first = true;
  for (float v : values) {
    if (!first) *at++ = ',';
    first = false;
    at = putFloat(at, end, v);
  }
  if (flags) {
    *at++ = ',';
    at = std::to_chars(at, end, *flags).ptr;
  }
  *at++ = '\n';
  out.append(row, static_cast<qsizetype>(at - row));
}

// A JSON number that prints as the float it came from (12.3, not 12.300000190734863).
QJsonValue jsonNumber(double value) {
  const float f = static_cast<float>(value);
  if (!std::isfinite(f)) return QJsonValue(QJsonValue::Null);
  return QJsonValue(floatText(f).toDouble());
}

QJsonValue pathOrNull(const QString& path) { return path.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(path); }

}  // namespace

QByteArray floatText(float value) {
  char buf[32];
  return QByteArray(buf, static_cast<qsizetype>(putFloat(buf, buf + sizeof buf, value) - buf));
}

QByteArray levelsCsv(const Ascent& ascent, const analysis::Summary& summary) {
  QByteArray out =
      "time_s,height_gpm,temperature_c,humidity_pct,dew_point_c,wind_direction_deg,wind_speed_ms,x_m,y_m,z_m,flags\n";
  out.reserve(out.size() + static_cast<qsizetype>(ascent.levels.size()) * 110);
  for (size_t i = 0; i < ascent.levels.size(); ++i) {
    const tEdtLevel& l = ascent.levels[i];
    const float dew = i < summary.dewPointsC.size() ? summary.dewPointsC[i] : NAN;
    appendRow(out, {l.Time, l.H, l.T, l.U, dew, l.WindDir, l.WindSpeed, l.X, l.Y, l.Z}, &l.Flags);
  }
  return out;
}

QByteArray telemetryCsv(const Ascent& ascent) {
  QByteArray out = "time_s,period1_us,period2_us,period3_us,period4_us\n";
  out.reserve(out.size() + static_cast<qsizetype>(ascent.telemetry.size()) * 56);
  for (const tTlmRecord& r : ascent.telemetry) appendRow(out, {r.Time, r.Period1, r.Period2, r.Period3, r.Period4});
  return out;
}

QByteArray coordinatesCsv(const Ascent& ascent) {
  QByteArray out = "time_s,distance_dam,angle1_mdu,angle2_mdu\n";
  out.reserve(out.size() + static_cast<qsizetype>(ascent.coordinates.size()) * 44);
  for (const tCrdRecord& r : ascent.coordinates) appendRow(out, {r.Time, r.Distance, r.Angle1, r.Angle2});
  return out;
}

QByteArray summaryJson(const Ascent& ascent, const analysis::Summary& summary, const ArchiveContext& context) {
  QJsonObject o;
  o.insert(QStringLiteral("name"), ascent.name);
  o.insert(QStringLiteral("time"), ascent.term ? QJsonValue(ascent.term->toString(Qt::ISODate))
                                               : QJsonValue(QJsonValue::Null));
  o.insert(QStringLiteral("station_index"), context.stationIndex == 0
                                                ? QJsonValue(QJsonValue::Null)
                                                : QJsonValue(static_cast<qint64>(context.stationIndex)));
  o.insert(QStringLiteral("levels"), static_cast<qint64>(ascent.levels.size()));
  o.insert(QStringLiteral("duration_s"), jsonNumber(summary.durationS));

  std::optional<float> maxHeight;
  for (const tEdtLevel& l : ascent.levels)
    if (std::isfinite(l.H)) maxHeight = maxHeight ? std::max(*maxHeight, l.H) : l.H;
  o.insert(QStringLiteral("max_height_gpm"), maxHeight ? jsonNumber(*maxHeight) : QJsonValue(QJsonValue::Null));
  o.insert(QStringLiteral("lowest_temperature_c"), summary.lowestTemperatureC
                                                      ? jsonNumber(*summary.lowestTemperatureC)
                                                      : QJsonValue(QJsonValue::Null));

  QJsonArray tropopauses;
  for (const analysis::Tropopause& t : summary.tropopauses)
    tropopauses.append(QJsonObject{{QStringLiteral("height_gpm"), jsonNumber(t.heightGpm)},
                                   {QStringLiteral("temperature_c"), jsonNumber(t.temperatureC)}});
  o.insert(QStringLiteral("tropopauses"), tropopauses);

  if (summary.maxWind) {
    o.insert(QStringLiteral("max_wind"), QJsonObject{{QStringLiteral("height_gpm"), jsonNumber(summary.maxWind->heightGpm)},
                                                     {QStringLiteral("direction_deg"), jsonNumber(summary.maxWind->directionDeg)},
                                                     {QStringLiteral("speed_ms"), jsonNumber(summary.maxWind->speedMs)}});
  } else {
    o.insert(QStringLiteral("max_wind"), QJsonValue(QJsonValue::Null));
  }

  QJsonArray quality;
  for (const analysis::QualityMark& q : summary.quality)
    quality.append(QJsonObject{{QStringLiteral("kind"), analysis::qualityKindName(q.kind)},
                               {QStringLiteral("from_s"), jsonNumber(q.fromTimeS)},
                               {QStringLiteral("to_s"), jsonNumber(q.toTimeS)},
                               {QStringLiteral("from_gpm"), jsonNumber(q.fromHeightGpm)},
                               {QStringLiteral("to_gpm"), jsonNumber(q.toHeightGpm)}});
  o.insert(QStringLiteral("quality"), quality);

  o.insert(QStringLiteral("files"), QJsonObject{{QStringLiteral("levels"), pathOrNull(ascent.edtPath)},
                                                {QStringLiteral("protocol"), pathOrNull(ascent.protocolPath)},
                                                {QStringLiteral("telemetry"), pathOrNull(ascent.telemetryPath)},
                                                {QStringLiteral("coordinates"), pathOrNull(ascent.coordinatesPath)},
                                                {QStringLiteral("notes"), pathOrNull(ascent.notesPath)}});
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

}  // namespace exporter
