// SPDX-License-Identifier: GPL-3.0-or-later
// The demo-archive generator: the archive it writes is found and read by the
// program's own naming, search and readers, and its ascents look physical.

#include "tools/demo/DemoModel.h"
#include "core/analysis/SoundingAnalysis.h"
#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <cmath>
#include <cstring>

namespace {

const QDateTime kNow(QDate(2026, 12, 2), QTime(14, 40));

QStringList FilesBelow(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

double TermDays(const QDateTime& t) { return DateTimeToDays(t); }

template <class R>
std::vector<R> Records(const tBaseArray& a) {
  std::vector<R> v(size_t(a.Count()));
  for (int i = 0; i < a.Count(); ++i) a.GetItem(i, &v[size_t(i)]);
  return v;
}

// The level nearest to a geopotential height.
const tEdtLevel& Near(const std::vector<tEdtLevel>& l, double h) {
  size_t best = 0;
  for (size_t i = 0; i < l.size(); ++i)
    if (std::fabs(l[i].H - h) < std::fabs(l[best].H - h)) best = i;
  return l[best];
}

// A sounding as the atmosphere makes it; full: a whole two-hour flight.
void CheckLevels(const std::vector<tEdtLevel>& l, bool full) {
  int flaggedTh = 0, flaggedWind = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    QCOMPARE(l[i].Time, float(10 * i));
    if (i > 0) QVERIFY(l[i].Z > l[i - 1].Z);
    QVERIFY(std::fabs(l[i].H - (l[i].Z + 170)) < 0.01 * l[i].Z + 1);
    QVERIFY(l[i].U >= 0 && l[i].U <= 100);
    QVERIFY(l[i].T > -90 && l[i].T < 45);
    QVERIFY(l[i].WindDir > 0 && l[i].WindDir <= 360);
    flaggedTh += (l[i].Flags & efTempHum) != 0;
    flaggedWind += (l[i].Flags & efWind) != 0;
  }
  QVERIFY(flaggedTh >= 4 && flaggedTh < 200);
  QVERIFY(flaggedWind >= 3 && flaggedWind < 200);
  // Falling temperature in the troposphere, none to speak of above the tropopause.
  QVERIFY(Near(l, 1500).T > Near(l, 5000).T + 15);
  QVERIFY(Near(l, 5000).T > Near(l, 9000).T + 15);
  QVERIFY(Near(l, 20000).T - Near(l, 14000).T > -3);
  QVERIFY(Near(l, 1500).U > Near(l, 9000).U);
  // The jet: the strongest wind lies near the tropopause.
  const auto maxWind = std::max_element(l.begin(), l.end(), [](auto& a, auto& b) { return a.WindSpeed < b.WindSpeed; });
  QVERIFY2(maxWind->H > 8000 && maxWind->H < 14000, qPrintable(QString::number(maxWind->H)));
  QVERIFY(maxWind->WindSpeed > 30 && maxWind->WindSpeed < 70);
  QVERIFY(l.front().WindSpeed < 15);
  // The balloon drifts with the wind: tens of kilometres over two hours.
  if (full) {
    const double drift = std::hypot(l.back().X, l.back().Y);
    QVERIFY(drift > 20000 && drift < 400000);
    QVERIFY(l.back().Z > 30000 && l.back().Z < 45000);
  }
}

// A mid-latitude sounding of its season: one tropopause at 9-12 km and -50 to -62 °C, nothing
// much colder anywhere, and a jet of 30-60 m/s within 2 km of the tropopause.
void CheckClimatology(const std::vector<tEdtLevel>& l) {
  const analysis::Summary s = analysis::analyse(l);
  QCOMPARE(s.tropopauses.size(), 1);
  const analysis::Tropopause& t = s.tropopauses.front();
  QVERIFY2(t.heightGpm >= 9000 && t.heightGpm <= 12000, qPrintable(QString::number(t.heightGpm)));
  QVERIFY2(t.temperatureC >= -62 && t.temperatureC <= -50, qPrintable(QString::number(t.temperatureC)));
  QVERIFY2(*s.lowestTemperatureC >= -64, qPrintable(QString::number(*s.lowestTemperatureC)));
  QVERIFY(s.maxWind.has_value());
  QVERIFY2(s.maxWind->speedMs >= 30 && s.maxWind->speedMs <= 60, qPrintable(QString::number(s.maxWind->speedMs)));
  QVERIFY2(std::fabs(s.maxWind->heightGpm - t.heightGpm) <= 2000, qPrintable(QString::number(s.maxWind->heightGpm)));
}

void CheckTelemetry(const std::vector<tTlmRecord>& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (i > 0) QVERIFY(t[i].Time > t[i - 1].Time);
    for (float p : {t[i].Period1, t[i].Period2, t[i].Period3, t[i].Period4}) QVERIFY(p > 580 && p < 1220);
  }
  // The temperature channel follows the cooling up to the tropopause.
  QVERIFY(t[0].Period1 > t[600].Period1 + 100);
}

}  // namespace

