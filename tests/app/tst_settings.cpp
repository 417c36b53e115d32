// SPDX-License-Identifier: GPL-3.0-or-later
// Reading ARCHIVE.INI and AE_STN.INI: defaults, bounds, log lines, file lookup
// and decoding; the error log's place.
#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"
#include "core/data/errlog.h"
#include "core/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>
#include <sys/stat.h>

namespace {

QByteArray Cp1251(const QString& s) {
  QStringEncoder enc("windows-1251");
  return enc.encode(s);
}

QStringList LogLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringDecoder dec("windows-1251");
  QString text = dec.decode(f.readAll());
  if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n"))) return {QStringLiteral("<no CR LF at end>")};
  QStringList lines = text.split(QStringLiteral("\r\n"));
  lines.removeLast();
  return lines;
}

void MakeExecutable(const QString& path) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("#!/bin/sh\nexit 0\n");
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
}

QVariant Field(const ArchiveState& state, const ArchiveSettings& s, const QString& name) {
  if (name == "StationIndex") return QVariant::fromValue<uint>(state.StationIndex);
  if (name == "HourShift") return int(state.HourShift);
  if (name == "SoundingInterval") return int(state.SoundingInterval);
  if (name == "ByYears") return state.ByYears;
  if (name == "MailTo") return s.MailTo;
  if (name == "MailBody") return s.MailBody;
  if (name == "UseMapi") return s.UseMapi;
  if (name == "EditorName") return s.EditorName;
  if (name == "FloppyPath") return s.FloppyPath;
  if (name == "CopyAsMetafile") return s.CopyAsMetafile;
  if (name == "ZipDllFolder") return s.ZipDllFolder;
  if (name == "PrintMargin") return int(s.PrintMargin);
  if (name == "PrinterFontName") return s.PrinterFontName;
  if (name == "PrinterFontSize") return int(s.PrinterFontSize);
  if (name == "ZipForSending") return s.ZipForSending;
  if (name == "LevelPressures") return s.Thermo.levelPressures;
  if (name == "PressurePattern") return s.Thermo.protocolPattern;
  return QStringLiteral("<unknown field %1>").arg(name);
}

const QString ValidStation = QStringLiteral("[STATION]\nINDEX=27612\n");

}  // namespace

class TestSettings : public QObject {
  Q_OBJECT
 private:
  QString OldPath;
  QTemporaryDir Bin;
  ArchiveState State;  // what the start-up reads the settings into

  // Reads both files the way the start-up does, into s, with a fresh log.
  void ReadAll(const TestEnv& env, ArchiveSettings& s) {
    SetLogPath(env.Path(QStringLiteral("test.LOG")));
    ClearLog();
    State.StationIndex = 12345;
    State.HourShift = 99;
    State.SoundingInterval = 99;
    ReadStationSettings(State.StationIndex);
    ReadArchiveSettings(State, s);
  }

 private slots:
  void initTestCase() {
    // A PATH that holds exactly the editors the cases name.
    OldPath = qEnvironmentVariable("PATH");
    MakeExecutable(Bin.path() + "/xdg-open");
    MakeExecutable(Bin.path() + "/my-editor");
    qputenv("PATH", QFile::encodeName(Bin.path()));
  }
  void cleanupTestCase() { qputenv("PATH", QFile::encodeName(OldPath)); }

