// SPDX-License-Identifier: GPL-3.0-or-later
// Station position from its keys, the levels on the WGS84 ellipsoid, the burst
// point, and the KML and GPX tracks read back by an XML parser.

#include "GeoFixture.h"
#include "core/geo/StationPosition.h"
#include "core/geo/TrackWriters.h"
#include "core/geo/Trajectory.h"
#include "resources/Language.h"

#include <QTest>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace geo;

namespace {

// Longitudes compared across the antimeridian.
double longitudeDifference(double a, double b) { return std::remainder(a - b, 360.0); }

StationPosition at(double latitude, double longitude, double elevation = 0) {
  StationPosition s;
  s.latitudeDeg = latitude;
  s.longitudeDeg = longitude;
  s.elevationM = elevation;
  s.valid = true;
  return s;
}

QDateTime launchTime() { return QDateTime(QDate(2026, 12, 31), QTime(23, 0), Qt::UTC); }

TrackHeader header() {
  TrackHeader h;
  h.name = QStringLiteral("26123123");
  h.launch = launchTime();
  return h;
}

// An element with its attributes, text and children, read to its end.
struct Element {
  QString name;
  QXmlStreamAttributes attributes;
  QString text;
  std::vector<Element> children;
  const Element* child(const QString& n) const {
    for (const Element& c : children)
      if (c.name == n) return &c;
    return nullptr;
  }
  std::vector<const Element*> all(const QString& n) const {
    std::vector<const Element*> found;
    for (const Element& c : children)
      if (c.name == n) found.push_back(&c);
    return found;
  }
};

Element readElement(QXmlStreamReader& xml) {
  Element e;
  e.name = xml.name().toString();
  e.attributes = xml.attributes();
  while (xml.readNext() != QXmlStreamReader::EndElement && !xml.hasError()) {
    if (xml.isStartElement()) e.children.push_back(readElement(xml));
    else if (xml.isCharacters()) e.text += xml.text();
  }
  return e;
}

// The whole document; empty (no name) where the parser stops or the root is not
// in the namespace.
Element parse(const QByteArray& bytes, const QString& namespaceUri) {
  QXmlStreamReader xml(bytes);
  Element root;
  bool inNamespace = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      inNamespace = xml.namespaceUri() == namespaceUri;
      root = readElement(xml);
    }
  }
  if (xml.hasError()) qWarning() << "XML error" << xml.errorString() << "at line" << xml.lineNumber();
  if (!inNamespace) qWarning() << "the root is not in" << namespaceUri;
  return xml.hasError() || !inNamespace ? Element{} : root;
}

struct Coordinate {
  double longitude, latitude, altitude;
};

std::vector<Coordinate> kmlCoordinates(const QString& text) {
  std::vector<Coordinate> out;
  for (const QString& tuple : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    const QStringList parts = tuple.split(QLatin1Char(','));
    if (parts.size() != 3) return {};
    out.push_back({parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble()});
  }
  return out;
}

}  // namespace

class GeoTest : public QObject {
  Q_OBJECT

 private slots:
  void stationPosition_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("elevation");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expectedLatitude");
    QTest::addColumn<double>("expectedLongitude");
    QTest::addColumn<double>("expectedElevation");
    QTest::addColumn<QString>("problem");  // a fragment of the reason when not valid

