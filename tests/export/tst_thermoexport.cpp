// SPDX-License-Identifier: GPL-3.0-or-later
// The ascent's thermodynamics in the command-line export: the levels' pressure in levels.csv
// and netCDF, the summary's "thermodynamics" object, the indices in netCDF, the settings that
// choose the surface pressure's source, --surface-pressure and the value kept for an ascent.
// The program runs as a process on a small archive made here; the files are read back by
// Python's csv module, a JSON parser, ncdump and the netCDF4 binding, and the archive is proven
// untouched.

#include "core/data/arcdata.h"
#include "core/data/records.h"
#include "core/thermo/AscentThermo.h"
#include "core/thermo/SurfacePressureStore.h"
#include "tests/common/TestEnv.h"
#include "tools/demo/DemoModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Run {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

// The program's run with English messages; the settings and data folders are the test's.
Run runProgram(const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_MESSAGES", "LANG"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(QUORX_PROGRAM), QStringList{QStringLiteral("export"), QStringLiteral("--quiet")} + args);
  if (!p.waitForFinished(240000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
          p.readAllStandardError()};
}

QString python() { return QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")}); }

// What a Python script prints as JSON for its arguments.
QJsonDocument pythonJson(const QString& script, const QStringList& args) {
  QProcess p;
  p.start(python(), QStringList{QStringLiteral("-c"), script} + args);
  p.waitForFinished(120000);
  const QJsonDocument d = QJsonDocument::fromJson(p.readAllStandardOutput());
  if (d.isNull()) qWarning("%s", p.readAllStandardError().constData());
  return d;
}

QList<QStringList> csvRows(const QString& path) {
  const QJsonDocument d = pythonJson(QStringLiteral("import csv, json, sys\n"
                                                    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                                    "    print(json.dumps(list(csv.reader(f))))\n"),
                                     {path});
  QList<QStringList> rows;
  for (const QJsonValue& row : d.array()) {
    QStringList fields;
    for (const QJsonValue& f : row.toArray()) fields << f.toString();
    rows << fields;
  }
  return rows;
}

const QStringList thermodynamicsKeys = {"surface_pressure_hpa", "surface_pressure_source",
                                        "lcl_pressure_hpa",     "lcl_height_gpm",
                                        "lfc_pressure_hpa",     "el_pressure_hpa",
                                        "sbcape_j_kg",          "sbcin_j_kg",
                                        "mlcape_j_kg",          "mlcin_j_kg",
                                        "mucape_j_kg",          "lifted_index_c",
                                        "showalter_index_c",    "k_index_c",
                                        "total_totals_c",       "precipitable_water_mm",
                                        "freezing_level_gpm",   "bulk_shear_0_6km_ms"};

// The values the object should hold, key by key, from the library.
QMap<QString, std::optional<double>> expectedValues(const thermo::Thermodynamics& t) {
  const thermo::StabilityIndices& i = t.indices;
  const thermo::ParcelIndices& sb = i.surfaceBased;
  return {{"surface_pressure_hpa", t.surface.hpa},
          {"lcl_pressure_hpa", sb.lclPressureHpa},
          {"lcl_height_gpm", sb.lclHeightGpm},
          {"lfc_pressure_hpa", sb.lfcPressureHpa},
          {"el_pressure_hpa", sb.elPressureHpa},
          {"sbcape_j_kg", sb.capeJKg},
          {"sbcin_j_kg", sb.cinJKg},
          {"mlcape_j_kg", i.mixedLayer.capeJKg},
          {"mlcin_j_kg", i.mixedLayer.cinJKg},
          {"mucape_j_kg", i.mostUnstable.capeJKg},
          {"lifted_index_c", i.liftedIndexC},
          {"showalter_index_c", i.showalterIndexC},
          {"k_index_c", i.kIndexC},
          {"total_totals_c", i.totalTotalsC},
          {"precipitable_water_mm", i.precipitableWaterMm},
          {"freezing_level_gpm", i.freezingLevelGpm},
          {"bulk_shear_0_6km_ms", i.bulkShear06Ms}};
}

bool sameFloat(const QJsonValue& v, double expected) { return v.isDouble() && float(v.toDouble()) == float(expected); }

// The fixture's ascents: one name each, what its protocol says, what its levels are made of.
const QString fullName = QStringLiteral("26030312");     // a whole ascent, protocol 1002.5 hPa
const QString shortName = QStringLiteral("26030400");    // ends near 3 km, protocol without a pressure
const QString dryName = QStringLiteral("26030412");      // no humidity
const QString ownName = QStringLiteral("26030500");      // the levels carry their pressure at offset 4
const QString patternName = QStringLiteral("26030512");  // a station's own protocol line

QByteArray protocol(const QString& pressureLine) {
  return ToWindows1251(QStringLiteral("   АЭРОЛОГИЧЕСКАЯ СТАНЦИЯ\r\n") + pressureLine +
                       QStringLiteral("\r\n Продолжительность: 120 мин\r\n"));
}

}  // namespace

class TestThermoExport : public QObject {
  Q_OBJECT

  TestEnv env;
  QString root;
  QByteArray archiveSum;
  QMap<QString, std::vector<tEdtLevel>> levels;

  QString edt(const QString& name) const {
    return root + QStringLiteral("RESULT/2603/") + name + QStringLiteral(".EDT");
  }
  QString res(const QString& name) const {
    return root + QStringLiteral("RESULT/2603/") + name + QStringLiteral(".RES");
  }
  QString outDir(const QString& run) const { return env.Path(QStringLiteral("out-") + run + QLatin1Char('/')); }
  QJsonObject thermodynamicsOf(const QString& run, const QString& name) const {
    return QJsonDocument::fromJson(ReadAll(outDir(run) + name + QStringLiteral(".json")))
        .object()[QStringLiteral("thermodynamics")]
        .toObject();
  }
  thermo::AscentThermodynamics expected(const QString& name, const thermo::ThermoSettings& settings = {},
                                        std::optional<double> user = std::nullopt) const {
    return thermo::ascentThermodynamics(levels[name], FromWindows1251(ReadAll(res(name))), settings, user);
  }
  Run exportAscents(const QString& run, const QStringList& names, const QStringList& options = {}) const {
    QStringList args{QStringLiteral("--format"), QStringLiteral("csv,json,nc"), QStringLiteral("--out"), outDir(run)};
    args << options;
    for (const QString& n : names) args << edt(n);
    return runProgram(args);
  }
  void writeAscent(const QString& name, const std::vector<tEdtLevel>& l, const QByteArray& protocolBytes) {
    QVERIFY(QDir().mkpath(root + QStringLiteral("RESULT/2603")));
    QVERIFY(demo::WriteEdt(edt(name), l));
    QFile f(res(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(protocolBytes);
    levels[name] = l;
  }

 private slots:
  void initTestCase() {
    QVERIFY(!python().isEmpty());
    qputenv("XDG_DATA_HOME", QFile::encodeName(env.Path(QStringLiteral("data"))));
    root = env.Path(QStringLiteral("arc/"));
    const QDateTime term(QDate(2026, 3, 3), QTime(12, 0));
    // The demo writes its own pressure at offset 4; these ascents' files carry none there.
    std::vector<tEdtLevel> whole = demo::MakeAscent(term, 7).Levels;
    for (tEdtLevel& l : whole) l.Spare4 = 0;
    writeAscent(fullName, whole, protocol(QStringLiteral(" Давление у земли: 1002.5 гПа")));
    std::vector<tEdtLevel> low;
    for (const tEdtLevel& l : whole)
      if (l.H < 3000) low.push_back(l);
    writeAscent(shortName, low, protocol(QStringLiteral(" Облачность: 8/8")));
    std::vector<tEdtLevel> dry = whole;
    for (tEdtLevel& l : dry) l.U = 0;
    writeAscent(dryName, dry, protocol(QStringLiteral(" Давление у земли: 1002.5 гПа")));
    // The levels' own pressure: what 985 hPa at the ground gives, written where the station's
    // software would write it.
    std::vector<tEdtLevel> own = whole;
    const thermo::AscentThermodynamics at985 =
        thermo::ascentThermodynamics(own, QString(), thermo::ThermoSettings{}, 985.0);
    for (size_t i = 0; i < own.size(); ++i) own[i].Spare4 = float(at985.levelPressuresHpa[i]);
    writeAscent(ownName, own, protocol(QStringLiteral(" Давление у земли: 1002.5 гПа")));
    writeAscent(patternName, whole, protocol(QStringLiteral(" QFE 1007 hPa")));
    archiveSum = TreeChecksum(root);

    const Run r = exportAscents(QStringLiteral("plain"), {fullName, shortName, dryName, ownName, patternName});
    QVERIFY2(r.code == 0, r.err.constData());
  }

  // pressure_hpa comes after the columns that were there, each level's pressure as the library
  // computes it from the protocol's surface pressure.
  void levelsCsvHasThePressure() {
    const QList<QStringList> rows = csvRows(outDir(QStringLiteral("plain")) + fullName + QStringLiteral(".levels.csv"));
    const std::vector<tEdtLevel>& l = levels[fullName];
    QCOMPARE(rows.size(), qsizetype(l.size() + 1));
    QCOMPARE(rows[0].join(QLatin1Char(',')),
             QStringLiteral("time_s,height_gpm,temperature_c,humidity_pct,dew_point_c,wind_direction_deg,"
                            "wind_speed_ms,x_m,y_m,z_m,flags,ascent,time_utc,pressure_hpa,latitude_deg,longitude_deg"));
    const int column = int(rows[0].indexOf(QStringLiteral("pressure_hpa")));
    const thermo::AscentThermodynamics t = expected(fullName);
    QCOMPARE(rows[1][column].toDouble(), 1002.5);
    double last = 2000;
    for (size_t i = 0; i < l.size(); ++i) {
      const QStringList& f = rows[qsizetype(i + 1)];
      QCOMPARE(f.size(), rows[0].size());
      bool ok = false;
      const float p = f[column].toFloat(&ok);
      QVERIFY(ok);
      QCOMPARE(p, float(t.levelPressuresHpa[i]));
      QVERIFY(p <= last);
      last = p;
    }
    // The demo ascent reaches the stratosphere: below 100 hPa at its top.
    QVERIFY(last < 100);
  }

  void jsonHasEveryKey_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source");
    QTest::newRow("whole ascent") << fullName << QStringLiteral("protocol");
    QTest::newRow("ends below 500 hPa") << shortName << QStringLiteral("standard_atmosphere");
    QTest::newRow("no humidity") << dryName << QStringLiteral("protocol");
    QTest::newRow("own pressure not asked for") << ownName << QStringLiteral("protocol");
    QTest::newRow("pattern not set") << patternName << QStringLiteral("standard_atmosphere");
  }
  void jsonHasEveryKey() {
    QFETCH(QString, name);
    QFETCH(QString, source);
    const QJsonObject o = thermodynamicsOf(QStringLiteral("plain"), name);
    QStringList keys = o.keys();
    QStringList wanted = thermodynamicsKeys;
    keys.sort();
    wanted.sort();
    QCOMPARE(keys, wanted);
    QCOMPARE(o[QStringLiteral("surface_pressure_source")].toString(), source);
    // The numbers print as the rest of the summary prints them: the shortest text of the float,
    // "1002.5", not the double the float widens to.
    const QByteArray text = ReadAll(outDir(QStringLiteral("plain")) + name + QStringLiteral(".json"));
    if (source == QStringLiteral("protocol"))
      QVERIFY2(text.contains("\"surface_pressure_hpa\": 1002.5,"), text.constData());
    const QRegularExpression widened(QStringLiteral("\\d\\.\\d{10,}"));
    QVERIFY2(!widened.match(QString::fromUtf8(text)).hasMatch(),
             qPrintable(widened.match(QString::fromUtf8(text)).captured()));
    const thermo::AscentThermodynamics t = expected(name);
    const QMap<QString, std::optional<double>> values = expectedValues(t);
    for (auto it = values.begin(); it != values.end(); ++it) {
      const QJsonValue v = o[it.key()];
      if (!it.value()) {
        QVERIFY2(v.isNull(), qPrintable(it.key()));
      } else {
        QVERIFY2(sameFloat(v, *it.value()),
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(it.key()).arg(v.toDouble()).arg(*it.value())));
      }
    }
  }

  // What is undefined is null, never 0: an ascent that ends below 500 hPa has none of the
  // indices that need 500 hPa, one without humidity none that needs a dew point.
  void undefinedIsNull_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("nulls");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("ends below 500 hPa") << shortName
                                        << QStringList{"lifted_index_c", "showalter_index_c", "k_index_c",
                                                       "total_totals_c", "bulk_shear_0_6km_ms"}
                                        << QStringList{"surface_pressure_hpa", "lcl_pressure_hpa",
                                                       "precipitable_water_mm"};
    QTest::newRow("no humidity") << dryName
                                 << QStringList{"lcl_pressure_hpa", "lcl_height_gpm",       "lfc_pressure_hpa",
                                                "el_pressure_hpa",  "sbcape_j_kg",          "sbcin_j_kg",
                                                "mlcape_j_kg",      "mlcin_j_kg",           "mucape_j_kg",
                                                "lifted_index_c",   "showalter_index_c",    "k_index_c",
                                                "total_totals_c",   "precipitable_water_mm"}
                                 << QStringList{"surface_pressure_hpa", "freezing_level_gpm", "bulk_shear_0_6km_ms"};
    QTest::newRow("whole ascent") << fullName << QStringList{}
                                  << QStringList{"surface_pressure_hpa", "lcl_pressure_hpa",
                                                 "lcl_height_gpm",       "sbcape_j_kg",
                                                 "sbcin_j_kg",           "mlcape_j_kg",
                                                 "mucape_j_kg",          "lifted_index_c",
                                                 "showalter_index_c",    "k_index_c",
                                                 "total_totals_c",       "precipitable_water_mm",
                                                 "bulk_shear_0_6km_ms"};
  }
  void undefinedIsNull() {
    QFETCH(QString, name);
    QFETCH(QStringList, nulls);
    QFETCH(QStringList, numbers);
    const QJsonObject o = thermodynamicsOf(QStringLiteral("plain"), name);
    for (const QString& key : nulls) QVERIFY2(o[key].isNull(), qPrintable(key));
    for (const QString& key : numbers) QVERIFY2(o[key].isDouble(), qPrintable(key));
  }

  void netcdfHasThePressureAndTheIndices() {
    const QString nc = outDir(QStringLiteral("plain")) + fullName + QStringLiteral(".nc");
    QProcess dump;
    dump.start(QStringLiteral("ncdump"), {QStringLiteral("-h"), nc});
    QVERIFY(dump.waitForFinished(60000));
    QCOMPARE(dump.exitCode(), 0);
    const QString header = QString::fromUtf8(dump.readAllStandardOutput());
    for (const char* line :
         {"float air_pressure(profile, level)", "air_pressure:units = \"hPa\"",
          "air_pressure:standard_name = \"air_pressure\"", "float sbcape(profile)", "sbcape:units = \"J kg-1\"",
          "float lifted_index(profile)", "float surface_air_pressure(profile)",
          "surface_air_pressure:standard_name = \"surface_air_pressure\"", "string surface_pressure_source(profile)"})
      QVERIFY2(header.contains(QLatin1String(line)), line);

    const QString script = QStringLiteral(
        "import sys, json, math, numpy, netCDF4\n"
        "r = {}\n"
        "for path in sys.argv[1:]:\n"
        "    d = netCDF4.Dataset(path)\n"
        "    one = lambda n: float(numpy.ma.filled(d.variables[n][0], numpy.nan))\n"
        "    nullable = lambda x: None if math.isnan(x) else x\n"
        "    r[path] = {'p': [nullable(float(v)) for v in numpy.ma.filled(d.variables['air_pressure'][0, :], "
        "numpy.nan)],\n"
        "               'source': str(d.variables['surface_pressure_source'][0]),\n"
        "               'surface': one('surface_air_pressure'),\n"
        "               'indices': {n: nullable(one(n)) for n in ['sbcape', 'lifted_index', 'k_index', 'total_totals', "
        "'precipitable_water', 'lcl_pressure']}}\n"
        "print(json.dumps(r))\n");
    const QString shortNc = outDir(QStringLiteral("plain")) + shortName + QStringLiteral(".nc");
    const QJsonObject r = pythonJson(script, {nc, shortNc}).object();
    QVERIFY(!r.isEmpty());

    const QJsonObject full = r[nc].toObject();
    const thermo::AscentThermodynamics t = expected(fullName);
    const QJsonArray p = full[QStringLiteral("p")].toArray();
    QCOMPARE(p.size(), qsizetype(t.levelPressuresHpa.size()));
    for (qsizetype i = 0; i < p.size(); ++i) QVERIFY(sameFloat(p[i], t.levelPressuresHpa[size_t(i)]));
    QCOMPARE(full[QStringLiteral("source")].toString(), QStringLiteral("protocol"));
    QCOMPARE(full[QStringLiteral("surface")].toDouble(), 1002.5);
    const QJsonObject fi = full[QStringLiteral("indices")].toObject();
    QVERIFY(sameFloat(fi[QStringLiteral("sbcape")], *t.indices.surfaceBased.capeJKg));
    QVERIFY(sameFloat(fi[QStringLiteral("k_index")], *t.indices.kIndexC));
    QVERIFY(sameFloat(fi[QStringLiteral("lcl_pressure")], *t.indices.surfaceBased.lclPressureHpa));

    // An undefined index is the fill value, not 0.
    const QJsonObject low = r[shortNc].toObject();
    QCOMPARE(low[QStringLiteral("source")].toString(), QStringLiteral("standard_atmosphere"));
    const QJsonObject li = low[QStringLiteral("indices")].toObject();
    for (const char* n : {"lifted_index", "k_index", "total_totals"}) QVERIFY2(li[QLatin1String(n)].isNull(), n);
    QVERIFY(li[QStringLiteral("precipitable_water")].isDouble());
  }

  // ARCHIVE.INI [Анализ]: the levels' own pressure, and a station's own protocol line.
  void settingsChooseTheSource() {
    env.WriteConfig(QStringLiteral("ARCHIVE.INI"),
                    ToWindows1251(QStringLiteral("[Анализ]\r\nДавление в уровнях=1\r\n"
                                                 "Давление=(?i)QFE\\s*(\\d{3,4})\\s*(hpa)?\r\n")));
    const auto removeSettings = qScopeGuard([this] { QFile::remove(env.ConfigDir() + QStringLiteral("ARCHIVE.INI")); });
    const Run r = exportAscents(QStringLiteral("settings"), {ownName, patternName, fullName});
    QVERIFY2(r.code == 0, r.err.constData());

    const QJsonObject own = thermodynamicsOf(QStringLiteral("settings"), ownName);
    QCOMPARE(own[QStringLiteral("surface_pressure_source")].toString(), QStringLiteral("levels"));
    QVERIFY(sameFloat(own[QStringLiteral("surface_pressure_hpa")], 985.0));
    const QList<QStringList> rows =
        csvRows(outDir(QStringLiteral("settings")) + ownName + QStringLiteral(".levels.csv"));
    const int column = int(rows[0].indexOf(QStringLiteral("pressure_hpa")));
    const std::vector<tEdtLevel>& l = levels[ownName];
    for (size_t i = 0; i < l.size(); i += 23) QCOMPARE(rows[qsizetype(i + 1)][column].toFloat(), l[i].Spare4);

    const QJsonObject pattern = thermodynamicsOf(QStringLiteral("settings"), patternName);
    QCOMPARE(pattern[QStringLiteral("surface_pressure_source")].toString(), QStringLiteral("protocol"));
    QCOMPARE(pattern[QStringLiteral("surface_pressure_hpa")].toDouble(), 1007.0);
    // The station's pattern does not read the usual line: the ascent falls back to the estimate.
    const QJsonObject full = thermodynamicsOf(QStringLiteral("settings"), fullName);
    QCOMPARE(full[QStringLiteral("surface_pressure_source")].toString(), QStringLiteral("standard_atmosphere"));
  }

  // The value on the command line comes first and changes the indices; the file of the run
  // without it stays as it was.
  void surfacePressureOptionChangesTheIndices() {
    const Run r = exportAscents(QStringLiteral("option"), {fullName},
                                {QStringLiteral("--surface-pressure"), QStringLiteral("960")});
    QVERIFY2(r.code == 0, r.err.constData());
    const QJsonObject o = thermodynamicsOf(QStringLiteral("option"), fullName);
    QCOMPARE(o[QStringLiteral("surface_pressure_source")].toString(), QStringLiteral("user"));
    QCOMPARE(o[QStringLiteral("surface_pressure_hpa")].toDouble(), 960.0);
    const QJsonObject plain = thermodynamicsOf(QStringLiteral("plain"), fullName);
    for (const char* key : {"lcl_pressure_hpa", "lifted_index_c", "k_index_c", "precipitable_water_mm"})
      QVERIFY2(o[QLatin1String(key)].toDouble() != plain[QLatin1String(key)].toDouble(),
               qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(key)).arg(o[QLatin1String(key)].toDouble())));
    const QMap<QString, std::optional<double>> values = expectedValues(expected(fullName, {}, 960.0));
    for (auto it = values.begin(); it != values.end(); ++it)
      QVERIFY2(it.value() ? sameFloat(o[it.key()], *it.value()) : o[it.key()].isNull(), qPrintable(it.key()));
    const QList<QStringList> rows =
        csvRows(outDir(QStringLiteral("option")) + fullName + QStringLiteral(".levels.csv"));
    QCOMPARE(rows[1][int(rows[0].indexOf(QStringLiteral("pressure_hpa")))].toDouble(), 960.0);
    // Nothing was kept by the option.
    QVERIFY(!thermo::SurfacePressureStore().value(fullName));
  }

  void surfacePressureOptionRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString value = QStringLiteral("960");
    QTest::newRow("two files") << QStringList{QStringLiteral("--surface-pressure"), value, edt(fullName), edt(dryName)}
                               << QStringLiteral("one ascent file");
    QTest::newRow("a range") << QStringList{QStringLiteral("--surface-pressure"),
                                            value,
                                            QStringLiteral("--archive"),
                                            root,
                                            QStringLiteral("--from"),
                                            QStringLiteral("26030312"),
                                            QStringLiteral("--to"),
                                            QStringLiteral("26030312")}
                             << QStringLiteral("one ascent file");
    QTest::newRow("the whole archive") << QStringList{QStringLiteral("--surface-pressure"), value,
                                                      QStringLiteral("--archive"), root}
                                       << QStringLiteral("one ascent file");
    QTest::newRow("out of range") << QStringList{QStringLiteral("--surface-pressure"), QStringLiteral("300"),
                                                 edt(fullName)}
                                  << QStringLiteral("bad surface pressure: 300");
    QTest::newRow("no number") << QStringList{QStringLiteral("--surface-pressure"), QStringLiteral("high"),
                                              edt(fullName)}
                               << QStringLiteral("bad surface pressure: high");
    QTest::newRow("empty") << QStringList{QStringLiteral("--surface-pressure"), QString(), edt(fullName)}
                           << QStringLiteral("bad surface pressure");
  }
  void surfacePressureOptionRefused() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString out = outDir(QStringLiteral("refused"));
    const Run r = runProgram(
        QStringList{QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--out"), out} + args);
    QCOMPARE(r.code, 2);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    QVERIFY(!QFileInfo::exists(out + fullName + QStringLiteral(".json")));
  }

  // The value kept for an ascent (as the window keeps it) is used by the next process, and
  // removing it by an empty field brings the protocol's back; nothing of it lies in the archive.
  void keptValueIsUsedUntilRemoved() {
    thermo::SurfacePressureStore store;
    QVERIFY(store.setText(fullName, QStringLiteral("975,5")));
    QVERIFY(store.path().startsWith(env.Path(QStringLiteral("data/quorx-archive/"))));
    Run r = exportAscents(QStringLiteral("kept"), {fullName});
    QVERIFY2(r.code == 0, r.err.constData());
    QJsonObject o = thermodynamicsOf(QStringLiteral("kept"), fullName);
    QCOMPARE(o[QStringLiteral("surface_pressure_source")].toString(), QStringLiteral("user"));
    QCOMPARE(o[QStringLiteral("surface_pressure_hpa")].toDouble(), 975.5);
    // The option still comes before it.
    r = exportAscents(QStringLiteral("kept-option"), {fullName},
                      {QStringLiteral("--surface-pressure"), QStringLiteral("990")});
    QCOMPARE(
        thermodynamicsOf(QStringLiteral("kept-option"), fullName)[QStringLiteral("surface_pressure_hpa")].toDouble(),
        990.0);
    // Other ascents keep their own source.
    r = exportAscents(QStringLiteral("kept-other"), {dryName});
    QCOMPARE(
        thermodynamicsOf(QStringLiteral("kept-other"), dryName)[QStringLiteral("surface_pressure_source")].toString(),
        QStringLiteral("protocol"));

    QVERIFY(store.setText(fullName, QString()));
    r = exportAscents(QStringLiteral("removed"), {fullName});
    QVERIFY2(r.code == 0, r.err.constData());
    o = thermodynamicsOf(QStringLiteral("removed"), fullName);
    QCOMPARE(o[QStringLiteral("surface_pressure_source")].toString(), QStringLiteral("protocol"));
    QCOMPARE(o[QStringLiteral("surface_pressure_hpa")].toDouble(), 1002.5);
  }

  void cleanupTestCase() {
    // Every run above left the archive's files as they were.
    QCOMPARE(TreeChecksum(root), archiveSum);
  }
};

QTEST_GUILESS_MAIN(TestThermoExport)
#include "tst_thermoexport.moc"
