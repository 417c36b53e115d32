// The month scan of the archive calendar: states, marks, off-term ascents,
// the folders it reads, the final heights and the month's statistics.

#include "CalendarFixture.h"
#include "core/calendar/MonthScan.h"

#include <QFileInfo>
#include <QTest>
#include <cmath>

namespace {

const CalendarCell* findCell(const MonthScan& scan, int day, int hour) {
  if (day < 1 || day > scan.days.size()) return nullptr;
  const CalendarDay& d = scan.days[day - 1];
  for (const CalendarCell& c : d.terms)
    if (c.hour == hour) return &c;
  for (const CalendarCell& c : d.others)
    if (c.hour == hour) return &c;
  return nullptr;
}

QStringList relative(const QStringList& folders, const QString& root) {
  QStringList out;
  for (QString f : folders) {
    if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    out << f.mid(root.size());
  }
  out.sort();
  return out;
}

}  // namespace

class TestMonthScan : public QObject {
  Q_OBJECT

 private slots:
  void states_data();
  void states();
  void offTermAscents();
  void listsOnlyTheMonthsFolders_data();
  void listsOnlyTheMonthsFolders();
  void finalHeight_data();
  void finalHeight();
  void statistics();
};

void TestMonthScan::states_data() {
  QTest::addColumn<bool>("byYears");
  QTest::addColumn<bool>("lowerCase");
  QTest::addColumn<int>("interval");
  QTest::addColumn<int>("shift");
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<int>("month");
  QTest::addColumn<int>("day");
  QTest::addColumn<int>("hour");
  QTest::addColumn<QString>("expected");

  const QStringList processed{"R:05031512.EDT", "R:05031512.RES", "D:05031512.STG", "D:05031514.TLM"};
  for (bool years : {false, true}) {
    const QByteArray y = years ? " (year level)" : "";
    QTest::newRow("processed" + y) << years << false << 12 << 2 << processed << 3 << 15 << 12
                                   << "15.03.2005 12: обработан";
    QTest::newRow("notes" + y) << years << false << 12 << 2 << (processed + QStringList{"R:05031512.CMT"}) << 3
                               << 15 << 12 << "15.03.2005 12: обработан, заметки";
    QTest::newRow("no protocol" + y) << years << false << 12 << 2
                                     << QStringList{"R:05031600.EDT", "D:05031600.STG", "D:05031602.TL9"} << 3 << 16
                                     << 0 << "16.03.2005 00: без протокола";
    QTest::newRow("no raw data" + y) << years << false << 12 << 2
                                     << QStringList{"R:05031712.EDT", "R:05031712.RES"} << 3 << 17 << 12
                                     << "17.03.2005 12: обработан, без сырых данных";
    QTest::newRow("raw only" + y) << years << false << 12 << 2
                                  << QStringList{"D:05031700.STG", "D:05031702.TLM", "D:05031702.CRM"} << 3 << 17
                                  << 0 << "17.03.2005 00: только сырые данные";
    QTest::newRow("nothing" + y) << years << false << 12 << 2 << processed << 3 << 17 << 0 << "17.03.2005 00: нет";
    // Term 18 of the 31st with the shift 7 names its raw files 1 April 00..02.
    QTest::newRow("month end" + y) << years << false << 6 << 7
                                   << QStringList{"R:05033118.EDT", "R:05033118.RES", "D:05033118.STG",
                                                  "D:05040101.TLM"}
                                   << 3 << 31 << 18 << "31.03.2005 18: обработан";
    QTest::newRow("month start, shift back" + y)
        << years << false << 12 << -3
        << QStringList{"R:05030100.EDT", "R:05030100.RES", "D:05030100.STG", "D:05022822.TLM"} << 3 << 1 << 0
        << "01.03.2005 00: обработан";
  }
  QTest::newRow("year level set, archive without it")
      << true << false << 12 << 2 << QStringList{"RESULT/0503/05031512.EDT", "RESULT/0503/05031512.RES"} << 3 << 15
      << 12 << "15.03.2005 12: нет";
  QTest::newRow("year level not set, archive with it")
      << false << false << 12 << 2 << QStringList{"RESULT/2005/0503/05031512.EDT"} << 3 << 15 << 12
      << "15.03.2005 12: нет";
  QTest::newRow("lower-case names") << false << true << 12 << 2 << processed << 3 << 15 << 12
                                    << "15.03.2005 12: обработан";
  QTest::newRow("6-hour term") << false << false << 6 << 2
                               << QStringList{"R:05031518.EDT", "R:05031518.RES", "D:05031518.STG",
                                              "D:05031520.TLM"}
                               << 3 << 15 << 18 << "15.03.2005 18: обработан";
  QTest::newRow("telemetry one hour early") << false << false << 12 << 2
                                            << QStringList{"R:05031512.EDT", "R:05031512.RES", "D:05031512.STG",
                                                           "D:05031513.TLM"}
                                            << 3 << 15 << 12 << "15.03.2005 12: обработан";
  QTest::newRow("telemetry two hours late") << false << false << 12 << 2
                                            << QStringList{"R:05031512.EDT", "R:05031512.RES", "D:05031512.STG",
                                                           "D:05031516.TLM"}
                                            << 3 << 15 << 12 << "15.03.2005 12: обработан, без сырых данных";
  QTest::newRow("telemetry older than the term file")
      << false << false << 12 << 2
      << QStringList{"R:05031512.EDT", "R:05031512.RES", "D:05031512.STG", "D:05031514.TLM|older"} << 3 << 15 << 12
      << "15.03.2005 12: обработан, без сырых данных";
  QTest::newRow("the newer .STB is the term file's time")
      << false << false << 12 << 2
      << QStringList{"R:05031512.EDT", "R:05031512.RES", "D:05031512.STG|older", "D:05031512.STB",
                     "D:05031514.TLM|older"}
      << 3 << 15 << 12 << "15.03.2005 12: обработан, без сырых данных";
  QTest::newRow("only coordinates") << false << false << 12 << 2
                                    << QStringList{"R:05031512.EDT", "R:05031512.RES", "D:05031512.STG",
                                                   "D:05031514.CRM"}
                                    << 3 << 15 << 12 << "15.03.2005 12: обработан, без сырых данных";
  QTest::newRow("telemetry in the wrong month folder")
      << false << false << 6 << 7
      << QStringList{"R:05033118.EDT", "R:05033118.RES", "D:05033118.STG", "DATA/0503/05040101.TLM"} << 3 << 31
      << 18 << "31.03.2005 18: обработан, без сырых данных";
  QTest::newRow("in progress: telemetry growing") << false << false << 12 << 2
                                                  << QStringList{"D:05031812.STG", "D:05031814.TLM|recent"} << 3
                                                  << 18 << 12 << "18.03.2005 12: идёт";
  QTest::newRow("in progress: protocol just written")
      << false << false << 12 << 2
      << QStringList{"R:05031812.EDT", "R:05031812.RES|recent", "D:05031812.STG", "D:05031814.TLM"} << 3 << 18 << 12
      << "18.03.2005 12: идёт";
  QTest::newRow("in progress, no raw data yet") << false << false << 12 << 2
                                                << QStringList{"R:05031812.EDT|recent"} << 3 << 18 << 12
                                                << "18.03.2005 12: идёт, без сырых данных";
  QTest::newRow("next month, raw files from March's shift") << false << false << 6 << 7
                                                            << QStringList{"D:05040101.TLM"} << 4 << 1 << 0
                                                            << "01.04.2005 00: нет";
}

