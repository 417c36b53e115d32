// SPDX-License-Identifier: GPL-3.0-or-later
// The ascent proposal, the neighbour search and the date-and-term dialog.
#include "gui/selection/SelTermFrm.h"
#include "core/selection/AscentSearch.h"

#include "tests/common/ScriptedSeam.h"
#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

const QDate Zero(1899, 12, 30);

double At(int y, int m, int d, int h, int min = 0) {
  return (double(Zero.daysTo(QDate(y, m, d))) * 86400.0 + h * 3600.0 + min * 60.0) / 86400.0;
}

// Whole seconds since day zero, so that times compare exactly.
qint64 Secs(double days) { return std::llround(days * 86400.0); }
qint64 Secs(const QDateTime& dt) { return Zero.daysTo(dt.date()) * 86400 + dt.time().msecsSinceStartOfDay() / 1000; }

// The next control of the dialog in the tab chain that takes the keyboard focus
// (inner parts of a control, such as a date field's text line, are skipped).
QWidget* NextTab(QWidget* w) {
  QWidget* const dialog = w->window();
  do w = w->nextInFocusChain();
  while (w != dialog && (!(w->focusPolicy() & Qt::TabFocus) || w->parentWidget() != dialog));
  return w;
}

QString Names(const std::vector<double>& times) {
  QStringList out;
  for (double t : times) out << AscentName(t);
  return out.join(QLatin1Char(' '));
}

// What the dialog showed when the scripted seam ran it.
struct ShownDialog {
  QString Caption;
  QDate Date;
  int Hour = -2;
};

}  // namespace

