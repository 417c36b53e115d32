// SPDX-License-Identifier: GPL-3.0-or-later
// The export's geographic side run as a process on a demo archive: the station
// position from AE_STN.INI, the levels' latitude and longitude in the CSV, JSON
// and netCDF files (and their absence without a position), the KML, GPX and
// BUFR files read back by independent readers (Python's XML parser, ecCodes'
// bufr_dump), a month of them with parallel jobs, the refusal without the keys,
// and an archive left untouched.

#include "core/data/arcdata.h"
#include "core/data/errlog.h"
#include "core/data/records.h"
#include "core/geo/Trajectory.h"
#include "core/settings/settings.h"
#include "tests/common/TestEnv.h"
#include "tests/common/EdtFile.h"
#include "tools/demo/DemoModel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double latitude = 52.2156;
constexpr double longitude = 20.9642;
constexpr double elevation = 142;

struct Run {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

// The program with its settings from configHome (XDG_CONFIG_HOME) and no display,
// its messages in the language of `locale`.
Run runProgram(const QStringList& args, const QString& configHome, const QString& locale = QStringLiteral("C.UTF-8")) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
  env.insert(QStringLiteral("XDG_CONFIG_DIRS"), configHome + QStringLiteral("/none"));
  for (const char* name : {"LANGUAGE", "LC_MESSAGES", "LANG", "QUORX_LANG"}) env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("LC_ALL"), locale);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(QUORX_PROGRAM), QStringList{QStringLiteral("export")} + args);
  if (!p.waitForFinished(240000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
          p.readAllStandardError()};
}

QString python() { return QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")}); }

// What a Python snippet prints as JSON for one file.
QJsonDocument pythonJson(const QString& code, const QString& path) {
  QProcess p;
  p.start(python(), {QStringLiteral("-c"), code, path});
  p.waitForFinished(60000);
  const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
  if (doc.isNull()) qWarning("%s", p.readAllStandardError().constData());
  return doc;
}

geo::StationPosition station() {
  geo::StationPosition s;
  s.latitudeDeg = latitude;
  s.longitudeDeg = longitude;
  s.elevationM = elevation;
  s.valid = true;
  return s;
}

QMap<QString, QByteArray> fileHashes(const QString& root) {
  QMap<QString, QByteArray> hashes;
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    hashes.insert(path, QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha256));
  }
  return hashes;
}

// The values of a BUFR message by key, as bufr_dump -p prints them.
QMap<QString, QString> bufrValues(const QString& path) {
  QProcess dump;
  dump.start(QStringLiteral(QUORX_BUFR_DUMP), {QStringLiteral("-p"), path});
  dump.waitForFinished(60000);
  QMap<QString, QString> values;
  if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) return values;
  for (const QByteArray& line : dump.readAllStandardOutput().split('\n')) {
    const qsizetype equals = line.indexOf('=');
    if (equals <= 0) continue;
    QString value = QString::fromLatin1(line.mid(equals + 1)).trimmed();
    if (value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}'))) value = value.mid(1, value.size() - 2).trimmed();
    values.insert(QString::fromLatin1(line.left(equals)).trimmed(), value);
  }
  return values;
}

}  // namespace

class TestGeoExport : public QObject {
  Q_OBJECT

 private:
  TestEnv env;
  QString root;
  QString placed;    // XDG_CONFIG_HOME with the station's position, INDEX and a BUFR centre
  QString unplaced;  // XDG_CONFIG_HOME with INDEX alone
  QMap<QString, QByteArray> before;
  int refusals = 0;

  QString config(const QString& name, const QByteArray& station, const QByteArray& archive = {}) const {
    const QString home = env.Path(name);
    QDir().mkpath(home + QStringLiteral("/quorx-archive"));
    env.Write(name + QStringLiteral("/quorx-archive/AE_STN.INI"), station);
    if (!archive.isEmpty()) env.Write(name + QStringLiteral("/quorx-archive/ARCHIVE.INI"), archive);
    return home;
  }
  QString edt(const QString& name) const {
    return root + QStringLiteral("RESULT/") + name.left(4) + QLatin1Char('/') + name + QStringLiteral(".EDT");
  }
  QStringList ascentNames() const {
    QStringList names;
    for (const QString& month : {QStringLiteral("2602"), QStringLiteral("2603")})
      for (const QString& f : QDir(root + QStringLiteral("RESULT/") + month).entryList({QStringLiteral("*.EDT")}, QDir::Files))
        names << f.left(8);
    std::sort(names.begin(), names.end());
    return names;
  }
  // One ascent in these formats with these settings into a folder of its own.
  QString exportOne(const QString& name, const QString& formats, const QString& configHome, const QString& folder) {
    const Run r = runProgram({QStringLiteral("--quiet"), QStringLiteral("--format"), formats, QStringLiteral("--out"),
                              env.Path(folder), edt(name)},
                             configHome);
    if (r.code != 0) qWarning("%s", r.err.constData());
    return r.code == 0 ? env.Path(folder + QLatin1Char('/')) + name : QString();
  }

