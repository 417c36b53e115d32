// SPDX-License-Identifier: GPL-3.0-or-later
// The month scan of the archive calendar: states, marks, off-term ascents,
// the folders it reads, the final heights and the month's statistics.

#include "CalendarFixture.h"
#include "core/calendar/AscentProgress.h"
#include "core/calendar/MonthScan.h"

#include <QFileInfo>
#include <QTest>
#include <QTimeZone>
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
  void inProgressRule_data();
  void inProgressRule();
  void inProgressAcrossTheSpringClockChange();
  void copiedArchive();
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
  // The clock reads 10.04.2005 13:00, so with the shift of 2 hours the 00 term of
  // the 10th lies 11 hours back and the 12 term one hour ahead.
  QTest::newRow("in progress: telemetry growing") << false << false << 12 << 2
                                                  << QStringList{"D:05041000.STG", "D:05041002.TLM|recent"} << 4
                                                  << 10 << 0 << "10.04.2005 00: идёт";
  QTest::newRow("in progress: protocol just written")
      << false << false << 12 << 2
      << QStringList{"R:05041000.EDT", "R:05041000.RES|recent", "D:05041000.STG", "D:05041002.TLM"} << 4 << 10 << 0
      << "10.04.2005 00: идёт";
  QTest::newRow("in progress, no raw data yet") << false << false << 12 << 2
                                                << QStringList{"R:05041000.EDT|recent"} << 4 << 10 << 0
                                                << "10.04.2005 00: идёт, без сырых данных";
  QTest::newRow("in progress: the next term, released ahead of it")
      << false << false << 12 << 2 << QStringList{"D:05041012.STG|recent"} << 4 << 10 << 12 << "10.04.2005 12: идёт";
  QTest::newRow("current term, files not changed for a while")
      << false << false << 12 << 2 << QStringList{"R:05041000.EDT", "R:05041000.RES", "D:05041000.STG"} << 4 << 10 << 0
      << "10.04.2005 00: обработан, без сырых данных";
  // Files new from a copy, but the term long past: not in progress.
  QTest::newRow("old ascent, telemetry new") << false << false << 12 << 2
                                             << QStringList{"D:05031812.STG", "D:05031814.TLM|recent"} << 3 << 18
                                             << 12 << "18.03.2005 12: только сырые данные";
  QTest::newRow("old ascent, protocol new")
      << false << false << 12 << 2
      << QStringList{"R:05031812.EDT", "R:05031812.RES|recent", "D:05031812.STG", "D:05031814.TLM"} << 3 << 18 << 12
      << "18.03.2005 12: обработан";
  QTest::newRow("old ascent, levels new") << false << false << 12 << 2
                                          << QStringList{"R:05031812.EDT|recent"} << 3 << 18 << 12
                                          << "18.03.2005 12: без протокола, без сырых данных";
  QTest::newRow("the term before, 23 hours back") << false << false << 12 << 2
                                                  << QStringList{"R:05040912.EDT|recent", "R:05040912.RES|recent"}
                                                  << 4 << 9 << 12 << "09.04.2005 12: обработан, без сырых данных";
  // The interval and the shift move the limit: 6 + 3 hours, and a shift of -3
  // puts the 00 term 16 hours back.
  QTest::newRow("6-hour interval, term 5 hours back") << false << false << 6 << 2
                                                      << QStringList{"R:05041006.EDT|recent"} << 4 << 10 << 6
                                                      << "10.04.2005 06: идёт, без сырых данных";
  QTest::newRow("6-hour interval, term 11 hours back") << false << false << 6 << 2
                                                       << QStringList{"R:05041000.EDT|recent"} << 4 << 10 << 0
                                                       << "10.04.2005 00: без протокола, без сырых данных";
  QTest::newRow("shift -3, term 16 hours back") << false << false << 12 << -3
                                                << QStringList{"R:05041000.EDT|recent"} << 4 << 10 << 0
                                                << "10.04.2005 00: без протокола, без сырых данных";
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

