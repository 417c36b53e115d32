// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/GeoExport.h"

#include "core/export/AtomicFile.h"
#include "core/export/Messages.h"
#include "core/geo/BufrWriter.h"
#include "core/geo/TrackWriters.h"
#include "core/export/ThermoExport.h"

#include <cmath>
#include <optional>

namespace exporter {

std::vector<double> ascentPressuresHpa(const Ascent& ascent, const ArchiveContext& context) {
  // The export computes them before it writes; a caller that did not gets them the same way.
  std::optional<Ascent> computed;
  if (!ascent.thermodynamics) {
    computed = ascent;
    addThermodynamics(*computed, context);
  }
  const Ascent& with = computed ? *computed : ascent;
  std::vector<double> pressures(with.levels.size());
  for (size_t i = 0; i < pressures.size(); ++i) pressures[i] = levelPressureHpa(with, i);
  return pressures;
}

std::vector<geo::SoundingLevel> soundingLevels(const Ascent& ascent, const analysis::Summary& summary,
                                               const std::vector<double>& pressuresHpa) {
  std::vector<geo::SoundingLevel> out;
  out.reserve(ascent.levels.size());
  for (size_t i = 0; i < ascent.levels.size(); ++i) {
    const tEdtLevel& e = ascent.levels[i];
    geo::SoundingLevel l;
    l.timeS = e.Time;
    l.eastM = e.X;
    l.northM = e.Y;
    l.altitudeM = e.Z;
    l.heightGpm = e.H;
    l.pressurePa = i < pressuresHpa.size() ? pressuresHpa[i] * 100 : NAN;
    l.temperatureC = e.T;
    l.dewPointC = i < summary.dewPointsC.size() ? summary.dewPointsC[i] : NAN;
    // Above the last level with wind the file's wind is no measurement.
    const bool wind = int(i) <= ascent.lastWind;
    l.windDirectionDeg = wind ? e.WindDir : NAN;
    l.windSpeedMs = wind ? e.WindSpeed : NAN;
    out.push_back(l);
  }
  if (out.empty()) return out;
  out.front().marks |= geo::LevelMark::Surface;
  for (const analysis::Tropopause& t : summary.tropopauses)
    if (t.level >= 0 && size_t(t.level) < out.size()) out[size_t(t.level)].marks |= geo::LevelMark::Tropopause;
  if (summary.maxWind && summary.maxWind->level >= 0 && size_t(summary.maxWind->level) < out.size())
    out[size_t(summary.maxWind->level)].marks |= geo::LevelMark::MaximumWind;
  return out;
}

std::vector<geo::GeoPoint> levelPoints(const Ascent& ascent, const geo::StationPosition& station) {
  std::vector<geo::GeoPoint> points;
  points.reserve(ascent.levels.size());
  for (const tEdtLevel& l : ascent.levels) points.push_back(geo::displacedPoint(station, l.X, l.Y));
  return points;
}

namespace {

// The terms of the archive are UTC, though the levels file keeps them without a zone.
QDateTime launchTime(const Ascent& ascent) {
  return ascent.term ? QDateTime(ascent.term->date(), ascent.term->time(), Qt::UTC) : QDateTime();
}

}  // namespace

double roundedDegrees(double degrees) { return std::round(degrees * 1e6) / 1e6; }

namespace {

QJsonValue numberOrNull(double value, double scale) {
  return std::isfinite(value) ? QJsonValue(std::round(value * scale) / scale) : QJsonValue(QJsonValue::Null);
}

}  // namespace

QJsonObject stationJson(const ArchiveContext& context) {
  const geo::StationPosition& s = context.station;
  const QJsonValue null(QJsonValue::Null);
  return QJsonObject{
      {QStringLiteral("index"), context.stationIndex == 0 ? null : QJsonValue(qint64(context.stationIndex))},
      {QStringLiteral("latitude_deg"), s.valid ? numberOrNull(s.latitudeDeg, 1e6) : null},
      {QStringLiteral("longitude_deg"), s.valid ? numberOrNull(s.longitudeDeg, 1e6) : null},
      {QStringLiteral("elevation_m"), s.valid ? numberOrNull(s.elevationM, 1e3) : null},
  };
}

QJsonValue burstJson(const Ascent& ascent, const geo::StationPosition& station) {
  if (!station.valid) return QJsonValue(QJsonValue::Null);
  const std::optional<geo::BurstPoint> burst = geo::burstPoint(station, soundingLevels(ascent, analysis::Summary()));
  if (!burst) return QJsonValue(QJsonValue::Null);
  return QJsonObject{
      {QStringLiteral("latitude_deg"), numberOrNull(burst->latitudeDeg, 1e6)},
      {QStringLiteral("longitude_deg"), numberOrNull(burst->longitudeDeg, 1e6)},
      {QStringLiteral("distance_km"), numberOrNull(burst->distanceKm, 1e3)},
      {QStringLiteral("azimuth_deg"), numberOrNull(geo::roundedAzimuthDeg(burst->azimuthDeg, 2), 1e2)},
      {QStringLiteral("height_gpm"), numberOrNull(burst->heightGpm, 1e1)},
  };
}

QString geoFormatsRefusal(const QStringList& formats, const ArchiveContext& context) {
  QStringList asked;
  for (const QString& f : formats)
    if (f == QLatin1String("kml") || f == QLatin1String("gpx") || f == QLatin1String("bufr")) asked << f;
  if (asked.isEmpty()) return {};
  const QString formatText = QStringLiteral("--format ") + asked.join(QLatin1Char(','));
  QStringList problems;
  if (!context.station.valid)
    problems << commandText(
                    "%1 needs the station position in AE_STN.INI [STATION]: LATITUDE and LONGITUDE in decimal degrees "
                    "(north and east positive), ELEVATION in metres above sea level. %2")
                    .arg(formatText, stationKeysText(context.station));
  if (asked.contains(QLatin1String("bufr")) && !geo::wmoStation(context.stationIndex))
    problems << commandText("%1 needs the station's WMO number: AE_STN.INI [STATION] INDEX is not set (20000..39999).")
                    .arg(QStringLiteral("--format bufr"));
  return problems.join(QLatin1Char(' '));
}

QString geoColumnsNote(const QStringList& formats, const ArchiveContext& context) {
  if (context.station.valid) return {};
  QStringList tables;
  for (const QString& f : formats)
    if (f == QLatin1String("csv") || f == QLatin1String("json") || f == QLatin1String("nc")) tables << f;
  if (tables.isEmpty()) return {};
  return commandText("%1: no station position, so the latitude and longitude are left out. %2")
      .arg(tables.join(QLatin1Char(',')), stationKeysText(context.station));
}

bool writeGeoFormats(const Ascent& ascent, const analysis::Summary& summary, const ArchiveContext& context,
                     const QStringList& formats, const QString& base, QString* reason) {
  const bool kml = formats.contains(QLatin1String("kml"));
  const bool gpx = formats.contains(QLatin1String("gpx"));
  const bool bufr = formats.contains(QLatin1String("bufr"));
  if (!kml && !gpx && !bufr) return true;
  const std::vector<geo::SoundingLevel> levels =
      soundingLevels(ascent, summary, bufr ? ascentPressuresHpa(ascent, context) : std::vector<double>());
  const auto write = [&](const char* suffix, const geo::Encoded& file) {
    if (!file.ok()) {
      // The run names the ascent before the reason.
      *reason = QLatin1String(suffix + 1) + QStringLiteral(": ") + geoWriterText(file.error);
      return false;
    }
    return writeAtomically(base + QLatin1String(suffix), file.bytes, reason);
  };
  geo::TrackHeader header;
  header.name = ascent.name;
  header.launch = launchTime(ascent);
  if (kml && !write(".kml", geo::kmlTrack(context.station, header, levels))) return false;
  if (gpx && !write(".gpx", geo::gpxTrack(context.station, header, levels))) return false;
  if (bufr) {
    geo::BufrSounding sounding;
    sounding.stationIndex = context.stationIndex;
    sounding.station = context.station;
    sounding.launch = header.launch;
    sounding.originatingCentre = context.bufrCentre;
    sounding.originatingSubCentre = context.bufrSubCentre;
    sounding.levels = levels;
    if (!write(".bufr", geo::bufrMessage(sounding))) return false;
  }
  return true;
}

}  // namespace exporter
