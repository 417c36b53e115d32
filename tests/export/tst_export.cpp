// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line export run as a process on a demo archive; every file it
// writes is read back with a tool of its own kind (Python's csv module, the
// netCDF tools, a JSON parser), and the archive is proven untouched.

#include "tools/demo/DemoModel.h"
#include "core/analysis/SoundingAnalysis.h"
#include "tests/common/TestEnv.h"
#include "tests/common/EdtFile.h"
#include "core/data/arcdata.h"
#include "core/data/records.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Run {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

// The program's run; its messages are in English (LC_ALL=C.UTF-8) unless the
// locale variables given say otherwise (an empty value unsets one).
using Variables = QList<QPair<QString, QString>>;
Run runProgram(const QStringList& args, const QString& workDir = {}, const QString& program = QStringLiteral(QUORX_PROGRAM),
               const Variables& locale = {}) {
  QProcess p;
  if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  for (const auto& [name, value] : locale) value.isEmpty() ? env.remove(name) : env.insert(name, value);
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(240000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
          p.readAllStandardError()};
}

QString python() { return QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")}); }

// The rows of a CSV file as Python's csv module reads them.
QList<QStringList> csvRows(const QString& path) {
  QProcess p;
  p.start(python(), {QStringLiteral("-c"),
                     QStringLiteral("import csv, json, sys\n"
                                    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                    "    print(json.dumps(list(csv.reader(f))))\n"),
                     path});
  p.waitForFinished(60000);
  QList<QStringList> rows;
  for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
    QStringList fields;
    for (const QJsonValue& f : row.toArray()) fields << f.toString();
    rows << fields;
  }
  return rows;
}

// The records of a record file that are kept: all, or those with status 0/1 in a 21-byte file.
template <typename Record>
std::vector<Record> fileRecords(const QString& path) {
  const QByteArray bytes = ReadAll(path);
  std::vector<Record> records;
  if (bytes.size() < 17) return records;
  const int recSize = static_cast<unsigned char>(bytes[15]) | (static_cast<unsigned char>(bytes[16]) << 8);
  for (qsizetype at = 17; at + recSize <= bytes.size(); at += recSize) {
    if (recSize == 21 && static_cast<unsigned char>(bytes[at + 18]) > 1) continue;
    Record r;
    std::memcpy(&r, bytes.constData() + at, sizeof r);
    records.push_back(r);
  }
  return records;
}

// A CSV field against the 32-bit value it stands for: empty for NaN, else the same bits.
bool sameValue(const QString& field, float value) {
  if (std::isnan(value)) return field.isEmpty();
  bool ok = false;
  const float read = field.toFloat(&ok);
  return ok && std::memcmp(&read, &value, sizeof read) == 0;
}

QMap<QString, QByteArray> fileHashes(const QString& root) {
  QMap<QString, QByteArray> hashes;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    hashes.insert(path, QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha256));
  }
  return hashes;
}

// What a tool prints for its arguments, and whether it ended well.
struct ToolRun {
  bool ok = false;
  QString out;
};
ToolRun tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(120000)) return {};
  return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, QString::fromUtf8(p.readAllStandardOutput())};
}

// The term of an ascent's name as the files write it: UTC in ISO 8601 with its "Z".
QString utcTerm(const QString& name) {
  const QDateTime term = DaysToDateTime(AscentNameToTime(name));
  return QDateTime(term.date(), term.time(), Qt::UTC).toString(Qt::ISODate);
}

bool parsesAsXml(const QByteArray& bytes) {
  QXmlStreamReader xml(bytes);
  int elements = 0;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement) ++elements;
  return !xml.hasError() && elements > 10;
}

// The text of an SVG document's text elements in document order; a line drawn
// in several fonts is split over several elements, so they are joined.
QString svgText(const QByteArray& bytes) {
  QXmlStreamReader xml(bytes);
  QString text;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
      text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
  return text;
}

}  // namespace

class TestExport : public QObject {
  Q_OBJECT

