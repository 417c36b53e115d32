// SPDX-License-Identifier: GPL-3.0-or-later
// What the export tells on stderr besides its progress: the one line of a run whose tables go
// without the station position (naming the keys and what is wrong with them), and a line per
// ascent for each surface pressure or levels' own pressure that was ignored. Both in English
// and Russian, left out by --quiet, and neither changes a byte of the files written.

#include "core/data/arcdata.h"
#include "core/data/records.h"
#include "core/thermo/AscentThermo.h"
#include "core/thermo/Pressure.h"
#include "tests/common/TestEnv.h"
#include "tools/demo/DemoModel.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

struct Run {
  int code = -1;
  QByteArray err;
};

// The program with its settings from configHome (XDG_CONFIG_HOME), no display, and its
// messages in the language of locale.
Run runProgram(const QStringList& args, const QString& configHome, const QString& dataHome, const QString& locale) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_MESSAGES", "LANG", "QUORX_LANG"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
  env.insert(QStringLiteral("XDG_CONFIG_DIRS"), configHome + QStringLiteral("/none"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);  // no surface pressure kept for any ascent
  env.insert(QStringLiteral("LC_ALL"), locale);
  p.setProcessEnvironment(env);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.start(QStringLiteral(QUORX_PROGRAM), QStringList{QStringLiteral("export")} + args);
  if (!p.waitForFinished(240000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

// Every file below a folder by its name, with its bytes.
QMap<QString, QByteArray> filesIn(const QString& folder) {
  QMap<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files)) files.insert(name, ReadAll(folder + name));
  return files;
}

// The fixture's ascents.
const QString plainName = QStringLiteral("26030312");   // protocol 1002.5 hPa
const QString ownName = QStringLiteral("26030400");     // the levels carry usable pressures at offset 4
const QString highName = QStringLiteral("26030412");    // protocol 1200 hPa
const QString risingName = QStringLiteral("26030500");  // own pressures, two of them rising

const QString stationLineEnglish = QStringLiteral(
    "quorx-archive export: %1: no station position, so the latitude and longitude are left out. "
    "AE_STN.INI [STATION]: %2.");
const QString stationLineRussian = QStringLiteral(
    "quorx-archive export: %1: нет координат станции, поэтому широта и долгота не записаны. "
    "AE_STN.INI [STATION]: %2.");

}  // namespace

class TestExportNotes : public QObject {
  Q_OBJECT

  TestEnv env;
  QString root;
  QByteArray archiveSum;

  QString edt(const QString& name) const {
    return root + QStringLiteral("RESULT/2603/") + name + QStringLiteral(".EDT");
  }
  void writeAscent(const QString& name, const std::vector<tEdtLevel>& levels, const QString& pressureLine) {
    QVERIFY(QDir().mkpath(root + QStringLiteral("RESULT/2603")));
    QVERIFY(demo::WriteEdt(edt(name), levels));
    const QString protocol =
        QStringLiteral("   АЭРОЛОГИЧЕСКАЯ СТАНЦИЯ\r\n") + pressureLine + QStringLiteral("\r\n Продолжительность: 120 мин\r\n");
    env.Write(QStringLiteral("arc/RESULT/2603/") + name + QStringLiteral(".RES"), ToWindows1251(protocol));
  }
  // A settings folder (XDG_CONFIG_HOME) with these AE_STN.INI and ARCHIVE.INI.
  QString config(const QString& name, const QByteArray& station, const QString& archive = {}) const {
    env.Write(name + QStringLiteral("/quorx-archive/AE_STN.INI"), station);
    if (!archive.isEmpty()) env.Write(name + QStringLiteral("/quorx-archive/ARCHIVE.INI"), ToWindows1251(archive));
    return env.Path(name);
  }

 private slots:
  void initTestCase() {
    root = env.Path(QStringLiteral("arc/"));
    std::vector<tEdtLevel> levels = demo::MakeAscent(QDateTime(QDate(2026, 3, 3), QTime(12, 0)), 7).Levels;
    for (tEdtLevel& l : levels) l.Spare4 = 0;
    writeAscent(plainName, levels, QStringLiteral(" Давление у земли: 1002.5 гПа"));
    writeAscent(highName, levels, QStringLiteral(" Давление у земли: 1200 гПа"));
    // What 985 hPa at the ground gives, where the station's software would write it.
    const thermo::AscentThermodynamics at985 = thermo::ascentThermodynamics(levels, QString(), {}, 985.0);
    std::vector<tEdtLevel> own = levels;
    for (size_t i = 0; i < own.size(); ++i) own[i].Spare4 = float(at985.levelPressuresHpa[i]);
    std::vector<float> pressures;
    for (const tEdtLevel& l : own) pressures.push_back(l.Spare4);
    const std::vector<bool> usable = thermo::usableLevelPressures(pressures);
    QVERIFY(std::all_of(usable.begin(), usable.end(), [](bool u) { return u; }));  // the fixture is what it says
    writeAscent(ownName, own, QStringLiteral(" Давление у земли: 1002.5 гПа"));
    std::vector<tEdtLevel> rising = own;
    rising[3].Spare4 = 1050;
    rising[4].Spare4 = 1060;
    writeAscent(risingName, rising, QStringLiteral(" Давление у земли: 1002.5 гПа"));
    archiveSum = TreeChecksum(root);
  }

