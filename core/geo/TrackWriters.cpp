// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geo/TrackWriters.h"

#include <QXmlStreamWriter>

namespace geo {

namespace {

// 1e-7 degree is about a centimetre: finer than the radar's fix.
QString degrees(double value) { return QString::number(value, 'f', 7); }
QString metres(double value) { return QString::number(value, 'f', 1); }

// GPX wants -180 <= longitude < 180 as written, after rounding.
QString gpxLongitude(double value) {
  QString text = degrees(value);
  if (text.toDouble() >= 180) text = degrees(value - 360);
  return text;
}

QString utcTime(const QDateTime& time) {
  const QDateTime utc = time.toUTC();
  return utc.toString(utc.time().msec() ? Qt::ISODateWithMs : Qt::ISODate);
}

double altitude(const StationPosition& station, const SoundingLevel& level) {
  return station.elevationM + level.altitudeM;
}

// The description of the whole ascent: its name and term.
QString description(const TrackHeader& header) {
  QString text = header.name;
  if (header.launch.isValid())
    text += QLatin1Char(' ') + header.launch.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"));
  return text;
}

struct PlacedLevel {
  const SoundingLevel* level;
  GeoPoint point;
};

// The levels that have a position, or the reason there is no track.
std::vector<PlacedLevel> placedLevels(const StationPosition& station, const std::vector<SoundingLevel>& levels,
                                      QString* reason) {
  std::vector<PlacedLevel> placed;
  if (!station.valid) {
    *reason = QStringLiteral("The station position is not usable: ") + station.reason;
    return placed;
  }
  const std::vector<GeoPoint> points = geographicTrajectory(station, levels);
  for (size_t i = 0; i < levels.size(); ++i)
    if (points[i].known() && std::isfinite(levels[i].altitudeM)) placed.push_back({&levels[i], points[i]});
  if (placed.empty()) *reason = QStringLiteral("No level has a position (X, Y and Z)");
  return placed;
}

QString kmlCoordinates(const StationPosition& station, const PlacedLevel& placed) {
  return degrees(placed.point.longitudeDeg) + QLatin1Char(',') + degrees(placed.point.latitudeDeg) +
         QLatin1Char(',') + metres(altitude(station, *placed.level));
}

void kmlPlacemark(QXmlStreamWriter& xml, const QString& name, const QString& coordinates) {
  xml.writeStartElement(QStringLiteral("Placemark"));
  xml.writeTextElement(QStringLiteral("name"), name);
  xml.writeStartElement(QStringLiteral("Point"));
  xml.writeTextElement(QStringLiteral("altitudeMode"), QStringLiteral("absolute"));
  xml.writeTextElement(QStringLiteral("coordinates"), coordinates);
  xml.writeEndElement();
  xml.writeEndElement();
}

}  // namespace

Encoded kmlTrack(const StationPosition& station, const TrackHeader& header, const std::vector<SoundingLevel>& levels) {
  Encoded out;
  const std::vector<PlacedLevel> placed = placedLevels(station, levels, &out.error);
  if (placed.empty()) return out;

  QXmlStreamWriter xml(&out.bytes);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeDefaultNamespace(QStringLiteral("http://www.opengis.net/kml/2.2"));
  xml.writeStartElement(QStringLiteral("kml"));
  xml.writeStartElement(QStringLiteral("Document"));
  xml.writeTextElement(QStringLiteral("name"), header.name);
  xml.writeTextElement(QStringLiteral("description"), description(header));

  // The launch point is the station itself, at its elevation.
  const GeoPoint launch = displacedPoint(station, 0, 0);
  kmlPlacemark(xml, header.launchLabel,
               degrees(launch.longitudeDeg) + QLatin1Char(',') + degrees(launch.latitudeDeg) + QLatin1Char(',') +
                   metres(station.elevationM));

  xml.writeStartElement(QStringLiteral("Placemark"));
  xml.writeTextElement(QStringLiteral("name"), header.name);
  xml.writeTextElement(QStringLiteral("description"), description(header));
  xml.writeStartElement(QStringLiteral("LineString"));
  xml.writeTextElement(QStringLiteral("altitudeMode"), QStringLiteral("absolute"));
  QString coordinates;
  for (const PlacedLevel& p : placed) coordinates += kmlCoordinates(station, p) + QLatin1Char('\n');
  xml.writeTextElement(QStringLiteral("coordinates"), coordinates);
  xml.writeEndElement();  // LineString
  xml.writeEndElement();  // Placemark

  kmlPlacemark(xml, header.burstLabel, kmlCoordinates(station, placed.back()));

  xml.writeEndElement();  // Document
  xml.writeEndElement();  // kml
  xml.writeEndDocument();
  return out;
}

Encoded gpxTrack(const StationPosition& station, const TrackHeader& header, const std::vector<SoundingLevel>& levels) {
  Encoded out;
  const std::vector<PlacedLevel> placed = placedLevels(station, levels, &out.error);
  if (placed.empty()) return out;

  const QString gpxNamespace = QStringLiteral("http://www.topografix.com/GPX/1/1");
  QXmlStreamWriter xml(&out.bytes);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeDefaultNamespace(gpxNamespace);
  xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
  xml.writeStartElement(QStringLiteral("gpx"));
  xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
  xml.writeAttribute(QStringLiteral("creator"), header.creator);
  xml.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("schemaLocation"),
                     gpxNamespace + QStringLiteral(" http://www.topografix.com/GPX/1/1/gpx.xsd"));

  xml.writeStartElement(QStringLiteral("metadata"));
  xml.writeTextElement(QStringLiteral("name"), header.name);
  xml.writeTextElement(QStringLiteral("desc"), description(header));
  if (header.launch.isValid()) xml.writeTextElement(QStringLiteral("time"), utcTime(header.launch));
  xml.writeEndElement();

  xml.writeStartElement(QStringLiteral("trk"));
  xml.writeTextElement(QStringLiteral("name"), header.name);
  xml.writeTextElement(QStringLiteral("desc"), description(header));
  xml.writeStartElement(QStringLiteral("trkseg"));
  for (const PlacedLevel& p : placed) {
    xml.writeStartElement(QStringLiteral("trkpt"));
    xml.writeAttribute(QStringLiteral("lat"), degrees(p.point.latitudeDeg));
    xml.writeAttribute(QStringLiteral("lon"), gpxLongitude(p.point.longitudeDeg));
    xml.writeTextElement(QStringLiteral("ele"), metres(altitude(station, *p.level)));
    if (header.launch.isValid() && std::isfinite(p.level->timeS))
      xml.writeTextElement(QStringLiteral("time"),
                           utcTime(header.launch.addMSecs(qint64(std::llround(p.level->timeS * 1000)))));
    xml.writeEndElement();
  }
  xml.writeEndElement();  // trkseg
  xml.writeEndElement();  // trk
  xml.writeEndElement();  // gpx
  xml.writeEndDocument();
  return out;
}

}  // namespace geo
