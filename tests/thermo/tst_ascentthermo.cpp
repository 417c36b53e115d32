// SPDX-License-Identifier: GPL-3.0-or-later
// The thermodynamics of an ascent as the program computes it from the archive: the level
// records as levels, the settings that choose the surface pressure's source, the messages and
// their log lines, and the store of the surface pressures the user gave.

#include "core/data/errlog.h"
#include "core/thermo/AscentThermo.h"
#include "core/thermo/SurfacePressureStore.h"
#include "core/thermo/ThermoLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace thermo;

namespace {

constexpr float NaNf = std::numeric_limits<float>::quiet_NaN();

// An ascent of levels 50 m apart from 150 gpm, 6.5 K/km from 20 °C, 70 %, a westerly.
std::vector<tEdtLevel> records(int count) {
  std::vector<tEdtLevel> levels(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    tEdtLevel& l = levels[size_t(i)];
    l = {};
    l.Time = float(i * 10);
    l.H = float(150 + 50 * i);
    l.T = float(20 - 0.0065 * 50 * i);
    l.U = 70;
    l.WindDir = 270;
    l.WindSpeed = float(3 + 0.01 * i);
    l.Z = l.H;
  }
  return levels;
}

const QString protocol990 =
    QStringLiteral("АЭРОЛОГИЧЕСКАЯ СТАНЦИЯ\n Давление у земли: 990.0 гПа     Продолжительность: 90 мин\n");

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestAscentThermo : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
  }

  void recordsBecomeLevels_data() {
    QTest::addColumn<float>("humidity");
    QTest::addColumn<float>("direction");
    QTest::addColumn<float>("speed");
    QTest::addColumn<bool>("hasHumidity");
    QTest::addColumn<bool>("hasWind");
    QTest::newRow("measured") << 55.f << 270.f << 7.f << true << true;
    QTest::newRow("humidity zero") << 0.f << 270.f << 7.f << false << true;
    QTest::newRow("humidity negative") << -1.f << 270.f << 7.f << false << true;
    QTest::newRow("humidity not a number") << NaNf << 270.f << 7.f << false << true;
    QTest::newRow("no wind: both zero") << 55.f << 0.f << 0.f << true << false;
    QTest::newRow("no wind: speed zero") << 55.f << 90.f << 0.f << true << false;
    QTest::newRow("wind not a number") << 55.f << NaNf << 7.f << true << false;
  }
  void recordsBecomeLevels() {
    QFETCH(float, humidity);
    QFETCH(float, direction);
    QFETCH(float, speed);
    QFETCH(bool, hasHumidity);
    QFETCH(bool, hasWind);
    std::vector<tEdtLevel> r = records(2);
    r[1].U = humidity;
    r[1].WindDir = direction;
    r[1].WindSpeed = speed;
    const std::vector<Level> levels = levelsOfRecords(r.data(), int(r.size()));
    QCOMPARE(levels.size(), size_t(2));
    const Level& l = levels[1];
    QCOMPARE(l.timeS, double(r[1].Time));
    QCOMPARE(l.heightGpm, double(r[1].H));
    QCOMPARE(l.temperatureC, double(r[1].T));
    QCOMPARE(std::isfinite(l.humidityPct), hasHumidity);
    if (hasHumidity) QCOMPARE(l.humidityPct, double(humidity));
    QCOMPARE(std::isfinite(l.windDirDeg) && std::isfinite(l.windSpeedMs), hasWind);
    QVERIFY(!std::isfinite(l.windDirDeg) == !std::isfinite(l.windSpeedMs));
    // The level below is untouched by its neighbour's gaps.
    QCOMPARE(levels[0].humidityPct, 70.0);
    QCOMPARE(levels[0].windDirDeg, 270.0);
  }

  // The float at offset 4 is the levels' pressure only where the setting says so; the protocol's
  // value is then the check beside it.
  void levelsOwnPressureOnlyWhenTheSettingSaysSo() {
    std::vector<tEdtLevel> r = records(200);
    const AscentThermodynamics fromProtocol = ascentThermodynamics(r, protocol990, ThermoSettings{}, std::nullopt);
    for (size_t i = 0; i < r.size(); ++i) r[i].Spare4 = float(fromProtocol.levelPressuresHpa[i] + 10);

    ThermoSettings off;
    const AscentThermodynamics a = ascentThermodynamics(r, protocol990, off, std::nullopt);
    QCOMPARE(a.surface.source, PressureSource::Protocol);
    QCOMPARE(a.surface.hpa, 990.0);
    QCOMPARE(a.levelPressuresHpa.front(), 990.0);
    QVERIFY(a.checkPressuresHpa.empty());

    ThermoSettings on;
    on.levelPressures = true;
    const AscentThermodynamics b = ascentThermodynamics(r, protocol990, on, std::nullopt);
    QCOMPARE(b.surface.source, PressureSource::Levels);
    QCOMPARE(b.surface.hpa, double(r.front().Spare4));
    for (size_t i = 0; i < r.size(); i += 17) QCOMPARE(b.levelPressuresHpa[i], double(r[i].Spare4));
    QCOMPARE(b.checkPressuresHpa.size(), r.size());
    QCOMPARE(b.checkPressuresHpa.front(), 990.0);
    QVERIFY(b.messages.isEmpty());

    // A station that writes nothing there: every value is unusable, said once, and the protocol
    // is the source again.
    for (tEdtLevel& l : r) l.Spare4 = 0;
    const AscentThermodynamics c = ascentThermodynamics(r, protocol990, on, std::nullopt);
    QCOMPARE(c.surface.source, PressureSource::Protocol);
    QCOMPARE(c.levelPressuresHpa, fromProtocol.levelPressuresHpa);
    QCOMPARE(c.messages.size(), 1);
    QVERIFY(c.messages.front().contains(QStringLiteral("Давление в уровнях: 200 знач.")));
  }

  void sourcesInOrder_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<double>("user");  // 0: none
    QTest::addColumn<int>("source");
    QTest::addColumn<double>("hpa");
    QTest::newRow("user first") << DefaultProtocolPressurePattern << protocol990 << 950.0 << int(PressureSource::User)
                                << 950.0;
    QTest::newRow("protocol") << DefaultProtocolPressurePattern << protocol990 << 0.0 << int(PressureSource::Protocol)
                              << 990.0;
    QTest::newRow("a station's own pattern") << QStringLiteral("QFE\\s+(\\d+)") << QStringLiteral("QFE 1004\n") << 0.0
                                             << int(PressureSource::Protocol) << 1004.0;
    // The standard atmosphere at the first level's height (150 gpm).
    QTest::newRow("empty pattern: no protocol")
        << QString() << protocol990 << 0.0 << int(PressureSource::StandardAtmosphere) << 995.36;
    QTest::newRow("no protocol") << DefaultProtocolPressurePattern << QString() << 0.0
                                 << int(PressureSource::StandardAtmosphere) << 995.36;
  }
  void sourcesInOrder() {
    QFETCH(QString, pattern);
    QFETCH(QString, protocol);
    QFETCH(double, user);
    QFETCH(int, source);
    QFETCH(double, hpa);
    ThermoSettings settings;
    settings.protocolPattern = pattern;
    const AscentThermodynamics t =
        ascentThermodynamics(records(100), protocol, settings, user > 0 ? std::optional<double>(user) : std::nullopt);
    QCOMPARE(int(t.surface.source), source);
    QVERIFY2(std::abs(t.surface.hpa - hpa) < 0.05, qPrintable(QString::number(t.surface.hpa)));
    QCOMPARE(t.levelPressuresHpa.front(), t.surface.hpa);
  }

  void noLevels() {
    const AscentThermodynamics t = ascentThermodynamics(nullptr, 0, protocol990, ThermoSettings{}, std::nullopt);
    QVERIFY(t.levelPressuresHpa.empty());
    QVERIFY(t.profile.empty());
    QVERIFY(!t.indices.surfaceBased.capeJKg);
    QVERIFY(!t.indices.kIndexC);
  }

  // The messages go to the log once per ascent, however often the ascent is computed again.
  void messagesAreLoggedOnce() {
    const QString log = dir.filePath(QStringLiteral("test.LOG"));
    SetLogPath(log);
    ClearLog();
    const QString bad = QStringLiteral("Давление у земли: 300 гПа\n");
    const AscentThermodynamics t = ascentThermodynamics(records(50), bad, ThermoSettings{}, std::nullopt);
    QCOMPARE(t.messages.size(), 1);
    QVERIFY(t.surface.messages.isEmpty());
    QCOMPARE(t.surface.source, PressureSource::StandardAtmosphere);
    ThermoLog thermoLog;
    QCOMPARE(thermoLog.log(QStringLiteral("26030312"), t.messages), 1);
    QCOMPARE(thermoLog.log(QStringLiteral("26030312"), t.messages), 0);
    QCOMPARE(thermoLog.log(QStringLiteral("26030400"), t.messages), 1);
    const QStringList lines = QString::fromUtf8(readFile(log)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("26030312: ")));
    QVERIFY(lines[1].startsWith(QStringLiteral("26030400: ")));
    SetLogPath(QString());
  }

  void fieldText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("hpa");  // 0: no value
    QTest::newRow("empty") << QString() << true << 0.0;
    QTest::newRow("blank") << QStringLiteral("  ") << true << 0.0;
    QTest::newRow("point") << QStringLiteral("1002.5") << true << 1002.5;
    QTest::newRow("comma") << QStringLiteral(" 1002,5 ") << true << 1002.5;
    QTest::newRow("lowest") << QStringLiteral("500") << true << 500.0;
    QTest::newRow("highest") << QStringLiteral("1100") << true << 1100.0;
    QTest::newRow("too low") << QStringLiteral("499.9") << false << 0.0;
    QTest::newRow("too high") << QStringLiteral("1100.1") << false << 0.0;
    QTest::newRow("mm of mercury are no hPa") << QStringLiteral("750 мм") << false << 0.0;
    QTest::newRow("word") << QStringLiteral("abc") << false << 0.0;
    QTest::newRow("not a number") << QStringLiteral("nan") << false << 0.0;
    QTest::newRow("infinite") << QStringLiteral("inf") << false << 0.0;
  }
  void fieldText() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, hpa);
    const SurfacePressureInput input = parseSurfacePressure(text);
    QCOMPARE(input.ok, ok);
    QCOMPARE(input.reason.isEmpty(), ok);
    QCOMPARE(input.hpa.has_value(), hpa > 0);
    if (input.hpa) QCOMPARE(*input.hpa, hpa);
  }

  void storeKeepsRemovesAndRefuses() {
    const QString path = SurfacePressureStore::defaultPath();
    QCOMPARE(path, dir.filePath(QStringLiteral("data/quorx-archive/surface-pressure.json")));
    QVERIFY(!QFileInfo::exists(path));
    SurfacePressureStore store;
    QVERIFY(!store.value(QStringLiteral("26030312")));
    // Removing what is not there changes nothing and makes no file.
    QVERIFY(store.setText(QStringLiteral("26030312"), QString()));
    QVERIFY(!QFileInfo::exists(path));

    QString reason;
    QVERIFY2(store.setText(QStringLiteral("26030312"), QStringLiteral("1002,5"), &reason), qPrintable(reason));
    QVERIFY(store.setValue(QStringLiteral("26030400"), 987.0));
    // A store made afresh (as another process would) reads the same.
    QCOMPARE(SurfacePressureStore().value(QStringLiteral("26030312")), std::optional<double>(1002.5));
    QCOMPARE(SurfacePressureStore().value(QStringLiteral("26030400")), std::optional<double>(987.0));
    QVERIFY(!SurfacePressureStore().value(QStringLiteral("26030500")));
    // Nothing but the file in its folder: no temporary left.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("surface-pressure.json")});

    // Refused values leave the file as it was.
    const QByteArray before = readFile(path);
    QVERIFY(!store.setText(QStringLiteral("26030312"), QStringLiteral("abc"), &reason));
    QVERIFY(reason.contains(QStringLiteral("abc")));
    QVERIFY(!store.setValue(QStringLiteral("26030312"), 1500.0, &reason));
    QVERIFY(!store.setValue(QString(), 1000.0, &reason));
    QCOMPARE(readFile(path), before);
    QCOMPARE(store.value(QStringLiteral("26030312")), std::optional<double>(1002.5));

    // An empty field removes the ascent's value and keeps the others'.
    QVERIFY(store.setText(QStringLiteral("26030312"), QStringLiteral(" ")));
    QVERIFY(!SurfacePressureStore().value(QStringLiteral("26030312")));
    QCOMPARE(SurfacePressureStore().value(QStringLiteral("26030400")), std::optional<double>(987.0));
    QVERIFY(store.remove(QStringLiteral("26030400")));
    QVERIFY(!store.value(QStringLiteral("26030400")));
  }

  // A file that is not the store's is never written over: the other ascents' values would go.
  void damagedStoreIsLeftAlone_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not JSON") << QByteArray("26030312=1000\n");
    QTest::newRow("an array") << QByteArray("[1000]");
    QTest::newRow("cut short") << QByteArray("{\"26030312\": 100");
  }
  void damagedStoreIsLeftAlone() {
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath(QStringLiteral("damaged/surface-pressure.json"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    SurfacePressureStore store(path);
    QVERIFY(!store.value(QStringLiteral("26030312")));
    QString reason;
    QVERIFY(!store.setValue(QStringLiteral("26030312"), 1000.0, &reason));
    QVERIFY(reason.contains(path));
    QCOMPARE(readFile(path), bytes);
  }

  void valueOutOfRangeInTheFileIsNone() {
    const QString path = dir.filePath(QStringLiteral("edited/surface-pressure.json"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{\"26030312\": 5000, \"26030400\": \"1000\", \"26030500\": 1001}");
    f.close();
    SurfacePressureStore store(path);
    QVERIFY(!store.value(QStringLiteral("26030312")));
    QVERIFY(!store.value(QStringLiteral("26030400")));
    QCOMPARE(store.value(QStringLiteral("26030500")), std::optional<double>(1001.0));
  }

  void defaultFolderWithoutXdgDataHome() {
    const QByteArray kept = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "relative/folder");
    QCOMPARE(SurfacePressureStore::defaultPath(),
             QDir::homePath() + QStringLiteral("/.local/share/quorx-archive/surface-pressure.json"));
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(SurfacePressureStore::defaultPath(),
             QDir::homePath() + QStringLiteral("/.local/share/quorx-archive/surface-pressure.json"));
    qputenv("XDG_DATA_HOME", kept);
  }
};

QTEST_GUILESS_MAIN(TestAscentThermo)
#include "tst_ascentthermo.moc"