void TestMonthScan::states() {
  QFETCH(bool, byYears);
  QFETCH(bool, lowerCase);
  QFETCH(int, interval);
  QFETCH(int, shift);
  QFETCH(QStringList, files);
  QFETCH(int, month);
  QFETCH(int, day);
  QFETCH(int, hour);
  QFETCH(QString, expected);

  CalendarFixture archive(byYears, lowerCase);
  for (const QString& f : files) {
    if (f.contains(QLatin1Char(':')))
      QVERIFY(!archive.add(f).isEmpty());
    else
      QVERIFY(!archive.write(f, {}).isEmpty());
  }
  const MonthScan scan = scanMonth({archive.root(), byYears, interval, shift}, 2005, month, fixtureNow());
  QCOMPARE(scan.days.size(), QDate(2005, month, 1).daysInMonth());
  const CalendarCell* cell = findCell(scan, day, hour);
  QVERIFY(cell);
  QVERIFY(cell->standardTerm);
  QCOMPARE(cellDescription(*cell), expected);
  // The path handed to the window must be the file on disk, whatever its case.
  if (!cell->edtPath.isEmpty()) QVERIFY(QFileInfo(cell->edtPath).isFile());
}

void TestMonthScan::offTermAscents() {
  CalendarFixture archive;
  for (const char* f : {"R:05031503.EDT", "R:05031503.RES", "D:05031503.STG", "D:05031505.TLM", "R:05031515.EDT",
                        "R:05031515.CMT", "D:05031509.STG", "D:05031511.TLM", "R:05031512.EDT", "R:05031512.RES"})
    archive.add(QString::fromLatin1(f));
  // Not ascents of this month's days: an hour past 23, another month's name, letters, a folder.
  archive.write(QStringLiteral("RESULT/0503/05031530.EDT"), {});
  archive.write(QStringLiteral("RESULT/0503/05041503.EDT"), {});
  archive.write(QStringLiteral("RESULT/0503/0503AB03.EDT"), {});
  QDir().mkpath(archive.root() + QStringLiteral("RESULT/0503/05031607.EDT"));

  const MonthScan scan = scanMonth({archive.root(), false, 12, 2}, 2005, 3, fixtureNow());
  QStringList others;
  for (const CalendarDay& day : scan.days)
    for (const CalendarCell& c : day.others) {
      QVERIFY(!c.standardTerm);
      others << cellDescription(c);
    }
  QCOMPARE(others, (QStringList{"15.03.2005 03: обработан", "15.03.2005 09: только сырые данные",
                                "15.03.2005 15: без протокола, заметки, без сырых данных"}));
  QCOMPARE(cellDescription(*findCell(scan, 15, 12)), QStringLiteral("15.03.2005 12: обработан, без сырых данных"));
  QVERIFY(scan.days[14].others[0].edtPath.endsWith(QLatin1String("/RESULT/0503/05031503.EDT")));
  QVERIFY(scan.days[14].others[1].edtPath.isEmpty());

  // With a 6-hour interval 03, 09 and 15 are still off-term; with 3 hours none is.
  QCOMPARE(scanMonth({archive.root(), false, 6, 2}, 2005, 3, fixtureNow()).days[14].others.size(), 3);
  const MonthScan threeHours = scanMonth({archive.root(), false, 3, 2}, 2005, 3, fixtureNow());
  QCOMPARE(threeHours.termHours, (QList<int>{0, 3, 6, 9, 12, 15, 18, 21}));
  QVERIFY(threeHours.days[14].others.isEmpty());
}