class TestDemo : public QObject {
  Q_OBJECT

  TestEnv Env;
  ArchiveState state;
  QString Root;       // archive with month folders
  QString YearsRoot;  // the same with year folders

 private slots:
  void initTestCase() {
    state.HourShift = 2;
    state.SoundingInterval = 12;
    Root = Env.Path(QStringLiteral("arc/"));
    YearsRoot = Env.Path(QStringLiteral("arc-years/"));
    demo::ArchiveOptions o;
    o.Now = kNow;
    QCOMPARE(demo::WriteDemoArchive(Root, o), QDateTime(QDate(2026, 12, 2), QTime(12, 0)));
    o.ByYears = true;
    QCOMPARE(demo::WriteDemoArchive(YearsRoot, o), QDateTime(QDate(2026, 12, 2), QTime(12, 0)));
  }

  void proposedTerm_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QDateTime>("term");
    const QDate d(2026, 12, 2);
    QTest::newRow("14:40") << QDateTime(d, QTime(14, 40)) << 12 << QDateTime(d, QTime(12, 0));
    QTest::newRow("14:30 exactly") << QDateTime(d, QTime(14, 30)) << 12 << QDateTime(d, QTime(12, 0));
    QTest::newRow("14:29") << QDateTime(d, QTime(14, 29)) << 12 << QDateTime(d, QTime(0, 0));
    QTest::newRow("01:00 yesterday") << QDateTime(d, QTime(1, 0)) << 12 << QDateTime(d.addDays(-1), QTime(12, 0));
    QTest::newRow("interval 6") << QDateTime(d, QTime(7, 0)) << 6 << QDateTime(d, QTime(0, 0));
  }
  void proposedTerm() {
    QFETCH(QDateTime, now);
    QFETCH(int, interval);
    QFETCH(QDateTime, term);
    QCOMPARE(demo::ProposedTerm(now, 2, interval), term);
  }

  // Every kind of file is there, with the proposed term's levels at their place.
  void everyKind() {
    const QDateTime proposed(QDate(2026, 12, 2), QTime(12, 0));
    state.ArcRoot = Root;
    QVERIFY(FileExists(state.ArcRoot + AscentRelPath(true, TermDays(proposed), false) + ".EDT"));
    QVERIFY(QFileInfo::exists(Root + "RESULT/2612/26120212.EDT"));  // the names are upper case

    QMap<QString, int> kinds;
    for (const QString& f : FilesBelow(Root)) {
      ++kinds[QFileInfo(f).suffix()];
      QVERIFY2(QFileInfo(f).lastModified() <= kNow, qPrintable(f));
    }
    for (const char* ext : {"EDT", "RES", "STG", "STB", "TLM", "TL9", "TL3", "CRM", "CR9", "CR3"})
      QVERIFY2(kinds.value(ext) > 0, ext);
    for (const char* ext : {"CMT", "EDB", "REB"}) QCOMPARE(kinds.value(ext), 1);
    QVERIFY(QFileInfo::exists(Root + demo::MarkerRelPath()));

    // Two weeks back and over the end of the previous month; a gap, an off-term ascent,
    // one ascent without protocol and one without raw data.
    QVERIFY(kinds.value("EDT") >= 28);
    QVERIFY(QFileInfo::exists(Root + "RESULT/2611/26111800.EDT"));
    QVERIFY(QFileInfo::exists(Root + "RESULT/2611/26113023.EDT"));
    QVERIFY(!QFileInfo::exists(Root + "RESULT/2612/26120100.EDT"));
    int gaps = 0, offTerm = 0, noRes = 0, noRaw = 0;
    for (const QString& f : FilesBelow(Root + "RESULT")) {
      if (!f.endsWith(".EDT")) continue;
      const double t = AscentNameToTime(BaseName(f));
      QVERIFY(t > 0);
      const int hour = int(std::lround((t - std::floor(t)) * 24));
      if (hour % 12 != 0 && hour != 23) ++offTerm;
      if (!QFileInfo::exists(ChangeExt(f, ".RES"))) ++noRes;
      if (!QFileInfo::exists(Root + AscentRelPath(false, t, false) + ".STG")) ++noRaw;
      if (hour % 12 == 0 && !FileExists(Root + AscentRelPath(true, t - 0.5, false) + ".EDT") &&
          AscentName(t - 0.5) != "26120100" && t - 0.5 > TermDays(QDateTime(QDate(2026, 11, 17), QTime(0, 0))))
        ++gaps;
    }
    QCOMPARE(offTerm, 1);
    QCOMPARE(noRes, 1);
    QCOMPARE(noRaw, 1);
    QCOMPARE(gaps, 1);  // one gap, two terms long

    // The texts are Windows-1251 with CR LF.
    QStringDecoder dec("windows-1251");
    const QByteArray cmt = ReadAll(Root + "RESULT/2612/26120212.CMT");
    QStringEncoder enc("windows-1251");
    const QByteArray header = enc.encode(QStringLiteral("Заметки к выпуску:26120212\r\n"));
    QVERIFY(cmt.startsWith(header));
    const QByteArray res = ReadAll(Root + "RESULT/2612/26120212.RES");
    QVERIFY(!res.contains("\n\n") && res.count("\r\n") == res.count('\n'));
    const QString resText = dec.decode(res);
    QVERIFY(!dec.hasError());
    QVERIFY(resText.contains(QStringLiteral("26120212")));
    QVERIFY(resText.contains(QStringLiteral("гПа")));
  }

  // Every ascent reads back with the program's readers and looks like a real sounding.
  void readBack() {
    int ascents = 0;
    for (const QString& edt : FilesBelow(Root + "RESULT")) {
      if (!edt.endsWith(".EDT") && !edt.endsWith(".EDB")) continue;
      ++ascents;
      QVERIFY2(LoadLevels(edt, state.PrimaryLevels, state.PrimaryLastWind), qPrintable(edt));
      const auto l = Records<tEdtLevel>(state.PrimaryLevels);
      QCOMPARE(int(l.size()), edt.endsWith(".EDB") ? 540 : 720);
      QCOMPARE(state.PrimaryLastWind, int(l.size()) - 1);
      CheckLevels(l, edt.endsWith(".EDT"));
      if (QTest::currentTestFailed()) return;
    }
    QVERIFY(ascents >= 29);
  }

  void rawReadBack() {
    int crd21 = 0;
    for (const QString& f : FilesBelow(Root + "DATA")) {
      const QString ext = QFileInfo(f).suffix();
      if (ext.startsWith("TL")) {
        QVERIFY(LoadTelemetry(f, state.TlmRecords));
        const auto t = Records<tTlmRecord>(state.TlmRecords);
        QCOMPARE(int(t.size()), 1800);
        CheckTelemetry(t);
        if (QTest::currentTestFailed()) return;
      } else if (ext.startsWith("CR")) {
        const QByteArray head = ReadAll(f).left(17);
        const int recSize = uchar(head[15]) | uchar(head[16]) << 8;
        QVERIFY(LoadCoordinates(f, state.CrdRecords));
        const auto c = Records<tCrdRecord>(state.CrdRecords);
        if (recSize == 21) {
          ++crd21;
          QVERIFY(c.size() < 7200 && c.size() > 7100);
        } else {
          QCOMPARE(recSize, 18);
          QCOMPARE(int(c.size()), 7200);
        }
        for (size_t i = 0; i < c.size(); ++i) {
          if (i > 0) QVERIFY(c[i].Time > c[i - 1].Time);
          QVERIFY(c[i].Angle1 >= 0 && c[i].Angle1 < 6000);
          QVERIFY(c[i].Angle2 >= 0 && c[i].Angle2 <= 1500);
        }
        QVERIFY(c.back().Distance > 3000);  // dam: the balloon is tens of kilometres away
        QVERIFY(c[60].Angle2 > c.back().Angle2 + 100);  // the elevation sinks as it drifts away
      }
    }
    QVERIFY(crd21 >= 1);
  }

  // The program's raw-data search finds what the generator wrote, across a month's end too.
  void findRawData_data() {
    QTest::addColumn<bool>("byYears");
    QTest::addColumn<QString>("edt");
    QTest::addColumn<QString>("tlm");  // relative to the root; empty: none found
    QTest::newRow("proposed") << false << "RESULT/2612/26120212.EDT" << "DATA/2612/26120214.TLM";
    QTest::newRow("term file .STB, shift + 1") << false << "RESULT/2612/26120200.EDT" << "DATA/2612/26120203.TLM";
    QTest::newRow("shift - 1") << false << "RESULT/2612/26120112.EDT" << "DATA/2612/26120113.TL9";
    QTest::newRow("month end") << false << "RESULT/2611/26113023.EDT" << "DATA/2612/26120101.TLM";
    QTest::newRow("off-term") << false << "RESULT/2611/26112706.EDT" << "DATA/2611/26112708.TLM";
    QTest::newRow("no raw data") << false << "RESULT/2611/26112700.EDT" << "";
    QTest::newRow("years, month end") << true << "RESULT/2026/2611/26113023.EDT" << "DATA/2026/2612/26120101.TLM";
    QTest::newRow("years, proposed") << true << "RESULT/2026/2612/26120212.EDT" << "DATA/2026/2612/26120214.TLM";
  }
  void findRawData() {
    QFETCH(bool, byYears);
    QFETCH(QString, edt);
    QFETCH(QString, tlm);
    const QString root = byYears ? YearsRoot : Root;
    state.ByYears = byYears;
    state.ResultDir = FolderOf(root + edt).toUpper();
    state.PrimaryName = BaseName(edt);
    state.InArchive = LocateAscent(state);
    QVERIFY(state.InArchive);
    QCOMPARE(state.ArcRoot, root.toUpper());
    QString found;
    const bool ok = FindRawData(state, true, state.InArchive, found);
    state.ByYears = false;
    QCOMPARE(ok, !tlm.isEmpty());
    if (ok) {
      QCOMPARE(found, root + tlm);
      QVERIFY(FileExists(ChangeExt(found, ".CR" + found.right(1))));
    }
  }

  // The model stays physical over the seasons and times of day.
  void seasons() {
    for (int month : {1, 4, 7, 10})
      for (int hour : {0, 12})
        for (unsigned seed = 1; seed <= 5; ++seed) {
          const demo::DemoAscent a = demo::MakeAscent(QDateTime(QDate(2026, month, 15), QTime(hour, 0)), seed);
          CheckLevels(a.Levels, true);
          CheckTelemetry(a.Tlm);
          if (QTest::currentTestFailed()) {
            qWarning("month %d, hour %d, seed %u", month, hour, seed);
            return;
          }
        }
  }

  // Every month and term, many seeds: the model stays within the climatology.
  void climatology() {
    for (int month = 1; month <= 12; ++month)
      for (int hour : {0, 12})
        for (unsigned seed = 1; seed <= 8; ++seed) {
          CheckClimatology(demo::MakeAscent(QDateTime(QDate(2026, month, 15), QTime(hour, 0)), seed).Levels);
          if (QTest::currentTestFailed()) {
            qWarning("month %d, hour %d, seed %u", month, hour, seed);
            return;
          }
        }
  }

  // The protocol header names the tropopause and the maximum wind that the analysis finds in the
  // levels written beside it, and both are of a believable December.
  void protocolHeaderIsTheAnalysis() {
    const QRegularExpression tropopauseLine(
        QStringLiteral("^ Тропопауза: H = (\\d+) гпм, P = ([\\d.]+) гПа, T = (-?[\\d.]+) °C\\r?$"),
        QRegularExpression::MultilineOption);
    const QRegularExpression windLine(QStringLiteral("^ Максимальный ветер: H = (\\d+) гпм, D = (\\d+)°, f = (\\d+) м/с\\r?$"),
                                      QRegularExpression::MultilineOption);
    QStringDecoder dec("windows-1251");
    int protocols = 0;
    for (const QString& res : FilesBelow(Root + "RESULT")) {
      if (!res.endsWith(".RES") && !res.endsWith(".REB")) continue;
      ++protocols;
      const QString text = dec.decode(ReadAll(res));
      QVERIFY(LoadLevels(ChangeExt(res, res.endsWith(".RES") ? ".EDT" : ".EDB"), state.PrimaryLevels,
                         state.PrimaryLastWind));
      const auto l = Records<tEdtLevel>(state.PrimaryLevels);
      const analysis::Summary s = analysis::analyse(l);
      QCOMPARE(s.tropopauses.size(), 1);
      QVERIFY(s.maxWind.has_value());

      const QRegularExpressionMatch t = tropopauseLine.match(text);
      QVERIFY2(t.hasMatch(), qPrintable(res));
      const tEdtLevel& tl = l[size_t(s.tropopauses.front().level)];
      QCOMPARE(t.captured(1).toInt(), int(std::lround(tl.H)));
      QCOMPARE(t.captured(2), QString::number(double(tl.Spare4), 'f', 1));
      QCOMPARE(t.captured(3), QString::number(double(tl.T), 'f', 1));
      const QRegularExpressionMatch w = windLine.match(text);
      QVERIFY2(w.hasMatch(), qPrintable(res));
      QCOMPARE(w.captured(1).toInt(), int(std::lround(s.maxWind->heightGpm)));
      QCOMPARE(w.captured(2).toInt(), int(std::lround(s.maxWind->directionDeg)));
      QCOMPARE(w.captured(3).toInt(), int(std::lround(s.maxWind->speedMs)));
      QVERIFY(!text.contains(QStringLiteral("Вторая тропопауза")));

      CheckClimatology(l);
      if (QTest::currentTestFailed()) return;
    }
    QVERIFY(protocols >= 28);
  }

  void deterministic() {
    const QDateTime t(QDate(2026, 7, 1), QTime(0, 0));
    const demo::DemoAscent a = demo::MakeAscent(t, 7), b = demo::MakeAscent(t, 7), c = demo::MakeAscent(t, 8);
    QCOMPARE(a.Levels.size(), size_t(720));
    QCOMPARE(a.Tlm.size(), size_t(1800));
    QCOMPARE(a.Crd.size(), size_t(7200));
    QVERIFY(std::memcmp(a.Levels.data(), b.Levels.data(), a.Levels.size() * sizeof(tEdtLevel)) == 0);
    QVERIFY(std::memcmp(a.Crd.data(), b.Crd.data(), a.Crd.size() * sizeof(tCrdRecord)) == 0);
    QVERIFY(std::memcmp(a.Levels.data(), c.Levels.data(), a.Levels.size() * sizeof(tEdtLevel)) != 0);
    QCOMPARE(demo::MakeAscent(t, 7, 60).Levels.size(), size_t(60));
  }

  // The tool writes into a new or empty folder or over an earlier demo, and refuses anything else.
  void tool_data() {
    QTest::addColumn<QString>("setup");  // "missing", "empty", "demo", "foreign", "badnow"
    QTest::addColumn<int>("exitCode");
    QTest::newRow("missing folder") << "missing" << 0;
    QTest::newRow("empty folder") << "empty" << 0;
    QTest::newRow("earlier demo") << "demo" << 0;
    QTest::newRow("foreign folder") << "foreign" << 2;
    QTest::newRow("bad --now") << "badnow" << 2;
  }
  // A folder name whose bytes are not UTF-8 is refused: its text would name the
  // folder spelt with U+FFFD, which exists here, and nothing may be written there.
  void toolRefusesNonUtf8Folder() {
    const QString base = Env.Path("odd");
    QVERIFY(QDir().mkpath(base));
    const QString lossy = QString::fromUtf8(QFile::encodeName(base) + "/d\xff");
    QVERIFY(QDir().mkpath(lossy));
    const QByteArray before = TreeChecksum(base);
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$1/$(printf 'd\\377')\" --now '2026-12-02 14:40'"),
                                        QStringLiteral(QUORX_DEMO_TOOL), base});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("not UTF-8"));
    QCOMPARE(TreeChecksum(base), before);
  }

  void tool() {
    QFETCH(QString, setup);
    QFETCH(int, exitCode);
    const QString dir = Env.Path("tool-" + setup);
    QStringList args{dir, "--now", setup == "badnow" ? "2026-13-01 10:00" : "2026-12-02 14:40"};
    if (setup == "empty") QVERIFY(QDir().mkpath(dir));
    if (setup == "demo") {
      demo::ArchiveOptions o;
      o.Now = QDateTime(QDate(2025, 6, 10), QTime(9, 0));
      QVERIFY(demo::WriteDemoArchive(dir, o).isValid());
      Env.Write("tool-demo/keep.txt", "mine");
    }
    if (setup == "foreign") Env.Write("tool-foreign/RESULT/x.txt", "data");
    const QByteArray before = TreeChecksum(dir);

    QProcess p;
    p.start(QStringLiteral(QUORX_DEMO_TOOL), args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    if (exitCode != 0) {
      QVERIFY(!p.readAllStandardError().isEmpty());
      QCOMPARE(TreeChecksum(dir), before);
      return;
    }
    QVERIFY(p.readAllStandardOutput().contains("2026-12-02 12:00"));
    QVERIFY(QFileInfo::exists(dir + "/RESULT/2612/26120212.EDT"));
    QVERIFY(QFileInfo::exists(dir + "/" + demo::MarkerRelPath()));
    if (setup == "demo") {
      QVERIFY(!QFileInfo::exists(dir + "/RESULT/2506"));  // the earlier archive is gone
      QVERIFY(QFileInfo::exists(dir + "/keep.txt"));     // what is not the demo's stays
    }
  }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