 private slots:
  void initTestCase() {
    QVERIFY(!python().isEmpty());
    root = env.Path(QStringLiteral("arc/"));
    demo::ArchiveOptions o;
    o.Now = QDateTime(QDate(2026, 3, 3), QTime(12, 0));
    o.Days = 4;
    QVERIFY(demo::WriteDemoArchive(root, o).isValid());
    // A decimal comma, as the station's other programs may write it.
    placed = config(QStringLiteral("placed"), "[STATION]\r\nINDEX=26063\r\nLATITUDE=52,2156\r\nLONGITUDE=20.9642\r\n"
                                              "ELEVATION=142\r\n",
                    QStringLiteral("[BUFR]\r\nЦентр=34\r\nПодцентр=2\r\n").toUtf8());
    unplaced = config(QStringLiteral("unplaced"), "[STATION]\r\nINDEX=26063\r\n");
    before = fileHashes(root);
    QVERIFY(!before.isEmpty());
  }

  // The settings reader: the keys in any spelling of the decimal sign, and what
  // makes the position unusable, named in its reason.
  void stationKeys_data() {
    QTest::addColumn<QByteArray>("station");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("named");
    QTest::newRow("point") << QByteArray("LATITUDE=52.2156\nLONGITUDE=20.9642\nELEVATION=142\n") << true << QString();
    QTest::newRow("comma, lower case") << QByteArray("latitude=-33,5\nlongitude=-70,25\nelevation=-3,5\n") << true
                                       << QString();
    QTest::newRow("no keys") << QByteArray() << false << "LATITUDE is not set";
    QTest::newRow("latitude beyond 90") << QByteArray("LATITUDE=91\nLONGITUDE=20\nELEVATION=1\n") << false
                                        << "LATITUDE \"91\" is not between -90 and 90";
    QTest::newRow("longitude beyond 180") << QByteArray("LATITUDE=1\nLONGITUDE=-180.5\nELEVATION=1\n") << false
                                          << "LONGITUDE \"-180.5\" is not between -180 and 180";
    QTest::newRow("no elevation") << QByteArray("LATITUDE=1\nLONGITUDE=2\n") << false << "ELEVATION is not set";
  }
  void stationKeys() {
    QFETCH(QByteArray, station);
    QFETCH(bool, valid);
    QFETCH(QString, named);
    TestEnv keys;
    keys.WriteConfig(QStringLiteral("AE_STN.INI"), "[STATION]\nINDEX=26063\n" + station);
    SetLogPath(keys.Path(QStringLiteral("keys.LOG")));
    ClearLog();
    uint32_t index = 0;
    geo::StationPosition position;
    ReadStationSettings(index, position);
    QCOMPARE(index, 26063u);
    QCOMPARE(position.valid, valid);
    if (!valid) {
      QVERIFY2(position.reason.contains(named), qPrintable(position.reason));
      QVERIFY(position.reason.contains(QLatin1String("AE_STN.INI [STATION]")));
    }
    // Keys that are there but unusable are logged; a station without them is no error.
    const QByteArray log = ReadAll(keys.Path(QStringLiteral("keys.LOG")));
    QCOMPARE(log.contains("AE_STN.INI [STATION]"), !valid && !station.isEmpty());
  }

  void bufrCentreKeys_data() {
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("subCentre");
    QTest::addColumn<bool>("logged");
    QTest::newRow("none") << QByteArray() << 255 << 0 << false;
    QTest::newRow("set") << QStringLiteral("[BUFR]\nЦентр=34\nПодцентр=2\n").toUtf8() << 34 << 2 << false;
    QTest::newRow("out of range") << QStringLiteral("[BUFR]\nЦентр=70000\nПодцентр=-1\n").toUtf8() << 255 << 0 << true;
    QTest::newRow("not a number") << QStringLiteral("[BUFR]\nЦентр=RUMS\n").toUtf8() << 255 << 0 << true;
  }
  void bufrCentreKeys() {
    QFETCH(QByteArray, archive);
    QFETCH(int, centre);
    QFETCH(int, subCentre);
    QFETCH(bool, logged);
    TestEnv keys;
    if (!archive.isEmpty()) keys.WriteConfig(QStringLiteral("ARCHIVE.INI"), archive);
    SetLogPath(keys.Path(QStringLiteral("bufr.LOG")));
    ClearLog();
    ArchiveState state;
    ArchiveSettings s;
    ReadArchiveSettings(state, s);
    QCOMPARE(s.BufrCentre, centre);
    QCOMPARE(s.BufrSubCentre, subCentre);
    QCOMPARE(ReadAll(keys.Path(QStringLiteral("bufr.LOG"))).contains("BUFR"), logged);
  }