void TestMonthScan::listsOnlyTheMonthsFolders_data() {
  QTest::addColumn<bool>("byYears");
  QTest::addColumn<int>("shift");
  QTest::addColumn<QStringList>("expected");
  // The next month's DATA folder is read because an ascent at 23 hours with
  // the shift reaches it; the previous month's when the shift goes back.
  QTest::newRow("shift 2") << false << 2 << QStringList{"DATA/0503/", "DATA/0504/", "RESULT/0503/"};
  QTest::newRow("shift -3") << false << -3 << QStringList{"DATA/0502/", "DATA/0503/", "RESULT/0503/"};
  QTest::newRow("shift 0") << false << 0 << QStringList{"DATA/0502/", "DATA/0503/", "DATA/0504/", "RESULT/0503/"};
  QTest::newRow("year level, shift 2") << true << 2
                                       << QStringList{"DATA/2005/0503/", "DATA/2005/0504/", "RESULT/2005/0503/"};
}

void TestMonthScan::listsOnlyTheMonthsFolders() {
  QFETCH(bool, byYears);
  QFETCH(int, shift);
  QFETCH(QStringList, expected);
  CalendarFixture archive(byYears);
  for (const char* month : {"0501", "0502", "0503", "0504", "0505"}) {
    archive.add(QStringLiteral("R:%1").arg(QLatin1String(month)) + QStringLiteral("1512.EDT"));
    archive.add(QStringLiteral("D:%1").arg(QLatin1String(month)) + QStringLiteral("1512.STG"));
  }
  const MonthScan scan = scanMonth({archive.root(), byYears, 12, shift}, 2005, 3, fixtureNow());
  QCOMPARE(relative(scan.listedFolders, archive.root()), expected);
  int ascents = 0;
  for (const CalendarDay& day : scan.days)
    for (const CalendarCell& c : day.terms) ascents += c.edtPath.isEmpty() ? 0 : 1;
  QCOMPARE(ascents, 1);
}