  void defaultsWithoutFiles() {
    TestEnv env;
    ArchiveSettings s;
    ReadAll(env, s);
    QCOMPARE(State.StationIndex, 0u);
    QCOMPARE(State.HourShift, int8_t(2));
    QCOMPARE(State.SoundingInterval, uint8_t(12));
    QCOMPARE(State.ByYears, false);
    QCOMPARE(s.MailTo, QStringLiteral(QUORX_DEFAULT_MAIL_TO));
    QCOMPARE(s.MailBody, QString());
    QCOMPARE(s.UseMapi, true);
    QCOMPARE(s.EditorName, QStringLiteral("xdg-open"));
    QCOMPARE(s.FloppyPath, QStringLiteral("/media/floppy/"));
    QCOMPARE(s.CopyAsMetafile, false);
    QCOMPARE(s.ZipDllFolder, QString());
    QCOMPARE(int(s.PrintMargin), 8);
    QCOMPARE(s.PrinterFontName, QStringLiteral("Courier New"));
    QCOMPARE(int(s.PrinterFontSize), 8);
    QCOMPARE(s.ZipForSending, true);
    QCOMPARE(s.Thermo.levelPressures, false);
    QCOMPARE(s.Thermo.protocolPattern, thermo::DefaultProtocolPressurePattern);
    QCOMPARE(LogLines(env.Path("test.LOG")), QStringList{QStringLiteral("INDEX\t0")});
  }