 private:
  TestEnv env;
  QString root;
  QMap<QString, QByteArray> before;
  QString out(const QString& name) const { return env.Path(QStringLiteral("out/") + name); }
  // The settings folders back at this test's own, after a test that pointed them elsewhere.
  void pointSettingsAtEnv() const {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(env.Path(QStringLiteral("config"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(env.Path(QStringLiteral("state"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(env.Path(QStringLiteral("etc-xdg"))));
  }
  QStringList ascentNames() const {
    QStringList names;
    for (const QString& f : QDir(root + QStringLiteral("RESULT/2603")).entryList({QStringLiteral("*.EDT")}, QDir::Files, QDir::Name))
      names << f.left(8);
    for (const QString& f : QDir(root + QStringLiteral("RESULT/2602")).entryList({QStringLiteral("*.EDT")}, QDir::Files, QDir::Name))
      names.prepend(f.left(8));
    std::sort(names.begin(), names.end());
    return names;
  }

 private slots:
  void initTestCase() {
    QVERIFY(!python().isEmpty());
    root = env.Path(QStringLiteral("arc/"));
    demo::ArchiveOptions o;
    o.Now = QDateTime(QDate(2026, 3, 3), QTime(12, 0));
    o.Days = 2;
    QVERIFY(demo::WriteDemoArchive(root, o).isValid());
    env.WriteConfig(QStringLiteral("AE_STN.INI"), "[STATION]\r\nINDEX=26063\r\n");
    before = fileHashes(root);
    QVERIFY(!before.isEmpty());
    const Run r = runProgram({QStringLiteral("export"), QStringLiteral("--archive"), root, QStringLiteral("--out"),
                              env.Path(QStringLiteral("out")), QStringLiteral("--format"), QStringLiteral("csv,json,nc"),
                              QStringLiteral("--jobs"), QStringLiteral("3")});
    QCOMPARE(r.code, 0);
  }

  void everyAscentIsExportedWithOneProgressLineEach() {
    const QStringList names = ascentNames();
    QVERIFY(names.size() > 5);
    for (const QString& name : names) {
      QVERIFY2(QFileInfo::exists(out(name + QStringLiteral(".levels.csv"))), qPrintable(name));
      QVERIFY2(QFileInfo::exists(out(name + QStringLiteral(".json"))), qPrintable(name));
      QVERIFY2(QFileInfo::exists(out(name + QStringLiteral(".nc"))), qPrintable(name));
    }
    // No temporary file is left behind.
    QCOMPARE(QDir(env.Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden).size(),
             QDir(env.Path(QStringLiteral("out"))).entryList(QDir::Files).size());

    const Run r = runProgram({QStringLiteral("export"), QStringLiteral("--archive"), root, QStringLiteral("--out"),
                              env.Path(QStringLiteral("lines")), QStringLiteral("--jobs"), QStringLiteral("1")});
    QCOMPARE(r.code, 0);
    QStringList lines = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // First the run's one line about the station position (AE_STN.INI sets INDEX alone).
    QVERIFY2(!lines.isEmpty() && lines.takeFirst().contains(QStringLiteral("AE_STN.INI [STATION]")), r.err.constData());
    QCOMPARE(lines.size(), names.size());
    QCOMPARE(lines.first(), QStringLiteral("1/%1 %2").arg(names.size()).arg(names.first()));

    const Run quiet = runProgram({QStringLiteral("export"), QStringLiteral("--archive"), root, QStringLiteral("--out"),
                                  env.Path(QStringLiteral("quiet")), QStringLiteral("--quiet")});
    QCOMPARE(quiet.code, 0);
    QCOMPARE(quiet.err, QByteArray());
  }

  void levelsCsvHoldsTheFileValues() {
    for (const QString& name : ascentNames()) {
      const QString edt = QFileInfo(root + QStringLiteral("RESULT/") + name.left(4) + QLatin1Char('/') + name + QStringLiteral(".EDT")).absoluteFilePath();
      const std::vector<tEdtLevel> levels = edtLevels(edt);
      const analysis::Summary summary = analysis::analyse(levels);
      const QList<QStringList> rows = csvRows(out(name + QStringLiteral(".levels.csv")));
      QCOMPARE(rows.size(), qsizetype(levels.size() + 1));
      // The columns keep their places; those added later come after them.
      QCOMPARE(rows[0].mid(0, 13).join(QLatin1Char(',')),
               QStringLiteral("time_s,height_gpm,temperature_c,humidity_pct,dew_point_c,wind_direction_deg,"
                              "wind_speed_ms,x_m,y_m,z_m,flags,ascent,time_utc"));
      const QString term = utcTerm(name);
      for (size_t i = 0; i < levels.size(); ++i) {
        const QStringList& f = rows[qsizetype(i + 1)];
        const tEdtLevel& l = levels[i];
        QCOMPARE(f.size(), rows[0].size());
        QCOMPARE(f[11], name);
        QCOMPARE(f[12], term);
        const float values[] = {l.Time, l.H, l.T, l.U, summary.dewPointsC[i], l.WindDir, l.WindSpeed, l.X, l.Y, l.Z};
        for (int c = 0; c < 10; ++c)
          QVERIFY2(sameValue(f[c], values[c]), qPrintable(QStringLiteral("%1 level %2 column %3: %4").arg(name).arg(i).arg(c).arg(f[c])));
        QCOMPARE(f[10].toInt(), int(l.Flags));
      }
    }
  }

  void rawCsvHoldsTheKeptRecords() {
    int filtered = 0;
    for (const QString& name : ascentNames()) {
      const QJsonObject files = QJsonDocument::fromJson(ReadAll(out(name + QStringLiteral(".json")))).object()[QStringLiteral("files")].toObject();
      const QString tlm = files[QStringLiteral("telemetry")].toString();
      const QString crd = files[QStringLiteral("coordinates")].toString();
      QCOMPARE(QFileInfo::exists(out(name + QStringLiteral(".telemetry.csv"))), !tlm.isEmpty());
      if (!tlm.isEmpty()) {
        const auto records = fileRecords<tTlmRecord>(tlm);
        const QList<QStringList> rows = csvRows(out(name + QStringLiteral(".telemetry.csv")));
        QCOMPARE(rows[0].join(QLatin1Char(',')), QStringLiteral("time_s,period1_us,period2_us,period3_us,period4_us"));
        QCOMPARE(rows.size(), qsizetype(records.size() + 1));
        for (size_t i = 0; i < records.size(); ++i) {
          const tTlmRecord& r = records[i];
          const float v[] = {r.Time, r.Period1, r.Period2, r.Period3, r.Period4};
          for (int c = 0; c < 5; ++c) QVERIFY(sameValue(rows[qsizetype(i + 1)][c], v[c]));
        }
      }
      if (!crd.isEmpty()) {
        const auto records = fileRecords<tCrdRecord>(crd);
        const QList<QStringList> rows = csvRows(out(name + QStringLiteral(".coordinates.csv")));
        QCOMPARE(rows[0].join(QLatin1Char(',')), QStringLiteral("time_s,distance_dam,angle1_mdu,angle2_mdu"));
        QCOMPARE(rows.size(), qsizetype(records.size() + 1));
        for (size_t i = 0; i < records.size(); ++i) {
          const tCrdRecord& r = records[i];
          const float v[] = {r.Time, r.Distance, r.Angle1, r.Angle2};
          for (int c = 0; c < 4; ++c) QVERIFY(sameValue(rows[qsizetype(i + 1)][c], v[c]));
        }
        const QByteArray bytes = ReadAll(crd);
        if (bytes[15] == 21) {
          ++filtered;
          QVERIFY(records.size() < (size_t(bytes.size()) - 17) / 21);  // some were dropped
        }
      }
    }
    QCOMPARE(filtered, 1);  // the demo has one 21-byte coordinate file
  }

  void jsonHasTheKeysAndValues() {
    const QStringList names = ascentNames();
    bool sawNotes = false;
    for (const QString& name : names) {
      const QJsonObject o = QJsonDocument::fromJson(ReadAll(out(name + QStringLiteral(".json")))).object();
      // These keys at least; objects added later come beside them.
      for (const char* key : {"duration_s", "files", "levels", "lowest_temperature_c", "max_height_gpm", "max_wind", "name",
                              "quality", "station_index", "time", "tropopauses", "wmo_id"})
        QVERIFY2(o.contains(QLatin1String(key)), key);
      QCOMPARE(o[QStringLiteral("files")].toObject().keys(),
               (QStringList{"coordinates", "levels", "notes", "protocol", "telemetry"}));
      const QString edt = QFileInfo(root + QStringLiteral("RESULT/") + name.left(4) + QLatin1Char('/') + name + QStringLiteral(".EDT")).absoluteFilePath();
      const std::vector<tEdtLevel> levels = edtLevels(edt);
      const analysis::Summary s = analysis::analyse(levels);
      QCOMPARE(o[QStringLiteral("name")].toString(), name);
      QCOMPARE(o[QStringLiteral("time")].toString(), utcTerm(name));
      QVERIFY(o[QStringLiteral("time")].toString().endsWith(QLatin1Char('Z')));
      QCOMPARE(o[QStringLiteral("station_index")].toInt(), 26063);
      QCOMPARE(o[QStringLiteral("wmo_id")].toString(), QStringLiteral("26063"));
      QCOMPARE(o[QStringLiteral("levels")].toInt(), int(levels.size()));
      QCOMPARE(float(o[QStringLiteral("duration_s")].toDouble()), levels.back().Time);
      float maxH = levels[0].H;
      for (const tEdtLevel& l : levels) maxH = std::max(maxH, l.H);
      QCOMPARE(float(o[QStringLiteral("max_height_gpm")].toDouble()), maxH);
      QCOMPARE(float(o[QStringLiteral("lowest_temperature_c")].toDouble()), float(*s.lowestTemperatureC));
      const QJsonArray trop = o[QStringLiteral("tropopauses")].toArray();
      QCOMPARE(trop.size(), s.tropopauses.size());
      for (qsizetype i = 0; i < trop.size(); ++i) {
        QCOMPARE(float(trop[i][QStringLiteral("height_gpm")].toDouble()), float(s.tropopauses[i].heightGpm));
        QCOMPARE(float(trop[i][QStringLiteral("temperature_c")].toDouble()), float(s.tropopauses[i].temperatureC));
      }
      QCOMPARE(o[QStringLiteral("max_wind")].isNull(), !s.maxWind.has_value());
      if (s.maxWind) {
        const QJsonObject w = o[QStringLiteral("max_wind")].toObject();
        QCOMPARE(w.keys(), (QStringList{"direction_deg", "height_gpm", "speed_ms"}));
        QCOMPARE(float(w[QStringLiteral("speed_ms")].toDouble()), float(s.maxWind->speedMs));
        QCOMPARE(float(w[QStringLiteral("height_gpm")].toDouble()), float(s.maxWind->heightGpm));
      }
      const QJsonArray q = o[QStringLiteral("quality")].toArray();
      QCOMPARE(q.size(), s.quality.size());
      for (qsizetype i = 0; i < q.size(); ++i) {
        QCOMPARE(q[i].toObject().keys(), (QStringList{"from_gpm", "from_s", "kind", "to_gpm", "to_s"}));
        QCOMPARE(q[i][QStringLiteral("kind")].toString(), analysis::qualityKindName(s.quality[i].kind));
        QCOMPARE(float(q[i][QStringLiteral("from_s")].toDouble()), float(s.quality[i].fromTimeS));
      }
      const QJsonObject files = o[QStringLiteral("files")].toObject();
      QCOMPARE(files[QStringLiteral("levels")].toString(), edt);
      const QString res = QFileInfo(edt).path() + QLatin1Char('/') + name + QStringLiteral(".RES");
      QCOMPARE(files[QStringLiteral("protocol")].isNull(), !QFileInfo::exists(res));
      if (!files[QStringLiteral("notes")].isNull()) {
        sawNotes = true;
        QVERIFY(QFileInfo::exists(files[QStringLiteral("notes")].toString()));
      }
    }
    QVERIFY(sawNotes);
  }

  void netcdfReadsBackWithItsUnits() {
    const QString name = ascentNames().last();
    // Written under a clock zone far from UTC: the term is stored as written.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    const Run run = runProgram({QStringLiteral("export"), QStringLiteral("--out"), env.Path(QStringLiteral("nc")),
                                QStringLiteral("--format"), QStringLiteral("nc"),
                                root + QStringLiteral("RESULT/2603/") + name + QStringLiteral(".EDT")});
    zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
    QCOMPARE(run.code, 0);
    const QString nc = env.Path(QStringLiteral("nc/")) + name + QStringLiteral(".nc");
    QCOMPARE(ReadAll(nc).size(), ReadAll(out(name + QStringLiteral(".nc"))).size());
    QProcess dump;
    dump.start(QStringLiteral("ncdump"), {QStringLiteral("-h"), nc});
    QVERIFY(dump.waitForFinished(60000));
    const QString header = QString::fromUtf8(dump.readAllStandardOutput());
    QCOMPARE(dump.exitCode(), 0);
    for (const char* expected :
         {"level = 720", "air_temperature:units = \"K\"", "dew_point_temperature:units = \"K\"",
          "geopotential_height:standard_name = \"geopotential_height\"", "wind_speed:units = \"m s-1\"",
          "wind_from_direction:units = \"degree\"", "relative_humidity:units = \"%\"", "x:units = \"m\"",
          ":Conventions = \"CF-1.8\"", ":featureType = \"profile\"", ":station_index = 26063U",
          ":wmo_id = \"26063\"", "profile = 1", "double profile(profile)", "air_temperature(profile, level)",
          "ushort level_flags(profile, level)", "level_flags:flag_masks = 4US, 8US",
          "level_flags:flag_meanings = \"temperature_and_humidity_measured wind_measured\""})
      QVERIFY2(header.contains(QLatin1String(expected)), expected);
    QVERIFY(header.contains(QStringLiteral(":ascent_name = \"%1\"").arg(name)));

    // The values, through the Python netCDF binding and xarray.
    const std::vector<tEdtLevel> levels = edtLevels(root + QStringLiteral("RESULT/2603/") + name + QStringLiteral(".EDT"));
    QProcess py;
    py.start(python(), {QStringLiteral("-c"),
                        QStringLiteral("import sys, json, netCDF4\n"
                                       "d = netCDF4.Dataset(sys.argv[1])\n"
                                       "t = d.variables['air_temperature']\n"
                                       "r = {'t': [float(v) for v in t[0, :]], 'units': t.units, 'term': d.term_time,\n"
                                       "     'seconds': float(d.variables['time'][0]),\n"
                                       "     'flags': [int(v) for v in d.variables['level_flags'][0, :]]}\n"
                                       "import xarray\n"
                                       "x = xarray.open_dataset(sys.argv[1])\n"
                                       "r['xarray'] = float(x['geopotential_height'][0, -1])\n"
                                       "r['xarray_time'] = str(x['time'].values[0])[:19]\n"
                                       "r['xarray_profile'] = str(x['profile'].values[0])[:19]\n"
                                       "print(json.dumps(r))\n"),
                        nc});
    QVERIFY(py.waitForFinished(60000));
    const QJsonObject r = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    QVERIFY2(!r.isEmpty(), py.readAllStandardError().constData());
    QCOMPARE(r[QStringLiteral("units")].toString(), QStringLiteral("K"));
    QCOMPARE(r[QStringLiteral("term")].toString(), utcTerm(name));
    const QDateTime term = DaysToDateTime(AscentNameToTime(name));
    QCOMPARE(qint64(r[QStringLiteral("seconds")].toDouble()), QDateTime(term.date(), term.time(), Qt::UTC).toSecsSinceEpoch());
    const QJsonArray t = r[QStringLiteral("t")].toArray();
    QCOMPARE(t.size(), qsizetype(levels.size()));
    for (size_t i = 0; i < levels.size(); i += 37) QCOMPARE(float(t[qsizetype(i)].toDouble()), levels[i].T + 273.15f);
    const QJsonArray flags = r[QStringLiteral("flags")].toArray();
    QCOMPARE(flags.size(), qsizetype(levels.size()));
    for (size_t i = 0; i < levels.size(); ++i) QCOMPARE(flags[qsizetype(i)].toInt(), int(levels[i].Flags));
    QCOMPARE(float(r[QStringLiteral("xarray")].toDouble()), levels.back().H);
    QCOMPARE(r[QStringLiteral("xarray_time")].toString(), term.toString(Qt::ISODate));
    QCOMPARE(r[QStringLiteral("xarray_profile")].toString(), term.toString(Qt::ISODate));
  }

  void aMonthMergesInXarrayAndPandas() {
    // Two ascents of a month, one cut short: the files of different lengths
    // merge along the profile dimension, ordered by term, the short one padded.
    QStringList names;
    for (const QString& n : ascentNames())
      if (n.startsWith(QLatin1String("2603"))) names << n;
    QVERIFY(names.size() >= 2);
    names = names.mid(names.size() - 2);
    const QString month = env.Path(QStringLiteral("month/RESULT/2603/"));
    QDir().mkpath(month);
    const int shortLevels = 500;
    for (const QString& n : names) {
      QByteArray bytes = ReadAll(root + QStringLiteral("RESULT/2603/") + n + QStringLiteral(".EDT"));
      if (n == names.first()) bytes.truncate(EdtHeaderSize + shortLevels * qsizetype(sizeof(tEdtLevel)));
      QFile f(month + n + QStringLiteral(".EDT"));
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    const QString dir = env.Path(QStringLiteral("month-out"));
    const Run run = runProgram({QStringLiteral("export"), QStringLiteral("--archive"), env.Path(QStringLiteral("month")),
                                QStringLiteral("--out"), dir, QStringLiteral("--format"), QStringLiteral("csv,nc"),
                                QStringLiteral("--quiet")});
    QCOMPARE(run.code, 0);
    QProcess py;
    py.start(python(), {QStringLiteral("-c"),
                        QStringLiteral("import sys, glob, json, numpy, xarray, pandas\n"
                                       "d = xarray.open_mfdataset(sys.argv[1] + '/*.nc')\n"
                                       "t = pandas.concat([pandas.read_csv(f) for f in sorted(glob.glob(sys.argv[1] + '/*.levels.csv'))])\n"
                                       "r = {'profiles': [str(v)[:19] for v in d['profile'].values],\n"
                                       "     'names': [str(v) for v in d['ascent_name'].values],\n"
                                       "     'levels': int(d.sizes['level']),\n"
                                       "     'padded': [bool(numpy.isnan(v)) for v in d['air_temperature'].values[:, -1]],\n"
                                       "     'rows': {str(k): int(v) for k, v in t.groupby('ascent').size().items()},\n"
                                       "     'times': {str(k): v for k, v in t.groupby('ascent')['time_utc'].first().items()},\n"
                                       // the read-me's test of a level's mark
                                       "     'measured': int(((t['flags'] & 4) != 0).sum())}\n"
                                       "print(json.dumps(r))\n"),
                        dir});
    QVERIFY(py.waitForFinished(120000));
    const QJsonObject r = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    QVERIFY2(!r.isEmpty(), py.readAllStandardError().constData());
    QCOMPARE(r[QStringLiteral("names")].toArray(), (QJsonArray{names[0], names[1]}));
    const auto isoTerm = [](const QString& n) { return DaysToDateTime(AscentNameToTime(n)).toString(Qt::ISODate); };
    QCOMPARE(r[QStringLiteral("profiles")].toArray(), (QJsonArray{isoTerm(names[0]), isoTerm(names[1])}));
    const int fullLevels = int(edtLevels(root + QStringLiteral("RESULT/2603/") + names[1] + QStringLiteral(".EDT")).size());
    QVERIFY(fullLevels > shortLevels);
    QCOMPARE(r[QStringLiteral("levels")].toInt(), fullLevels);
    QCOMPARE(r[QStringLiteral("padded")].toArray(), (QJsonArray{true, false}));
    const QJsonObject rows = r[QStringLiteral("rows")].toObject();
    QCOMPARE(rows[names[0]].toInt(), shortLevels);
    QCOMPARE(rows[names[1]].toInt(), fullLevels);
    const QJsonObject times = r[QStringLiteral("times")].toObject();
    for (const QString& n : names) QCOMPARE(times[n].toString(), utcTerm(n));
    int measured = 0;
    for (const QString& n : names) {
      const auto levels = edtLevels(month + n + QStringLiteral(".EDT"));
      measured += int(std::count_if(levels.begin(), levels.end(), [](const tEdtLevel& l) { return (l.Flags & 4) != 0; }));
    }
    QVERIFY(measured > 0);
    QCOMPARE(r[QStringLiteral("measured")].toInt(), measured);
  }

  // An ascent whose levels file holds its header alone (as at the start of a
  // flight) does not stop the month from merging: its profile is there, missing.
  void aMonthWithAnAscentWithoutLevelsMerges() {
    QStringList names;
    for (const QString& n : ascentNames())
      if (n.startsWith(QLatin1String("2603"))) names << n;
    QVERIFY(names.size() >= 2);
    names = names.mid(names.size() - 2);
    const QString month = env.Path(QStringLiteral("levelless/RESULT/2603/"));
    QDir().mkpath(month);
    for (const QString& n : names) {
      QByteArray bytes = ReadAll(root + QStringLiteral("RESULT/2603/") + n + QStringLiteral(".EDT"));
      if (n == names.last()) bytes.truncate(EdtHeaderSize);
      QFile f(month + n + QStringLiteral(".EDT"));
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    const QString dir = env.Path(QStringLiteral("levelless-out"));
    const Run run = runProgram({QStringLiteral("export"), QStringLiteral("--archive"), env.Path(QStringLiteral("levelless")),
                                QStringLiteral("--out"), dir, QStringLiteral("--format"), QStringLiteral("nc"),
                                QStringLiteral("--quiet")});
    QCOMPARE(run.code, 0);
    QProcess py;
    py.start(python(), {QStringLiteral("-c"),
                        QStringLiteral("import sys, json, numpy, xarray\n"
                                       "d = xarray.open_mfdataset(sys.argv[1] + '/*.nc')\n"
                                       "print(json.dumps({'names': [str(v) for v in d['ascent_name'].values],\n"
                                       "  'measured': [int(numpy.count_nonzero(~numpy.isnan(v))) for v in d['air_temperature'].values]}))\n"),
                        dir});
    QVERIFY(py.waitForFinished(120000));
    const QJsonObject r = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    QVERIFY2(!r.isEmpty(), py.readAllStandardError().constData());
    QCOMPARE(r[QStringLiteral("names")].toArray(), (QJsonArray{names[0], names[1]}));
    const int levels = int(edtLevels(month + names[0] + QStringLiteral(".EDT")).size());
    QVERIFY(levels > 0);
    QCOMPARE(r[QStringLiteral("measured")].toArray(), (QJsonArray{levels, 0}));
  }

  void stationIsNamedOnlyWhenItsIndexIsSet() {
    // With no index the JSON and the netCDF file both leave the station out.
    TestEnv bare;  // its own settings folders, without AE_STN.INI, until the end of this test
    const auto restore = qScopeGuard([this] { pointSettingsAtEnv(); });
    const QString name = ascentNames().last();
    const QString dir = bare.Path(QStringLiteral("out"));
    const Run run = runProgram({QStringLiteral("export"), QStringLiteral("--out"), dir, QStringLiteral("--format"),
                                QStringLiteral("json,nc"), QStringLiteral("--quiet"),
                                root + QStringLiteral("RESULT/2603/") + name + QStringLiteral(".EDT")});
    QCOMPARE(run.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(ReadAll(dir + QLatin1Char('/') + name + QStringLiteral(".json"))).object();
    QVERIFY(!o.isEmpty());
    QVERIFY(!o.contains(QStringLiteral("station_index")));
    QVERIFY(!o.contains(QStringLiteral("wmo_id")));
    const ToolRun header = tool(QStringLiteral("ncdump"), {QStringLiteral("-h"), dir + QLatin1Char('/') + name + QStringLiteral(".nc")});
    QVERIFY(header.ok);
    QVERIFY(header.out.contains(QLatin1String(":ascent_name")));
    QVERIFY(!header.out.contains(QLatin1String("station_index")));
    QVERIFY(!header.out.contains(QLatin1String("wmo_id")));
  }


  void chartFormatsReadBack() {
    // An ascent with raw data, and a copy of its levels outside the archive that
    // has none: its telemetry and coordinate charts are skipped.
    const QString withRaw = ascentNames().last();
    const QString withoutRaw = QStringLiteral("26010100");
    const auto edt = [&](const QString& name) {
      if (name == withoutRaw) return env.Path(QStringLiteral("alone/") + name + QStringLiteral(".EDT"));
      return root + QStringLiteral("RESULT/") + name.left(4) + QLatin1Char('/') + name + QStringLiteral(".EDT");
    };
    QDir().mkpath(env.Path(QStringLiteral("alone")));
    QVERIFY(QFile::copy(edt(withRaw), edt(withoutRaw)));
    QVERIFY(!QJsonDocument::fromJson(ReadAll(out(withRaw + QStringLiteral(".json"))))
                 .object()[QStringLiteral("files")][QStringLiteral("telemetry")]
                 .isNull());
    const QString dir = env.Path(QStringLiteral("charts"));
    const Run r = runProgram({QStringLiteral("export"), QStringLiteral("--out"), dir, QStringLiteral("--format"),
                              QStringLiteral("png,svg,pdf,emf,bmp,report"), QStringLiteral("--size"),
                              QStringLiteral("640x480"), QStringLiteral("--jobs"), QStringLiteral("2"), edt(withRaw),
                              edt(withoutRaw)});
    QCOMPARE(r.code, 0);
    // The two progress lines, and after the ascent without raw data what it did not get.
    const QStringList lines = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QStringList lacking;
    for (const char* ext : {"png", "svg", "pdf", "emf", "bmp"})
      lacking << withoutRaw + QStringLiteral(".tlm.") + QLatin1String(ext) << withoutRaw + QStringLiteral(".crd.") + QLatin1String(ext);
    QVERIFY2(lines.contains(withoutRaw + QStringLiteral(": no raw data (telemetry and coordinates); not written: ") +
                            lacking.join(QStringLiteral(", "))),
             r.err.constData());

    const QStringList charts{"temp", "wind", "xy", "z", "tlm", "crd"};
    for (const QString& name : {withRaw, withoutRaw}) {
      for (const QString& chart : charts) {
        const QString stem = dir + QLatin1Char('/') + name + QLatin1Char('.') + chart + QLatin1Char('.');
        const bool expected = name == withRaw || (chart != QLatin1String("tlm") && chart != QLatin1String("crd"));
        for (const char* ext : {"png", "svg", "pdf", "emf", "bmp"})
          QVERIFY2(QFileInfo::exists(stem + QLatin1String(ext)) == expected, qPrintable(stem + QLatin1String(ext)));
      }
    }

    const QString stem = dir + QLatin1Char('/') + withRaw + QLatin1Char('.');
    for (const QString& chart : charts) {
      QVERIFY(tool(QStringLiteral("file"), {stem + chart + QStringLiteral(".png")}).out.contains(QLatin1String("PNG image data, 640 x 480")));
      QVERIFY(tool(QStringLiteral("file"), {stem + chart + QStringLiteral(".bmp")}).out.contains(QLatin1String("640 x 480")));
      QVERIFY(parsesAsXml(ReadAll(stem + chart + QStringLiteral(".svg"))));
      const QString converted = env.Path(QStringLiteral("emf-") + chart + QStringLiteral(".svg"));
      QVERIFY(tool(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), stem + chart + QStringLiteral(".emf"), QStringLiteral("-o"), converted}).ok);
      QVERIFY(parsesAsXml(ReadAll(converted)));
    }

    // Vector output carries the axis titles as text.
    // The temperature and wind charts carry the analysis marks of the window.
    const QMap<QString, QStringList> axisTexts{{"temp", {"T, °C", "U, %", "H/1000, гпм", "Тропопауза 1:"}},
                                               {"wind", {"f, м/с", "D, °", "Максимальный ветер"}},
                                               {"xy", {"X, км", "Y, км"}},
                                               {"z", {"Время, с", "Z/1000, м", "Va, м/с"}},
                                               {"tlm", {"Период, мкс"}},
                                               {"crd", {"D, дам", "A(E), мду"}}};
    for (auto it = axisTexts.begin(); it != axisTexts.end(); ++it) {
      const ToolRun text = tool(QStringLiteral("pdftotext"), {stem + it.key() + QStringLiteral(".pdf"), QStringLiteral("-")});
      QVERIFY(text.ok);
      const QString svg = svgText(ReadAll(stem + it.key() + QStringLiteral(".svg")));
      for (const QString& axis : it.value()) {
        QVERIFY2(text.out.contains(axis), qPrintable(it.key() + QStringLiteral(": ") + axis));
        QVERIFY2(svg.contains(axis), qPrintable(it.key() + QStringLiteral(" svg: ") + axis));
      }
    }

    // The report: A4, the header and the charts on page one, the protocol after.
    const QString report = stem + QStringLiteral("report.pdf");
    const ToolRun info = tool(QStringLiteral("pdfinfo"), {report});
    QVERIFY(info.out.contains(QLatin1String("595 x 842 pts (A4)")));
    const ToolRun first = tool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), report, QStringLiteral("-")});
    // The term in UTC, and the station clock's time with its shift (2 h by default).
    const QDateTime term = DaysToDateTime(AscentNameToTime(withRaw));
    const QString termLine = QStringLiteral("Срок %1 UTC (%2 UTC+2)")
                                 .arg(term.toString(QStringLiteral("dd.MM.yyyy HH:mm")), term.addSecs(7200).toString(QStringLiteral("HH:mm")));
    for (const QString& expected : {withRaw, QStringLiteral("26063"), QStringLiteral("H/1000, гпм"), QStringLiteral("Период, мкс"), termLine})
      QVERIFY2(first.out.contains(expected), qPrintable(expected + QStringLiteral(" in ") + first.out));
    QVERIFY(!first.out.contains(QStringLiteral("ТАБЛИЦА РЕЗУЛЬТАТОВ")));
    const ToolRun rest = tool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), report, QStringLiteral("-")});
    QVERIFY(rest.out.contains(QStringLiteral("ТАБЛИЦА РЕЗУЛЬТАТОВ")));
    QVERIFY(rest.out.contains(withRaw));
  }

  void parallelOutputEqualsSerial() {
    const QString serial = env.Path(QStringLiteral("serial"));
    QCOMPARE(runProgram({QStringLiteral("export"), QStringLiteral("--archive"), root, QStringLiteral("--out"), serial,
                         QStringLiteral("--format"), QStringLiteral("csv,json"), QStringLiteral("--jobs"), QStringLiteral("1")})
                 .code,
             0);
    // The jobs are forked copies of the program, with netCDF in the first export too.
    const QString threads = env.Path(QStringLiteral("threads"));
    QCOMPARE(runProgram({QStringLiteral("export"), QStringLiteral("--archive"), root, QStringLiteral("--out"), threads,
                         QStringLiteral("--format"), QStringLiteral("csv,json"), QStringLiteral("--jobs"), QStringLiteral("4")})
                 .code,
             0);
    int compared = 0;
    for (const QString& f : QDir(serial).entryList(QDir::Files)) {
      QCOMPARE(ReadAll(serial + QLatin1Char('/') + f), ReadAll(out(f)));
      QCOMPARE(ReadAll(serial + QLatin1Char('/') + f), ReadAll(threads + QLatin1Char('/') + f));
      ++compared;
    }
    QVERIFY(compared > 10);
    QCOMPARE(QDir(threads).entryList(QDir::Files).size(), compared);
  }

  void rangeIsInclusiveAndTakesOffTerms() {
    const QStringList names = ascentNames();
    // The demo puts one ascent between the standard terms; it lies inside this range.
    const QString from = names[1], to = names[names.size() - 2];
    const QString dir = env.Path(QStringLiteral("range"));
    const Run r = runProgram({QStringLiteral("export"), QStringLiteral("--archive"), root, QStringLiteral("--out"), dir,
                              QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--from"), from,
                              QStringLiteral("--to"), to});
    QCOMPARE(r.code, 0);
    QStringList got = QDir(dir).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (QString& g : got) g.chop(5);
    QCOMPARE(got, names.mid(1, names.size() - 2));
    bool offTerm = false;
    for (const QString& n : got) offTerm = offTerm || n.right(2).toInt() % 12 != 0;
    QVERIFY(offTerm);

    const QString open = env.Path(QStringLiteral("open"));
    QCOMPARE(runProgram({QStringLiteral("export"), QStringLiteral("--archive"), root, QStringLiteral("--out"), open,
                         QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--to"), names[2]})
                 .code,
             0);
    QCOMPARE(QDir(open).entryList({QStringLiteral("*.json")}, QDir::Files).size(), 3);
  }

  void isoBounds_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("firstName");  // the names in the range, by the archive's form
    QTest::addColumn<QString>("lastName");
    // The demo archive has an ascent between the terms, at 23 h on 28 February.
    QTest::newRow("whole days") << "2026-02-28" << "2026-03-01" << "26022800" << "26030123";
    QTest::newRow("terms") << "2026-02-26T06" << "2026-02-28T12" << "26022606" << "26022812";
    QTest::newRow("minutes and zone") << "2026-02-28T12:00Z" << "2026-03-02T00:00:00Z" << "26022812" << "26030200";
    QTest::newRow("mixed with the archive form") << "26022606" << "2026-02-28" << "26022606" << "26022823";
  }

  void isoBounds() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, firstName);
    QFETCH(QString, lastName);
    QStringList expected;
    for (const QString& n : ascentNames())
      if (n >= firstName && n <= lastName) expected << n;
    QVERIFY(expected.size() > 1);
    const QString dir = env.Path(QStringLiteral("iso-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    const Run r = runProgram({QStringLiteral("export"), QStringLiteral("--archive"), root, QStringLiteral("--out"), dir,
                              QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--quiet"),
                              QStringLiteral("--from"), from, QStringLiteral("--to"), to});
    QCOMPARE(r.code, 0);
    QStringList got = QDir(dir).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (QString& g : got) g.chop(5);
    QCOMPARE(got, expected);
  }

  void yearFoldersWhenTheSettingSaysSo() {
    TestEnv years;  // points the settings folders at its own folder until the end of this test
    const auto restore = qScopeGuard([this] { pointSettingsAtEnv(); });
    const QString yroot = years.Path(QStringLiteral("arc/"));
    demo::ArchiveOptions o;
    o.Now = QDateTime(QDate(2026, 3, 3), QTime(12, 0));
    o.Days = 1;
    o.ByYears = true;
    QVERIFY(demo::WriteDemoArchive(yroot, o).isValid());
    years.WriteConfig(QStringLiteral("ARCHIVE.INI"), QStringLiteral("[Установки]\r\nПо годам=1\r\n").toUtf8());
    const Run r = runProgram({QStringLiteral("export"), QStringLiteral("--archive"), yroot, QStringLiteral("--out"),
                              years.Path(QStringLiteral("out")), QStringLiteral("--format"), QStringLiteral("json")});
    QCOMPARE(r.code, 0);
    const QStringList got = QDir(years.Path(QStringLiteral("out"))).entryList({QStringLiteral("*.json")}, QDir::Files);
    QVERIFY(got.size() > 3);
    const QJsonObject o1 = QJsonDocument::fromJson(ReadAll(years.Path(QStringLiteral("out/")) + got.first())).object();
    QVERIFY(!o1[QStringLiteral("time")].isNull());  // the file is at its place in a year-folder archive
  }

  void exitStatus_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown format") << QStringList{"--format", "csv,xls"} << 2 << "unknown format: xls";
    QTest::newRow("bad date") << QStringList{"--from", "26133100"} << 2 << "bad date";
    QTest::newRow("bad hour") << QStringList{"--to", "26030324"} << 2 << "bad date";
    QTest::newRow("bad ISO day") << QStringList{"--from", "2026-02-30"} << 2 << "bad date";
    QTest::newRow("bad ISO hour") << QStringList{"--to", "2026-03-01T24"} << 2 << "bad date";
    QTest::newRow("ISO without its zeros") << QStringList{"--to", "2026-3-1"} << 2 << "bad date";
    QTest::newRow("ISO with an offset") << QStringList{"--from", "2026-03-01T12+03:00"} << 2 << "bad date";
    QTest::newRow("bad jobs") << QStringList{"--jobs", "0"} << 2 << "bad number of jobs";
    QTest::newRow("bad size") << QStringList{"--size", "900"} << 2 << "bad size";
    QTest::newRow("unknown option") << QStringList{"--colour"} << 2 << "colour";
    QTest::newRow("no archive") << QStringList{"--archive", "@nowhere"} << 2 << "no archive";
    QTest::newRow("out inside the archive") << QStringList{"--out", "@arc/RESULT/new"} << 2 << "inside the archive";
    QTest::newRow("out is the archive") << QStringList{"--out", "@arc"} << 2 << "inside the archive";
    QTest::newRow("out through a link into the archive") << QStringList{"--out", "@link/sub"} << 2 << "inside the archive";
  }

  void exitStatus() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFile::link(root, env.Path(QStringLiteral("link")));
    QStringList full{QStringLiteral("export"), QStringLiteral("--archive"), root, QStringLiteral("--out"),
                     env.Path(QStringLiteral("status"))};
    full << args;
    for (QString& a : full)
      if (a.startsWith(QLatin1Char('@'))) a = env.Path(a.mid(1));
    const Run r = runProgram(full);
    QCOMPARE(r.code, code);
    const QStringList lines = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);  // one line of message, then the usage
    QVERIFY2(lines[0].contains(message), qPrintable(lines[0]));
    QVERIFY(lines[1].startsWith(QLatin1String("Usage: quorx-archive export")));
    QVERIFY(!QFileInfo::exists(env.Path(QStringLiteral("status"))));
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("RESULT/new")));
  }

  void brokenFileFailsAndTheRestIsExported_data() {
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<QString>("locale");  // LC_ALL
    QTest::addColumn<QString>("readError");
    QTest::addColumn<QString>("notFound");
    QTest::newRow("in this process, in English") << "1" << "C.UTF-8" << ": cannot read the file (partial record at the end)"
                                                 << ": file not found";
    QTest::newRow("in job processes, in Russian") << "3" << "ru_RU.UTF-8" << ":Ошибка чтения файла(ов) (неполная запись в конце)"
                                                  << ": Файл не найден";
  }

  void brokenFileFailsAndTheRestIsExported() {
    QFETCH(QString, jobs);
    QFETCH(QString, locale);
    QFETCH(QString, readError);
    QFETCH(QString, notFound);
    const QString broken = env.Write(QStringLiteral("loose/26030112.EDT"), QByteArray(40, '\1'));  // a part of a level
    const QString good = root + QStringLiteral("RESULT/2603/") + ascentNames().last() + QStringLiteral(".EDT");
    const QString missing = env.Path(QStringLiteral("loose/26030100.EDT"));
    const QString dir = env.Path(QStringLiteral("broken") + jobs);
    const Run r = runProgram({QStringLiteral("export"), QStringLiteral("--out"), dir, QStringLiteral("--quiet"),
                              QStringLiteral("--jobs"), jobs, broken, good, missing},
                             {}, QStringLiteral(QUORX_PROGRAM), {{QStringLiteral("LC_ALL"), locale}});
    QCOMPARE(r.code, 1);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(broken + readError), qPrintable(err));
    QVERIFY2(err.contains(missing + notFound), qPrintable(err));
    QCOMPARE(err.count(QLatin1Char('\n')), 2);
    QVERIFY(QFileInfo::exists(dir + QLatin1Char('/') + ascentNames().last() + QStringLiteral(".json")));
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/26030112.json")));
  }

  void partialDataIsSaid_data() {
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<bool>("quiet");
    QTest::newRow("in this process") << "1" << false;
    QTest::newRow("in job processes") << "3" << false;
    QTest::newRow("quiet") << "1" << true;
  }

  void partialDataIsSaid() {
    // A copy of an ascent's levels with no raw data beside it: it is exported,
    // and a line says which tables it did not get.
    QFETCH(QString, jobs);
    QFETCH(bool, quiet);
    const QString name = QStringLiteral("26010112");
    const QString alone = env.Path(QStringLiteral("no-raw/")) + name + QStringLiteral(".EDT");
    QDir().mkpath(env.Path(QStringLiteral("no-raw")));
    if (!QFileInfo::exists(alone)) QVERIFY(QFile::copy(root + QStringLiteral("RESULT/2603/") + ascentNames().last() + QStringLiteral(".EDT"), alone));
    const QString withRaw = root + QStringLiteral("RESULT/2603/") + ascentNames().last() + QStringLiteral(".EDT");
    const QString dir = env.Path(QStringLiteral("partial-") + jobs + (quiet ? QStringLiteral("q") : QString()));
    QStringList args{QStringLiteral("export"), QStringLiteral("--out"), dir, QStringLiteral("--format"),
                     QStringLiteral("csv,json"), QStringLiteral("--jobs"), jobs, withRaw, alone};
    if (quiet) args << QStringLiteral("--quiet");
    const Run r = runProgram(args);
    QCOMPARE(r.code, 0);
    QVERIFY(QFileInfo::exists(dir + QLatin1Char('/') + name + QStringLiteral(".levels.csv")));
    QVERIFY(!QFileInfo::exists(dir + QLatin1Char('/') + name + QStringLiteral(".telemetry.csv")));
    const QStringList lines = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString note = name + QStringLiteral(": no raw data (telemetry and coordinates); not written: ") + name +
                         QStringLiteral(".telemetry.csv, ") + name + QStringLiteral(".coordinates.csv");
    if (quiet) {
      QCOMPARE(lines, QStringList());
    } else {
      QCOMPARE(lines.size(), 4);  // the station position's line, two progress lines and the note, once
      QVERIFY2(lines.first().contains(QStringLiteral("AE_STN.INI [STATION]")), r.err.constData());
      QCOMPARE(lines.count(note), 1);
      QVERIFY(lines.indexOf(note) > lines.indexOf(QStringLiteral("2/2 ") + name) || lines.indexOf(note) == 2);
    }
  }

  void messagesInOneLanguage_data() {
    QTest::addColumn<Variables>("locale");
    QTest::addColumn<bool>("russian");
    const QString all = QStringLiteral("LC_ALL"), messages = QStringLiteral("LC_MESSAGES"), lang = QStringLiteral("LANG");
    QTest::newRow("C") << Variables{{all, "C"}} << false;
    QTest::newRow("POSIX") << Variables{{all, "POSIX"}} << false;
    QTest::newRow("English") << Variables{{all, ""}, {lang, "en_GB.UTF-8"}} << false;
    QTest::newRow("Russian") << Variables{{all, "ru_RU.UTF-8"}} << true;
    QTest::newRow("Russian by LANG") << Variables{{all, ""}, {lang, "ru_RU.UTF-8"}} << true;
    QTest::newRow("LC_MESSAGES before LANG") << Variables{{all, ""}, {messages, "C"}, {lang, "ru_RU.UTF-8"}} << false;
    QTest::newRow("LC_ALL before LC_MESSAGES") << Variables{{all, "ru_UA.UTF-8"}, {messages, "en_US.UTF-8"}} << true;
  }

  void messagesInOneLanguage() {
    // Every message of the command line is in the language of the messages
    // locale, and the window's texts do not leak into an English one.
    QFETCH(Variables, locale);
    QFETCH(bool, russian);
    const QString program = QStringLiteral(QUORX_PROGRAM);
    const Run format = runProgram({QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("xls")}, {}, program, locale);
    const Run option = runProgram({QStringLiteral("export"), QStringLiteral("--colour")}, {}, program, locale);
    const Run window = runProgram({QStringLiteral("--colour")}, {}, program, locale);
    const Run two = runProgram({env.Path(), env.Path()}, {}, program, locale);
    const Run missing = runProgram({QStringLiteral("export"), QStringLiteral("--quiet"), QStringLiteral("--out"),
                                    env.Path(QStringLiteral("lang")), env.Path(QStringLiteral("nothing/26030100.EDT"))},
                                   {}, program, locale);
    for (const Run* r : {&format, &option, &window, &two}) QCOMPARE(r->code, 2);
    QCOMPARE(missing.code, 1);
    const QString texts = QString::fromUtf8(format.err + option.err + window.err + two.err + missing.err);
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    const QStringList expected =
        russian ? QStringList{"неизвестный формат: xls", "Использование: quorx-archive export", "неизвестный параметр: colour",
                              "неизвестный параметр: --colour", "Использование: quorx-archive [ПАПКА | ФАЙЛ.EDT]",
                              "можно указать только одну папку или один файл", ": Файл не найден"}
                : QStringList{"unknown format: xls", "Usage: quorx-archive export", "Unknown option 'colour'.",
                              "unknown option: --colour", "Usage: quorx-archive [DIR | FILE.EDT]",
                              "only one folder or one ascent file can be given", ": file not found"};
    for (const QString& e : expected) QVERIFY2(texts.contains(e), qPrintable(e + QStringLiteral(" in ") + texts));
    if (russian) {
      for (const char* english : {"unknown", "Usage", "Unknown", "not found", "Commands", "Options"})
        QVERIFY2(!texts.contains(QLatin1String(english)), english);
    } else {
      QVERIFY2(!texts.contains(cyrillic), qPrintable(texts));
    }
  }

  void usageErrorShowsTheHelpText() {
    // A command line the program cannot take gets the text of --help, which
    // names the subcommands.
    const Run help = runProgram({QStringLiteral("--help")});
    QCOMPARE(help.code, 0);
    QVERIFY(help.out.contains("Commands:\n  export "));
    const Run wrong = runProgram({QStringLiteral("--colour")});
    QCOMPARE(wrong.code, 2);
    QCOMPARE(wrong.err, QByteArray("quorx-archive: unknown option: --colour\n") + help.out);
    const Run typo = runProgram({QStringLiteral("exprot")});
    QCOMPARE(typo.code, 2);
    QVERIFY(typo.err.startsWith("quorx-archive: unknown command: exprot (the commands are export"));
    QVERIFY(typo.err.endsWith(help.out));
  }

  void tablesNeedNoWindowModule() {
    // A server may hold the program file without its window module: the tables
    // and netCDF still export, and a chart format says what is missing.
    QDir().mkpath(env.Path(QStringLiteral("alone")));
    const QString program = env.Path(QStringLiteral("alone/quorx-archive"));
    QVERIFY(QFile::copy(QStringLiteral(QUORX_PROGRAM), program));
    QVERIFY(QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString name = ascentNames().last();
    const QString edt = root + QStringLiteral("RESULT/2603/") + name + QStringLiteral(".EDT");
    const QString tablesOut = env.Path(QStringLiteral("alone-tables"));
    const Run tables = runProgram({QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("csv,json,nc"),
                                   QStringLiteral("--out"), tablesOut, QStringLiteral("--quiet"), edt},
                                  {}, program);
    QCOMPARE(tables.code, 0);
    for (const char* ext : {".levels.csv", ".json", ".nc"})
      QVERIFY2(QFileInfo::exists(tablesOut + QLatin1Char('/') + name + QLatin1String(ext)), ext);
    const QString chartsOut = env.Path(QStringLiteral("alone-charts"));
    const Run charts = runProgram({QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("png"),
                                   QStringLiteral("--out"), chartsOut, edt},
                                  {}, program);
    QCOMPARE(charts.code, 1);
    QVERIFY2(charts.err.contains("the window module could not be loaded"), charts.err.constData());
    QVERIFY(!QFileInfo::exists(chartsOut + QLatin1Char('/') + name + QStringLiteral(".temp.png")));
  }

  void linkAtAnOutputNameIsReplaced() {
    const QString dir = env.Path(QStringLiteral("linked"));
    QDir().mkpath(dir);
    const QString victim = env.Write(QStringLiteral("victim.txt"), "keep me");
    const QString name = ascentNames().last();
    QVERIFY(QFile::link(victim, dir + QLatin1Char('/') + name + QStringLiteral(".json")));
    QVERIFY(QFile::link(victim, dir + QLatin1Char('/') + name + QStringLiteral(".nc")));
    const Run r = runProgram({QStringLiteral("export"), QStringLiteral("--out"), dir, QStringLiteral("--format"),
                              QStringLiteral("json,nc"), root + QStringLiteral("RESULT/2603/") + name + QStringLiteral(".EDT")});
    QCOMPARE(r.code, 0);
    QCOMPARE(ReadAll(victim), QByteArray("keep me"));
    for (const char* ext : {".json", ".nc"}) {
      const QFileInfo written(dir + QLatin1Char('/') + name + QLatin1String(ext));
      QVERIFY(!written.isSymLink());
      QVERIFY(written.size() > 100);
    }
    QCOMPARE(QFileInfo(dir + QLatin1Char('/') + name + QStringLiteral(".json")).permissions() & QFile::ReadOther,
             QFile::ReadOther);
  }

  void progressBarOnATerminal() {
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty()) QSKIP("script(1) is not installed");
    const auto quoted = [](const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); };
    const QString command = QStringList{quoted(QStringLiteral(QUORX_PROGRAM)), QStringLiteral("export"),
                                        QStringLiteral("--archive"), quoted(root), QStringLiteral("--format"),
                                        QStringLiteral("json"), QStringLiteral("--out"),
                                        quoted(env.Path(QStringLiteral("tty"))), QStringLiteral("--jobs"), QStringLiteral("1")}
                                .join(QLatin1Char(' '));
    const ToolRun run = tool(script, {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
    QVERIFY(run.ok);
    const int n = int(ascentNames().size());
    // The bar is redrawn in place: one carriage return per ascent, no line per ascent.
    QCOMPARE(run.out.count(QLatin1Char('\r')) - run.out.count(QStringLiteral("\r\n")), n);
    QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("\\[#+\\.*\\] 1/%1 +\\d+% left \\d+:\\d\\d").arg(n))), qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("] %1/%1 100% left 0:00").arg(n)));
  }

  void archiveFromSettingsElseTheProgramFolder() {
    // No --archive: started in the archive's program folder, its parent is the archive.
    const QString fromFolder = env.Path(QStringLiteral("from-folder"));
    QCOMPARE(runProgram({QStringLiteral("export"), QStringLiteral("--out"), fromFolder, QStringLiteral("--quiet"),
                         QStringLiteral("--format"), QStringLiteral("json")},
                        root + QStringLiteral("PROG"))
                 .code,
             0);
    QCOMPARE(QDir(fromFolder).entryList({QStringLiteral("*.json")}, QDir::Files).size(), ascentNames().size());

    // The settings key names the archive wherever the program starts.
    env.WriteConfig(QStringLiteral("ARCHIVE.INI"), (QStringLiteral("[Установки]\r\nАрхив=") + root + QStringLiteral("\r\n")).toUtf8());
    const auto noKey = qScopeGuard([this] { QFile::remove(env.ConfigDir() + QStringLiteral("ARCHIVE.INI")); });
    const QString fromKey = env.Path(QStringLiteral("from-key"));
    QCOMPARE(runProgram({QStringLiteral("export"), QStringLiteral("--out"), fromKey, QStringLiteral("--quiet"),
                         QStringLiteral("--format"), QStringLiteral("json")},
                        env.Path())
                 .code,
             0);
    QCOMPARE(QDir(fromKey).entryList({QStringLiteral("*.json")}, QDir::Files).size(), ascentNames().size());
    // Without either, where there is no archive: a usage error.
    QFile::remove(env.ConfigDir() + QStringLiteral("ARCHIVE.INI"));
    QCOMPARE(runProgram({QStringLiteral("export"), QStringLiteral("--out"), env.Path(QStringLiteral("none"))}, env.Path()).code, 2);
  }

  void helpAndVersion_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("text");
    QTest::newRow("export --help") << QStringList{"export", "--help"} << "--format <LIST>";
    QTest::newRow("--help") << QStringList{"--help"} << "Commands:\n  export ";
    QTest::newRow("--version") << QStringList{"--version"} << "quorx-archive 1.";
    QTest::newRow("export --version") << QStringList{"export", "--version"} << "quorx-archive 1.";
  }

  void helpAndVersion() {
    QFETCH(QStringList, args);
    QFETCH(QString, text);
    const Run r = runProgram(args);
    QCOMPARE(r.code, 0);
    QVERIFY2(QString::fromUtf8(r.out).contains(text), r.out.constData());
  }

  void cleanupTestCase() {
    // Last of all: no export changed, added or removed a file of the archive.
    QCOMPARE(fileHashes(root), before);
  }
};

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
