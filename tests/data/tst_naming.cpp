// SPDX-License-Identifier: GPL-3.0-or-later
// Day counts, archive names, start-up folders, the disk helpers and the error log.

#include "DataFixtures.h"
#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"
#include "core/data/errlog.h"

#include <QDir>
#include <QtTest>

namespace {
QDateTime At(int y, int mo, int d, int h, int mi = 0, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }
}  // namespace

class TestNaming : public QObject {
  Q_OBJECT

 private:
  ArchiveState State;

 private slots:
  void init() { State.ByYears = false; }

  // ---- day counts ----
  void dayCounts_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<double>("days");
    QTest::newRow("day zero") << At(1899, 12, 30, 0) << 0.0;
    QTest::newRow("1 Jan 1900") << At(1900, 1, 1, 0) << 2.0;
    QTest::newRow("15 Mar 2005 12:00") << At(2005, 3, 15, 12) << 38426.5;
    QTest::newRow("31 Dec 1998 18:00") << At(1998, 12, 31, 18) << 36160.75;
    QTest::newRow("1 Apr 2005 06:00") << At(2005, 4, 1, 6) << 38443.25;
  }
  void dayCounts() {
    QFETCH(QDateTime, when);
    QFETCH(double, days);
    QCOMPARE(DateTimeToDays(when), days);
    QCOMPARE(DaysToDateTime(days), when);
  }

  void hoursFormatBackToWholeHours() {
    // A term built as days + h/24 must read back as h:00:00, never h-1:59:59.
    for (double base : {36160.0, 38426.0, 38443.0, 47000.0}) {
      for (int h = -30; h <= 30; ++h) {
        const double t = base + HoursToDays(h);
        const QDateTime dt = DaysToDateTime(t);
        QCOMPARE(dt.time().minute(), 0);
        QCOMPARE(dt.time().second(), 0);
        const QDateTime utc = QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)
                                  .addDays(static_cast<qint64>(base))
                                  .addSecs(3600LL * h);
        QCOMPARE(dt.date(), utc.date());
        QCOMPARE(dt.time(), utc.time());
        QCOMPARE(AscentName(t), dt.toString(QStringLiteral("yyMMddhh")));
      }
    }
    // Every minute of a day survives the round trip through a day count.
    for (int m = 0; m < 24 * 60; ++m) {
      const QDateTime dt = At(2005, 3, 15, 0).addSecs(60LL * m);
      QCOMPARE(DaysToDateTime(DateTimeToDays(dt)), dt);
    }
    // Stepping term by term, as the neighbour search does, adds up rounding errors.
    for (int interval : {3, 6, 12}) {
      double t = AscentNameToTime(QStringLiteral("05031500"));
      QDateTime expected = At(2005, 3, 15, 0);
      for (int i = 0; i < 2000; ++i) {
        t += HoursToDays(interval);
        expected = expected.addSecs(3600LL * interval);
        QCOMPARE(DaysToDateTime(t).time(), expected.time());
      }
    }
    QVERIFY(!DaysToDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());
  }

  // ---- names ----
  void ascentRelPath_data() {
    QTest::addColumn<bool>("byYears");
    QTest::addColumn<bool>("inResults");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");
    QTest::newRow("results") << false << true << At(2005, 3, 15, 12) << "RESULT/0503/05031512";
    QTest::newRow("results by years") << true << true << At(2005, 3, 15, 12) << "RESULT/2005/0503/05031512";
    QTest::newRow("raw data") << false << false << At(2005, 3, 31, 21) << "DATA/0503/05033121";
    QTest::newRow("raw data by years") << true << false << At(1998, 12, 31, 0) << "DATA/1998/9812/98123100";
  }
  void ascentRelPath() {
    QFETCH(bool, byYears);
    QFETCH(bool, inResults);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    QCOMPARE(AscentRelPath(inResults, DateTimeToDays(when), byYears), expected);
    QCOMPARE(AscentName(DateTimeToDays(when)), expected.right(8));
  }

  void ascentNameToTime_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("expected");  // invalid: -1
    QTest::newRow("15 Mar 2005 12") << "05031512" << At(2005, 3, 15, 12);
    QTest::newRow("98 is 1998") << "98123100" << At(1998, 12, 31, 0);
    QTest::newRow("97 is 2097") << "97010106" << At(2097, 1, 1, 6);
    QTest::newRow("00 is 2000") << "00022912" << At(2000, 2, 29, 12);
    QTest::newRow("hour 30 runs into the next day") << "05031530" << At(2005, 3, 16, 6);
    QTest::newRow("hour 23 at a month end") << "05033123" << At(2005, 3, 31, 23);
    QTest::newRow("month 13") << "05133112" << QDateTime();
    QTest::newRow("day 0") << "05030012" << QDateTime();
    QTest::newRow("29 Feb of a common year") << "05022912" << QDateTime();
    QTest::newRow("letters") << "0503AB12" << QDateTime();
    QTest::newRow("name with spaces") << "050315 1" << QDateTime();
    QTest::newRow("sign") << "-5031512" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("too big for an integer") << "99999999999" << QDateTime();
  }
  void ascentNameToTime() {
    QFETCH(QString, name);
    QFETCH(QDateTime, expected);
    const double t = AscentNameToTime(name);
    if (!expected.isValid())
      QCOMPARE(t, -1.0);
    else
      QCOMPARE(DaysToDateTime(t), expected);
  }

  void baseName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dot in a folder") << "/A.B/05031512.EDT" << "05031512";
    QTest::newRow("no dot") << "/X/05031512" << "05031512";
    QTest::newRow("bare name") << "NODOT" << "NODOT";
    QTest::newRow("two dots") << "a.b.c" << "a.b";
    QTest::newRow("folder only") << "/X/Y/" << "";
  }
  void baseName() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(BaseName(path), expected);
  }

  void lastPos_data() {
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("expected");
    QTest::newRow("RESULT/ twice") << "RESULT/" << "C:/RESULT/X/RESULT/0503/" << 13;
    QTest::newRow("dot") << "." << "A.B.C" << 4;
    QTest::newRow("absent") << "Z" << "ABC" << 4;
    QTest::newRow("empty sub") << "" << "ABC" << 4;
    QTest::newRow("overlapping hits") << "AA" << "AAA" << 2;
    QTest::newRow("case matters") << "result/" << "/X/RESULT/" << 11;
  }
  void lastPos() {
    QFETCH(QString, sub);
    QFETCH(QString, s);
    QFETCH(int, expected);
    QCOMPARE(LastPos(sub, s), expected);
    if (sub.size() == 1) QCOMPARE(LastCharPos(sub[0], s), expected);
  }

  void pathPieces_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("withCmt");
    QTest::addColumn<QString>("name");
    QTest::newRow("full path") << "/ARC/RESULT/0503/05031512.EDT" << "/ARC/RESULT/0503/" << "/ARC/RESULT/0503/05031512.CMT"
                               << "05031512.EDT";
    QTest::newRow("dot in folder, none in name") << "/A.B/05031512" << "/A.B/" << "/A.B/05031512.CMT" << "05031512";
    QTest::newRow("bare name") << "05031512.edt" << "" << "05031512.CMT" << "05031512.edt";
  }
  void pathPieces() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, withCmt);
    QFETCH(QString, name);
    QCOMPARE(FolderOf(path), folder);
    QCOMPARE(ChangeExt(path, QStringLiteral(".CMT")), withCmt);
    QCOMPARE(FileNameOf(path), name);
  }

  // ---- start-up folders ----
  void initArchiveDirs_data() {
    QTest::addColumn<QStringList>("dirs");
    QTest::addColumn<bool>("byYears");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("arcRoot");
    QTest::addColumn<QString>("resultDir");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<bool>("ok");
    const QStringList full{"ARC/PROG", "ARC/RESULT/0503", "ARC/DATA/0503", "ARC/RESULT/2005/0503"};
    QTest::newRow("month folders") << full << false << "ARC/PROG" << "ARC/" << "ARC/RESULT/0503/" << "ARC/DATA/0503/"
                                   << true;
    QTest::newRow("current with slash") << full << false << "ARC/PROG/" << "ARC/" << "ARC/RESULT/0503/"
                                        << "ARC/DATA/0503/" << true;
    QTest::newRow("by years") << full << true << "ARC/PROG" << "ARC/" << "ARC/RESULT/2005/0503/" << "ARC/DATA/"
                              << true;
    QTest::newRow("no RESULT") << QStringList{"ARC/PROG", "ARC/DATA"} << false << "ARC/PROG" << "ARC/" << "ARC/"
                               << "ARC/DATA/" << false;
    QTest::newRow("no DATA") << QStringList{"ARC/PROG", "ARC/RESULT/0503"} << false << "ARC/PROG" << "ARC/"
                             << "ARC/RESULT/0503/" << "ARC/" << false;
    QTest::newRow("no month folder") << QStringList{"ARC/PROG", "ARC/RESULT/0502", "ARC/DATA"} << false << "ARC/PROG"
                                     << "ARC/" << "ARC/RESULT/" << "ARC/DATA/" << true;
    QTest::newRow("lower-case copy") << QStringList{"arc/prog", "arc/result/0503", "arc/data/0503"} << false
                                     << "arc/prog" << "arc/" << "arc/result/0503/" << "arc/data/0503/" << true;
  }
  void initArchiveDirs() {
    QFETCH(QStringList, dirs);
    QFETCH(bool, byYears);
    QFETCH(QString, current);
    QFETCH(QString, arcRoot);
    QFETCH(QString, resultDir);
    QFETCH(QString, dataDir);
    QFETCH(bool, ok);
    TestEnv env;
    for (const QString& d : dirs) QVERIFY(QDir().mkpath(env.Path(d)));
    State.ByYears = byYears;
    const QString root = env.Path() + QLatin1Char('/');
    QCOMPARE(InitArchiveDirs(State, root + current, QDate(2005, 3, 15)), ok);
    QCOMPARE(State.ArcRoot, root + arcRoot);
    QCOMPARE(State.ResultDir, root + resultDir);
    QCOMPARE(State.DataDir, root + dataDir);
  }

  void initArchiveDirsAtTheRoot() {
    InitArchiveDirs(State, QStringLiteral("/"), QDate(2005, 3, 15));
    QCOMPARE(State.ArcRoot, QStringLiteral("/"));
    InitArchiveDirs(State, QStringLiteral("/opt"), QDate(2005, 3, 15));
    QCOMPARE(State.ArcRoot, QStringLiteral("/"));
  }

  // ---- the archive on disk ----
  void resolvesCaseInsensitively() {
    TestEnv env;
    const QString root = env.Path() + QLatin1Char('/');
    env.Write(QStringLiteral("arc/data/0503/05031515.tlm"), "x");
    env.Write(QStringLiteral("arc/data/0503/05031515.TL9"), "xy");
    QCOMPARE(ResolvePath(root + "ARC/DATA/0503/05031515.TLM"), root + "arc/data/0503/05031515.tlm");
    QCOMPARE(ResolvePath(root + "ARC/DATA/0503/"), root + "arc/data/0503/");
    // What does not exist keeps its spelling behind the part that does.
    QCOMPARE(ResolvePath(root + "ARC/RESULT/0503/X.CMT"), root + "arc/RESULT/0503/X.CMT");
    QVERIFY(FileExists(root + "ARC/DATA/0503/05031515.TLM"));
    QVERIFY(!FileExists(root + "ARC/DATA/0503/"));
    QVERIFY(FolderExists(root + "ARC/DATA/0503/"));
    QVERIFY(FolderExists(root + "Arc/Data/0503"));
    QVERIFY(!FolderExists(root + "ARC/DATA/0503/05031515.TLM"));
    QVERIFY(!FileExists(root + "ARC/DATA/0504/05031515.TLM"));
    QVERIFY(!FileExists(QString()));
    // An exact spelling wins over another that differs in case only.
    env.Write(QStringLiteral("arc/data/0503/05031515.TLM"), "xyz");
    QCOMPARE(ResolvePath(root + "ARC/DATA/0503/05031515.TLM"), root + "arc/data/0503/05031515.TLM");
    QCOMPARE(FileSizeOf(root + "ARC/DATA/0503/05031515.TLM"), 3);
    QCOMPARE(FileSizeOf(root + "arc/data/0503/05031515.tlm"), 1);
  }

  void firstMatch_data() {
    QTest::addColumn<QStringList>("files");  // a trailing "/" makes a folder
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");   // empty: no match
    QTest::newRow("one letter") << QStringList{"05031515.TLM"} << "05031515.TL?" << "05031515.TLM";
    QTest::newRow("lower case on disk") << QStringList{"05031515.tl9"} << "05031515.TL?" << "05031515.tl9";
    QTest::newRow("first by name") << QStringList{"05031515.TLM", "05031515.TL3"} << "05031515.TL?" << "05031515.TL3";
    QTest::newRow("a folder first") << QStringList{"05031515.TL3/", "05031515.TLM"} << "05031515.TL?" << "";
    QTest::newRow("two letters do not match") << QStringList{"05031515.TLMX"} << "05031515.TL?" << "";
    QTest::newRow("nothing") << QStringList{} << "05031515.TL?" << "";
    QTest::newRow("brackets stand for themselves")
        << QStringList{"A1.CRM", "A[1].CRM"} << "A[1].CR?" << "A[1].CRM";
    QTest::newRow("brackets are no character set") << QStringList{"A1.CRM"} << "A[1].CR?" << "";
    QTest::newRow("star") << QStringList{"05031515.CR3", "05031516.CRM"} << "0503151*.CRM" << "05031516.CRM";
    // The system stops a name at a NUL: the folder before it must not be searched.
    QTest::newRow("a NUL in the name") << QStringList{"05031515.TLM"} << QStringLiteral("x").replace(u'x', QChar(0)) +
                                                                           "/05031515.TL?"
                                       << "";
  }
  void firstMatch() {
    QFETCH(QStringList, files);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    TestEnv env;
    const QString dir = env.Path(QStringLiteral("data/0503")) + QLatin1Char('/');
    QDir().mkpath(dir);
    for (const QString& f : files) {
      if (f.endsWith(QLatin1Char('/')))
        QDir().mkpath(dir + f);
      else
        env.Write(QStringLiteral("data/0503/") + f, "123");
    }
    const QString got = FirstMatch(env.Path(QStringLiteral("DATA/0503/")) + pattern);
    QCOMPARE(got, expected.isEmpty() ? QString() : dir + expected);
  }

  // Kept listings answer as the folder was when first listed: a file made after
  // the first search is found after Forget(), and always without the listings;
  // their answers are those of the plain searches.
  void keptListings() {
    TestEnv env;
    const QString dir = env.Path(QStringLiteral("data/0503")) + QLatin1Char('/');
    QDir().mkpath(dir);
    env.Write(QStringLiteral("data/0503/05031515.TLM"), "123");
    const QString pattern = dir + QStringLiteral("05031515.CR?");
    FolderListings listings;
    QCOMPARE(listings.FirstMatch(pattern), QString());
    env.Write(QStringLiteral("data/0503/05031515.cr3"), "123");
    QCOMPARE(listings.FirstMatch(pattern), QString());
    QVERIFY(!listings.FileExists(dir + QStringLiteral("05031515.CR3")));
    QCOMPARE(FirstMatch(pattern), dir + QStringLiteral("05031515.cr3"));  // the plain search looks now
    listings.Forget();
    QCOMPARE(listings.FirstMatch(pattern), FirstMatch(pattern));
    QVERIFY(listings.FileExists(dir + QStringLiteral("05031515.CR3")));
    QVERIFY(listings.FileExists(dir + QStringLiteral("05031515.tlm")));
    QString raw = dir + QStringLiteral("05031515.TLM");
    QVERIFY(listings.ResolveRawExt(raw));
    QVERIFY(!listings.FileExists(dir.chopped(1)));  // a folder is no file
    QCOMPARE(listings.FirstMatch(dir + QStringLiteral("x") + QChar(0) + QStringLiteral("/05031515.TL?")), QString());
  }

  void fileTimesAndSizes() {
    TestEnv env;
    const QString f = env.Write(QStringLiteral("A/05031512.STG"), QByteArray(1234, 'x'));
    QVERIFY(SetModified(f, At(2005, 3, 15, 12, 30, 5).addMSecs(700)));
    QCOMPARE(FileTime(f), At(2005, 3, 15, 12, 30, 4));
    QVERIFY(SetModified(f, At(2005, 3, 15, 12, 30, 4).addMSecs(999)));
    QCOMPARE(FileTime(f), At(2005, 3, 15, 12, 30, 4));
    QCOMPARE(FileTime(env.Path(QStringLiteral("a/05031512.stg"))), At(2005, 3, 15, 12, 30, 4));
    QVERIFY(!FileTime(env.Path(QStringLiteral("A/none"))).isValid());
    QCOMPARE(FileSizeOf(f), 1234);
    QCOMPARE(FileSizeOf(env.Path(QStringLiteral("a/05031512.stg"))), 1234);
    QCOMPARE(FileSizeOf(env.Path(QStringLiteral("A/05031512.ST?"))), 1234);
    QCOMPARE(FileSizeOf(env.Path(QStringLiteral("A/none"))), -1);
    QCOMPARE(FileSizeOf(env.Path(QStringLiteral("A"))), 0);
    QCOMPARE(FileSizeOf(QString()), -1);
  }

  // ---- error log ----
  void errorLog() {
    TestEnv env;
    const QString log = env.Path(QStringLiteral("VIEWER.LOG"));
    SetLogPath(log);
    QCOMPARE(LogPath(), log);
    env.Write(QStringLiteral("VIEWER.LOG"), "old run\r\n");
    ClearLog();
    QVERIFY(QFileInfo::exists(log));
    QCOMPARE(ReadAll(log), QByteArray());
    AppendToLog(QStringLiteral("Поле\t81"));
    AppendToLog(QStringLiteral("INDEX\t4294967291"));
    QCOMPARE(ReadAll(log), QByteArray("\xCF\xEE\xEB\xE5\t81\r\nINDEX\t4294967291\r\n"));
    ClearLog();
    QCOMPARE(ReadAll(log), QByteArray());
    // A log that cannot be written is ignored.
    SetLogPath(env.Path(QStringLiteral("no/such/folder/VIEWER.LOG")));
    ClearLog();
    AppendToLog(QStringLiteral("ZIPDll"));
    QVERIFY(!QFileInfo::exists(env.Path(QStringLiteral("no/such/folder/VIEWER.LOG"))));
    SetLogPath(QString());
  }
};

QTEST_GUILESS_MAIN(TestNaming)
#include "tst_naming.moc"