  // Each row's run exports two ascents in two jobs; the lines are those besides the progress and
  // the lines about the raw files (the fixture's ascents have none).
  void linesOnStderr_data() {
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("formats");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("source");  // the first ascent's surface pressure source in its JSON
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("russian");

    const QByteArray placed = "[STATION]\r\nINDEX=26063\r\nLATITUDE=52,2156\r\nLONGITUDE=20.9642\r\nELEVATION=142\r\n";
    QTest::newRow("no keys") << config(QStringLiteral("unplaced"), "[STATION]\r\nINDEX=26063\r\n")
                             << QStringLiteral("csv,json,nc") << QStringList{plainName, ownName}
                             << QStringLiteral("protocol")
                             << QStringList{stationLineEnglish.arg(QStringLiteral("csv,json,nc"),
                                                                   QStringLiteral("LATITUDE, LONGITUDE and ELEVATION are not set"))}
                             << QStringList{stationLineRussian.arg(QStringLiteral("csv,json,nc"),
                                                                   QStringLiteral("не заданы LATITUDE, LONGITUDE и ELEVATION"))};
    QTest::newRow("latitude out of range, elevation missing")
        << config(QStringLiteral("badlatitude"), "[STATION]\r\nINDEX=26063\r\nLATITUDE=95\r\nLONGITUDE=20.9642\r\n")
        << QStringLiteral("json,csv") << QStringList{plainName, ownName} << QStringLiteral("protocol")
        << QStringList{stationLineEnglish.arg(
               QStringLiteral("json,csv"),
               QStringLiteral("LATITUDE \"95\" is not between -90 and 90; ELEVATION is not set"))}
        << QStringList{stationLineRussian.arg(
               QStringLiteral("json,csv"),
               QStringLiteral("LATITUDE «95» — не от −90 до 90; не задан ELEVATION"))};
    QTest::newRow("latitude no number, netCDF alone")
        << config(QStringLiteral("typo"), "[STATION]\r\nLATITUDE=52 13\r\nLONGITUDE=20.9642\r\nELEVATION=142\r\n")
        << QStringLiteral("nc") << QStringList{plainName, ownName} << QString()
        << QStringList{stationLineEnglish.arg(QStringLiteral("nc"),
                                              QStringLiteral("LATITUDE \"52 13\" is not a decimal number"))}
        << QStringList{stationLineRussian.arg(QStringLiteral("nc"),
                                              QStringLiteral("LATITUDE «52 13» — не десятичное число"))};
    QTest::newRow("decimal comma, a usable position") << config(QStringLiteral("placed"), placed)
                                                      << QStringLiteral("csv,json,nc") << QStringList{plainName, ownName}
                                                      << QStringLiteral("protocol") << QStringList() << QStringList();
    QTest::newRow("protocol 1200 hPa")
        << config(QStringLiteral("placed"), placed) << QStringLiteral("csv,json,nc") << QStringList{highName, plainName}
        << QStringLiteral("standard_atmosphere")
        << QStringList{highName + QStringLiteral(": the surface pressure in the protocol (1200.0 hPa) lies outside "
                                                 "500–1100 hPa and is ignored")}
        << QStringList{highName + QStringLiteral(": давление у земли в протоколе (1200.0 гПа) вне 500–1100 гПа и не "
                                                 "использовано")};
    // The charts are drawn by job processes of their own, whose interface texts are installed.
    QTest::newRow("protocol 1200 hPa, with a chart")
        << config(QStringLiteral("placed"), placed) << QStringLiteral("json,svg") << QStringList{highName, plainName}
        << QStringLiteral("standard_atmosphere")
        << QStringList{highName + QStringLiteral(": the surface pressure in the protocol (1200.0 hPa) lies outside "
                                                 "500–1100 hPa and is ignored")}
        << QStringList{highName + QStringLiteral(": давление у земли в протоколе (1200.0 гПа) вне 500–1100 гПа и не "
                                                 "использовано")};
    QTest::newRow("levels' pressures rising")
        << config(QStringLiteral("levels"), placed, QStringLiteral("[Анализ]\r\nДавление в уровнях=1\r\n"))
        << QStringLiteral("csv,json,nc") << QStringList{risingName, ownName} << QStringLiteral("levels")
        << QStringList{risingName + QStringLiteral(": 2 of the levels' own pressures lie outside 1–1100 hPa or do not "
                                                   "fall with height and are ignored (the first at level 4: 1050.0 hPa)")}
        << QStringList{risingName + QStringLiteral(": давление в уровнях: 2 знач. вне 1–1100 гПа или не убывают с "
                                                   "высотой и не использованы (первое на уровне 4: 1050.0 гПа)")};
  }
  void linesOnStderr() {
    QFETCH(QString, configHome);
    QFETCH(QString, formats);
    QFETCH(QStringList, names);
    QFETCH(QString, source);
    QFETCH(QStringList, english);
    QFETCH(QStringList, russian);
    const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W")), QStringLiteral("_"));
    const QString data = env.Path(QStringLiteral("data"));
    const auto exportTo = [&](const QString& folder, const QString& locale, const QStringList& more = {}) {
      QStringList args{QStringLiteral("--format"), formats, QStringLiteral("--jobs"), QStringLiteral("2"),
                       QStringLiteral("--out"), env.Path(row + QLatin1Char('-') + folder)};
      args << more;
      for (const QString& name : names) args << edt(name);
      return runProgram(args, configHome, data, locale);
    };
    static const QRegularExpression progressLine(QStringLiteral("^\\d+/\\d+ \\d{8}$"));
    static const QRegularExpression rawDataLine(QStringLiteral("^\\d{8}: (no raw data|нет сырых данных)"));
    const auto notesOf = [&](const Run& run) {
      QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      const QStringList progress = lines.filter(progressLine);
      if (progress.size() != names.size()) qWarning("%s", run.err.constData());
      lines.removeIf([](const QString& line) {
        return progressLine.match(line).hasMatch() || rawDataLine.match(line).hasMatch();
      });
      return lines;
    };

    const Run inEnglish = exportTo(QStringLiteral("c"), QStringLiteral("C.UTF-8"));
    QCOMPARE(inEnglish.code, 0);
    QCOMPARE(notesOf(inEnglish), english);
    // An English interface: the thermodynamics make their lines in English already.
    const Run inEnglishInterface = exportTo(QStringLiteral("en"), QStringLiteral("en_US.UTF-8"));
    QCOMPARE(inEnglishInterface.code, 0);
    QCOMPARE(notesOf(inEnglishInterface), english);
    const Run inRussian = exportTo(QStringLiteral("ru"), QStringLiteral("ru_RU.UTF-8"));
    QCOMPARE(inRussian.code, 0);
    QCOMPARE(notesOf(inRussian), russian);
    const Run quiet = exportTo(QStringLiteral("quiet"), QStringLiteral("C.UTF-8"), {QStringLiteral("--quiet")});
    QCOMPARE(quiet.code, 0);
    QCOMPARE(quiet.err, QByteArray());

    // The lines say what the files hold, and the files are the same whatever was said.
    const QMap<QString, QByteArray> written = filesIn(env.Path(row + QStringLiteral("-c/")));
    QVERIFY(written.size() >= names.size());
    QCOMPARE(filesIn(env.Path(row + QStringLiteral("-quiet/"))), written);
    // The pictures speak the interface's language; the files for programs never change with it.
    const auto forPrograms = [](QMap<QString, QByteArray> files) {
      files.removeIf([](const auto& file) { return file.key().endsWith(QLatin1String(".svg")); });
      return files;
    };
    QCOMPARE(forPrograms(filesIn(env.Path(row + QStringLiteral("-en/")))), forPrograms(written));
    QCOMPARE(forPrograms(filesIn(env.Path(row + QStringLiteral("-ru/")))), forPrograms(written));
    if (!source.isEmpty()) {
      const QJsonObject summary = QJsonDocument::fromJson(written.value(names.first() + QStringLiteral(".json"))).object();
      QCOMPARE(summary[QStringLiteral("thermodynamics")].toObject()[QStringLiteral("surface_pressure_source")].toString(),
               source);
      QCOMPARE(summary[QStringLiteral("station")].toObject()[QStringLiteral("latitude_deg")].isNull(), !english.isEmpty() && english.first().contains(QStringLiteral("AE_STN.INI")));
    }
  }

  void cleanupTestCase() { QCOMPARE(TreeChecksum(root), archiveSum); }
};

QTEST_GUILESS_MAIN(TestExportNotes)
#include "tst_exportnotes.moc"