  // The levels table ends with the levels' latitude and longitude: the
  // geodesic from the station, or empty fields without a position.
  void levelsCsvEndsWithThePosition() {
    const QString name = ascentNames().last();
    const std::vector<tEdtLevel> levels = edtLevels(edt(name));
    QVERIFY(levels.size() > 100);
    const QString with = exportOne(name, QStringLiteral("csv"), placed, QStringLiteral("csv-placed"));
    const QString without = exportOne(name, QStringLiteral("csv"), unplaced, QStringLiteral("csv-unplaced"));
    QVERIFY(!with.isEmpty() && !without.isEmpty());
    const QString reader = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
        "    print(json.dumps(list(csv.reader(f))))\n");
    const QJsonArray placedRows = pythonJson(reader, with + QStringLiteral(".levels.csv")).array();
    const QJsonArray unplacedRows = pythonJson(reader, without + QStringLiteral(".levels.csv")).array();
    QCOMPARE(placedRows.size(), qsizetype(levels.size() + 1));
    QCOMPARE(unplacedRows.size(), placedRows.size());
    for (const QJsonArray& rows : {placedRows, unplacedRows}) {
      const QJsonArray header = rows[0].toArray();
      QCOMPARE(header[header.size() - 2].toString(), QStringLiteral("latitude_deg"));
      QCOMPARE(header[header.size() - 1].toString(), QStringLiteral("longitude_deg"));
      // The columns before them keep their places.
      QCOMPARE(header[0].toString(), QStringLiteral("time_s"));
      QVERIFY(header.contains(QStringLiteral("time_utc")));
    }
    const geo::StationPosition s = station();
    for (size_t i = 0; i < levels.size(); ++i) {
      const QJsonArray row = placedRows[qsizetype(i + 1)].toArray();
      const QJsonArray bare = unplacedRows[qsizetype(i + 1)].toArray();
      const geo::GeoPoint expected = geo::displacedPoint(s, levels[i].X, levels[i].Y);
      QVERIFY(expected.known());
      QVERIFY2(std::abs(row[row.size() - 2].toString().toDouble() - expected.latitudeDeg) <= 6e-7,
               qPrintable(QStringLiteral("level %1: %2").arg(i).arg(row[row.size() - 2].toString())));
      QVERIFY(std::abs(row[row.size() - 1].toString().toDouble() - expected.longitudeDeg) <= 6e-7);
      QCOMPARE(bare[bare.size() - 2].toString(), QString());
      QCOMPARE(bare[bare.size() - 1].toString(), QString());
      // Everything else is the same with or without the position.
      for (qsizetype c = 0; c < row.size() - 2; ++c) QCOMPARE(row[c], bare[c]);
    }
    // The launch point is the station itself.
    QCOMPARE(placedRows[1].toArray()[placedRows[1].toArray().size() - 2].toString(), QStringLiteral("52.215600"));
  }

  // The summary names the station and the burst point: the last level with a
  // position, its distance and azimuth from the launch point.
  void jsonStationAndBurst() {
    const QString name = ascentNames().last();
    const std::vector<tEdtLevel> levels = edtLevels(edt(name));
    const QString with = exportOne(name, QStringLiteral("json"), placed, QStringLiteral("json-placed"));
    const QString without = exportOne(name, QStringLiteral("json"), unplaced, QStringLiteral("json-unplaced"));
    QVERIFY(!with.isEmpty() && !without.isEmpty());
    const QJsonObject placedJson = QJsonDocument::fromJson(ReadAll(with + QStringLiteral(".json"))).object();
    const QJsonObject unplacedJson = QJsonDocument::fromJson(ReadAll(without + QStringLiteral(".json"))).object();

    const QJsonObject st = placedJson[QStringLiteral("station")].toObject();
    QCOMPARE(st[QStringLiteral("index")].toInt(), 26063);
    QCOMPARE(st[QStringLiteral("latitude_deg")].toDouble(), latitude);
    QCOMPARE(st[QStringLiteral("longitude_deg")].toDouble(), longitude);
    QCOMPARE(st[QStringLiteral("elevation_m")].toDouble(), elevation);

    const tEdtLevel& last = levels.back();
    const geo::GeoPoint end = geo::displacedPoint(station(), last.X, last.Y);
    const QJsonObject burst = placedJson[QStringLiteral("burst")].toObject();
    QVERIFY(!burst.isEmpty());
    QVERIFY(std::abs(burst[QStringLiteral("latitude_deg")].toDouble() - end.latitudeDeg) <= 6e-7);
    QVERIFY(std::abs(burst[QStringLiteral("longitude_deg")].toDouble() - end.longitudeDeg) <= 6e-7);
    QVERIFY(std::abs(burst[QStringLiteral("distance_km")].toDouble() - std::hypot(last.X, last.Y) / 1000) <= 6e-4);
    double azimuth = std::atan2(last.X, last.Y) * 180 / M_PI;
    if (azimuth < 0) azimuth += 360;
    QVERIFY(std::abs(burst[QStringLiteral("azimuth_deg")].toDouble() - azimuth) <= 6e-3);
    QVERIFY(std::abs(burst[QStringLiteral("height_gpm")].toDouble() - last.H) <= 0.06);

    // Without the position: the index alone, the burst point unknown.
    const QJsonObject bare = unplacedJson[QStringLiteral("station")].toObject();
    QCOMPARE(bare[QStringLiteral("index")].toInt(), 26063);
    for (const char* key : {"latitude_deg", "longitude_deg", "elevation_m"}) {
      QVERIFY2(bare.contains(QLatin1String(key)), key);
      QVERIFY2(bare[QLatin1String(key)].isNull(), key);
    }
    QVERIFY(unplacedJson.contains(QStringLiteral("burst")));
    QVERIFY(unplacedJson[QStringLiteral("burst")].isNull());
  }

  // netCDF: lat and lon per level as CF coordinates, the station's position as
  // attributes; neither without a position.
  void netcdfLatitudeLongitude() {
    const QString name = ascentNames().last();
    const std::vector<tEdtLevel> levels = edtLevels(edt(name));
    const QString with = exportOne(name, QStringLiteral("nc"), placed, QStringLiteral("nc-placed"));
    const QString without = exportOne(name, QStringLiteral("nc"), unplaced, QStringLiteral("nc-unplaced"));
    QVERIFY(!with.isEmpty() && !without.isEmpty());
    const QString reader = QStringLiteral(
        "import sys, json, netCDF4\n"
        "d = netCDF4.Dataset(sys.argv[1])\n"
        "r = {'attrs': {k: float(d.getncattr(k)) for k in d.ncattrs()\n"
        "               if k in ('station_latitude', 'station_longitude', 'station_elevation')}}\n"
        "for n in ('lat', 'lon'):\n"
        "    if n in d.variables:\n"
        "        v = d.variables[n]\n"
        "        r[n] = {'standard_name': v.standard_name, 'units': v.units,\n"
        "                'values': [float(x) for x in v[:].ravel()]}\n"
        "r['coordinates'] = d.variables['air_temperature'].coordinates\n"
        "print(json.dumps(r))\n");
    const QJsonObject placedNc = pythonJson(reader, with + QStringLiteral(".nc")).object();
    const QJsonObject unplacedNc = pythonJson(reader, without + QStringLiteral(".nc")).object();
    QVERIFY(!placedNc.isEmpty() && !unplacedNc.isEmpty());

    const QJsonObject attrs = placedNc[QStringLiteral("attrs")].toObject();
    QCOMPARE(attrs[QStringLiteral("station_latitude")].toDouble(), latitude);
    QCOMPARE(attrs[QStringLiteral("station_longitude")].toDouble(), longitude);
    QCOMPARE(attrs[QStringLiteral("station_elevation")].toDouble(), elevation);
    const QJsonObject lat = placedNc[QStringLiteral("lat")].toObject();
    const QJsonObject lon = placedNc[QStringLiteral("lon")].toObject();
    QCOMPARE(lat[QStringLiteral("standard_name")].toString(), QStringLiteral("latitude"));
    QCOMPARE(lat[QStringLiteral("units")].toString(), QStringLiteral("degrees_north"));
    QCOMPARE(lon[QStringLiteral("standard_name")].toString(), QStringLiteral("longitude"));
    QCOMPARE(lon[QStringLiteral("units")].toString(), QStringLiteral("degrees_east"));
    QVERIFY(placedNc[QStringLiteral("coordinates")].toString().split(QLatin1Char(' ')).contains(QStringLiteral("lat")));
    const QJsonArray lats = lat[QStringLiteral("values")].toArray();
    const QJsonArray lons = lon[QStringLiteral("values")].toArray();
    QCOMPARE(lats.size(), qsizetype(levels.size()));
    for (size_t i = 0; i < levels.size(); i += 17) {
      const geo::GeoPoint p = geo::displacedPoint(station(), levels[i].X, levels[i].Y);
      QCOMPARE(lats[qsizetype(i)].toDouble(), p.latitudeDeg);
      QCOMPARE(lons[qsizetype(i)].toDouble(), p.longitudeDeg);
    }

    QVERIFY(unplacedNc[QStringLiteral("attrs")].toObject().isEmpty());
    QVERIFY(!unplacedNc.contains(QStringLiteral("lat")));
    QVERIFY(!unplacedNc.contains(QStringLiteral("lon")));
    QVERIFY(!unplacedNc[QStringLiteral("coordinates")].toString().contains(QLatin1String("lat")));
  }

  // KML and GPX of an ascent as a standard XML parser reads them: the
  // namespaces of KML 2.2 and GPX 1.1, a point per level with a position, the
  // altitudes above sea level, the times from the term.
  void kmlAndGpxReadBack() {
    const QString name = ascentNames().last();
    const std::vector<tEdtLevel> levels = edtLevels(edt(name));
    const QString base = exportOne(name, QStringLiteral("kml,gpx"), placed, QStringLiteral("tracks"));
    QVERIFY(!base.isEmpty());
    const QJsonObject kml = pythonJson(QStringLiteral(
        "import sys, json, xml.etree.ElementTree as ET\n"
        "ns = {'k': 'http://www.opengis.net/kml/2.2'}\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "line = root.find('.//k:LineString', ns)\n"
        "points = [[float(v) for v in p.split(',')] for p in line.find('k:coordinates', ns).text.split()]\n"
        "marks = [m.find('k:name', ns).text for m in root.findall('.//k:Placemark', ns)]\n"
        "print(json.dumps({'tag': root.tag, 'mode': line.find('k:altitudeMode', ns).text, 'points': points,\n"
        "                  'marks': marks, 'text': ET.tostring(root, encoding='unicode')}))\n"),
        base + QStringLiteral(".kml")).object();
    QCOMPARE(kml[QStringLiteral("tag")].toString(), QStringLiteral("{http://www.opengis.net/kml/2.2}kml"));
    QCOMPARE(kml[QStringLiteral("mode")].toString(), QStringLiteral("absolute"));
    const QJsonArray points = kml[QStringLiteral("points")].toArray();
    QCOMPARE(points.size(), qsizetype(levels.size()));
    const geo::StationPosition s = station();
    for (size_t i = 0; i < levels.size(); i += 23) {
      const QJsonArray p = points[qsizetype(i)].toArray();
      const geo::GeoPoint expected = geo::displacedPoint(s, levels[i].X, levels[i].Y);
      QVERIFY(std::abs(p[0].toDouble() - expected.longitudeDeg) < 1e-6);
      QVERIFY(std::abs(p[1].toDouble() - expected.latitudeDeg) < 1e-6);
      QVERIFY(std::abs(p[2].toDouble() - (elevation + levels[i].Z)) < 0.06);
    }
    QCOMPARE(kml[QStringLiteral("marks")].toArray().size(), 3);  // launch, burst and the track
    QVERIFY(kml[QStringLiteral("text")].toString().contains(name));

    const QJsonObject gpx = pythonJson(QStringLiteral(
        "import sys, json, xml.etree.ElementTree as ET\n"
        "ns = {'g': 'http://www.topografix.com/GPX/1/1'}\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "pts = root.findall('g:trk/g:trkseg/g:trkpt', ns)\n"
        "print(json.dumps({'tag': root.tag, 'version': root.get('version'), 'tracks': len(root.findall('g:trk', ns)),\n"
        "  'points': [[float(p.get('lat')), float(p.get('lon')), float(p.find('g:ele', ns).text),\n"
        "              p.find('g:time', ns).text] for p in pts]}))\n"),
        base + QStringLiteral(".gpx")).object();
    QCOMPARE(gpx[QStringLiteral("tag")].toString(), QStringLiteral("{http://www.topografix.com/GPX/1/1}gpx"));
    QCOMPARE(gpx[QStringLiteral("version")].toString(), QStringLiteral("1.1"));
    QCOMPARE(gpx[QStringLiteral("tracks")].toInt(), 1);
    const QJsonArray trackPoints = gpx[QStringLiteral("points")].toArray();
    QCOMPARE(trackPoints.size(), qsizetype(levels.size()));
    const QDateTime term = DaysToDateTime(AscentNameToTime(name));
    const QDateTime launch(term.date(), term.time(), Qt::UTC);
    for (size_t i = 0; i < levels.size(); i += 23) {
      const QJsonArray p = trackPoints[qsizetype(i)].toArray();
      const geo::GeoPoint expected = geo::displacedPoint(s, levels[i].X, levels[i].Y);
      QVERIFY(std::abs(p[0].toDouble() - expected.latitudeDeg) < 1e-6);
      QVERIFY(std::abs(p[1].toDouble() - expected.longitudeDeg) < 1e-6);
      QVERIFY(std::abs(p[2].toDouble() - (elevation + levels[i].Z)) < 0.06);
      const QDateTime at = QDateTime::fromString(p[3].toString(), Qt::ISODateWithMs);
      QVERIFY2(std::abs(launch.msecsTo(at) - qint64(std::llround(levels[i].Time * 1000))) <= 1, qPrintable(p[3].toString()));
    }
  }

  // The BUFR message of the demo ascent decoded by ecCodes: the station, the
  // term, the originating centre of ARCHIVE.INI and every level.
  void bufrReadBack() {
    const QString name = ascentNames().last();
    const std::vector<tEdtLevel> levels = edtLevels(edt(name));
    const QString base = exportOne(name, QStringLiteral("csv,bufr"), placed, QStringLiteral("bufr"));
    QVERIFY(!base.isEmpty());
    QVERIFY(ReadAll(base + QStringLiteral(".bufr")).startsWith("BUFR"));
    const QMap<QString, QString> v = bufrValues(base + QStringLiteral(".bufr"));
    QVERIFY(!v.isEmpty());
    QCOMPARE(v.value(QStringLiteral("edition")), QStringLiteral("4"));
    QCOMPARE(v.value(QStringLiteral("dataCategory")), QStringLiteral("2"));
    QCOMPARE(v.value(QStringLiteral("internationalDataSubCategory")), QStringLiteral("4"));
    QCOMPARE(v.value(QStringLiteral("unexpandedDescriptors")), QStringLiteral("309057"));
    QCOMPARE(v.value(QStringLiteral("bufrHeaderCentre")), QStringLiteral("34"));
    QCOMPARE(v.value(QStringLiteral("bufrHeaderSubCentre")), QStringLiteral("2"));
    QCOMPARE(v.value(QStringLiteral("blockNumber")), QStringLiteral("26"));
    QCOMPARE(v.value(QStringLiteral("stationNumber")), QStringLiteral("63"));
    const QDateTime term = DaysToDateTime(AscentNameToTime(name));
    QCOMPARE(v.value(QStringLiteral("typicalYear")).toInt(), term.date().year());
    QCOMPARE(v.value(QStringLiteral("typicalDay")).toInt(), term.date().day());
    QCOMPARE(v.value(QStringLiteral("typicalHour")).toInt(), term.time().hour());
    QCOMPARE(v.value(QStringLiteral("hour")).toInt(), term.time().hour());
    QCOMPARE(v.value(QStringLiteral("latitude")).toDouble(), latitude);
    QCOMPARE(v.value(QStringLiteral("longitude")).toDouble(), longitude);
    QCOMPARE(v.value(QStringLiteral("extendedDelayedDescriptorReplicationFactor")).toInt(), int(levels.size()));
    // The levels' pressure is the thermodynamics' one that levels.csv gives.
    const QJsonArray rows = pythonJson(QStringLiteral("import csv, json, sys\n"
                                                      "with open(sys.argv[1], newline='') as f:\n"
                                                      "    print(json.dumps([r['pressure_hpa'] for r in csv.DictReader(f)]))\n"),
                                       base + QStringLiteral(".levels.csv"))
                               .array();
    QCOMPARE(rows.size(), qsizetype(levels.size()));
    // Level by level: time, height, temperature, a pressure falling upwards.
    double lastPressure = 1e9;
    for (size_t i = 0; i < levels.size(); i += 29) {
      const QString n = QStringLiteral("#%1#").arg(i + 1);
      QCOMPARE(v.value(n + QStringLiteral("timePeriod")).toDouble(), std::round(levels[i].Time));
      QCOMPARE(v.value(n + QStringLiteral("nonCoordinateGeopotentialHeight")).toDouble(), std::round(levels[i].H));
      QVERIFY(std::abs(v.value(n + QStringLiteral("airTemperature")).toDouble() - (levels[i].T + 273.15)) <= 0.051);
      const double pressure = v.value(n + QStringLiteral("pressure")).toDouble();
      QVERIFY2(pressure > 100 && pressure < 110000 && pressure < lastPressure, qPrintable(QString::number(pressure)));
      QCOMPARE(pressure, std::round(rows[qsizetype(i)].toString().toDouble() * 100));
      lastPressure = pressure;
    }
    // The first level is the surface (bit 1 of 18).
    QCOMPARE(v.value(QStringLiteral("#1#extendedVerticalSoundingSignificance")).toLong() & 131072, 131072L);
  }

  // A month of ascents in the three formats with parallel jobs: every file,
  // each the same as a serial run writes it, and nothing left behind.
  void monthWithJobs() {
    const QStringList names = ascentNames();
    QVERIFY(names.size() > 8);
    const QString formats = QStringLiteral("bufr,kml,gpx");
    const Run parallel = runProgram({QStringLiteral("--archive"), root, QStringLiteral("--from"), QStringLiteral("26020100"),
                                     QStringLiteral("--to"), QStringLiteral("26033118"), QStringLiteral("--format"), formats,
                                     QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--out"),
                                     env.Path(QStringLiteral("month-jobs"))},
                                    placed);
    QVERIFY2(parallel.code == 0, parallel.err.constData());
    const Run serial = runProgram({QStringLiteral("--archive"), root, QStringLiteral("--format"), formats,
                                   QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("--out"),
                                   env.Path(QStringLiteral("month-serial"))},
                                  placed);
    QVERIFY2(serial.code == 0, serial.err.constData());
    for (const QString& name : names)
      for (const char* suffix : {".bufr", ".kml", ".gpx"}) {
        const QString file = name + QLatin1String(suffix);
        const QByteArray bytes = ReadAll(env.Path(QStringLiteral("month-jobs/")) + file);
        QVERIFY2(!bytes.isEmpty(), qPrintable(file));
        QVERIFY2(bytes == ReadAll(env.Path(QStringLiteral("month-serial/")) + file), qPrintable(file));
      }
    const QDir out(env.Path(QStringLiteral("month-jobs")));
    QCOMPARE(out.entryList(QDir::Files | QDir::Hidden).size(), names.size() * 3);
    // Each message decodes on its own.
    QCOMPARE(bufrValues(out.filePath(names.first() + QStringLiteral(".bufr"))).value(QStringLiteral("stationNumber")),
             QStringLiteral("63"));
  }

  // Without the keys the formats are refused before anything is written, and
  // the message names what to set.
  void refusedWithoutTheKeys_data() {
    QTest::addColumn<QByteArray>("station");
    QTest::addColumn<QString>("formats");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("bufr, no position") << QByteArray("[STATION]\r\nINDEX=26063\r\n") << "csv,bufr"
                                       << QStringList{"LATITUDE", "LONGITUDE", "ELEVATION", "AE_STN.INI"};
    QTest::newRow("bufr, no index") << QByteArray("[STATION]\r\nLATITUDE=52\r\nLONGITUDE=21\r\nELEVATION=100\r\n")
                                    << "bufr" << QStringList{"INDEX", "AE_STN.INI"};
    QTest::newRow("bufr, nothing") << QByteArray() << "bufr" << QStringList{"LATITUDE", "INDEX"};
    QTest::newRow("kml, latitude out of range")
        << QByteArray("[STATION]\r\nINDEX=26063\r\nLATITUDE=95\r\nLONGITUDE=21\r\nELEVATION=100\r\n") << "kml"
        << QStringList{"LATITUDE \"95\""};
    QTest::newRow("gpx, no position") << QByteArray("[STATION]\r\nINDEX=26063\r\n") << "gpx"
                                      << QStringList{"LATITUDE", "LONGITUDE", "ELEVATION"};
  }
  void refusedWithoutTheKeys() {
    QFETCH(QByteArray, station);
    QFETCH(QString, formats);
    QFETCH(QStringList, named);
    const QString home = config(QStringLiteral("refused-%1").arg(++refusals), station);
    const QString out = env.Path(QStringLiteral("refused-out"));
    const Run r = runProgram({QStringLiteral("--archive"), root, QStringLiteral("--format"), formats,
                              QStringLiteral("--out"), out},
                             home);
    QCOMPARE(r.code, 2);
    for (const QString& key : named) QVERIFY2(r.err.contains(key.toUtf8()), r.err.constData());
    QVERIFY(!QFileInfo::exists(out));
  }

  // What is wrong with the keys is said in the message's own language: no
  // English words in a Russian message but the names of files, keys and formats.
  void keysProblemsInOneLanguage_data() {
    QTest::addColumn<QByteArray>("station");
    QTest::addColumn<QString>("formats");
    QTest::addColumn<int>("code");
    QTest::newRow("keys not set") << QByteArray("[STATION]\r\nINDEX=26063\r\n") << "kml" << 2;
    QTest::newRow("keys out of range")
        << QByteArray("[STATION]\r\nINDEX=26063\r\nLATITUDE=95\r\nLONGITUDE=200\r\nELEVATION=100\r\n") << "gpx" << 2;
    QTest::newRow("not a number, tables")
        << QByteArray("[STATION]\r\nINDEX=26063\r\nLATITUDE=52 13\r\nLONGITUDE=20.9\r\nELEVATION=142\r\n") << "json"
        << 0;
  }
  void keysProblemsInOneLanguage() {
    QFETCH(QByteArray, station);
    QFETCH(QString, formats);
    QFETCH(int, code);
    const QString home = config(QStringLiteral("language-%1").arg(++refusals), station);
    const QStringList args{QStringLiteral("--archive"), root, QStringLiteral("--format"), formats, QStringLiteral("--out"),
                           env.Path(QStringLiteral("language-out")), edt(ascentNames().last())};
    const Run english = runProgram(args, home);
    QCOMPARE(english.code, code);
    const Run russian = runProgram(args, home, QStringLiteral("ru_RU.UTF-8"));
    QCOMPARE(russian.code, code);
    // The line about the keys, without the names it may carry.
    const auto keysLine = [](const QByteArray& err) {
      for (QString line : QString::fromUtf8(err).split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("AE_STN.INI"))) {
          static const QRegularExpression names(QStringLiteral(
              "quorx-archive|export|--format \\S+|AE_STN\\.INI|STATION|LATITUDE|LONGITUDE|ELEVATION|INDEX|\"[^\"]*\"|"
              "\\b(csv|json|nc|kml|gpx|bufr)\\b"));
          return line.remove(names);
        }
      return QString();
    };
    const QString inEnglish = keysLine(english.err), inRussian = keysLine(russian.err);
    QVERIFY2(!inEnglish.isEmpty() && !inRussian.isEmpty(), (english.err + russian.err).constData());
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}")), cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    QVERIFY2(!inEnglish.contains(cyrillic), qPrintable(inEnglish));
    QVERIFY2(!inRussian.contains(latinWord), qPrintable(inRussian));
    QVERIFY2(inRussian.contains(cyrillic), qPrintable(inRussian));
  }

  // Why a file of these formats could not be made is said in one language too.
  void writerReasonsInOneLanguage_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("english");
    QTest::newRow("kml") << "kml" << "kml: No level has a position (X, Y and Z)";
    QTest::newRow("gpx") << "gpx" << "gpx: No level has a position (X, Y and Z)";
    QTest::newRow("bufr") << "bufr" << "bufr: The ascent has no levels";
  }
  void writerReasonsInOneLanguage() {
    QFETCH(QString, format);
    QFETCH(QString, english);
    // An ascent whose levels file holds its header alone.
    const QString name = ascentNames().last();
    const QString archive = env.Path(QStringLiteral("levelless/"));
    QDir().mkpath(archive + QStringLiteral("DATA/") + name.left(4));
    const QString file = archive + QStringLiteral("RESULT/") + name.left(4) + QLatin1Char('/') + name + QStringLiteral(".EDT");
    QFile source(edt(name));
    QVERIFY(source.open(QIODevice::ReadOnly));
    env.Write(QStringLiteral("levelless/RESULT/") + name.left(4) + QLatin1Char('/') + name + QStringLiteral(".EDT"),
              source.read(EdtHeaderSize));
    const QStringList args{QStringLiteral("--quiet"), QStringLiteral("--archive"), archive, QStringLiteral("--format"), format,
                           QStringLiteral("--out"), env.Path(QStringLiteral("levelless-out")), file};
    const Run inEnglish = runProgram(args, placed);
    QCOMPARE(inEnglish.code, 1);
    QCOMPARE(QString::fromUtf8(inEnglish.err).trimmed(), name + QStringLiteral(": ") + english);
    const Run inRussian = runProgram(args, placed, QStringLiteral("ru_RU.UTF-8"));
    QCOMPARE(inRussian.code, 1);
    QString line = QString::fromUtf8(inRussian.err).trimmed();
    QVERIFY2(line.startsWith(name + QStringLiteral(": ") + format + QStringLiteral(": ")), qPrintable(line));
    line.remove(QRegularExpression(QStringLiteral("\\b(kml|gpx|bufr|BUFR|X|Y|Z)\\b")));
    QVERIFY2(!line.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(line));
  }

  // The tables without a position: the keys are named once per run, those
  // written but unusable with what is wrong with them.
  void tablesSayWhenTheKeysAreUnusable() {
    const QString typo = config(QStringLiteral("typo"), "[STATION]\r\nINDEX=26063\r\nLATITUDE=52 13\r\nLONGITUDE=20.9\r\n"
                                                        "ELEVATION=142\r\n");
    const QStringList args{QStringLiteral("--archive"), root, QStringLiteral("--format"), QStringLiteral("csv,json"),
                           QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--out"),
                           env.Path(QStringLiteral("notes"))};
    const Run told = runProgram(args, typo);
    QCOMPARE(told.code, 0);
    const QStringList lines = QString::fromUtf8(told.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.filter(QStringLiteral("latitude and longitude are left out")).size(), 1);
    QVERIFY2(lines.join(QLatin1Char('\n')).contains(QStringLiteral("LATITUDE \"52 13\" is not a decimal number")),
             told.err.constData());
    QCOMPARE(lines.size(), ascentNames().size() + 1);  // the progress lines and the note

    const Run quiet = runProgram(QStringList(args) << QStringLiteral("--quiet"), typo);
    QCOMPARE(quiet.code, 0);
    QCOMPARE(quiet.err, QByteArray());
    const Run unset = runProgram(args, unplaced);
    QCOMPARE(unset.code, 0);
    const QStringList unsetLines = QString::fromUtf8(unset.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(unsetLines.filter(QStringLiteral("LATITUDE, LONGITUDE and ELEVATION are not set")).size(), 1);
  }

  void cleanupTestCase() { QCOMPARE(fileHashes(root), before); }
};

QTEST_GUILESS_MAIN(TestGeoExport)
#include "tst_geoexport.moc"
