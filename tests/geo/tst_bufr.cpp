// SPDX-License-Identifier: GPL-3.0-or-later
// The ascent as a BUFR high-resolution TEMP message, read back by ecCodes' own
// dump tool: every level's values within the template's precision, the
// significance flags, the station and the times; and the library loaded only by
// the first message.

#include "GeoFixture.h"
#include "core/analysis/SoundingAnalysis.h"
#include "core/geo/BufrWriter.h"
#include "tools/demo/DemoModel.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace geo;

namespace {

QDateTime launchTime() { return QDateTime(QDate(2026, 12, 31), QTime(23, 4, 30), Qt::UTC); }

BufrSounding sounding(const std::vector<SoundingLevel>& levels) {
  BufrSounding s;
  s.stationIndex = 23456;
  s.station = fixture::station();
  s.launch = launchTime();
  s.levels = levels;
  return s;
}

bool eccodesMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libeccodes");
}

// The message's values by key, as bufr_dump prints them: "key" for the header
// and the station, "#n#key" for the n-th occurrence of a key in the data.
class Dump {
 public:
  bool read(const QByteArray& message, QString* error) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("ascent.bufr")));
    if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size()) return false;
    file.close();
    QProcess dump;
    dump.start(QStringLiteral(QUORX_BUFR_DUMP), {QStringLiteral("-p"), file.fileName()});
    if (!dump.waitForFinished(60000) || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
      *error = QString::fromLocal8Bit(dump.readAllStandardError());
      return false;
    }
    for (const QByteArray& line : dump.readAllStandardOutput().split('\n')) {
      const qsizetype equals = line.indexOf('=');
      if (equals <= 0) continue;
      // A replication count is printed as an array: "{600}".
      QString value = QString::fromLatin1(line.mid(equals + 1)).trimmed();
      if (value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}'))) value = value.mid(1, value.size() - 2).trimmed();
      values_.insert(QString::fromLatin1(line.left(equals)).trimmed(), value);
    }
    return true;
  }
  bool has(const QString& key) const { return values_.contains(key); }
  QString text(const QString& key) const { return values_.value(key); }
  bool missing(const QString& key) const { return values_.value(key) == QLatin1String("MISSING"); }
  double number(const QString& key) const {
    bool ok = false;
    const double v = values_.value(key).toDouble(&ok);
    return ok ? v : NAN;
  }
  double level(size_t i, const char* key) const { return number(levelKey(i, key)); }
  bool missingAt(size_t i, const char* key) const { return missing(levelKey(i, key)); }

 private:
  static QString levelKey(size_t i, const char* key) {
    return QLatin1Char('#') + QString::number(i + 1) + QLatin1Char('#') + QString::fromLatin1(key);
  }
  QHash<QString, QString> values_;
};

// The sounding's message read back by the dump tool; why not, or nothing.
QString encodeAndDump(const BufrSounding& sounding, Dump& dump) {
  const Encoded message = bufrMessage(sounding);
  if (!message.ok()) return message.error;
  if (!message.bytes.startsWith("BUFR") || !message.bytes.endsWith("7777")) return QStringLiteral("not a BUFR message");
  QString error;
  if (!dump.read(message.bytes, &error)) return QStringLiteral("bufr_dump: ") + error;
  return {};
}

#define SKIP_WITHOUT_BUFR_DUMP()                      \
  if (!QFile::exists(QStringLiteral(QUORX_BUFR_DUMP))) \
  QSKIP("bufr_dump (libeccodes-tools) is not installed")

// Every level, in ascent order, within the precision the template carries: the
// first that differs, or nothing.
QString levelFault(const Dump& dump, const BufrSounding& s) {
  const std::vector<GeoPoint> points = geographicTrajectory(s.station, s.levels);
  if (dump.has(QStringLiteral("#%1#pressure").arg(s.levels.size() + 1))) return QStringLiteral("more levels");
  const auto near = [](double decoded, double value, double halfStep) {
    return std::fabs(decoded - value) <= halfStep * (1 + 1e-9);
  };
  for (size_t i = 0; i < s.levels.size(); ++i) {
    const SoundingLevel& l = s.levels[i];
    const auto fault = [&](const char* what) {
      return QStringLiteral("level %1: %2").arg(i).arg(QString::fromLatin1(what));
    };
    if (!near(dump.level(i, "timePeriod"), l.timeS, 0.5)) return fault("time");
    if (!near(dump.level(i, "pressure"), l.pressurePa, 0.5)) return fault("pressure");
    if (!near(dump.level(i, "nonCoordinateGeopotentialHeight"), l.heightGpm, 0.5)) return fault("height");
    if (!near(dump.level(i, "airTemperature"), l.temperatureC + 273.15, 0.005)) return fault("temperature");
    if (std::isnan(l.dewPointC) ? !dump.missingAt(i, "dewpointTemperature")
                                : !near(dump.level(i, "dewpointTemperature"), l.dewPointC + 273.15, 0.005))
      return fault("dew point");
    if (std::isnan(l.windSpeedMs)) {
      if (!dump.missingAt(i, "windDirection") || !dump.missingAt(i, "windSpeed")) return fault("no wind");
    } else if (!near(dump.level(i, "windDirection"), l.windDirectionDeg, 0.5) ||
               !near(dump.level(i, "windSpeed"), l.windSpeedMs, 0.05)) {
      return fault("wind");
    }
    if (!points[i].known()) {
      if (!dump.missingAt(i, "latitudeDisplacement") || !dump.missingAt(i, "longitudeDisplacement"))
        return fault("no position");
    } else if (!near(dump.level(i, "latitudeDisplacement"), points[i].latitudeDeg - s.station.latitudeDeg, 0.5e-5) ||
               !near(dump.level(i, "longitudeDisplacement"), points[i].longitudeDeg - s.station.longitudeDeg,
                     0.5e-5)) {
      return fault("displacement");
    }
    double flags = 0;
    if (l.marks & LevelMark::Surface) flags += 131072;     // bit 1 of 18
    if (l.marks & LevelMark::Tropopause) flags += 32768;   // bit 3
    if (l.marks & LevelMark::MaximumWind) flags += 16384;  // bit 4
    if (dump.level(i, "extendedVerticalSoundingSignificance") != flags) return fault("significance");
  }
  return {};
}