void TestMonthScan::finalHeight_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("readable");
  QTest::addColumn<double>("height");
  QTest::newRow("whole levels") << edtBytes({0, 500, 31250.5f}) << true << 31250.5;
  QTest::newRow("a partial level at the end") << edtBytes({0, 500, 21000}, 20) << true << 21000.0;
  QTest::newRow("one level") << edtBytes({120}) << true << 120.0;
  QTest::newRow("header only") << edtBytes({}) << false << 0.0;
  QTest::newRow("header and a part of a level") << edtBytes({}, 43) << false << 0.0;
  QTest::newRow("shorter than the header") << QByteArray(20, '\0') << false << 0.0;
  QTest::newRow("height not a number") << edtBytes({100, std::nanf("")}) << false << 0.0;
}

void TestMonthScan::finalHeight() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, readable);
  QFETCH(double, height);
  CalendarFixture archive;
  const QString path = archive.add(QStringLiteral("R:05031512.EDT"), bytes);
  const std::optional<double> h = readFinalHeight(path);
  QCOMPARE(h.has_value(), readable);
  if (readable) QCOMPARE(*h, height);
  QVERIFY(!readFinalHeight(archive.root() + QStringLiteral("RESULT/0503/05031600.EDT")).has_value());
}

void TestMonthScan::statistics() {
  CalendarFixture archive;
  // 1st 00: processed, raw, notes; 1st 12: processed, no raw; 2nd 00: no protocol, raw;
  // 3rd 00: raw only; 3rd 05: off-term, processed, raw; 20th 00: flown ahead of the clock.
  const QStringList files{"R:05030100.EDT", "R:05030100.RES", "R:05030100.CMT", "D:05030100.STG", "D:05030102.TLM",
                          "R:05030112.EDT", "R:05030112.RES", "R:05030200.EDT", "D:05030200.STG", "D:05030202.TLM",
                          "D:05030300.STG", "D:05030302.TLM", "R:05030305.EDT", "R:05030305.RES", "D:05030305.STG",
                          "D:05030307.TLM", "R:05032000.EDT", "R:05032000.RES", "D:05032000.STG", "D:05032002.TLM"};
  const QHash<QString, float> heights{{"05030100", 30000}, {"05030112", 12000}, {"05030200", 18000}, {"05030305", 24000}};
  for (const QString& f : files) {
    QByteArray bytes;
    if (f.endsWith(QLatin1String(".EDT"))) bytes = edtBytes({0, 100, heights.value(f.mid(2, 8), 0)});
    if (f == QLatin1String("R:05032000.EDT")) bytes = edtBytes({}, 10);  // no whole level: no height
    archive.add(f, bytes);
  }
  const QDateTime now(QDate(2005, 3, 10), QTime(13, 0));
  const MonthScan scan = scanMonth({archive.root(), false, 12, 2}, 2005, 3, now);

  const MonthStatistics without = monthStatistics(scan, now, {});
  QCOMPARE(without.termsExpected, 20 + 1);  // 1st..10th, both terms, and the 20th flown early
  QCOMPARE(without.termsFlown, 5);
  QCOMPARE(without.withoutProtocol, 1);
  QCOMPARE(without.withoutRawData, 1);
  QCOMPARE(without.withNotes, 1);
  QCOMPARE(without.heightsRead, 0);
  QCOMPARE(statisticsText(without, true),
           QStringLiteral("Сроков с выпуском: 5 из 21; без протокола: 1; без сырых данных: 1; с заметками: 1; "
                          "конечная высота: читается ..."));
  QVERIFY(statisticsText(without, false).endsWith(QStringLiteral("конечная высота: нет данных")));

  const QStringList paths = ascentEdtPaths(scan);
  QCOMPARE(paths.size(), 5);
  const QHash<QString, double> read = readFinalHeights(paths);
  QCOMPARE(read.size(), 4);  // the 20th's file holds no whole level
  const MonthStatistics with = monthStatistics(scan, now, read);
  QCOMPARE(with.heightsRead, 4);
  QCOMPARE(with.lowestFinalHeight, 12000.0);
  QCOMPARE(with.meanFinalHeight, 21000.0);
  QVERIFY(statisticsText(with, false).endsWith(QStringLiteral("конечная высота: средняя 21000 гпм, наименьшая 12000 гпм")));
}

QTEST_GUILESS_MAIN(TestMonthScan)
#include "tst_monthscan.moc"