class TestSelTerm : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TestEnv> Env;
  ScriptedSeam Seam;
  ArchiveState State;

  QString Root() const { return Env->Path(QStringLiteral("arc/")); }
  // An empty file below the archive root, or a folder when `rel` ends in "/".
  void Touch(const QString& rel) const {
    if (rel.endsWith(QLatin1Char('/')))
      QDir().mkpath(Root() + rel);
    else
      Env->Write(QStringLiteral("arc/") + rel, {});
  }
  void TouchResults(const QStringList& names) const {
    for (const QString& n : names)
      Touch(QStringLiteral("RESULT/") + n.left(4) + QLatin1Char('/') + n + QStringLiteral(".EDT"));
  }
  // A dialog script that records what was shown and then answers with `result`.
  std::function<int(QDialog&)> Record(ShownDialog& shown, int result) {
    return [&shown, result](QDialog& d) {
      auto& f = static_cast<TfrmSelAscent&>(d);
      shown.Caption = f.windowTitle();
      shown.Date = f.dtpAscent->date();
      shown.Hour = f.cmbTime->currentIndex();
      return result;
    };
  }

 private slots:
  void init() {
    Env = std::make_unique<TestEnv>();
    State.ArcRoot = Root();
    State.ResultDir = State.ArcRoot + QStringLiteral("RESULT/");
    State.ByYears = false;
    State.HourShift = 2;
    State.SoundingInterval = 12;
    State.AscentTime = 0;
    Seam.Reset();
    Seam.Clock = QDateTime(QDate(2005, 3, 15), QTime(14, 40));
    QDir().mkpath(Root());
  }
  void cleanup() { Env.reset(); }

  void proposal_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDateTime>("clock");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("interval");
    QTest::addColumn<double>("ascent");
    QTest::addColumn<QDateTime>("expected");
    const QDate d15(2005, 3, 15);
    auto dt = [](QDate d, int h, int m = 0, int s = 0) { return QDateTime(d, QTime(h, m, s)); };
    const double a12 = At(2005, 3, 15, 12);
    QTest::newRow("first 14:40 -> today 12") << int(smPrimaryFirst) << dt(d15, 14, 40) << 2 << 12 << 0.0 << dt(d15, 12);
    QTest::newRow("first 10:40 -> today 00") << int(smPrimaryFirst) << dt(d15, 10, 40) << 2 << 12 << 0.0 << dt(d15, 0);
    QTest::newRow("first 01:00 -> yesterday 12") << int(smPrimaryFirst) << dt(d15, 1) << 2 << 12 << 0.0
                                                 << dt(d15.addDays(-1), 12);
    QTest::newRow("first 07:00 interval 6 -> today 00") << int(smPrimaryFirst) << dt(d15, 7) << 2 << 6 << 0.0
                                                        << dt(d15, 0);
    QTest::newRow("first 14:30 exactly -> 12") << int(smPrimaryFirst) << dt(d15, 14, 30) << 2 << 12 << 0.0
                                               << dt(d15, 12);
    QTest::newRow("first 14:29:59 -> 00") << int(smPrimaryFirst) << dt(d15, 14, 29, 59) << 2 << 12 << 0.0
                                          << dt(d15, 0);
    QTest::newRow("first 14:29:59.600 is not rounded up -> 00")
        << int(smPrimaryFirst) << QDateTime(d15, QTime(14, 29, 59, 600)) << 2 << 12 << 0.0 << dt(d15, 0);
    QTest::newRow("first 23:59 interval 6 -> 18") << int(smPrimaryFirst) << dt(d15, 23, 59) << 2 << 6 << 0.0
                                                  << dt(d15, 18);
    QTest::newRow("first negative shift runs into tomorrow")
        << int(smPrimaryFirst) << dt(d15, 22) << -3 << 12 << 0.0 << dt(d15.addDays(1), 0);
    QTest::newRow("first ignores a loaded ascent") << int(smPrimaryFirst) << dt(d15, 14, 40) << 2 << 12 << At(2004, 1, 1, 0)
                                                   << dt(d15, 12);
    QTest::newRow("primary with ascent -> its term") << int(smPrimary) << dt(d15, 14, 40) << 2 << 12
                                                     << At(2005, 3, 10, 12) << dt(QDate(2005, 3, 10), 12);
    QTest::newRow("primary without ascent -> not rounded") << int(smPrimary) << dt(d15, 14, 40) << 2 << 12 << 0.0
                                                           << dt(d15, 12, 10);
    QTest::newRow("secondary with no date (-1) -> not rounded") << int(smSecondary) << dt(d15, 14, 40) << 2 << 12 << -1.0
                                                                << dt(d15, 12, 10);
    QTest::newRow("prev") << int(smPrimaryPrev) << dt(d15, 14, 40) << 2 << 12 << a12 << dt(d15, 0);
    QTest::newRow("next") << int(smPrimaryNext) << dt(d15, 14, 40) << 2 << 12 << a12 << dt(d15.addDays(1), 0);
    QTest::newRow("next interval 6") << int(smPrimaryNext) << dt(d15, 14, 40) << 2 << 6 << a12 << dt(d15, 18);
    QTest::newRow("secondary prev steps from the primary") << int(smSecondaryPrev) << dt(d15, 14, 40) << 2 << 12 << a12
                                                           << dt(d15, 0);
    QTest::newRow("secondary next across a month") << int(smSecondaryNext) << dt(d15, 14, 40) << 2 << 12
                                                   << At(2005, 3, 31, 12) << dt(QDate(2005, 4, 1), 0);
    QTest::newRow("prev interval 1 across a year -> 23") << int(smPrimaryPrev) << dt(d15, 14, 40) << 2 << 1 << At(2005, 1, 1, 0)
                                                  << dt(QDate(2004, 12, 31), 23);
    QTest::newRow("next without a dated primary -> like open")
        << int(smPrimaryNext) << dt(d15, 14, 40) << 2 << 12 << 0.0 << dt(d15, 12, 10);
  }
  void proposal() {
    QFETCH(int, mode);
    QFETCH(QDateTime, clock);
    QFETCH(int, shift);
    QFETCH(int, interval);
    QFETCH(double, ascent);
    QFETCH(QDateTime, expected);
    State.HourShift = int8_t(shift);
    State.SoundingInterval = uint8_t(interval);
    State.AscentTime = ascent;
    const double p = ProposeAscentTime(State, SelectMode(mode), DateTimeToDays(clock));
    QCOMPARE(Secs(p), Secs(expected));
    if (expected.time().minute() == 0) QCOMPARE(AscentName(p), expected.toString(QStringLiteral("yyMMddhh")));
  }

  // What the dialog shows for a proposal when SelectAscent opens it.
  void dialogShowsProposal_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDateTime>("clock");
    QTest::addColumn<double>("ascent");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("caption");
    const QString prim = QStringLiteral("Дата и срок первичного?");
    const QString sec = QStringLiteral("Дата и срок вторичного?");
    const QDate d15(2005, 3, 15), d16(2005, 3, 16);
    QTest::newRow("first") << int(smPrimaryFirst) << QDateTime(d15, QTime(14, 40)) << 0.0 << d15 << 12 << prim;
    QTest::newRow("primary 12:10 -> 12") << int(smPrimary) << QDateTime(d15, QTime(14, 40)) << 0.0 << d15 << 12 << prim;
    QTest::newRow("primary 12:40 -> 13") << int(smPrimary) << QDateTime(d15, QTime(15, 10)) << 0.0 << d15 << 13 << prim;
    QTest::newRow("half up to even 03:30 -> 04") << int(smPrimary) << QDateTime(d15, QTime(6, 0)) << 0.0 << d15 << 4 << prim;
    QTest::newRow("half down to even 04:30 -> 04") << int(smPrimary) << QDateTime(d15, QTime(7, 0)) << 0.0 << d15 << 4
                                                   << prim;
    QTest::newRow("12:30:00.400 -> 13") << int(smPrimary) << QDateTime(d15, QTime(15, 0, 0, 400)) << 0.0 << d15 << 13
                                        << prim;
    QTest::newRow("13:29:59.600 -> 13") << int(smPrimary) << QDateTime(d15, QTime(15, 59, 59, 600)) << 0.0 << d15 << 13
                                        << prim;
    QTest::newRow("23:50 -> next day 00") << int(smPrimary) << QDateTime(d16, QTime(2, 20)) << 0.0 << d16 << 0 << prim;
    QTest::newRow("23:30 -> next day 00") << int(smSecondary) << QDateTime(d16, QTime(2, 0)) << 0.0 << d16 << 0 << sec;
    QTest::newRow("23:50 at month end -> 1st 00") << int(smSecondary) << QDateTime(QDate(2005, 4, 1), QTime(2, 20)) << 0.0
                                                  << QDate(2005, 4, 1) << 0 << sec;
    QTest::newRow("secondary with ascent 23") << int(smSecondary) << QDateTime(d15, QTime(14, 40)) << At(2005, 3, 10, 23)
                                              << QDate(2005, 3, 10) << 23 << sec;
    QTest::newRow("next shows the neighbour") << int(smPrimaryNext) << QDateTime(d15, QTime(14, 40)) << At(2005, 3, 15, 12)
                                              << d16 << 0 << prim;
    QTest::newRow("secondary prev shows the neighbour") << int(smSecondaryPrev) << QDateTime(d15, QTime(14, 40))
                                                        << At(2005, 3, 15, 0) << QDate(2005, 3, 14) << 12 << sec;
  }
  void dialogShowsProposal() {
    QFETCH(int, mode);
    QFETCH(QDateTime, clock);
    QFETCH(double, ascent);
    QFETCH(QDate, date);
    QFETCH(int, hour);
    QFETCH(QString, caption);
    Seam.Clock = clock;
    State.AscentTime = ascent;
    ShownDialog shown;
    Seam.DialogScripts.push_back(Record(shown, QDialog::Rejected));
    QString fileName = QStringLiteral("stale");
    QVERIFY(!SelectAscent(nullptr, Seam, State, true, SelectMode(mode), fileName));
    QCOMPARE(Seam.CallsOf(QStringLiteral("dialog")).size(), size_t(1));
    QCOMPARE(shown.Caption, caption);
    QCOMPARE(shown.Date, date);
    QCOMPARE(shown.Hour, hour);
  }

  void prepareRoundsHalvesToEven_data() {
    QTest::addColumn<int>("minutes");  // time of day of the proposal
    QTest::addColumn<int>("hour");
    QTest::newRow("00:29") << 29 << 0;
    QTest::newRow("00:30") << 30 << 0;
    QTest::newRow("00:31") << 31 << 1;
    QTest::newRow("01:30") << 90 << 2;
    QTest::newRow("12:30") << 750 << 12;
    QTest::newRow("13:30") << 810 << 14;
    QTest::newRow("22:30") << 1350 << 22;
  }
  void prepareRoundsHalvesToEven() {
    QFETCH(int, minutes);
    QFETCH(int, hour);
    TfrmSelAscent f(nullptr, Seam, State);
    f.Prepare(smPrimary, At(2005, 3, 15, 0, minutes));
    QCOMPARE(f.dtpAscent->date(), QDate(2005, 3, 15));
    QCOMPARE(f.cmbTime->currentIndex(), hour);
  }

  void searchOrder_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("names");
    QTest::newRow("next 12: 4 passes") << int(smPrimaryNext) << 12
                                       << "05031523 05031600 05031601 05031611 05031612 05031613 "
                                          "05031623 05031700 05031701 05031711 05031712 05031713";
    QTest::newRow("prev 12: 4 passes") << int(smPrimaryPrev) << 12
                                       << "05031501 05031500 05031423 05031413 05031412 05031411 "
                                          "05031401 05031400 05031323 05031313 05031312 05031311";
    QTest::newRow("secondary next 18: 36 hours is within reach") << int(smSecondaryNext) << 18
                                                                 << "05031605 05031606 05031607 05031623 05031700 "
                                                                    "05031701 05031717 05031718 05031719";
    QTest::newRow("next 24: 2 passes") << int(smPrimaryNext) << 24
                                       << "05031611 05031612 05031613 05031711 05031712 05031713";
  }
  void searchOrder() {
    QFETCH(int, mode);
    QFETCH(int, interval);
    QFETCH(QString, names);
    State.SoundingInterval = uint8_t(interval);
    State.AscentTime = At(2005, 3, 15, 12);
    QCOMPARE(Names(NeighbourCandidates(State, SelectMode(mode))), names);
  }

  void searchPasses_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("passes");
    QTest::newRow("6") << 6 << 7;
    QTest::newRow("7") << 7 << 6;
    QTest::newRow("12") << 12 << 4;
    QTest::newRow("18") << 18 << 3;
    QTest::newRow("24") << 24 << 2;
  }
  void searchPasses() {
    QFETCH(int, interval);
    QFETCH(int, passes);
    State.SoundingInterval = uint8_t(interval);
    State.AscentTime = At(2005, 3, 15, 12);
    for (SelectMode m : {smPrimaryPrev, smPrimaryNext, smSecondaryPrev, smSecondaryNext}) {
      const auto c = NeighbourCandidates(State, m);
      QCOMPARE(c.size(), size_t(3 * passes));
      const double step = (m == smPrimaryPrev || m == smSecondaryPrev) ? -1 : 1;
      // the last pass is the first one beyond 36.5 hours
      QVERIFY(std::abs(Secs(c[c.size() - 2]) - Secs(State.AscentTime)) > 36 * 3600 + 1800);
      QCOMPARE(Secs(c[c.size() - 2]) - Secs(State.AscentTime), qint64(step * passes * interval * 3600));
    }
    QVERIFY(NeighbourCandidates(State, smPrimary).empty());
  }

  // The previous/next commands find the neighbour without the dialog when it is there.
  void neighbourSearch_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("found");  // empty: the search fails
    QTest::addColumn<QDateTime>("offered");  // the dialog's date and term after a failed search
    const int next = smPrimaryNext, prev = smPrimaryPrev;
    QTest::newRow("next exact") << next << 12 << QStringList{"05031600", "05031523"} << "05031600" << QDateTime();
    QTest::newRow("next 23 before 01") << next << 12 << QStringList{"05031601", "05031523"} << "05031523" << QDateTime();
    QTest::newRow("next only 01") << next << 12 << QStringList{"05031601"} << "05031601" << QDateTime();
    QTest::newRow("next second pass") << next << 12 << QStringList{"05031613", "05031712"} << "05031613" << QDateTime();
    QTest::newRow("next last candidate") << next << 12 << QStringList{"05031713"} << "05031713" << QDateTime();
    QTest::newRow("next just beyond") << next << 12 << QStringList{"05031723", "05031511"} << "" << QDateTime(QDate(2005, 3, 16), QTime(0, 0));
    QTest::newRow("prev exact") << prev << 12 << QStringList{"05031500", "05031501"} << "05031500" << QDateTime();
    QTest::newRow("prev 01 before 23") << prev << 12 << QStringList{"05031501", "05031423"} << "05031501" << QDateTime();
    QTest::newRow("prev only 23") << prev << 12 << QStringList{"05031423"} << "05031423" << QDateTime();
    QTest::newRow("prev last candidate") << prev << 12 << QStringList{"05031311"} << "05031311" << QDateTime();
    QTest::newRow("prev just beyond") << prev << 12 << QStringList{"05031301", "05031513"} << "" << QDateTime(QDate(2005, 3, 15), QTime(0, 0));
    QTest::newRow("next 6 last of 7 passes") << next << 6 << QStringList{"05031707"} << "05031707" << QDateTime();
    QTest::newRow("next 6 just beyond") << next << 6 << QStringList{"05031711"} << "" << QDateTime(QDate(2005, 3, 15), QTime(18, 0));
    QTest::newRow("secondary prev from the primary") << int(smSecondaryPrev) << 12 << QStringList{"05031500"}
                                                     << "05031500" << QDateTime();
    QTest::newRow("secondary next 23") << int(smSecondaryNext) << 12 << QStringList{"05031523"} << "05031523" << QDateTime();
  }
  void neighbourSearch() {
    QFETCH(int, mode);
    QFETCH(int, interval);
    QFETCH(QStringList, present);
    QFETCH(QString, found);
    QFETCH(QDateTime, offered);
    State.SoundingInterval = uint8_t(interval);
    State.AscentTime = At(2005, 3, 15, 12);
    State.SecondaryEdtPath = Root() + QStringLiteral("RESULT/0503/05030100.EDT");  // whatever was loaded before
    TouchResults(present);
    ShownDialog shown;
    Seam.DialogScripts.push_back(Record(shown, QDialog::Rejected));
    QString fileName;
    const bool ok = SelectAscent(nullptr, Seam, State, true, SelectMode(mode), fileName);
    QVERIFY(Seam.CallsOf(QStringLiteral("ask")).empty());
    if (!found.isEmpty()) {
      QVERIFY(ok);
      QCOMPARE(fileName, Root() + QStringLiteral("RESULT/0503/") + found + QStringLiteral(".EDT"));
      QVERIFY(Seam.Calls.empty());
    } else {
      QVERIFY(!ok);
      QCOMPARE(Seam.Messages(),
               QStringList{QStringLiteral("Ближайших выпусков в станадртные сроки нет!\n"
                                          "Попробуйте задать другой срок или найти нужный файл")});
      // the message comes first, then the dialog with the neighbouring term
      QCOMPARE(Seam.Calls.size(), size_t(2));
      QCOMPARE(Seam.Calls[1].Kind, QStringLiteral("dialog"));
      QCOMPARE(shown.Date, offered.date());
      QCOMPARE(shown.Hour, offered.time().hour());
    }
  }

  // Names built by the program are upper case; the archive on disk may not be.
  void archiveSpelling_data() {
    QTest::addColumn<bool>("byYears");
    QTest::addColumn<double>("ascent");
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower-case archive") << false << At(2005, 3, 15, 12) << "result/0503/05031600.edt"
                                        << "RESULT/0503/05031600.EDT";
    QTest::newRow("by years") << true << At(2005, 3, 15, 12) << "RESULT/2005/0503/05031523.EDT"
                              << "RESULT/2005/0503/05031523.EDT";
    QTest::newRow("by years across the year") << true << At(2005, 12, 31, 12) << "Result/2006/0601/06010101.Edt"
                                              << "RESULT/2006/0601/06010101.EDT";
  }
  void archiveSpelling() {
    QFETCH(bool, byYears);
    QFETCH(double, ascent);
    QFETCH(QString, onDisk);
    QFETCH(QString, expected);
    State.ByYears = byYears;
    State.AscentTime = ascent;
    Touch(onDisk);
    QString fileName;
    QVERIFY(SelectAscent(nullptr, Seam, State, true, smPrimaryNext, fileName));
    QCOMPARE(fileName, Root() + expected);
    QVERIFY(Seam.Calls.empty());
  }

  // With the automatic search off the user is asked first.
  void askBeforeSearching_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("found");
    QTest::newRow("OK searches") << int(SeamAnswer::Ok) << true;
    QTest::newRow("Cancel skips the search") << int(SeamAnswer::Cancel) << false;
  }
  void askBeforeSearching() {
    QFETCH(int, answer);
    QFETCH(bool, found);
    State.AscentTime = At(2005, 3, 15, 12);
    TouchResults({QStringLiteral("05031523")});
    Seam.AskAnswers.push_back(SeamAnswer::Button(answer));
    ShownDialog shown;
    Seam.DialogScripts.push_back(Record(shown, QDialog::Rejected));
    QString fileName;
    const bool ok = SelectAscent(nullptr, Seam, State, false, smPrimaryNext, fileName);
    const auto asks = Seam.CallsOf(QStringLiteral("ask"));
    QCOMPARE(asks.size(), size_t(1));
    QCOMPARE(asks[0].Caption, QStringLiteral("Попробовать поискать автоматически?"));
    QCOMPARE(asks[0].Text, QStringLiteral("05031600.EDT: Файл не найден"));
    QCOMPARE(asks[0].Icon, SeamAnswer::Question);
    QCOMPARE(asks[0].Buttons, SeamAnswer::Ok | SeamAnswer::Cancel);
    if (found) {
      QVERIFY(ok);
      QCOMPARE(fileName, Root() + QStringLiteral("RESULT/0503/05031523.EDT"));
      QVERIFY(Seam.Messages().isEmpty());
    } else {
      QVERIFY(!ok);
      QCOMPARE(Seam.Messages().size(), 1);
      QVERIFY(Seam.Messages()[0].startsWith(QStringLiteral("Ближайших выпусков")));
      QCOMPARE(Seam.Calls.back().Kind, QStringLiteral("dialog"));
      QCOMPARE(shown.Date, QDate(2005, 3, 16));
      QCOMPARE(shown.Hour, 0);
    }
  }

  void noSearchWithoutDatedPrimary() {
    State.AscentTime = -1;
    ShownDialog shown;
    Seam.DialogScripts.push_back(Record(shown, QDialog::Rejected));
    QString fileName;
    QVERIFY(!SelectAscent(nullptr, Seam, State, false, smSecondaryNext, fileName));
    QCOMPARE(Seam.Calls.size(), size_t(1));
    QCOMPARE(Seam.Calls[0].Kind, QStringLiteral("dialog"));
    QCOMPARE(shown.Date, QDate(2005, 3, 15));
    QCOMPARE(shown.Hour, 12);
  }

  void dialogLayout() {
    TfrmSelAscent f(nullptr, Seam, State);
    f.Prepare(smPrimaryFirst, At(2005, 3, 15, 12));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.size(), QSize(287, 72));
    QCOMPARE(f.minimumSize(), f.maximumSize());
    const Qt::WindowFlags flags = f.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinMaxButtonsHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(f.findChild<QDateEdit*>(QStringLiteral("dtpAscent")), f.dtpAscent);
    QCOMPARE(f.findChild<QComboBox*>(QStringLiteral("cmbTime")), f.cmbTime);
    QCOMPARE(f.lblDate->text(), QStringLiteral("&Дата"));
    QCOMPARE(f.lblDate->buddy(), f.dtpAscent);
    QCOMPARE(f.lblTime->text(), QStringLiteral("&Срок"));
    QCOMPARE(f.lblTime->buddy(), f.cmbTime);
    QVERIFY(f.dtpAscent->calendarPopup());
    QVERIFY(!f.dtpAscent->displayedSections().testFlag(QDateTimeEdit::HourSection));
    QVERIFY(f.dtpAscent->displayedSections().testFlag(QDateTimeEdit::MonthSection));
    QCOMPARE(f.cmbTime->count(), 24);
    QCOMPARE(f.cmbTime->itemText(0), QStringLiteral("00"));
    QCOMPARE(f.cmbTime->itemText(7), QStringLiteral("07"));
    QCOMPARE(f.cmbTime->itemText(23), QStringLiteral("23"));
    QCOMPARE(f.cmbTime->maxVisibleItems(), 12);
    QCOMPARE(f.findChild<QPushButton*>(QStringLiteral("btnManual"))->text(), QStringLiteral("&Выбор файла"));
    QCOMPARE(f.findChild<QPushButton*>(QStringLiteral("btnOK"))->text(), QStringLiteral("O&К"));
    QCOMPARE(f.findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(), QStringLiteral("&Отмена"));
    QVERIFY(f.btnOK->isDefault());
    QCOMPARE(f.focusWidget(), f.cmbTime);
    // tab order: the two fields, then the buttons
    QCOMPARE(NextTab(f.dtpAscent), f.cmbTime);
    QCOMPARE(NextTab(f.cmbTime), f.btnManual);
    QCOMPARE(NextTab(f.btnManual), f.btnOK);
    QCOMPARE(NextTab(f.btnOK), f.btnCancel);
    for (QWidget* w : std::initializer_list<QWidget*>{f.lblDate, f.dtpAscent, f.lblTime, f.cmbTime, f.btnManual, f.btnOK,
                                                      f.btnCancel})
      QVERIFY2(f.rect().contains(w->geometry()), qPrintable(w->objectName() + w->metaObject()->className()));
    // the long date fits its field, even with the longest month name
    f.dtpAscent->setDate(QDate(2005, 9, 30));
    QCOMPARE(f.dtpAscent->text(), QStringLiteral("30 сентября 2005 г."));
    auto* line = f.dtpAscent->findChild<QLineEdit*>();
    QVERIFY(line);
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) < line->contentsRect().width());
    f.grab().save(TestOutputDir() + QStringLiteral("/selterm-dialog.png"));
  }

  // OK in the dialog: an existing file closes it; a missing one keeps it open.
  void dialogOK_data() {
    QTest::addColumn<QString>("onDisk");   // file made below the archive root, may be empty
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("message");  // empty: the file is taken
    QTest::addColumn<QString>("resultDir");
    QTest::newRow("existing file") << "RESULT/0503/05031406.EDT" << QDate(2005, 3, 14) << 6 << "" << "RESULT/";
    QTest::newRow("existing lower-case file") << "result/0503/05031423.edt" << QDate(2005, 3, 14) << 23 << ""
                                              << "RESULT/";
    QTest::newRow("missing file") << "RESULT/0503/" << QDate(2005, 3, 14) << 6 << "05031406.EDT: Файл не найден" << "RESULT/0503/";
    QTest::newRow("missing file, lower-case folder") << "result/0502/05020100.edt" << QDate(2005, 2, 1) << 12
                                                     << "05020112.EDT: Файл не найден" << "result/0502/";
    QTest::newRow("missing month folder") << "" << QDate(2005, 4, 1) << 0 << "@RESULT/0504: Папка не найдена"
                                          << "RESULT/";
  }
  void dialogOK() {
    QFETCH(QString, onDisk);
    QFETCH(QDate, date);
    QFETCH(int, hour);
    QFETCH(QString, message);
    QFETCH(QString, resultDir);
    if (!onDisk.isEmpty()) Touch(onDisk);
    message.replace(QLatin1Char('@'), Root());
    const QString built = Root() + QStringLiteral("RESULT/%1/%2.EDT")
                                       .arg(date.toString(QStringLiteral("yyMM")),
                                            date.toString(QStringLiteral("yyMMdd")) +
                                                QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')));
    bool stayedOpen = false;
    Seam.DialogScripts.push_back([&](QDialog& d) {
      auto& f = static_cast<TfrmSelAscent&>(d);
      f.show();
      f.dtpAscent->setDate(date);
      f.cmbTime->setCurrentIndex(hour);
      QTest::mouseClick(f.btnOK, Qt::LeftButton);
      if (!f.isVisible()) return f.result();
      stayedOpen = f.result() == 0 && f.SelectedFile == built;
      QTest::mouseClick(f.btnCancel, Qt::LeftButton);
      return f.isVisible() ? -99 : f.result();
    });
    QString fileName;
    const bool ok = SelectAscent(nullptr, Seam, State, true, smPrimary, fileName);
    QCOMPARE(State.ResultDir, Root() + resultDir);
    if (message.isEmpty()) {
      QVERIFY(ok);
      QCOMPARE(fileName, built);
      QVERIFY(Seam.CallsOf(QStringLiteral("beep")).empty());
      QVERIFY(Seam.Messages().isEmpty());
    } else {
      QVERIFY(!ok);
      QVERIFY(stayedOpen);
      QCOMPARE(Seam.Messages(), QStringList{message});
      QCOMPARE(Seam.CallsOf(QStringLiteral("beep")).size(), size_t(1));
    }
  }

  // "Выбор файла" hands back an empty path; Esc and "Отмена" refuse.
  void dialogOtherButtons_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("result");
    QTest::newRow("manual") << "manual" << true;
    QTest::newRow("manual after a failed OK") << "ok,manual" << true;
    QTest::newRow("cancel") << "cancel" << false;
    QTest::newRow("escape") << "esc" << false;
  }
  void dialogOtherButtons() {
    QFETCH(QString, action);
    QFETCH(bool, result);
    Seam.DialogScripts.push_back([&](QDialog& d) {
      auto& f = static_cast<TfrmSelAscent&>(d);
      f.show();
      f.cmbTime->setCurrentIndex(5);  // 05031505 does not exist
      for (const QString& a : action.split(QLatin1Char(','))) {
        if (a == QLatin1String("ok")) QTest::mouseClick(f.btnOK, Qt::LeftButton);
        if (a == QLatin1String("manual")) QTest::mouseClick(f.btnManual, Qt::LeftButton);
        if (a == QLatin1String("cancel")) QTest::mouseClick(f.btnCancel, Qt::LeftButton);
        if (a == QLatin1String("esc")) QTest::keyClick(f.cmbTime, Qt::Key_Escape);
      }
      return f.isVisible() ? -99 : f.result();
    });
    QString fileName = QStringLiteral("stale");
    QCOMPARE(SelectAscent(nullptr, Seam, State, true, smPrimaryFirst, fileName), result);
    if (result) QVERIFY(fileName.isEmpty());
  }

  // The owner keeps the dialog between commands; each showing starts as a new dialog
  // would: the proposal, no file, no result, its place. Another state gets its own.
  void keptDialogStartsAfresh() {
    QWidget owner;
    Seam.Clock = QDateTime(QDate(2005, 3, 15), QTime(14, 40));  // proposes 15 March, 12
    const QDate missing(2005, 3, 1);
    QPointer<TfrmSelAscent> first;
    Seam.DialogScripts.push_back([&](QDialog& d) {
      auto& f = static_cast<TfrmSelAscent&>(d);
      first = &f;
      f.show();
      f.move(10, 10);
      f.dtpAscent->setDate(missing);
      f.cmbTime->setCurrentIndex(5);
      QTest::mouseClick(f.btnOK, Qt::LeftButton);  // stays open: no such file
      QTest::mouseClick(f.btnCancel, Qt::LeftButton);
      return f.result();
    });
    QString fileName;
    QVERIFY(!SelectAscent(&owner, Seam, State, true, smPrimary, fileName));
    QVERIFY(first);
    QVERIFY(first->isHidden());

    Touch(QStringLiteral("RESULT/0503/05031512.EDT"));
    ShownDialog shown;
    QString selected = QStringLiteral("stale");
    int result = -1;
    QPoint place;
    const TfrmSelAscent* second = nullptr;
    Seam.DialogScripts.push_back([&](QDialog& d) {
      auto& f = static_cast<TfrmSelAscent&>(d);
      second = &f;
      shown = {f.windowTitle(), f.dtpAscent->date(), f.cmbTime->currentIndex()};
      selected = f.SelectedFile;
      result = f.result();
      place = f.pos();
      f.btnOKClick();
      return f.result();
    });
    QVERIFY(SelectAscent(&owner, Seam, State, true, smSecondary, fileName));
    QCOMPARE(second, first.data());
    QCOMPARE(shown.Date, QDate(2005, 3, 15));
    QCOMPARE(shown.Hour, 12);
    QCOMPARE(shown.Caption, QStringLiteral("Дата и срок вторичного?"));
    QVERIFY(selected.isEmpty());
    QCOMPARE(result, 0);
    QCOMPARE(place, QPoint(431, 281));
    QCOMPARE(fileName, Root() + QStringLiteral("RESULT/0503/05031512.EDT"));

    ArchiveState other;
    other.ArcRoot = State.ArcRoot;
    other.SoundingInterval = State.SoundingInterval;
    other.HourShift = State.HourShift;
    const QDialog* third = nullptr;
    Seam.DialogScripts.push_back([&](QDialog& d) {
      third = &d;
      return int(QDialog::Rejected);
    });
    QVERIFY(!SelectAscent(&owner, Seam, other, true, smPrimary, fileName));
    QVERIFY(third);
    QVERIFY(!first);  // the one made for the other state went
    QCOMPARE(owner.findChildren<TfrmSelAscent*>().size(), 1);
  }
};

QTEST_MAIN(TestSelTerm)
#include "tst_selterm.moc"
