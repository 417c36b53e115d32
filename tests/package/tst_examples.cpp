// SPDX-License-Identifier: GPL-3.0-or-later
// The example settings files of docs/ as the program reads them: every key of
// the example ARCHIVE.INI is one the program knows and carries its default, and
// the example AE_STN.INI sets a valid station index.
#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"
#include "core/data/errlog.h"
#include "resources/rs_main.h"
#include "resources/rs_thermo.h"
#include "core/settings/settings.h"

#include <QFile>
#include <QTest>

namespace {

QByteArray Example(const QString& name) { return ReadAll(QStringLiteral(QUORX_DOCS_DIR "/") + name); }

QStringList Snapshot(const ArchiveState& state, const ArchiveSettings& s) {
  return {QString::number(state.HourShift), QString::number(state.SoundingInterval), QString::number(state.ByYears),
          s.MailTo,                         s.MailBody,                        QString::number(s.UseMapi),
          s.EditorName,                     s.FloppyPath,                      QString::number(s.CopyAsMetafile),
          s.ZipDllFolder,                   QString::number(s.PrintMargin),    s.PrinterFontName,
          QString::number(s.PrinterFontSize), QString::number(s.ZipForSending),
          QString::number(s.Thermo.levelPressures), s.Thermo.protocolPattern};
}

QStringList ReadWithLog(const TestEnv& env, QByteArray* log) {
  SetLogPath(env.Path(QStringLiteral("examples.LOG")));
  ClearLog();
  ArchiveState state;
  ArchiveSettings s;
  ReadArchiveSettings(state, s);
  *log = ReadAll(env.Path(QStringLiteral("examples.LOG")));
  return Snapshot(state, s);
}

}  // namespace

class TestExamples : public QObject {
  Q_OBJECT
 private slots:
  void archiveIniSpellsEveryKey_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    for (const QString& k : {rsMainKeyShift, rsMainKeyInterval, rsMainKeyByYears, rsMainKeyMailTo, rsMainKeyMailBody,
                             rsMainKeyMapi, rsMainKeyEditor, rsMainKeyFloppy, rsMainKeyWmf, rsMainKeyZipDll})
      QTest::newRow(qPrintable(k)) << rsMainSectionSetup << k;
    for (const QString& k : {rsMainKeyMargin, rsMainKeyFont, rsMainKeySize})
      QTest::newRow(qPrintable(k)) << rsMainSectionPrint << k;
    for (const QString& k : {rsThermoKeyLevelPressures, rsThermoKeyPressurePattern})
      QTest::newRow(qPrintable(k)) << rsThermoSectionAnalysis << k;
  }
  // A misspelled key would silently give its default, so each is looked up.
  void archiveIniSpellsEveryKey() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    const QByteArray bytes = Example(rsMainArchiveIni);
    QVERIFY(!bytes.isEmpty());
    ProfileFile ini;
    ini.LoadText(DecodeSettingsText(bytes));
    QVERIFY2(ini.HasKey(section, key), qPrintable(section + QLatin1Char('/') + key));
  }

  void archiveIniHoldsTheDefaults() {
    TestEnv empty;
    QByteArray defaultLog;
    const QStringList defaults = ReadWithLog(empty, &defaultLog);

    TestEnv env;
    env.WriteConfig(rsMainArchiveIni, Example(rsMainArchiveIni));
    QByteArray exampleLog;
    const QStringList example = ReadWithLog(env, &exampleLog);
    QCOMPARE(example, defaults);
    QCOMPARE(exampleLog, defaultLog);
  }

  void stationIniSetsTheIndex() {
    TestEnv env;
    env.WriteConfig(rsMainStationIni, Example(rsMainStationIni));
    SetLogPath(env.Path(QStringLiteral("station.LOG")));
    ClearLog();
    uint32_t stationIndex = 1;
    ReadStationSettings(stationIndex);
    QCOMPARE(stationIndex, 22113u);
    QCOMPARE(ReadAll(env.Path(QStringLiteral("station.LOG"))), QByteArray());
  }
};

QTEST_GUILESS_MAIN(TestExamples)
#include "tst_examples.moc"
