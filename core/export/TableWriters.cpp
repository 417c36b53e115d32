// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/TableWriters.h"

#include "core/export/GeoExport.h"
#include "core/export/ThermoExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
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

// Rows are gathered in a piece that stays in the core's cache and handed on
// when it is nearly full: a month of ascents is many megabytes of text, and
// building each table whole first would take it through memory once more.
class RowSink {
 public:
  explicit RowSink(const ChunkWriter& write) : write_(write) {}
  ~RowSink() = default;

  void row(std::initializer_list<float> values) {
    if (end_ - at_ < kRowRoom) flush();
    char* const end = end_;
    bool first = true;
    for (float v : values) {
      if (!first) *at_++ = ',';
      first = false;
      at_ = putFloat(at_, end, v);
    }
    *at_++ = '\n';
  }
  // One row put together by `put(at, end)`, which returns where it stopped.
  template <typename Put>
  void line(const Put& put) {
    if (end_ - at_ < kRowRoom) flush();
    at_ = put(at_, end_ - 1);
    *at_++ = '\n';
  }
  void text(const char* t) {
    const size_t n = std::strlen(t);
    if (size_t(end_ - at_) < n) flush();
    std::memcpy(at_, t, n);
    at_ += n;
  }
  // Hands on what is gathered; false once a piece could not be written.
  bool flush() {
    if (at_ != buf_ && ok_) ok_ = write_(buf_, at_ - buf_);
    at_ = buf_;
    return ok_;
  }

 private:
  static constexpr qsizetype kRowRoom = 384;  // more than the longest row
  const ChunkWriter& write_;
  char buf_[32 * 1024];
  char* at_ = buf_;
  char* const end_ = buf_ + sizeof buf_;
  bool ok_ = true;
};

QByteArray collected(const std::function<bool(const ChunkWriter&)>& produce) {
  QByteArray out;
  produce([&out](const char* bytes, qsizetype n) {
    out.append(bytes, n);
    return true;
  });
  return out;
}

QJsonValue pathOrNull(const QString& path) { return path.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(path); }

char* putText(char* at, char* end, const QByteArray& text) {
  const qsizetype n = std::min<qsizetype>(text.size(), end - at);
  std::memcpy(at, text.constData(), static_cast<size_t>(n));
  return at + n;
}

// A CSV field as written: quoted when it holds a separator, a quote or a line end.
QByteArray csvField(const QString& value) {
  QByteArray field = value.toUtf8();
  if (field.contains(',') || field.contains('"') || field.contains('\n') || field.contains('\r'))
    field = '"' + field.replace('"', "\"\"") + '"';
  return field;
}

// What one row of the levels table is made of.
struct LevelRow {
  const tEdtLevel& level;
  float dewPointC;
  const QByteArray& ascent;   // the ascent's name, as a field
  const QByteArray& timeUtc;  // its term, empty when unknown
  double pressureHpa;         // NaN where the level has none
  geo::GeoPoint point{};      // on the globe; unknown without the station position
};

// A degree to six decimals (a tenth of a metre); empty when unknown.
char* putDegrees(char* at, char* end, double degrees) {
  if (!std::isfinite(degrees)) return at;
  const auto result = std::to_chars(at, end, roundedDegrees(degrees), std::chars_format::fixed, 6);
  return result.ec == std::errc() ? result.ptr : at;
}

// The levels table's columns in file order. Scripts read them by name and by
// place, so a new column goes at the end of this list.
struct LevelColumn {
  const char* name;
  char* (*put)(char* at, char* end, const LevelRow& row);
};
const LevelColumn levelColumns[] = {
    {"time_s", [](char* at, char* end, const LevelRow& r) { return putFloat(at, end, r.level.Time); }},
    {"height_gpm", [](char* at, char* end, const LevelRow& r) { return putFloat(at, end, r.level.H); }},
    {"temperature_c", [](char* at, char* end, const LevelRow& r) { return putFloat(at, end, r.level.T); }},
    {"humidity_pct", [](char* at, char* end, const LevelRow& r) { return putFloat(at, end, r.level.U); }},
    {"dew_point_c", [](char* at, char* end, const LevelRow& r) { return putFloat(at, end, r.dewPointC); }},
    {"wind_direction_deg", [](char* at, char* end, const LevelRow& r) { return putFloat(at, end, r.level.WindDir); }},
    {"wind_speed_ms", [](char* at, char* end, const LevelRow& r) { return putFloat(at, end, r.level.WindSpeed); }},
    {"x_m", [](char* at, char* end, const LevelRow& r) { return putFloat(at, end, r.level.X); }},
    {"y_m", [](char* at, char* end, const LevelRow& r) { return putFloat(at, end, r.level.Y); }},
    {"z_m", [](char* at, char* end, const LevelRow& r) { return putFloat(at, end, r.level.Z); }},
    {"flags", [](char* at, char* end, const LevelRow& r) { return std::to_chars(at, end, r.level.Flags).ptr; }},
    // Which ascent a row came from, so that the tables of a month can be concatenated.
    {"ascent", [](char* at, char* end, const LevelRow& r) { return putText(at, end, r.ascent); }},
    {"time_utc", [](char* at, char* end, const LevelRow& r) { return putText(at, end, r.timeUtc); }},
    {"pressure_hpa", [](char* at, char* end, const LevelRow& r) { return putFloat(at, end, float(r.pressureHpa)); }},
    {"latitude_deg", [](char* at, char* end, const LevelRow& r) { return putDegrees(at, end, r.point.latitudeDeg); }},
    {"longitude_deg", [](char* at, char* end, const LevelRow& r) { return putDegrees(at, end, r.point.longitudeDeg); }},
};

