// SPDX-License-Identifier: GPL-3.0-or-later
// The in-archive test of an opened ascent and the search for its raw data.

#include "DataFixtures.h"
#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"

#include <QDir>
#include <QtTest>

namespace {
QDateTime At(int y, int mo, int d, int h, int mi = 0, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }

const QDateTime kStg = At(2005, 3, 15, 11, 0, 0);  // when the term file was written

// What a raw-data search row sets up and expects, as named flags of one int column.
constexpr int kNone = 0;
constexpr int kByYears = 1;     // the archive has year folders
constexpr int kAutoSearch = 2;  // the automatic raw-data search is on
constexpr int kFound = 4;       // the telemetry file is found
}  // namespace

class TestNavigation : public QObject {
  Q_OBJECT

  int beeps_ = 0;
  ArchiveState State;

 private slots:
  void init() {
    State.ByYears = false;
    State.HourShift = 2;
    beeps_ = 0;
    State.infoBeep = [this] { ++beeps_; };
  }
  void cleanup() { State.infoBeep = nullptr; }

  void locateAscent_data() {
    QTest::addColumn<QString>("resultDir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("byYears");
    QTest::addColumn<bool>("inArchive");
    QTest::addColumn<QString>("arcRoot");
    QTest::addColumn<QDateTime>("time");  // invalid: -1
    QTest::newRow("in its month folder") << "/C/ARC/RESULT/0503/" << "05031512" << false << true << "/C/ARC/"
                                         << At(2005, 3, 15, 12);
    QTest::newRow("year folder missing") << "/C/ARC/RESULT/0503/" << "05031512" << true << false << "/C/ARC/"
                                         << At(2005, 3, 15, 12);
    QTest::newRow("in its year folder") << "/C/ARC/RESULT/2005/0503/" << "05031512" << true << true << "/C/ARC/"
                                        << At(2005, 3, 15, 12);
    QTest::newRow("wrong month folder") << "/C/ARC/RESULT/0504/" << "05031512" << false << false << "/C/ARC/"
                                        << At(2005, 3, 15, 12);
    QTest::newRow("outside RESULT") << "/C/ELSE/" << "05031512" << false << false << "/C/ELSE/"
                                    << At(2005, 3, 15, 12);
    QTest::newRow("the last RESULT counts") << "/C/RESULT/X/RESULT/0503/" << "05031512" << false << true
                                            << "/C/RESULT/X/" << At(2005, 3, 15, 12);
    QTest::newRow("lower-case copy") << "/c/arc/result/0503/" << "05031512" << false << true << "/c/arc/"
                                     << At(2005, 3, 15, 12);
    QTest::newRow("not a date") << "/C/ARC/RESULT/0503/" << "FLIGHT01" << false << false << "/C/ARC/" << QDateTime();
    QTest::newRow("month 13") << "/C/ARC/RESULT/0513/" << "05133112" << false << false << "/C/ARC/" << QDateTime();
  }
  void locateAscent() {
    QFETCH(QString, resultDir);
    QFETCH(QString, name);
    QFETCH(bool, byYears);
    QFETCH(bool, inArchive);
    QFETCH(QString, arcRoot);
    QFETCH(QDateTime, time);
    State.ResultDir = resultDir;
    State.PrimaryName = name;
    State.ByYears = byYears;
    State.InArchive = !inArchive;
    QCOMPARE(LocateAscent(State), inArchive);
    QCOMPARE(State.InArchive, inArchive);
    QCOMPARE(State.ArcRoot, arcRoot);
    if (time.isValid())
      QCOMPARE(DaysToDateTime(State.AscentTime), time);
    else
      QCOMPARE(State.AscentTime, -1.0);
  }

  // Files are "path" or "path@seconds" (last-write time relative to the term file's);
  // the .EDT lies in resultDir under the name `name`.
  void findRawData_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("resultDir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("flags");  // kByYears | kAutoSearch | kFound
    QTest::addColumn<QString>("tlm");      // expected file, relative
    QTest::addColumn<QString>("dataDir");  // relative
    QTest::addColumn<QString>("rawName");
    QTest::addColumn<int>("beeps");

    const QString stg = "ARC/DATA/0503/05031512.STG";
    QTest::newRow("shift 3: first candidate")
        << QStringList{stg, "ARC/DATA/0503/05031514.TLM@60", "ARC/DATA/0503/05031515.TLM@60"} << "ARC/RESULT/0503/"
        << "05031512" << 3 << (kAutoSearch | kFound) << "ARC/DATA/0503/05031514.TLM" << "ARC/DATA/0503/" << "05031514"
        << 0;
    QTest::newRow("shift 3: second candidate")
        << QStringList{stg, "ARC/DATA/0503/05031515.TLM@60", "ARC/DATA/0503/05031516.TLM@60"} << "ARC/RESULT/0503/"
        << "05031512" << 3 << (kAutoSearch | kFound) << "ARC/DATA/0503/05031515.TLM" << "ARC/DATA/0503/" << "05031515"
        << 0;
    QTest::newRow("shift 3: third candidate")
        << QStringList{stg, "ARC/DATA/0503/05031516.TL3@60", "ARC/DATA/0503/05031517.TLM@60"} << "ARC/RESULT/0503/"
        << "05031512" << 3 << (kAutoSearch | kFound) << "ARC/DATA/0503/05031516.TL3" << "ARC/DATA/0503/" << "05031516"
        << 0;
    QTest::newRow("shift 3: none of the three")
        << QStringList{stg, "ARC/DATA/0503/05031513.TLM@60", "ARC/DATA/0503/05031517.TLM@60"} << "ARC/RESULT/0503/"
        << "05031512" << 3 << kAutoSearch << "" << "ARC/DATA/0503/" << "05031515" << 0;
    QTest::newRow("shift -3 across the month end")
        << QStringList{"ARC/DATA/0504/05040100.STG", "ARC/DATA/0503/05033121.TL9@60"} << "ARC/RESULT/0504/"
        << "05040100" << -3 << (kAutoSearch | kFound) << "ARC/DATA/0503/05033121.TL9" << "ARC/DATA/0503/" << "05033121"
        << 0;
    QTest::newRow("shift across the year end, by years")
        << QStringList{"ARC/DATA/2005/0501/05010100.STG", "ARC/DATA/2004/0412/04123123.TLM@60"}
        << "ARC/RESULT/2005/0501/" << "05010100" << -2 << (kByYears | kAutoSearch | kFound)
        << "ARC/DATA/2004/0412/04123123.TLM" << "ARC/DATA/2004/0412/" << "04123123" << 0;
    QTest::newRow("M before 9")
        << QStringList{stg, "ARC/DATA/0503/05031515.TL9@60", "ARC/DATA/0503/05031515.TLM@60"} << "ARC/RESULT/0503/"
        << "05031512" << 4 << (kAutoSearch | kFound) << "ARC/DATA/0503/05031515.TLM" << "ARC/DATA/0503/" << "05031515"
        << 0;
    QTest::newRow("9 before 3")
        << QStringList{stg, "ARC/DATA/0503/05031515.TL3@60", "ARC/DATA/0503/05031515.TL9@60"} << "ARC/RESULT/0503/"
        << "05031512" << 3 << (kAutoSearch | kFound) << "ARC/DATA/0503/05031515.TL9" << "ARC/DATA/0503/" << "05031515"
        << 0;
    QTest::newRow("other letter only") << QStringList{stg, "ARC/DATA/0503/05031515.TLX@60"} << "ARC/RESULT/0503/"
        << "05031512" << 3 << kAutoSearch << "" << "ARC/DATA/0503/" << "05031515" << 0;
    QTest::newRow("older than the .STB: skipped")
        << QStringList{stg + "@-600", "ARC/DATA/0503/05031512.STB", "ARC/DATA/0503/05031514.TLM@-300",
                       "ARC/DATA/0503/05031515.TLM@30"}
        << "ARC/RESULT/0503/" << "05031512" << 3 << (kAutoSearch | kFound) << "ARC/DATA/0503/05031515.TLM"
        << "ARC/DATA/0503/" << "05031515" << 0;
    QTest::newRow("older than the .STG: none") << QStringList{stg, "ARC/DATA/0503/05031515.TLM@-10"}
        << "ARC/RESULT/0503/" << "05031512" << 3 << kAutoSearch << "" << "ARC/DATA/0503/" << "05031515" << 0;
    QTest::newRow("same two-second step is not earlier") << QStringList{stg + "@1", "ARC/DATA/0503/05031514.TLM@0"}
        << "ARC/RESULT/0503/" << "05031512" << 3 << (kAutoSearch | kFound) << "ARC/DATA/0503/05031514.TLM"
        << "ARC/DATA/0503/" << "05031514" << 0;
    QTest::newRow("no term file") << QStringList{"ARC/DATA/0503/05031514.TLM"} << "ARC/RESULT/0503/" << "05031512"
                                  << 2 << kAutoSearch << "" << "ARC/DATA/0503/" << "05031514" << 0;
    QTest::newRow("automatic search off") << QStringList{stg, "ARC/DATA/0503/05031515.TLM@60"} << "ARC/RESULT/0503/"
        << "05031512" << 3 << kNone << "" << "ARC/DATA/0503/" << "05031515" << 0;
    QTest::newRow("lower-case copy")
        << QStringList{"arc/data/0503/05031512.stg", "arc/data/0503/05031514.tlm@60"} << "arc/result/0503/"
        << "05031512" << 2 << (kAutoSearch | kFound) << "arc/data/0503/05031514.tlm" << "arc/data/0503/" << "05031514"
        << 0;
    QTest::newRow("missing raw month folder beeps")
        << QStringList{"ARC/DATA/0502/x"} << "ARC/RESULT/0503/" << "05031512" << 2 << kAutoSearch << ""
        << "ARC/DATA/" << "05031514" << 1;
    QTest::newRow("outside the archive: by name beside the .EDT")
        << QStringList{"ELSE/05031512.EDT", "ELSE/05031514.TL9"} << "ELSE/" << "05031512" << 2 << (kAutoSearch | kFound)
        << "ELSE/05031514.TL9" << "ELSE/" << "05031514" << 0;
    QTest::newRow("outside the archive, search off") << QStringList{"ELSE/05031512.EDT", "ELSE/05031514.TL9"} << "ELSE/"
        << "05031512" << 2 << kNone << "" << "ELSE/" << "05031514" << 0;
    QTest::newRow("not a date: the primary's name")
        << QStringList{"ELSE/FLIGHT01.EDT", "ELSE/FLIGHT01.TLM"} << "ELSE/" << "FLIGHT01" << 2 << (kAutoSearch | kFound)
        << "ELSE/FLIGHT01.TLM" << "ELSE/" << "FLIGHT01" << 0;
    QTest::newRow("wrong month folder mirrored in DATA")
        << QStringList{"ARC/RESULT/0504/05031512.EDT", "ARC/DATA/0504/05031514.TLM"} << "ARC/RESULT/0504/"
        << "05031512" << 2 << (kAutoSearch | kFound) << "ARC/DATA/0504/05031514.TLM" << "ARC/DATA/0504/" << "05031514"
        << 0;
    QTest::newRow("no DATA folder") << QStringList{"ARC/RESULT/0504/05031512.EDT"} << "ARC/RESULT/0504/" << "05031512"
                                    << 2 << kAutoSearch << "" << "ARC/" << "05031514" << 0;
  }
  void findRawData() {
    QFETCH(QStringList, files);
    QFETCH(QString, resultDir);
    QFETCH(QString, name);
    QFETCH(int, shift);
    QFETCH(int, flags);
    const bool byYears = flags & kByYears;
    const bool autoSearch = flags & kAutoSearch;
    const bool found = flags & kFound;
    QFETCH(QString, tlm);
    QFETCH(QString, dataDir);
    QFETCH(QString, rawName);
    QFETCH(int, beeps);
    TestEnv env;
    const QString root = env.Path() + QLatin1Char('/');
    for (const QString& entry : files) {
      const QStringList parts = entry.split(QLatin1Char('@'));
      const QString path = env.Write(parts[0], "raw");
      const int offset = parts.size() > 1 ? parts[1].toInt() : 0;
      QVERIFY(SetModified(path, kStg.addSecs(offset)));
    }
    QDir().mkpath(root + resultDir);
    State.ResultDir = root + resultDir;
    State.PrimaryName = name;
    State.HourShift = static_cast<int8_t>(shift);
    State.ByYears = byYears;
    const bool inArchive = LocateAscent(State);
    State.RawName = QStringLiteral("stale");
    QString tlmFile = QStringLiteral("untouched");
    QCOMPARE(FindRawData(State, autoSearch, inArchive, tlmFile), found);
    if (found) QCOMPARE(tlmFile, root + tlm);
    QCOMPARE(State.DataDir, root + dataDir);
    QCOMPARE(State.RawName, rawName);
    QCOMPARE(beeps_, beeps);
  }

  void findDataDirAsTheFirstStep_data() {
    QTest::addColumn<QStringList>("dirs");
    QTest::addColumn<QString>("resultDir");
    QTest::addColumn<bool>("autoSearch");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<int>("beeps");
    QTest::newRow("in archive") << QStringList{"ARC/DATA/0503"} << "ARC/RESULT/0503/" << true << "ARC/DATA/0503/" << 0;
    QTest::newRow("in archive, search off") << QStringList{"ARC/DATA/0503"} << "ARC/RESULT/0503/" << false
                                            << "ARC/DATA/0503/" << 0;
    QTest::newRow("month folder missing") << QStringList{"ARC/DATA/0502"} << "ARC/RESULT/0503/" << true << "ARC/DATA/"
                                          << 1;
    QTest::newRow("no RESULT, no DATA") << QStringList{} << "ELSE/" << true << "ELSE/" << 0;
    QTest::newRow("no RESULT, search off") << QStringList{"ELSE/DATA/0503"} << "ELSE/" << false << "ELSE/" << 0;
    QTest::newRow("no RESULT, DATA below") << QStringList{"ELSE/DATA/0503"} << "ELSE/" << true << "ELSE/DATA/0503/"
                                           << 0;
    QTest::newRow("sub-folder mirrored") << QStringList{"ARC/DATA/OLD"} << "ARC/RESULT/OLD/" << true
                                         << "ARC/DATA/OLD/" << 0;
    QTest::newRow("mirror missing, month below it") << QStringList{"ARC/DATA/OLD/0503"} << "ARC/RESULT/OLD2/" << true
                                                    << "ARC/DATA/" << 1;
  }
  void findDataDirAsTheFirstStep() {
    QFETCH(QStringList, dirs);
    QFETCH(QString, resultDir);
    QFETCH(bool, autoSearch);
    QFETCH(QString, dataDir);
    QFETCH(int, beeps);
    TestEnv env;
    const QString root = env.Path() + QLatin1Char('/');
    for (const QString& d : dirs) QVERIFY(QDir().mkpath(root + d));
    QDir().mkpath(root + resultDir);
    State.ResultDir = root + resultDir;
    State.PrimaryName = QStringLiteral("05031512");
    LocateAscent(State);
    State.AutoSearchRaw = autoSearch;
    FindDataDir(State, State.AutoSearchRaw, State.InArchive);
    QCOMPARE(State.DataDir, root + dataDir);
    QCOMPARE(beeps_, beeps);
    State.AutoSearchRaw = true;
  }

  void resolveRawExt_data() {
    QTest::addColumn<QStringList>("letters");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("ending");
    QTest::newRow("M") << QStringList{"M", "9", "3"} << true << "M";
    QTest::newRow("9") << QStringList{"3", "9"} << true << "9";
    QTest::newRow("3") << QStringList{"3"} << true << "3";
    QTest::newRow("lower-case m") << QStringList{"m"} << true << "M";
    QTest::newRow("none") << QStringList{"X"} << false << "3";
  }
  void resolveRawExt() {
    QFETCH(QStringList, letters);
    QFETCH(bool, ok);
    QFETCH(QString, ending);
    TestEnv env;
    for (const QString& l : letters) env.Write(QStringLiteral("05031514.TL") + l, "t");
    QString path = env.Path(QStringLiteral("05031514.TL?"));
    QCOMPARE(ResolveRawExt(path), ok);
    QCOMPARE(path, env.Path(QStringLiteral("05031514.TL")) + ending);
  }
};

QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