  void values_data() {
    QTest::addColumn<QString>("archive");   // ARCHIVE.INI text, null: no file
    QTest::addColumn<QString>("station");   // AE_STN.INI text, null: no file
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");  // %TMP% stands for the test folder
    QTest::addColumn<QStringList>("log");

    const QString su = QStringLiteral("[Установки]\n");
    const QString pr = QStringLiteral("[Печать]\n");
    const QString noArchive;
    auto row = [](const char* name, const QString& a, const QString& st, const char* field, const QVariant& v,
                  const QStringList& log = {}) { QTest::newRow(name) << a << st << QString(field) << v << log; };

    row("index -5 logged unsigned", noArchive, "[STATION]\nINDEX=-5\n", "StationIndex", 0u, {"INDEX\t4294967291"});
    row("index 20000 taken", noArchive, "[STATION]\nINDEX=20000\n", "StationIndex", 20000u);
    row("index 39999 taken", noArchive, "[STATION]\nINDEX=39999\n", "StationIndex", 39999u);
    row("index 40000 logged", noArchive, "[STATION]\nINDEX=40000\n", "StationIndex", 0u, {"INDEX\t40000"});
    row("index 19999 logged", noArchive, "[STATION]\nINDEX=19999\n", "StationIndex", 0u, {"INDEX\t19999"});
    row("index not a number", noArchive, "[STATION]\nINDEX=27x12\n", "StationIndex", 0u, {"INDEX\t0"});
    row("station names any case", noArchive, "[station]\nindex=27612\n", "StationIndex", 27612u);

    row("interval 5 gives 12", su + "Интервал=5", ValidStation, "SoundingInterval", 12);
    row("interval 25 gives 12", su + "Интервал=25", ValidStation, "SoundingInterval", 12);
    row("interval 6 taken", su + "Интервал=6", ValidStation, "SoundingInterval", 6);
    row("interval 24 taken", su + "Интервал=24", ValidStation, "SoundingInterval", 24);
    row("interval letters give 12", su + "Интервал=шесть", ValidStation, "SoundingInterval", 12);
    row("shift 15 gives 0", su + "Сдвиг=15", ValidStation, "HourShift", 0);
    row("shift -14 taken", su + "Сдвиг=-14", ValidStation, "HourShift", -14);
    row("shift -15 gives 0", su + "Сдвиг=-15", ValidStation, "HourShift", 0);
    row("shift letters give 2", su + "Сдвиг=x", ValidStation, "HourShift", 2);
    row("by years 7 is true", su + "По годам=7", ValidStation, "ByYears", true);
    row("mapi 0", su + "MAPI=0", ValidStation, "UseMapi", false);
    row("wmf 1", su + "WMF=1", ValidStation, "CopyAsMetafile", true);
    row("mail-to", su + "mail-to=station@example.net", ValidStation, "MailTo", "station@example.net");
    row("mail-body keeps ; and spaces", su + "mail-body=Данные; срок 12", ValidStation, "MailBody",
        "Данные; срок 12");
    row("mail-body quoted", su + "mail-body=\"  Привет \"", ValidStation, "MailBody", "  Привет ");
    const QString longBody(600, QLatin1Char('x'));
    row("mail-body long line", su + "mail-body=" + longBody, ValidStation, "MailBody", longBody);
    row("first key wins", su + "Интервал=8\nИнтервал=9", ValidStation, "SoundingInterval", 8);
    row("section and key any case", "[установки]\nинтервал=8", ValidStation, "SoundingInterval", 8);
    row("key of another section ignored", pr + "Интервал=8", ValidStation, "SoundingInterval", 12);

    row("margin 300 gives 44 silently", pr + "Поле=300", ValidStation, "PrintMargin", 44);
    row("margin 81 logged", pr + "Поле=81", ValidStation, "PrintMargin", 8, {"Поле\t81"});
    row("margin 80 taken", pr + "Поле=80", ValidStation, "PrintMargin", 80);
    row("margin -1 is 255, logged", pr + "Поле=-1", ValidStation, "PrintMargin", 8, {"Поле\t255"});
    row("size 25 logged", pr + "Размер=25", ValidStation, "PrinterFontSize", 8, {"Размер\t25"});
    row("size 266 gives 10", pr + "Размер=266", ValidStation, "PrinterFontSize", 10);
    row("font", pr + "Шрифт=DejaVu Sans Mono", ValidStation, "PrinterFontName", "DejaVu Sans Mono");

    row("editor found on PATH", su + "Редактор=my-editor", ValidStation, "EditorName", "my-editor");
    row("editor unknown logged and emptied", su + "Редактор=no-such-editor", ValidStation, "EditorName", "",
        {"no-such-editor"});
    row("editor by absolute path", su + "Редактор=%TMP%/bin/tool", ValidStation, "EditorName", "%TMP%/bin/tool");

    row("floppy existing folder", su + "Дискета=%TMP%/Flop", ValidStation, "FloppyPath", "%TMP%/Flop/");
    row("floppy lower case kept", su + "Дискета=%TMP%/flop-lower/", ValidStation, "FloppyPath",
        "%TMP%/flop-lower/");
    row("floppy missing folder", su + "Дискета=%TMP%/NoSuch", ValidStation, "FloppyPath", "/media/floppy/");
    row("floppy default taken unseen", su + "Дискета=/media/floppy", ValidStation, "FloppyPath", "/media/floppy/");

    row("zipdll read, packing stays on", su + "ZipDLL=%TMP%/none", ValidStation, "ZipForSending", true);
    row("zipdll kept", su + "ZipDLL=%TMP%/none", ValidStation, "ZipDllFolder", "%TMP%/none");

    const QString an = QStringLiteral("[Анализ]\n");
    row("level pressures 1", an + "Давление в уровнях=1", ValidStation, "LevelPressures", true);
    row("level pressures 0", an + "Давление в уровнях=0", ValidStation, "LevelPressures", false);
    row("level pressures any case", "[анализ]\nдавление в уровнях=1", ValidStation, "LevelPressures", true);
    row("level pressures not the pattern", an + "Давление в уровнях=1", ValidStation, "PressurePattern",
        thermo::DefaultProtocolPressurePattern);
    row("pattern after the first =", an + "Давление=(?i)P0\\s*[:=]?\\s*(\\d+);x", ValidStation, "PressurePattern",
        "(?i)P0\\s*[:=]?\\s*(\\d+);x");
    row("pattern empty: no protocol source", an + "Давление=", ValidStation, "PressurePattern", "");
    row("pattern of another section ignored", su + "Давление=QFE", ValidStation, "PressurePattern",
        thermo::DefaultProtocolPressurePattern);

    row("log lines in reading order", su + "Редактор=nope\n" + pr + "Поле=81\nРазмер=25", "[STATION]\nINDEX=1\n",
        "PrintMargin", 8, {"INDEX\t1", "nope", "Поле\t81", "Размер\t25"});
  }