// The demo archive's ascent as the export gives it: pressure (hPa in the demo's
// spare field), dew points, tropopauses and the maximum wind from the analysis.
BufrSounding demoSounding() {
  const demo::DemoAscent ascent = demo::MakeAscent(launchTime(), 7);
  const analysis::Summary summary = analysis::analyse(ascent.Levels);
  BufrSounding s = sounding({});
  for (size_t i = 0; i < ascent.Levels.size(); ++i) {
    const tEdtLevel& e = ascent.Levels[i];
    SoundingLevel l;
    l.timeS = e.Time;
    l.eastM = e.X;
    l.northM = e.Y;
    l.altitudeM = e.Z;
    l.heightGpm = e.H;
    l.pressurePa = e.Spare4 * 100.0;
    l.temperatureC = e.T;
    l.dewPointC = i < summary.dewPointsC.size() ? summary.dewPointsC[i] : NAN;
    l.windDirectionDeg = e.WindDir;
    l.windSpeedMs = e.WindSpeed;
    s.levels.push_back(l);
  }
  s.levels.front().marks |= LevelMark::Surface;
  for (const analysis::Tropopause& t : summary.tropopauses) s.levels[size_t(t.level)].marks |= LevelMark::Tropopause;
  if (summary.maxWind) s.levels[size_t(summary.maxWind->level)].marks |= LevelMark::MaximumWind;
  return s;
}

}  // namespace

class BufrTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs first: nothing before the first message loads ecCodes.
  void loadedByTheFirstMessage() {
    QVERIFY(!eccodesMapped());
    // A refused message does not need the library either.
    BufrSounding unset = sounding(fixture::ascent(5).levels);
    unset.stationIndex = 0;
    QVERIFY(!bufrMessage(unset).ok());
    QVERIFY(!eccodesMapped());
    const Encoded message = bufrMessage(sounding(fixture::ascent(5).levels));
    QVERIFY2(message.ok(), qPrintable(message.error));
    QVERIFY(eccodesMapped());
  }

  void wmoStationNumbers_data() {
    QTest::addColumn<uint>("index");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("station");
    QTest::newRow("23456") << 23456u << 23 << 456;
    QTest::newRow("20000") << 20000u << 20 << 0;
    QTest::newRow("39999") << 39999u << 39 << 999;
    QTest::newRow("01001") << 1001u << 1 << 1;
    QTest::newRow("not set") << 0u << -1 << -1;
    QTest::newRow("six digits") << 100000u << -1 << -1;
  }
  void wmoStationNumbers() {
    QFETCH(uint, index);
    QFETCH(int, block);
    const std::optional<WmoStation> wmo = wmoStation(index);
    QCOMPARE(wmo.has_value(), block >= 0);
    if (wmo) {
      QCOMPARE(wmo->block, block);
      QTEST(wmo->station, "station");
    }
  }

  void decodedBack() {
    SKIP_WITHOUT_BUFR_DUMP();
    const fixture::Ascent a = fixture::ascent();
    BufrSounding s = sounding(a.levels);
    s.originatingCentre = 74;
    s.originatingSubCentre = 3;
    // A level that is both the tropopause and the maximum wind carries both flags.
    s.levels[400].marks = LevelMark::Tropopause | LevelMark::MaximumWind;
    Dump dump;
    const QString error = encodeAndDump(s, dump);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Section 1 and the identification.
    const std::vector<std::pair<const char*, double>> header = {
        {"edition", 4}, {"bufrHeaderCentre", 74}, {"bufrHeaderSubCentre", 3}, {"dataCategory", 2},
        {"internationalDataSubCategory", 4}, {"unexpandedDescriptors", 309057}, {"numberOfSubsets", 1},
        {"typicalYear", 2026}, {"typicalMonth", 12}, {"typicalDay", 31}, {"typicalHour", 23}, {"typicalMinute", 4},
        {"typicalSecond", 30}, {"blockNumber", 23}, {"stationNumber", 456}, {"timeSignificance", 18},
        {"year", 2026}, {"month", 12}, {"day", 31}, {"hour", 23}, {"minute", 4}, {"second", 30},
        {"latitude", fixture::station().latitudeDeg}, {"longitude", fixture::station().longitudeDeg},
        {"heightOfStationGroundAboveMeanSeaLevel", fixture::elevationM}, {"height", fixture::elevationM},
        {"extendedDelayedDescriptorReplicationFactor", double(a.levels.size())}};
    for (const auto& [key, value] : header)
      QVERIFY2(std::fabs(dump.number(QString::fromLatin1(key)) - value) < 1e-9,
               qPrintable(QString::fromLatin1(key) + QLatin1Char('=') + dump.text(QString::fromLatin1(key))));
    QCOMPARE(dump.text(QStringLiteral("wigosLocalIdentifierCharacter")), QStringLiteral("\"23456\""));
    QVERIFY(dump.missing(QStringLiteral("radiosondeType")));

    const QString fault = levelFault(dump, s);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(dump.level(0, "extendedVerticalSoundingSignificance"), 131072.0);
    QCOMPARE(dump.level(size_t(a.tropopause), "extendedVerticalSoundingSignificance"), 32768.0);
    QCOMPARE(dump.level(size_t(a.maximumWind), "extendedVerticalSoundingSignificance"), 16384.0);
    QCOMPARE(dump.level(400, "extendedVerticalSoundingSignificance"), 49152.0);
    // The drift reached the far levels: about 1° east at the burst.
    QVERIFY(dump.level(s.levels.size() - 1, "longitudeDisplacement") > 0.5);
  }

  void demoAscent() {
    SKIP_WITHOUT_BUFR_DUMP();
    const BufrSounding s = demoSounding();
    QVERIFY(s.levels.size() > 500);
    Dump dump;
    const QString error = encodeAndDump(s, dump);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(dump.number(QStringLiteral("blockNumber")), 23.0);
    QCOMPARE(dump.number(QStringLiteral("stationNumber")), 456.0);
    QCOMPARE(dump.number(QStringLiteral("typicalMinute")), 4.0);
    const QString fault = levelFault(dump, s);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    int tropopauses = 0, maximumWinds = 0;
    for (size_t i = 0; i < s.levels.size(); ++i) {
      const double flags = dump.level(i, "extendedVerticalSoundingSignificance");
      tropopauses += (long(flags) & 32768) != 0;
      maximumWinds += (long(flags) & 16384) != 0;
    }
    QVERIFY(tropopauses >= 1);
    QCOMPARE(maximumWinds, 1);
  }

  // The launch time in another zone is written as UTC.
  void launchInUtc() {
    SKIP_WITHOUT_BUFR_DUMP();
    BufrSounding s = sounding(fixture::ascent(3).levels);
    s.launch = QDateTime(QDate(2027, 1, 1), QTime(2, 30), QTimeZone(3 * 3600));
    Dump dump;
    const QString error = encodeAndDump(s, dump);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(dump.number(QStringLiteral("year")), 2026.0);
    QCOMPARE(dump.number(QStringLiteral("day")), 31.0);
    QCOMPARE(dump.number(QStringLiteral("hour")), 23.0);
    QCOMPARE(dump.number(QStringLiteral("typicalHour")), 23.0);
    QCOMPARE(dump.number(QStringLiteral("minute")), 30.0);
  }

  void refusals_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("problem");
    QTest::newRow("INDEX not set") << 0 << "INDEX";
    QTest::newRow("position not set") << 1 << "LATITUDE";
    QTest::newRow("no term") << 2 << "date and term";
    QTest::newRow("no levels") << 3 << "no levels";
    QTest::newRow("centre beyond two octets") << 4 << "[BUFR]";
    QTest::newRow("wind speed below zero") << 5 << "windSpeed";
    QTest::newRow("time beyond the template") << 6 << "timePeriod";
  }
  void refusals() {
    QFETCH(int, fault);
    BufrSounding s = sounding(fixture::ascent(10).levels);
    switch (fault) {
      case 0: s.stationIndex = 0; break;
      case 1: s.station = parseStationPosition(QString(), QStringLiteral("20"), QStringLiteral("100")); break;
      case 2: s.launch = QDateTime(); break;
      case 3: s.levels.clear(); break;
      case 4: s.originatingCentre = 70000; break;
      case 5: s.levels[4].windSpeedMs = -1; break;
      case 6: s.levels[9].timeS = 30000; break;
    }
    const Encoded message = bufrMessage(s);
    QVERIFY(!message.ok());
    QVERIFY(message.bytes.isEmpty());
    QFETCH(QString, problem);
    QVERIFY2(message.error.contains(problem), qPrintable(message.error));
    // A refused message leaves nothing behind for the next one.
    QVERIFY(bufrMessage(sounding(fixture::ascent(10).levels)).ok());
  }
};

QTEST_GUILESS_MAIN(BufrTest)
#include "tst_bufr.moc"
