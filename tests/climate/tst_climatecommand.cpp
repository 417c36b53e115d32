// SPDX-License-Identifier: GPL-3.0-or-later
// `quorx-archive climate` and `quorx-archive section` run as processes on the
// small archive: the files and their columns, the exit statuses, the cache
// against --no-cache, the section's matrix against the single ascents' grids,
// the pictures, and an archive left as it was.

#include "core/climate/ClimateWriters.h"
#include "core/climate/Climatology.h"
#include "tests/climate/ClimateFixture.h"
#include "tests/common/TestEnv.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <cmath>

using namespace climate;
using namespace climatefixture;

namespace {

struct Run {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

QList<QList<QByteArray>> cellsOf(const QByteArray& csv) {
  QList<QList<QByteArray>> rows;
  for (const QByteArray& line : csv.split('\n'))
    if (!line.isEmpty()) rows << line.split(',');
  return rows;
}

// Every file below a folder with its contents.
QMap<QString, QByteArray> filesBelow(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.insert(path, ReadAll(path));
  }
  return files;
}

}  // namespace

class TestClimateCommand : public QObject {
  Q_OBJECT

 private:
  TestEnv env_;
  QString root_;
  QMap<QString, QByteArray> archiveBefore_;
  int outputs_ = 0;

  // The program in English, without a display, with the cache in cacheHome.
  Run run(const QStringList& args, const QString& cacheHome = {}) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_MESSAGES", "LANG"})
      e.remove(QString::fromLatin1(name));
    e.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    e.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome.isEmpty() ? env_.Path(QStringLiteral("cache")) : cacheHome);
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(env_.Path());
    p.start(QStringLiteral(QUORX_PROGRAM), args);
    if (!p.waitForFinished(120000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
  }
  QString newOutput() { return env_.Path(QStringLiteral("out%1/").arg(++outputs_)); }
  QStringList archive() const { return {QStringLiteral("--archive"), root_}; }

 private slots:
  void initTestCase() {
    root_ = env_.Path(QStringLiteral("archive/"));
    writeArchive(root_);
    archiveBefore_ = filesBelow(root_);
  }

  void climateFiles() {
    const QString out = newOutput();
    const Run r = run(QStringList{QStringLiteral("climate")} + archive() +
                      QStringList{QStringLiteral("--from"), QStringLiteral("25010100"), QStringLiteral("--to"),
                                  QStringLiteral("2025-01-31"), QStringLiteral("--format"),
                                  QStringLiteral("csv,json,nc"), QStringLiteral("--out"), out});
    // The ascent cut short is named and skipped; the others count.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("25011612"), r.err.constData());
    // One line per month folder walked (the next month's folder may hold the last term).
    QVERIFY2(r.err.contains("1/2 2501\n2/2 2502\n"), r.err.constData());
    const QByteArray csv = ReadAll(out + QStringLiteral("climate.csv"));
    const QList<QList<QByteArray>> rows = cellsOf(csv);
    QVERIFY(rows.size() > 100);
    QCOMPARE(rows[0].join(','),
             QByteArray("height_gpm,count,temperature_mean_c,temperature_sd_c,temperature_p10_c,temperature_p50_c,"
                        "temperature_p90_c,dew_point_count,dew_point_mean_c,dew_point_sd_c,humidity_mean_pct,"
                        "humidity_sd_pct,wind_count,wind_u_mean_ms,wind_v_mean_ms,wind_speed_vector_ms,"
                        "wind_direction_vector_deg,wind_speed_mean_ms,wind_speed_sd_ms,wind_steadiness"));
    // The same numbers as the library's, for the same selection.
    Selection s;
    s.from = *parseTerm(QStringLiteral("25010100"));
    s.to = *parseTerm(QStringLiteral("25013123"));
    ScanOptions o;
    o.noCache = true;
    const ClimateRun expected = computeClimate(root_, s, o);
    QVERIFY(expected.ok());
    QCOMPARE(expected.climate.ascents, 3);
    QCOMPARE(csv, climateCsv(expected.climate));
    // The 1,000 gpm row: three ascents, and the heights above every top are left out.
    const QList<QByteArray>* at1000 = nullptr;
    for (const auto& row : rows)
      if (row[0] == "1000") at1000 = &row;
    QVERIFY(at1000);
    QCOMPARE((*at1000)[1], QByteArray("3"));
    QVERIFY(rows.last()[0].toInt() <= 17000);

    const QJsonObject json = QJsonDocument::fromJson(ReadAll(out + QStringLiteral("climate.json"))).object();
    QCOMPARE(json.value(QStringLiteral("ascents")).toInt(), 3);
    QCOMPARE(json.value(QStringLiteral("skipped")).toArray().size(), 1);
    QCOMPARE(json.value(QStringLiteral("skipped")).toArray().at(0).toString(), QStringLiteral("25011612"));
    for (const char* key : {"tropopause_1", "tropopause_2", "final_height"}) {
      const QJsonObject mark = json.value(QString::fromLatin1(key)).toObject();
      QVERIFY2(mark.contains(QStringLiteral("count")) && mark.contains(QStringLiteral("height_mean_gpm")) &&
                   mark.contains(QStringLiteral("height_sd_gpm")),
               key);
      QCOMPARE(mark.contains(QStringLiteral("temperature_mean_c")), qstrcmp(key, "final_height") != 0);
    }
    QCOMPARE(ReadAll(out + QStringLiteral("climate.nc")).left(4), QByteArray("\x89HDF"));
    // Nothing but the files asked for, and no temporary left.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 3);
  }

  void climateSelectionAndAnomaly() {
    const QString out = newOutput();
    // Terms 00 only: the unreadable 12-hour ascent is not asked for.
    const Run r = run(QStringList{QStringLiteral("climate")} + archive() +
                      QStringList{QStringLiteral("--months"), QStringLiteral("1"), QStringLiteral("--terms"),
                                  QStringLiteral("0"), QStringLiteral("--step"), QStringLiteral("500"),
                                  QStringLiteral("--top"), QStringLiteral("20000"), QStringLiteral("--quiet"),
                                  QStringLiteral("--ascent"), root_ + QStringLiteral("RESULT/2501/25011512.EDT"),
                                  QStringLiteral("--out"), out});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());  // --quiet: no progress
    const QList<QList<QByteArray>> rows = cellsOf(ReadAll(out + QStringLiteral("climate.csv")));
    QCOMPARE(rows[1][0], QByteArray("500"));
    QCOMPARE(rows[1][1], QByteArray("2"));  // A and C
    QVERIFY(QFileInfo::exists(out + QStringLiteral("climate.json")));
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("climate.nc")));
    const QList<QList<QByteArray>> anomaly = cellsOf(ReadAll(out + QStringLiteral("25011512.anomaly.csv")));
    QCOMPARE(anomaly[0].join(','), QByteArray("height_gpm,temperature_c,temperature_mean_c,temperature_sd_c,"
                                              "temperature_z,dew_point_c,dew_point_mean_c,wind_speed_ms,"
                                              "wind_speed_mean_ms"));
    // B at 1,000 gpm is 12 - 6.5 = 5.5 °C, the mean of A (3.5 °C) and C (7.5 °C) there.
    bool seen = false;
    for (const auto& row : anomaly)
      if (row[0] == "1000") {
        seen = true;
        QCOMPARE(row[1].toDouble(), 5.5);
        QCOMPARE(row[2].toDouble(), 5.5);
        QCOMPARE(row[3].toFloat(), float(2 * std::sqrt(2.0)));  // written at single precision
        QCOMPARE(row[4].toDouble(), 0.0);
      }
    QVERIFY(seen);
  }

  // ISO dates and the archive's terms choose the same ascents.
  void isoDates() {
    const QString a = newOutput(), b = newOutput();
    QCOMPARE(run(QStringList{QStringLiteral("climate"), QStringLiteral("--quiet")} + archive() +
                 QStringList{QStringLiteral("--from"), QStringLiteral("2025-01-15"), QStringLiteral("--to"),
                             QStringLiteral("2025-01-16T00"), QStringLiteral("--out"), a})
                 .code,
             0);
    QCOMPARE(run(QStringList{QStringLiteral("climate"), QStringLiteral("--quiet")} + archive() +
                 QStringList{QStringLiteral("--from"), QStringLiteral("25011500"), QStringLiteral("--to"),
                             QStringLiteral("25011600"), QStringLiteral("--out"), b})
                 .code,
             0);
    QCOMPARE(ReadAll(a + QStringLiteral("climate.csv")), ReadAll(b + QStringLiteral("climate.csv")));
    QCOMPARE(ReadAll(a + QStringLiteral("climate.json")), ReadAll(b + QStringLiteral("climate.json")));
  }

  void cacheEqualsNoCache() {
    const QString cacheHome = env_.Path(QStringLiteral("cache-own"));
    const QString filling = newOutput(), cached = newOutput(), uncached = newOutput();
    const QStringList common = QStringList{QStringLiteral("climate"), QStringLiteral("--quiet"),
                                           QStringLiteral("--format"), QStringLiteral("csv,json")} + archive();
    QCOMPARE(run(common + QStringList{QStringLiteral("--out"), filling}, cacheHome).code, 1);
    const int cacheFiles = int(filesBelow(cacheHome).size());
    QVERIFY(cacheFiles > 0);
    QCOMPARE(run(common + QStringList{QStringLiteral("--out"), cached}, cacheHome).code, 1);
    const QString noCacheHome = env_.Path(QStringLiteral("cache-none"));
    QCOMPARE(run(common + QStringList{QStringLiteral("--no-cache"), QStringLiteral("--out"), uncached}, noCacheHome)
                 .code,
             1);
    QVERIFY(filesBelow(noCacheHome).isEmpty());  // --no-cache writes none
    for (const char* file : {"climate.csv", "climate.json"}) {
      const QString name = QString::fromLatin1(file);
      QVERIFY(!ReadAll(uncached + name).isEmpty());
      QCOMPARE(ReadAll(filling + name), ReadAll(uncached + name));
      QCOMPARE(ReadAll(cached + name), ReadAll(uncached + name));
    }
  }

  void usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    const QString c = QStringLiteral("climate"), s = QStringLiteral("section");
    QTest::newRow("step 0") << QStringList{c, QStringLiteral("--step"), QStringLiteral("0")} << QByteArray("--step");
    QTest::newRow("top below step") << QStringList{c, QStringLiteral("--step"), QStringLiteral("500"),
                                                   QStringLiteral("--top"), QStringLiteral("100")}
                                    << QByteArray("grid");
    QTest::newRow("month 13") << QStringList{c, QStringLiteral("--months"), QStringLiteral("12,13")}
                              << QByteArray("--months");
    QTest::newRow("term word") << QStringList{c, QStringLiteral("--terms"), QStringLiteral("noon")}
                               << QByteArray("--terms");
    QTest::newRow("bad date") << QStringList{c, QStringLiteral("--from"), QStringLiteral("2025-13-01")}
                              << QByteArray("--from");
    QTest::newRow("range reversed") << QStringList{c, QStringLiteral("--from"), QStringLiteral("25020100"),
                                                   QStringLiteral("--to"), QStringLiteral("25010100")}
                                    << QByteArray("before");
    QTest::newRow("format") << QStringList{c, QStringLiteral("--format"), QStringLiteral("csv,xls")}
                            << QByteArray("xls");
    QTest::newRow("jobs") << QStringList{c, QStringLiteral("--jobs"), QStringLiteral("0")} << QByteArray("jobs");
    QTest::newRow("no ascent file") << QStringList{c, QStringLiteral("--ascent"), QStringLiteral("missing.EDT")}
                                    << QByteArray("missing.EDT");
    QTest::newRow("unknown option") << QStringList{c, QStringLiteral("--colour")} << QByteArray("colour");
    QTest::newRow("section without range") << QStringList{s, QStringLiteral("--format"), QStringLiteral("csv")}
                                           << QByteArray("--from");
    QTest::newRow("section without end") << QStringList{s, QStringLiteral("--from"), QStringLiteral("25010100"),
                                                        QStringLiteral("--format"), QStringLiteral("csv")}
                                         << QByteArray("--to");
    QTest::newRow("section quantity") << QStringList{s, QStringLiteral("--from"), QStringLiteral("25010100"),
                                                     QStringLiteral("--to"), QStringLiteral("25013100"),
                                                     QStringLiteral("--quantity"), QStringLiteral("pressure")}
                                      << QByteArray("pressure");
    QTest::newRow("section size") << QStringList{s, QStringLiteral("--from"), QStringLiteral("25010100"),
                                                 QStringLiteral("--to"), QStringLiteral("25013100"),
                                                 QStringLiteral("--size"), QStringLiteral("big")}
                                  << QByteArray("big");
    QTest::newRow("section format") << QStringList{s, QStringLiteral("--from"), QStringLiteral("25010100"),
                                                   QStringLiteral("--to"), QStringLiteral("25013100"),
                                                   QStringLiteral("--format"), QStringLiteral("emf")}
                                    << QByteArray("emf");
  }
  void usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const QString out = newOutput();
    const Run r = run(args + archive() + QStringList{QStringLiteral("--out"), out});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message), r.err.constData());
    QVERIFY2(r.err.contains("Usage: quorx-archive " + args[0].toLatin1()), r.err.constData());
    QVERIFY(!QFileInfo::exists(out));
  }

  void outputInsideArchiveRefused() {
    for (const QString& command : {QStringLiteral("climate"), QStringLiteral("section")}) {
      const Run r = run(QStringList{command, QStringLiteral("--from"), QStringLiteral("25010100"),
                                    QStringLiteral("--to"), QStringLiteral("25013100"), QStringLiteral("--format"),
                                    QStringLiteral("csv"), QStringLiteral("--out"),
                                    root_ + QStringLiteral("RESULT/2501/")} +
                        archive());
      QCOMPARE(r.code, 2);
      QVERIFY2(r.err.contains("inside the archive"), r.err.constData());
    }
    // Nor into the tree of the ascent given with --ascent, another archive than the one in use.
    const QString other = env_.Path(QStringLiteral("other/"));
    writeFile(other + QStringLiteral("RESULT/2501/25011500.EDT"), edtBytes(levelsOf(profileA())));
    const Run r = run(QStringList{QStringLiteral("climate"), QStringLiteral("--ascent"),
                                  other + QStringLiteral("RESULT/2501/25011500.EDT"), QStringLiteral("--out"),
                                  other + QStringLiteral("out")} +
                      archive());
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("inside the archive"), r.err.constData());
    QVERIFY(!QFileInfo::exists(other + QStringLiteral("out")));
  }

  void help() {
    for (const QString& command : {QStringLiteral("climate"), QStringLiteral("section")}) {
      const Run r = run({command, QStringLiteral("--help")});
      QCOMPARE(r.code, 0);
      QVERIFY(r.out.startsWith("Usage: quorx-archive " + command.toLatin1()));
      const QStringList options =
          command == QLatin1String("climate")
              ? QStringList{"--archive", "--from", "--to", "--months", "--terms", "--step", "--top", "--format",
                            "--out", "--ascent", "--jobs", "--no-cache", "--quiet"}
              : QStringList{"--archive", "--from", "--to", "--quantity", "--format", "--top", "--size", "--out"};
      for (const QString& o : options) QVERIFY2(r.out.contains(o.toLatin1() + ' '), qPrintable(command + o));
      QVERIFY(r.out.contains("Exit status"));
    }
    // The program's own list of commands names both.
    const Run top = run({QStringLiteral("--help")});
    QVERIFY(top.out.contains("climate") && top.out.contains("section"));
  }

  // The matrix holds, row by row, what each ascent alone gives on the grid.
  void sectionCsvEqualsSingleAscents_data() {
    QTest::addColumn<QString>("quantity");
    QTest::newRow("temperature") << QStringLiteral("temperature");
    QTest::newRow("dew point depression") << QStringLiteral("dew_point_depression");
    QTest::newRow("humidity") << QStringLiteral("humidity");
    QTest::newRow("wind speed") << QStringLiteral("wind_speed");
  }
  void sectionCsvEqualsSingleAscents() {
    QFETCH(QString, quantity);
    const QString out = newOutput();
    const Run r = run(QStringList{QStringLiteral("section"), QStringLiteral("--from"), QStringLiteral("2025-01-15"),
                                  QStringLiteral("--to"), QStringLiteral("2025-01-16T00"), QStringLiteral("--quantity"),
                                  quantity, QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--top"),
                                  QStringLiteral("20000"), QStringLiteral("--out"), out} +
                      archive());
    QCOMPARE(r.code, 0);
    const QList<QList<QByteArray>> rows =
        cellsOf(ReadAll(out + QStringLiteral("section.%1.csv").arg(quantity)));
    Grid grid;
    grid.topGpm = 20000;
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].size(), 1 + grid.size());
    QCOMPARE(rows[0][0], QByteArray("time"));
    QCOMPARE(rows[0][1], QByteArray("100"));
    QCOMPARE(rows[0].last(), QByteArray("20000"));
    const QStringList names{QStringLiteral("25011500"), QStringLiteral("25011512"), QStringLiteral("25011600")};
    const QList<QByteArray> times{"2025-01-15T00:00:00Z", "2025-01-15T12:00:00Z", "2025-01-16T00:00:00Z"};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(rows[i + 1][0], times[i]);
      const auto ascent = loadAscent(root_ + QStringLiteral("RESULT/2501/%1.EDT").arg(names[i]), grid);
      QVERIFY(ascent);
      const std::vector<float> values = sectionValues(*ascent, *sectionQuantityFromName(quantity));
      QCOMPARE(rows[i + 1].size(), 1 + grid.size());
      int filled = 0;
      for (int k = 0; k < grid.size(); ++k) {
        QCOMPARE(rows[i + 1][k + 1], numberText(values[size_t(k)]));
        filled += !rows[i + 1][k + 1].isEmpty();
      }
      QVERIFY(filled > 100);
    }
  }

  void sectionSkipsUnreadable() {
    const QString out = newOutput();
    const Run r = run(QStringList{QStringLiteral("section"), QStringLiteral("--from"), QStringLiteral("25010100"),
                                  QStringLiteral("--to"), QStringLiteral("25013100"), QStringLiteral("--format"),
                                  QStringLiteral("csv"), QStringLiteral("--out"), out} +
                      archive());
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("25011612"), r.err.constData());
    QCOMPARE(cellsOf(ReadAll(out + QStringLiteral("section.temperature.csv"))).size(), 4);
    // A range without ascents writes nothing and says so.
    const QString empty = newOutput();
    const Run none = run(QStringList{QStringLiteral("section"), QStringLiteral("--from"), QStringLiteral("25060100"),
                                     QStringLiteral("--to"), QStringLiteral("25063000"), QStringLiteral("--format"),
                                     QStringLiteral("csv"), QStringLiteral("--out"), empty} +
                         archive());
    QCOMPARE(none.code, 1);
    QVERIFY(!QFileInfo::exists(empty + QStringLiteral("section.temperature.csv")));
  }

  void sectionPictures_data() {
    QTest::addColumn<QString>("quantity");
    QTest::newRow("temperature") << QStringLiteral("temperature");
    QTest::newRow("anomaly") << QStringLiteral("temperature_anomaly");
  }
  void sectionPictures() {
    QFETCH(QString, quantity);
    const QString out = newOutput();
    const Run r = run(QStringList{QStringLiteral("section"), QStringLiteral("--from"), QStringLiteral("25011500"),
                                  QStringLiteral("--to"), QStringLiteral("25011600"), QStringLiteral("--quantity"),
                                  quantity, QStringLiteral("--format"), QStringLiteral("png,svg,pdf"),
                                  QStringLiteral("--size"), QStringLiteral("800x500"), QStringLiteral("--out"), out} +
                      archive());
    QCOMPARE(r.code, 0);
    const QString stem = out + QStringLiteral("section.") + quantity + QLatin1Char('.');
    const QByteArray png = ReadAll(stem + QStringLiteral("png"));
    QVERIFY(png.startsWith("\x89PNG"));
    // The PNG's size is the one asked for (its header's width and height).
    const auto be32 = [&](int at) {
      return (uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8) | uchar(png[at + 3]);
    };
    QCOMPARE(be32(16), 800);
    QCOMPARE(be32(20), 500);
    const QByteArray svg = ReadAll(stem + QStringLiteral("svg"));
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("</svg>"));
    QVERIFY(ReadAll(stem + QStringLiteral("pdf")).startsWith("%PDF"));
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 3);
  }

  void cleanupTestCase() {
    // Every run above read the archive; none changed or added a file there.
    QCOMPARE(filesBelow(root_), archiveBefore_);
  }
};

QTEST_GUILESS_MAIN(TestClimateCommand)
#include "tst_climatecommand.moc"
