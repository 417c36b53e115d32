// SPDX-License-Identifier: GPL-3.0-or-later
// The summary's "station" and "burst" objects: exactly their keys, the values
// from the settings and the last level with a position, null where the settings
// do not give them.

#include "core/export/GeoExport.h"
#include "core/geo/Trajectory.h"

#include <QJsonObject>
#include <QTest>
#include <cmath>

namespace {

geo::StationPosition placed() {
  return geo::parseStationPosition(QStringLiteral("45,5"), QStringLiteral("-73.75"), QStringLiteral("36"));
}

QStringList keys(const QJsonObject& o) {
  QStringList k = o.keys();
  k.sort();
  return k;
}

// An ascent drifting `east` and `north` metres to its last level, which is `height` gpm up.
exporter::Ascent ascent(float east, float north, float height) {
  exporter::Ascent a;
  a.name = QStringLiteral("26123112");
  for (int i = 0; i <= 10; ++i) {
    tEdtLevel l{};
    l.Time = 10.0f * float(i);
    l.H = height * float(i) / 10;
    l.X = east * float(i) / 10;
    l.Y = north * float(i) / 10;
    l.Z = l.H;
    a.levels.push_back(l);
  }
  return a;
}

}  // namespace

class GeoJsonTest : public QObject {
  Q_OBJECT

 private slots:
  void station() {
    exporter::ArchiveContext context;
    context.stationIndex = 26063;
    context.station = placed();
    const QJsonObject s = exporter::stationJson(context);
    QCOMPARE(keys(s), (QStringList{"elevation_m", "index", "latitude_deg", "longitude_deg"}));
    QCOMPARE(s[QStringLiteral("index")].toInteger(), 26063);
    QCOMPARE(s[QStringLiteral("latitude_deg")].toDouble(), 45.5);
    QCOMPARE(s[QStringLiteral("longitude_deg")].toDouble(), -73.75);
    QCOMPARE(s[QStringLiteral("elevation_m")].toDouble(), 36.0);

    // Neither index nor position: the same keys, every value null.
    const QJsonObject none = exporter::stationJson(exporter::ArchiveContext());
    QCOMPARE(keys(none), keys(s));
    for (const QString& key : none.keys()) QVERIFY2(none[key].isNull(), qPrintable(key));
  }

  void burst() {
    const exporter::Ascent a = ascent(-30000, 40000, 31000);
    const QJsonValue value = exporter::burstJson(a, placed());
    QVERIFY(value.isObject());
    const QJsonObject b = value.toObject();
    QCOMPARE(keys(b), (QStringList{"azimuth_deg", "distance_km", "height_gpm", "latitude_deg", "longitude_deg"}));
    const geo::GeoPoint end = geo::displacedPoint(placed(), -30000, 40000);
    QVERIFY(std::fabs(b[QStringLiteral("latitude_deg")].toDouble() - end.latitudeDeg) <= 0.5e-6);
    QVERIFY(std::fabs(b[QStringLiteral("longitude_deg")].toDouble() - end.longitudeDeg) <= 0.5e-6);
    QCOMPARE(b[QStringLiteral("distance_km")].toDouble(), 50.0);
    QCOMPARE(b[QStringLiteral("azimuth_deg")].toDouble(), 323.13);  // atan2(-3, 4)
    QCOMPARE(b[QStringLiteral("height_gpm")].toDouble(), 31000.0);

    // Without a position there is no burst point.
    QVERIFY(exporter::burstJson(a, geo::StationPosition()).isNull());
  }

  // Blown a metre west over 100 km north: the azimuth is 359.9994°, written as 0.
  void burstAzimuthBelow360() {
    const QJsonObject b = exporter::burstJson(ascent(-1, 100000, 30000), placed()).toObject();
    QCOMPARE(b[QStringLiteral("azimuth_deg")].toDouble(), 0.0);
  }
};

QTEST_GUILESS_MAIN(GeoJsonTest)
#include "tst_geojson.moc"