QByteArray levelsHeader() {
  QByteArray header;
  for (const LevelColumn& column : levelColumns) header += QByteArray(column.name) + ',';
  header.back() = '\n';
  return header;
}

}  // namespace

QString utcText(const QDateTime& term) {
  return QDateTime(term.date(), term.time(), Qt::UTC).toString(Qt::ISODate);
}

QString wmoId(uint32_t stationIndex) {
  if (stationIndex == 0) return {};
  return QStringLiteral("%1").arg(stationIndex, 5, 10, QLatin1Char('0'));
}

QByteArray floatText(float value) {
  char buf[32];
  return QByteArray(buf, static_cast<qsizetype>(putFloat(buf, buf + sizeof buf, value) - buf));
}

QJsonValue jsonNumber(double value) {
  const float f = static_cast<float>(value);
  if (!std::isfinite(f)) return QJsonValue(QJsonValue::Null);
  return QJsonValue(floatText(f).toDouble());
}

bool writeLevelsCsv(const Ascent& ascent, const analysis::Summary& summary, const ChunkWriter& write,
                    const geo::StationPosition& station) {
  RowSink out(write);
  static const QByteArray header = levelsHeader();
  out.text(header.constData());
  const QByteArray name = csvField(ascent.name);
  const QByteArray timeUtc = ascent.term ? utcText(*ascent.term).toLatin1() : QByteArray();
  const std::vector<geo::GeoPoint> points = station.valid ? levelPoints(ascent, station) : std::vector<geo::GeoPoint>();
  for (size_t i = 0; i < ascent.levels.size(); ++i) {
    LevelRow row{ascent.levels[i], i < summary.dewPointsC.size() ? summary.dewPointsC[i] : NAN, name, timeUtc,
                 levelPressureHpa(ascent, i)};
    if (i < points.size()) row.point = points[i];
    out.line([&row](char* at, char* end) {
      bool first = true;
      for (const LevelColumn& column : levelColumns) {
        if (!first) *at++ = ',';
        first = false;
        at = column.put(at, end, row);
      }
      return at;
    });
  }
  return out.flush();
}

bool writeTelemetryCsv(const Ascent& ascent, const ChunkWriter& write) {
  RowSink out(write);
  out.text("time_s,period1_us,period2_us,period3_us,period4_us\n");
  for (const tTlmRecord& r : ascent.telemetry) out.row({r.Time, r.Period1, r.Period2, r.Period3, r.Period4});
  return out.flush();
}

bool writeCoordinatesCsv(const Ascent& ascent, const ChunkWriter& write) {
  RowSink out(write);
  out.text("time_s,distance_dam,angle1_mdu,angle2_mdu\n");
  for (const tCrdRecord& r : ascent.coordinates) out.row({r.Time, r.Distance, r.Angle1, r.Angle2});
  return out.flush();
}

QByteArray levelsCsv(const Ascent& ascent, const analysis::Summary& summary, const geo::StationPosition& station) {
  return collected([&](const ChunkWriter& w) { return writeLevelsCsv(ascent, summary, w, station); });
}

QByteArray telemetryCsv(const Ascent& ascent) {
  return collected([&](const ChunkWriter& w) { return writeTelemetryCsv(ascent, w); });
}

QByteArray coordinatesCsv(const Ascent& ascent) {
  return collected([&](const ChunkWriter& w) { return writeCoordinatesCsv(ascent, w); });
}

QByteArray summaryJson(const Ascent& ascent, const analysis::Summary& summary, const ArchiveContext& context) {
  QJsonObject o;
  o.insert(QStringLiteral("name"), ascent.name);
  o.insert(QStringLiteral("time"), ascent.term ? QJsonValue(utcText(*ascent.term)) : QJsonValue(QJsonValue::Null));
  // With no index set the station is not named at all, as in the netCDF file.
  if (context.stationIndex != 0) {
    o.insert(QStringLiteral("station_index"), static_cast<qint64>(context.stationIndex));
    o.insert(QStringLiteral("wmo_id"), wmoId(context.stationIndex));
  }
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

  o.insert(QStringLiteral("thermodynamics"), thermodynamicsJson(ascent));
  o.insert(QStringLiteral("station"), stationJson(context));
  o.insert(QStringLiteral("burst"), burstJson(ascent, context.station));
  o.insert(QStringLiteral("files"), QJsonObject{{QStringLiteral("levels"), pathOrNull(ascent.edtPath)},
                                                {QStringLiteral("protocol"), pathOrNull(ascent.protocolPath)},
                                                {QStringLiteral("telemetry"), pathOrNull(ascent.telemetryPath)},
                                                {QStringLiteral("coordinates"), pathOrNull(ascent.coordinatesPath)},
                                                {QStringLiteral("notes"), pathOrNull(ascent.notesPath)}});
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

}  // namespace exporter