void TestMonthScan::inProgressRule_data() {
  QTest::addColumn<QDateTime>("term");
  QTest::addColumn<int>("shift");
  QTest::addColumn<int>("interval");
  QTest::addColumn<int>("changeAgeSeconds");
  QTest::addColumn<bool>("inProgress");
  // The clock reads 10.04.2005 13:00; a term plus the shift is a clock reading.
  const QDate day(2005, 4, 10);
  const QDateTime term00(day, QTime(0, 0));
  QTest::newRow("term 11 h back, change 3 min back") << term00 << 2 << 12 << 180 << true;
  QTest::newRow("change exactly 10 min back") << term00 << 2 << 12 << 600 << true;
  QTest::newRow("change 10 min 1 s back") << term00 << 2 << 12 << 601 << false;
  QTest::newRow("change 10 min ahead (writer's clock)") << term00 << 2 << 12 << -600 << true;
  QTest::newRow("change 11 min ahead") << term00 << 2 << 12 << -660 << false;
  // 15 hours with the default interval: 14:59:59 is in, 15:00 is out.
  QTest::newRow("term 14 h 59 min 59 s back") << QDateTime(day.addDays(-1), QTime(20, 0, 1)) << 2 << 12 << 0 << true;
  QTest::newRow("term 15 h back") << QDateTime(day.addDays(-1), QTime(20, 0)) << 2 << 12 << 0 << false;
  QTest::newRow("a day back") << QDateTime(day.addDays(-1), QTime(11, 0)) << 2 << 12 << 0 << false;
  QTest::newRow("a month back") << QDateTime(QDate(2005, 3, 10), QTime(12, 0)) << 2 << 12 << 0 << false;
  QTest::newRow("24 h interval, 26 h back") << QDateTime(day.addDays(-1), QTime(9, 0)) << 2 << 24 << 0 << true;
  QTest::newRow("6 h interval, 9 h back") << QDateTime(day, QTime(2, 0)) << 2 << 6 << 0 << false;
  QTest::newRow("shift 0, 13 h back") << term00 << 0 << 12 << 0 << true;
  QTest::newRow("shift -3, 16 h back") << term00 << -3 << 12 << 0 << false;
  QTest::newRow("shift 14 carries over midnight") << QDateTime(day.addDays(-1), QTime(12, 0)) << 14 << 12 << 0 << true;
  QTest::newRow("next term, 1 h ahead") << QDateTime(day, QTime(12, 0)) << 2 << 12 << 0 << true;
  QTest::newRow("a term a day ahead") << QDateTime(day.addDays(1), QTime(12, 0)) << 2 << 12 << 0 << false;
  QTest::newRow("no term (a name without a date)") << QDateTime() << 2 << 12 << 0 << false;
}

// The clock of a place with summer time: a term whose clock reading falls in the hour the clock
// skipped, or a term that is itself such a local date-time, still counts.
void TestMonthScan::inProgressAcrossTheSpringClockChange() {
  const QTimeZone berlin("Europe/Berlin");
  QVERIFY(berlin.isValid());
  // 27.03.2005: 02:00 became 03:00. Term 00 + 2 hours reads 02:00, an hour that never was.
  const QDateTime now(QDate(2005, 3, 27), QTime(16, 30), berlin);
  const QDateTime term(QDate(2005, 3, 27), QTime(0, 0));
  QVERIFY(ascentInProgress(term, 2, 12, now.addSecs(-60), now));
  // 03:00 to 16:30 is 13 h 30 min of the clock: within 15 h; with 6 + 3 hours it is not.
  QVERIFY(!ascentInProgress(term, 2, 6, now.addSecs(-60), now));
  const QDateTime skipped(QDate(2005, 3, 27), QTime(2, 0), berlin);
  QVERIFY(!skipped.isValid());
  QVERIFY(ascentInProgress(skipped, 0, 12, now.addSecs(-60), now));
}

void TestMonthScan::inProgressRule() {
  QFETCH(QDateTime, term);
  QFETCH(int, shift);
  QFETCH(int, interval);
  QFETCH(int, changeAgeSeconds);
  QFETCH(bool, inProgress);
  const QDateTime now = fixtureNow();
  QCOMPARE(ascentInProgress(term, shift, interval, now.addSecs(-changeAgeSeconds), now), inProgress);
  QVERIFY(!ascentInProgress(term, shift, interval, QDateTime(), now));
}

// An archive copied from a backup: every file was written minutes ago. Only the
// terms near the clock may be in progress, never the old ascents.
void TestMonthScan::copiedArchive() {
  CalendarFixture archive;
  auto addAscent = [&](const QDate& date, int hour) {
    const QString name = date.toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    const QString raw = date.toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(hour + 2, 2, 10, QLatin1Char('0'));
    for (const QString& f : {QStringLiteral("R:") + name + QStringLiteral(".EDT|recent"),
                             QStringLiteral("R:") + name + QStringLiteral(".RES|recent"),
                             QStringLiteral("D:") + name + QStringLiteral(".STG|recent"),
                             QStringLiteral("D:") + raw + QStringLiteral(".TLM|recent")})
      QVERIFY(!archive.add(f).isEmpty());
  };
  for (QDate d(2005, 3, 1); d <= QDate(2005, 4, 10); d = d.addDays(1))
    for (int hour : {0, 12}) addAscent(d, hour);

  const MonthScan march = scanMonth({archive.root(), false, 12, 2}, 2005, 3, fixtureNow());
  int processed = 0;
  for (const CalendarDay& day : march.days)
    for (const CalendarCell& c : day.terms) {
      QVERIFY2(c.state != TermState::InProgress, qPrintable(cellDescription(c)));
      processed += c.state == TermState::Processed ? 1 : 0;
    }
  QCOMPARE(processed, 62);

  const MonthScan april = scanMonth({archive.root(), false, 12, 2}, 2005, 4, fixtureNow());
  QStringList inProgress;
  for (const CalendarDay& day : april.days)
    for (const CalendarCell& c : day.terms)
      if (c.state == TermState::InProgress) inProgress << cellDescription(c);
  QCOMPARE(inProgress, (QStringList{"10.04.2005 00: идёт", "10.04.2005 12: идёт"}));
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