    QTest::newRow("points") << "52.2156" << "20.9642" << "142" << true << 52.2156 << 20.9642 << 142.0 << "";
    QTest::newRow("commas, blanks, south and west") << " -33,9465 " << "-70,5" << "\t8,5" << true << -33.9465
                                                    << -70.5 << 8.5 << "";
    QTest::newRow("the poles and the antimeridian") << "-90" << "180" << "-28" << true << -90.0 << 180.0 << -28.0
                                                    << "";
    QTest::newRow("north pole, west antimeridian") << "90.0" << "-180,0" << "0" << true << 90.0 << -180.0 << 0.0 << "";
    QTest::newRow("latitude beyond the pole")
        << "90.0001" << "20" << "100" << false << 0.0 << 0.0 << 0.0 << "LATITUDE \"90.0001\" is not between -90 and 90";
    QTest::newRow("longitude beyond the antimeridian")
        << "52" << "-180,5" << "100" << false << 0.0 << 0.0 << 0.0
        << "LONGITUDE \"-180,5\" is not between -180 and 180";
    QTest::newRow("latitude not set") << "" << "20" << "100" << false << 0.0 << 0.0 << 0.0 << "LATITUDE is not set";
    QTest::newRow("longitude blank") << "52" << "   " << "100" << false << 0.0 << 0.0 << 0.0
                                     << "LONGITUDE is not set";
    QTest::newRow("elevation not set") << "52" << "20" << QString() << false << 0.0 << 0.0 << 0.0
                                       << "ELEVATION is not set";
    QTest::newRow("degrees and minutes") << "52 13" << "20" << "100" << false << 0.0 << 0.0 << 0.0
                                         << "LATITUDE \"52 13\" is not a decimal number";
    QTest::newRow("digit grouping") << "52" << "20" << "1,234.5" << false << 0.0 << 0.0 << 0.0
                                    << "ELEVATION \"1,234.5\" is not a decimal number";
    QTest::newRow("two decimal commas") << "52,2,1" << "20" << "1" << false << 0.0 << 0.0 << 0.0
                                        << "LATITUDE \"52,2,1\" is not a decimal number";
    QTest::newRow("not a number") << "nan" << "inf" << "100" << false << 0.0 << 0.0 << 0.0
                                  << "LATITUDE \"nan\" is not a decimal number; LONGITUDE \"inf\" is not";
  }
  void stationPosition() {
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, elevation);
    QFETCH(bool, valid);
    const StationPosition position = parseStationPosition(latitude, longitude, elevation);
    QCOMPARE(position.valid, valid);
    if (valid) {
      QVERIFY(position.reason.isEmpty());
      QTEST(position.latitudeDeg, "expectedLatitude");
      QTEST(position.longitudeDeg, "expectedLongitude");
      QTEST(position.elevationM, "expectedElevation");
    } else {
      QFETCH(QString, problem);
      QVERIFY2(position.reason.contains(problem), qPrintable(position.reason));
      QVERIFY(position.reason.contains(QLatin1String("AE_STN.INI [STATION]")));
    }
  }

  // Published test cases of GeographicLib's geodesic routines (from its GeodTest
  // set): the start, the initial azimuth, the distance, and the end point. The
  // displacement is given as X and Y, as the radar gives it.
  void publishedGeodesics_data() {
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("azi1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lon2");
    QTest::addColumn<double>("s12");
    QTest::newRow("1") << 35.60777 << -139.44815 << 111.098748429560326 << -11.17491 << -69.95921
                       << 8935244.5604818305;
    QTest::newRow("2") << 55.52454 << 106.05087 << 22.020059880982801 << 77.03196 << 197.18234 << 4105086.1713924406;
    QTest::newRow("3") << -21.97856 << 142.59065 << -32.44456876433189 << 41.84138 << 98.56635 << 8394328.894657671;
    QTest::newRow("4") << -66.99028 << 112.2363 << 173.73491240878403 << -12.70631 << 285.90344
                       << 11150344.2312080241;
    QTest::newRow("5") << -17.42761 << 173.34268 << -159.033557661192928 << -15.84784 << 5.93557
                       << 16076603.1631180673;
  }
  void publishedGeodesics() {
    QFETCH(double, lat1);
    QFETCH(double, lon1);
    QFETCH(double, azi1);
    QFETCH(double, s12);
    const double azimuth = azi1 * M_PI / 180;
    const GeoPoint p = displacedPoint(at(lat1, lon1), s12 * std::sin(azimuth), s12 * std::cos(azimuth));
    QFETCH(double, lat2);
    QFETCH(double, lon2);
    // 1e-9 degree is 0.1 mm; the X/Y round trip of the azimuth costs less.
    QVERIFY2(std::fabs(p.latitudeDeg - lat2) < 1e-9, qPrintable(QString::number(p.latitudeDeg, 'g', 17)));
    QVERIFY2(std::fabs(longitudeDifference(p.longitudeDeg, lon2)) < 1e-9,
             qPrintable(QString::number(p.longitudeDeg, 'g', 17)));
    QVERIFY(p.longitudeDeg >= -180 && p.longitudeDeg < 180);
  }

  // 1 km at 45° N on WGS84 (the meridian arc integrated apart, to 30 digits): 1 km
  // north is 0.008 998 319 22° of latitude (the meridian radius there is
  // 6 367 381.816 m), 1 km south 0.008 998 333 46°; 1 km east is 0.012 682 817 1° of
  // longitude (N cos φ = 4 517 590.9 m), and the geodesic, leaving due east,
  // ends 7.042e-7° south of the parallel, which no flat formula shows.
  void handCases_data() {
    QTest::addColumn<double>("east");
    QTest::addColumn<double>("north");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::newRow("1 km north") << 0.0 << 1000.0 << 45.0089983192216 << 10.0;
    QTest::newRow("1 km south") << 0.0 << -1000.0 << 44.9910016665401 << 10.0;
    QTest::newRow("1 km east") << 1000.0 << 0.0 << 45 - 7.04222e-7 << 10.0126828171;
    QTest::newRow("no drift") << 0.0 << 0.0 << 45.0 << 10.0;
  }
  void handCases() {
    QFETCH(double, east);
    QFETCH(double, north);
    const GeoPoint p = displacedPoint(at(45, 10), east, north);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QVERIFY2(std::fabs(p.latitudeDeg - latitude) < 1e-9, qPrintable(QString::number(p.latitudeDeg, 'g', 15)));
    QVERIFY2(std::fabs(p.longitudeDeg - longitude) < 1e-9, qPrintable(QString::number(p.longitudeDeg, 'g', 15)));
  }

  void unknownPositions() {
    QVERIFY(!displacedPoint(at(45, 10), NAN, 100).known());
    QVERIFY(!displacedPoint(at(45, 10), 100, INFINITY).known());
    StationPosition unset = parseStationPosition(QString(), QString(), QString());
    QVERIFY(!displacedPoint(unset, 100, 100).known());
    const fixture::Ascent a = fixture::ascent(20);
    QVERIFY(!burstPoint(unset, a.levels));
    for (const GeoPoint& p : geographicTrajectory(unset, a.levels)) QVERIFY(!p.known());
  }

  // A drift across the antimeridian keeps the longitude in [-180, 180).
  void antimeridian() {
    const GeoPoint east = displacedPoint(at(65, 179.99), 5000, 0);
    QVERIFY(east.longitudeDeg < 0 && east.longitudeDeg > -179.99);
    const GeoPoint west = displacedPoint(at(65, -179.99), -5000, 0);
    QVERIFY(west.longitudeDeg > 179.8 && west.longitudeDeg < 179.99);
    QVERIFY(std::fabs(east.longitudeDeg + west.longitudeDeg) < 1e-12);  // mirror images
    QCOMPARE(displacedPoint(at(0, 180), 0, 0).longitudeDeg, -180.0);
  }

  void burst() {
    std::vector<SoundingLevel> levels(4);
    for (size_t i = 0; i < levels.size(); ++i) {
      levels[i].heightGpm = 1000.0 * double(i);
      levels[i].eastM = -3000.0 * double(i);
      levels[i].northM = -4000.0 * double(i);
    }
    std::optional<BurstPoint> b = burstPoint(at(45, 10), levels);
    QVERIFY(b);
    QCOMPARE(b->level, 3);
    QCOMPARE(b->distanceKm, 15.0);
    QVERIFY(std::fabs(b->azimuthDeg - (180 + std::atan2(3.0, 4.0) * 180 / M_PI)) < 1e-12);
    QCOMPARE(b->heightGpm, 3000.0);
    const GeoPoint last = displacedPoint(at(45, 10), -9000, -12000);
    QCOMPARE(b->latitudeDeg, last.latitudeDeg);
    QCOMPARE(b->longitudeDeg, last.longitudeDeg);

    // The final level without a position: the last one that has it.
    levels.back().eastM = NAN;
    b = burstPoint(at(45, 10), levels);
    QVERIFY(b);
    QCOMPARE(b->level, 2);
    QCOMPARE(b->distanceKm, 10.0);

    // Due north is 0, not 360; due west 270.
    levels = {SoundingLevel{}};
    levels[0].eastM = 0;
    levels[0].northM = 10;
    QCOMPARE(burstPoint(at(45, 10), levels)->azimuthDeg, 0.0);
    levels[0].eastM = -10;
    levels[0].northM = 0;
    QCOMPARE(burstPoint(at(45, 10), levels)->azimuthDeg, 270.0);
  }

  // Written with a few places an azimuth stays below 360.
  void roundedAzimuth_data() {
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("written");
    QTest::newRow("just short of north, 2 places") << 359.996 << 2 << 0.0;
    QTest::newRow("short of the rounding, 2 places") << 359.994 << 2 << 359.99;
    QTest::newRow("just short of north, whole degrees") << 359.6 << 0 << 0.0;
    QTest::newRow("south") << 180.4 << 0 << 180.0;
    QTest::newRow("north") << 0.0 << 2 << 0.0;
  }
  void roundedAzimuth() {
    QFETCH(double, azimuth);
    QFETCH(int, decimals);
    QTEST(roundedAzimuthDeg(azimuth, decimals), "written");
  }

  void kml() {
    const StationPosition station = fixture::station();
    const fixture::Ascent a = fixture::ascent();
    TrackHeader h = header();
    h.launchLabel = QStringLiteral("Выпуск");
    h.name = QStringLiteral("26123123 <&>");
    const Encoded kml = kmlTrack(station, h, a.levels);
    QVERIFY2(kml.ok(), qPrintable(kml.error));

    const Element root = parse(kml.bytes, QStringLiteral("http://www.opengis.net/kml/2.2"));
    QCOMPARE(root.name, QStringLiteral("kml"));
    const Element* document = root.child(QStringLiteral("Document"));
    QVERIFY(document);
    QCOMPARE(document->child(QStringLiteral("name"))->text, h.name);
    const QString description = document->child(QStringLiteral("description"))->text;
    QVERIFY2(description.contains(h.name) && description.contains(QLatin1String("2026-12-31 23:00")),
             qPrintable(description));

    const std::vector<const Element*> placemarks = document->all(QStringLiteral("Placemark"));
    QCOMPARE(placemarks.size(), size_t(3));
    const Element* launch = placemarks[0];
    const Element* track = placemarks[1];
    const Element* burst = placemarks[2];
    QCOMPARE(launch->child(QStringLiteral("name"))->text, QStringLiteral("Выпуск"));
    // The placemarks' names are the interface's texts (Russian here, with no translation installed).
    QCOMPARE(burst->child(QStringLiteral("name"))->text, QStringLiteral("Точка разрыва"));

    const Element* line = track->child(QStringLiteral("LineString"));
    QVERIFY(line);
    QCOMPARE(line->child(QStringLiteral("altitudeMode"))->text, QStringLiteral("absolute"));
    const std::vector<Coordinate> points = kmlCoordinates(line->child(QStringLiteral("coordinates"))->text);
    // The level in the radar gap is left out.
    QCOMPARE(points.size(), a.levels.size() - 1);
    const std::vector<GeoPoint> expected = geographicTrajectory(station, a.levels);
    size_t k = 0;
    for (size_t i = 0; i < a.levels.size(); ++i) {
      if (int(i) == fixture::gapLevel) continue;
      QVERIFY(std::fabs(points[k].latitude - expected[i].latitudeDeg) <= 0.6e-7);
      QVERIFY(std::fabs(points[k].longitude - expected[i].longitudeDeg) <= 0.6e-7);
      QVERIFY(std::fabs(points[k].altitude - (fixture::elevationM + a.levels[i].altitudeM)) <= 0.06);
      ++k;
    }
    // The drift is real: the balloon ends far east of the station.
    QVERIFY(points.back().longitude - station.longitudeDeg > 0.5);

    const std::vector<Coordinate> start =
        kmlCoordinates(launch->child(QStringLiteral("Point"))->child(QStringLiteral("coordinates"))->text);
    QCOMPARE(start.size(), size_t(1));
    QCOMPARE(start[0].latitude, station.latitudeDeg);
    QCOMPARE(start[0].longitude, station.longitudeDeg);
    QCOMPARE(start[0].altitude, fixture::elevationM);
    const Element* burstPointElement = burst->child(QStringLiteral("Point"));
    QCOMPARE(burstPointElement->child(QStringLiteral("altitudeMode"))->text, QStringLiteral("absolute"));
    const std::vector<Coordinate> end = kmlCoordinates(burstPointElement->child(QStringLiteral("coordinates"))->text);
    QCOMPARE(end.size(), size_t(1));
    QCOMPARE(end[0].latitude, points.back().latitude);
    QCOMPARE(end[0].longitude, points.back().longitude);
    QCOMPARE(end[0].altitude, points.back().altitude);
  }

  // In an English interface the placemarks are named in English.
  void kmlPlacemarksInEnglish() {
    language::install(*QCoreApplication::instance(), language::Language::English);
    const Encoded kml = kmlTrack(fixture::station(), header(), fixture::ascent(10).levels);
    language::install(*QCoreApplication::instance(), language::Language::Russian);
    QVERIFY2(kml.ok(), qPrintable(kml.error));
    const Element root = parse(kml.bytes, QStringLiteral("http://www.opengis.net/kml/2.2"));
    QStringList names;
    for (const Element* p : root.child(QStringLiteral("Document"))->all(QStringLiteral("Placemark")))
      names << p->child(QStringLiteral("name"))->text;
    QCOMPARE(names, (QStringList{"Launch point", "26123123", "Burst point"}));
  }

  void gpx() {
    const StationPosition station = fixture::station();
    const fixture::Ascent a = fixture::ascent();
    const Encoded gpx = gpxTrack(station, header(), a.levels);
    QVERIFY2(gpx.ok(), qPrintable(gpx.error));

    const Element root = parse(gpx.bytes, QStringLiteral("http://www.topografix.com/GPX/1/1"));
    QCOMPARE(root.name, QStringLiteral("gpx"));
    QCOMPARE(root.attributes.value(QLatin1String("version")).toString(), QStringLiteral("1.1"));
    QVERIFY(!root.attributes.value(QLatin1String("creator")).isEmpty());
    QCOMPARE(root.all(QStringLiteral("trk")).size(), size_t(1));
    const Element* track = root.child(QStringLiteral("trk"));
    QCOMPARE(track->child(QStringLiteral("name"))->text, QStringLiteral("26123123"));
    QCOMPARE(track->all(QStringLiteral("trkseg")).size(), size_t(1));
    const std::vector<const Element*> points = track->child(QStringLiteral("trkseg"))->all(QStringLiteral("trkpt"));
    QCOMPARE(points.size(), a.levels.size() - 1);

    const std::vector<GeoPoint> expected = geographicTrajectory(station, a.levels);
    size_t k = 0;
    for (size_t i = 0; i < a.levels.size(); ++i) {
      if (int(i) == fixture::gapLevel) continue;
      const Element* p = points[k++];
      QVERIFY(std::fabs(p->attributes.value(QLatin1String("lat")).toDouble() - expected[i].latitudeDeg) <= 0.6e-7);
      QVERIFY(std::fabs(p->attributes.value(QLatin1String("lon")).toDouble() - expected[i].longitudeDeg) <= 0.6e-7);
      QVERIFY(std::fabs(p->child(QStringLiteral("ele"))->text.toDouble() -
                        (fixture::elevationM + a.levels[i].altitudeM)) <= 0.06);
      // ele comes before time, as the schema orders them.
      QCOMPARE(p->children.front().name, QStringLiteral("ele"));
      const QDateTime time = QDateTime::fromString(p->child(QStringLiteral("time"))->text, Qt::ISODateWithMs);
      QVERIFY(time.isValid());
      QCOMPARE(time.timeSpec(), Qt::UTC);
      QCOMPARE(launchTime().msecsTo(time), qint64(std::llround(a.levels[i].timeS * 1000)));
    }
    // The launch is at the end of a year: the times cross into the next one.
    QCOMPARE(points.back()->child(QStringLiteral("time"))->text.left(4), QStringLiteral("2027"));
  }

  // GPX allows -180 <= lon < 180 as written: a point that rounds to 180 is -180.
  void gpxLongitudeAtTheAntimeridian() {
    std::vector<SoundingLevel> levels(1);
    levels[0].eastM = 0;
    levels[0].northM = 0;
    levels[0].altitudeM = 0;
    const Encoded gpx = gpxTrack(at(10, 179.99999999), header(), levels);
    QVERIFY(gpx.ok());
    const Element root = parse(gpx.bytes, QStringLiteral("http://www.topografix.com/GPX/1/1"));
    const Element* p = root.child(QStringLiteral("trk"))->child(QStringLiteral("trkseg"))->child(QStringLiteral("trkpt"));
    QCOMPARE(p->attributes.value(QLatin1String("lon")).toString(), QStringLiteral("-180.0000000"));
  }

  void refusals() {
    const fixture::Ascent a = fixture::ascent(10);
    const StationPosition unset = parseStationPosition(QStringLiteral("95"), QStringLiteral("20"), QStringLiteral("1"));
    for (const Encoded& e : {kmlTrack(unset, header(), a.levels), gpxTrack(unset, header(), a.levels)}) {
      QVERIFY(!e.ok());
      QVERIFY(e.bytes.isEmpty());
      QVERIFY2(e.error.contains(QLatin1String("LATITUDE")), qPrintable(e.error));
    }
    std::vector<SoundingLevel> noPosition(3);
    for (const Encoded& e : {kmlTrack(fixture::station(), header(), noPosition),
                             gpxTrack(fixture::station(), header(), noPosition)}) {
      QVERIFY(!e.ok());
      QVERIFY(e.bytes.isEmpty());
    }
  }
};

QTEST_GUILESS_MAIN(GeoTest)
#include "tst_geo.moc"