  void values() {
    QFETCH(QString, archive);
    QFETCH(QString, station);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    QFETCH(QStringList, log);
    TestEnv env;
    const QString tmp = env.Path();
    QDir().mkpath(tmp + "/Flop");
    QDir().mkpath(tmp + "/flop-lower");
    QDir().mkpath(tmp + "/bin");
    MakeExecutable(tmp + "/bin/tool");
    if (!archive.isNull()) env.WriteConfig("ARCHIVE.INI", Cp1251(archive.replace("%TMP%", tmp)));
    if (!station.isNull()) env.WriteConfig("AE_STN.INI", Cp1251(station));
    if (expected.typeId() == QMetaType::QString) expected = expected.toString().replace("%TMP%", tmp);

    ArchiveSettings s;
    ReadAll(env, s);
    QCOMPARE(Field(State, s, field), expected);
    QCOMPARE(LogLines(env.Path("test.LOG")), log);
  }

  // A settings file that is not a regular file of at most 1 MiB is passed over
  // (logged) and the defaults stand: a device would fill the memory, a FIFO
  // would block the start for ever.
  void notARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("over 1 MiB") << "large";
  }
  void notARegularFile() {
    QFETCH(QString, kind);
    TestEnv env;
    const QString ini = env.ConfigDir() + QStringLiteral("ARCHIVE.INI");
    QDir().mkpath(env.ConfigDir());
    if (kind == QLatin1String("zero")) QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini));
    if (kind == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    if (kind == QLatin1String("folder")) QVERIFY(QDir().mkpath(ini));
    if (kind == QLatin1String("large"))
      env.WriteConfig("ARCHIVE.INI", "[Установки]\nИнтервал=6\n" + QByteArray(1024 * 1024, ';'));
    ArchiveSettings s;
    ReadAll(env, s);
    QCOMPARE(State.SoundingInterval, uint8_t(12));
    const QStringList log = LogLines(env.Path("test.LOG"));
    QCOMPARE(log.size(), 2);
    QVERIFY2(log[1].startsWith(ini + QLatin1Char('\t')), qPrintable(log.join(u'|')));
  }

  // A line the parser cannot take whole is dropped whole and logged; the lines
  // after it are still read.
  void linesDroppedWhole_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("logged");
    QTest::newRow("beyond the line buffer") << "mail-body=" + QByteArray(1048565, 'y') + "Интервал=6"
                                            << "line 2\tline too long";
    QTest::newRow("a NUL byte") << QByteArray("mail-body=a\0Интервал=6", 24) << "line 2\tNUL byte";
  }
  void linesDroppedWhole() {
    QFETCH(QByteArray, line);
    QFETCH(QString, logged);
    SetLogPath(QDir::tempPath() + QStringLiteral("/tst_settings_lines.LOG"));
    ClearLog();
    ProfileFile ini;
    ini.LoadText(QString::fromUtf8("[Установки]\n" + line + "\nСдвиг=3\n"));
    QVERIFY(!ini.HasKey(QStringLiteral("Установки"), QStringLiteral("Интервал")));
    QVERIFY(!ini.HasKey(QStringLiteral("Установки"), QStringLiteral("mail-body")));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Установки"), QStringLiteral("Сдвиг"), 0), 3);
    QCOMPARE(LogLines(QDir::tempPath() + QStringLiteral("/tst_settings_lines.LOG")), QStringList{logged});
  }

  // Where the files are found and how their bytes are read.
  void lookup_data() {
    QTest::addColumn<QString>("home");  // file name in $XDG_CONFIG_HOME/quorx-archive/, empty: none
    QTest::addColumn<QString>("dirs");  // file name in the second $XDG_CONFIG_DIRS folder, empty: none
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("expected");  // SoundingInterval

    QTest::newRow("windows-1251 in home") << "ARCHIVE.INI" << "" << "cp1251" << 8;
    QTest::newRow("utf-8 in home") << "ARCHIVE.INI" << "" << "utf8" << 8;
    QTest::newRow("utf-8 with BOM") << "ARCHIVE.INI" << "" << "utf8bom" << 8;
    QTest::newRow("lower-case name") << "archive.ini" << "" << "cp1251" << 8;
    QTest::newRow("mixed-case name") << "Archive.Ini" << "" << "utf8" << 8;
    QTest::newRow("only in config dirs") << "" << "ARCHIVE.INI" << "cp1251" << 9;
    QTest::newRow("home wins over dirs") << "archive.ini" << "ARCHIVE.INI" << "cp1251" << 8;
    QTest::newRow("other name ignored") << "ARCHIVE.INI.bak" << "" << "cp1251" << 12;
  }

  void lookup() {
    QFETCH(QString, home);
    QFETCH(QString, dirs);
    QFETCH(QString, encoding);
    QFETCH(int, expected);
    TestEnv env;
    // Two config dirs; the first holds no settings folder at all.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(env.Path("etc-a") + ":" + env.Path("etc-b")));
    auto bytes = [&](int interval) {
      const QString text = QStringLiteral("[Установки]\r\nИнтервал=%1\r\n").arg(interval);
      if (encoding == "cp1251") return Cp1251(text);
      if (encoding == "utf8bom") return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
      return text.toUtf8();
    };
    if (!home.isEmpty()) env.WriteConfig(home, bytes(8));
    if (!dirs.isEmpty()) env.Write("etc-b/quorx-archive/" + dirs, bytes(9));
    ArchiveSettings s;
    ReadAll(env, s);
    QCOMPARE(int(State.SoundingInterval), expected);
  }

  void decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("INDEX=1") << "INDEX=1";
    QTest::newRow("utf-8") << QString("Поле=8").toUtf8() << "Поле=8";
    QTest::newRow("windows-1251") << Cp1251("Поле=8") << "Поле=8";
    // "Ра" in Windows-1251 is D0 E0: not a valid UTF-8 sequence.
    QTest::newRow("1251 that starts like utf-8") << QByteArray("\xD0\xE0") << "Ра";
  }
  void decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeSettingsText(bytes), text);
  }

  void logPlace_data() {
    QTest::addColumn<QString>("program");  // below the test folder
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("expected");  // below the test folder
    QTest::newRow("beside the program") << "bin/quorx-archive" << true << "bin/quorx-archive.LOG";
    QTest::newRow("suffix replaced") << "bin/VIEWER.EXE" << true << "bin/VIEWER.LOG";
    QTest::newRow("last suffix only") << "bin/view.er.exe" << true << "bin/view.er.LOG";
    QTest::newRow("folder not writable") << "gone/quorx-archive" << false << "state/quorx-archive/quorx-archive.LOG";
  }
  void logPlace() {
    QFETCH(QString, program);
    QFETCH(bool, folderExists);
    QFETCH(QString, expected);
    TestEnv env;
    if (folderExists) QDir().mkpath(QFileInfo(env.Path(program)).absolutePath());
    const QString path = ChooseLogPath(env.Path(program));
    QCOMPARE(path, env.Path(expected));
    QVERIFY(QFileInfo(QFileInfo(path).absolutePath()).isDir());
  }

  void unwritableLogDoesNotStopReading() {
    TestEnv env;
    env.WriteConfig("ARCHIVE.INI", Cp1251("[Установки]\nИнтервал=8\n"));
    SetLogPath(env.Path("no/such/folder/x.LOG"));
    ClearLog();
    ArchiveSettings s;
    ReadStationSettings(State.StationIndex);
    ReadArchiveSettings(State, s);
    QCOMPARE(int(State.SoundingInterval), 8);
    QCOMPARE(State.StationIndex, 0u);
    QVERIFY(!QFile::exists(env.Path("no/such/folder/x.LOG")));
  }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
