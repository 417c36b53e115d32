// SPDX-License-Identifier: GPL-3.0-or-later
// Following an ascent in progress on the main window, the reload of a file
// still being written, and the archive calendar opened from the menu.
#include "gui/calendar/ArchiveCalendar.h"
#include "core/follow/AscentFollower.h"
#include "gui/follow/FollowView.h"
#include "tests/data/DataFixtures.h"
#include "gui/climate/ClimateBackground.h"
#include "gui/mainwindow/ClimatePart.h"
#include "gui/mainwindow/MainFrm.h"
#include "gui/mainwindow/ThermoPart.h"
#include "gui/thermo/SkewTChart.h"
#include "tests/common/WindowFixture.h"
#include "gui/charts/arcchart.h"
#include "resources/rs_analysis.h"
#include "resources/rs_climate.h"
#include "resources/rs_follow.h"
#include "resources/rs_main.h"
#include "gui/charts/Chart.h"

#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <thread>

namespace {

// Wind on the first 20 levels and from level 40 on: the wind series has to catch up.
tEdtLevel GrowLevel(int i) {
  const bool wind = i < 20 || i >= 40;
  return Level(i, wind ? 200.0f + i : 0.0f, wind ? 5.0f + i : 0.0f);
}

QByteArray Levels(int from, int to) {
  QByteArray b;
  for (int i = from; i < to; ++i) b += Bytes(GrowLevel(i));
  return b;
}
QByteArray TlmRecs(int from, int to) {
  QByteArray b;
  for (int i = from; i < to; ++i) b += Bytes(Tlm(float(i)));
  return b;
}
// Every fifth coordinate record is dropped by its status.
bool CrdKept(int i) { return i % 5 != 4; }
QByteArray CrdRecs(int from, int to) {
  QByteArray b;
  for (int i = from; i < to; ++i) b += Bytes(CrdEx(float(i), CrdKept(i) ? uint8_t(i % 2) : uint8_t(3)));
  return b;
}
int CrdKeptBelow(int n) {
  int k = 0;
  for (int i = 0; i < n; ++i) k += CrdKept(i);
  return k;
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
bool Append(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(bytes) == bytes.size();
}

// A profile a forecaster would recognise: 40 m between levels, the tropopause at
// 11 km (or where a processing puts it), a jet at 10 km. Open at 150 levels it ends
// below any tropopause.
tEdtLevel ProfileLevel(int i, double tropopauseGpm = 11000) {
  tEdtLevel l = Level(i, 250, 0);
  l.H = l.Z = 100.0f + 40.0f * float(i);
  const double h = l.H, cold = 15 - 6.5 * tropopauseGpm / 1000;
  l.T = float(h < tropopauseGpm ? 15 - 6.5 * h / 1000 : h < 20000 ? cold : cold + (h - 20000) / 1000);
  l.U = 60;
  l.WindSpeed = float(5 + 40 * std::exp(-std::pow((h - 10000) / 2500, 2)));
  return l;
}

QByteArray ProfileLevels(int from, int to, double tropopauseGpm = 11000) {
  QByteArray b;
  for (int i = from; i < to; ++i) b += Bytes(ProfileLevel(i, tropopauseGpm));
  return b;
}

// The analysis page as a person reads it: the summary's rows, then the quality marks.
QStringList AnalysisPage(const TfmMainFrm& w) {
  QStringList lines;
  const QTableWidget* table = w.ui().tbAnalysis;
  for (int r = 0; r < table->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c) cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
    lines << cells.join(QStringLiteral(" | "));
  }
  for (int i = 0; i < w.ui().lbQuality->count(); ++i) lines << w.ui().lbQuality->item(i)->text();
  return lines;
}

// What the charts derive from the levels: the dew point curve and the marks of
// each kind (lines and bands by their heights, labels by their texts).
QStringList DerivedMarks(TfmMainFrm& w) {
  QStringList out;
  const ChartSeries* dew = w.Charts.srDewPoint;
  out << QStringLiteral("dew %1").arg(dew->Count());
  for (int i = 0; i < dew->Count(); ++i) out << QStringLiteral("%1 %2").arg(dew->XValue(i)).arg(dew->YValue(i));
  for (AnalysisMarks kind : {AnalysisMarks::Tropopause, AnalysisMarks::MaxWind, AnalysisMarks::Quality}) {
    for (QCPAbstractItem* item : w.Charts.AnalysisItems(kind)) {
      QString text = QString::number(int(kind)) + QLatin1Char(' ') + item->parentPlot()->objectName() + QLatin1Char(' ');
      if (auto* label = qobject_cast<QCPItemText*>(item))
        text += label->text();
      else if (auto* line = qobject_cast<QCPItemLine*>(item))
        text += QStringLiteral("line %1").arg(line->start->coords().y());
      else if (auto* band = qobject_cast<QCPItemRect*>(item))
        text += QStringLiteral("band %1 %2").arg(band->topLeft->coords().y()).arg(band->bottomRight->coords().y());
      out << text;
    }
  }
  return out;
}

// The thermodynamics as the pages show them: the stability indices' table on "Анализ", and on
// "Аэрограмма" the levels the diagram was made of, its temperature curve and its parcel.
QStringList ThermoShown(TfmMainFrm& w) {
  QStringList out;
  const QTableWidget* table = w.thermo().indicesTable();
  for (int r = 0; r < table->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c) cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
    out << cells.join(QStringLiteral(" | "));
  }
  const thermoui::DiagramAscent* diagram = w.thermo().chart()->primary();
  if (!diagram) return out << QStringLiteral("no diagram");
  out << QStringLiteral("diagram of %1 levels").arg(diagram->thermo.levelPressuresHpa.size());
  for (const thermoui::DiagramLine* line : {&diagram->temperature, &diagram->parcel}) {
    out << QStringLiteral("line of %1").arg(line->lnPressure.size());
    for (size_t i = 0; i < line->lnPressure.size(); ++i)
      out << QStringLiteral("%1 %2").arg(line->lnPressure[i]).arg(line->temperatureC[i]);
  }
  return out;
}

// The primary's deviation from the climate on "Анализ", row by row.
QStringList DeviationShown(TfmMainFrm& w) {
  QStringList out;
  const QTableWidget* table = w.climate().anomalyTable();
  for (int r = 0; r < table->rowCount(); ++r)
    out << (table->item(r, 0) ? table->item(r, 0)->text() : QString()) + QStringLiteral(" | ") +
               (table->item(r, 1) ? table->item(r, 1)->text() : QString());
  return out;
}

QList<QPointF> Points(const ChartSeries* s) {
  QList<QPointF> out;
  for (int i = 0; i < s->Count(); ++i) out << QPointF(s->XValue(i), s->YValue(i));
  return out;
}

}  // namespace

class TestFollow : public QObject {
  Q_OBJECT
 private:
  WindowFixture Fixture;
  ScriptedSeam& Seam = Fixture.Seam;

  QString At(const QString& rel) const { return Fixture.Env->Path(QStringLiteral("arc/") + rel); }
  QString Edt(const QString& name = QStringLiteral("05031512")) const {
    return At(QStringLiteral("RESULT/0503/") + name + QStringLiteral(".EDT"));
  }
  QString Res() const { return At(QStringLiteral("RESULT/0503/05031512.RES")); }
  QString TlmPath() const { return At(QStringLiteral("DATA/0503/05031514.TLM")); }
  QString CrdPath() const { return At(QStringLiteral("DATA/0503/05031514.CRM")); }

  // An ascent in its place: levels, protocol, term file, raw files two hours on.
  void Put(const QString& name, int levels, int tlm, int crd) {
    const QString month = QStringLiteral("0503/");
    const QString raw = AscentName(AscentNameToTime(name) + HoursToDays(2));
    Fixture.Env->Write(QStringLiteral("arc/DATA/") + month + name + QStringLiteral(".STG"), "x\r\n");
    QDir().mkpath(At(QStringLiteral("RESULT/") + month));
    QVERIFY(WriteWhole(Edt(name), EdtHeader() + Levels(0, levels)));
    Fixture.Env->Write(QStringLiteral("arc/RESULT/") + month + name + QStringLiteral(".RES"), "TABLE " + name.toLatin1() + "\r\n");
    QVERIFY(WriteWhole(At(QStringLiteral("DATA/") + month + raw + QStringLiteral(".TLM")),
                       RecordFileBytes(sizeof(tTlmRecord), TlmRecs(0, tlm))));
    QVERIFY(WriteWhole(At(QStringLiteral("DATA/") + month + raw + QStringLiteral(".CRM")),
                       RecordFileBytes(sizeof(tCrdRecordEx), CrdRecs(0, crd))));
  }
  TfmMainFrm& Make() { return Fixture.make(At(QStringLiteral("PROG"))); }
  // Every file of the archive last written at `when`.
  void WrittenAt(const QDateTime& when) {
    QDirIterator it(At(QString()), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) QVERIFY(SetModified(it.next(), when));
  }
  // Opens the ascent 05031512 as "Выбор файла" does once the file is chosen,
  // its files last written `ageSeconds` before the test clock. The clock reads
  // `termHoursAgo` past the term's own hour on the computer's clock (the term
  // plus the shift of 2 hours).
  TfmMainFrm& OpenFollowed(int ageSeconds = 5, double termHoursAgo = 1) {
    Seam.Clock = QDateTime(QDate(2005, 3, 15), QTime(14, 0)).addSecs(qint64(termHoursAgo * 3600));
    WrittenAt(Seam.Clock.addSecs(-ageSeconds));
    TfmMainFrm& w = Make();
    w.openPrimaryFile(Edt(), smPrimaryFirst);
    return w;
  }
  // The file read whole by "Обновить", following off: the analysis page, the marks and the
  // thermodynamics as following left them.
  void ReadWholeAndCompare(TfmMainFrm& w, const QStringList& page, const QStringList& marks, const QStringList& thermo) {
    w.ui().idFollow->trigger();
    w.ui().idReload->trigger();
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(AnalysisPage(w), page);
    QCOMPARE(DerivedMarks(w), marks);
    QCOMPARE(ThermoShown(w), thermo);
  }
  QString Status(TfmMainFrm& w) const { return w.ui().followStatus->text(); }
  QString Updated(int levels) const {
    return QStringLiteral("обновлено %1, %2 уровней").arg(Seam.Clock.toString(QStringLiteral("hh:mm:ss"))).arg(levels);
  }

 private slots:
  void init() { Fixture.start(); }
  void cleanup() { Fixture.finish(); }

  // On by itself for a levels file changed within ten minutes, off otherwise.
  void onByItselfWhenRecent_data() {
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("on");
    QTest::newRow("half a minute") << 30 << true;
    QTest::newRow("nine minutes") << 9 * 60 << true;
    QTest::newRow("eleven minutes") << 11 * 60 << false;
    QTest::newRow("yesterday") << 86400 << false;
  }
  void onByItselfWhenRecent() {
    QFETCH(int, age);
    QFETCH(bool, on);
    Put(QStringLiteral("05031512"), 10, 20, 30);
    TfmMainFrm& w = OpenFollowed(age);
    QCOMPARE(w.windowTitle(), rsMainCaption + QStringLiteral("-05031512(05031514)"));
    QVERIFY(w.ui().idFollow->isCheckable());
    QCOMPARE(w.ui().idFollow->isChecked(), on);
    QCOMPARE(w.follower().isOn(), on);
    QCOMPARE(w.ui().followStatus, w.statusBar()->findChild<QLabel*>(QStringLiteral("followStatus")));
    QCOMPARE(Status(w), on ? Updated(10) : QString());
    QCOMPARE(w.Charts.srTemp->Count(), 10);  // drawn once, following or not
    QCOMPARE(w.Charts.srTlm1->Count(), 19);
  }

  // Only an ascent in progress is followed from its opening: its term less than
  // the term interval (12 hours) and three hours ago, and its files changed in
  // the last ten minutes. An archive copied a moment ago has every file new.
  void onlyAnAscentInProgress_data() {
    QTest::addColumn<double>("termHoursAgo");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("on");
    QTest::newRow("in flight") << 1.0 << 5 << true;
    QTest::newRow("processed late, within 15 hours") << 14.5 << 30 << true;
    QTest::newRow("15 hours past") << 15.5 << 30 << false;
    QTest::newRow("old ascent, files copied just now") << 24.0 * 400 << 5 << false;
    QTest::newRow("recent term, files not changing") << 2.0 << 11 * 60 << false;
  }
  void onlyAnAscentInProgress() {
    QFETCH(double, termHoursAgo);
    QFETCH(int, age);
    QFETCH(bool, on);
    Put(QStringLiteral("05031512"), 10, 20, 30);
    TfmMainFrm& w = OpenFollowed(age, termHoursAgo);
    QCOMPARE(w.ui().idFollow->isChecked(), on);
    QCOMPARE(w.follower().isOn(), on);
    QCOMPARE(Status(w), on ? Updated(10) : QString());
  }

  // Once the user chose, opening other ascents leaves the choice as it is.
  void userChoiceLastsForTheRun() {
    Put(QStringLiteral("05031512"), 10, 20, 30);
    Put(QStringLiteral("05031500"), 8, 20, 30);
    TfmMainFrm& w = OpenFollowed(5);
    QVERIFY(w.follower().isOn());
    w.ui().idFollow->trigger();
    QVERIFY(!w.ui().idFollow->isChecked());
    QVERIFY(!w.follower().isOn());
    QCOMPARE(Status(w), QString());
    w.openPrimaryFile(Edt(QStringLiteral("05031500")), smPrimary);  // changed just now, too
    QVERIFY(!w.ui().idFollow->isChecked());
    w.ui().idFollow->trigger();
    QVERIFY(w.follower().isOn());
    Seam.Clock = Seam.Clock.addDays(3);  // an old ascent
    w.openPrimaryFile(Edt(), smPrimary);
    QVERIFY(w.ui().idFollow->isChecked());
    QVERIFY(w.follower().isOn());
    QCOMPARE(Status(w), Updated(10));
  }

  // A writer appends levels and raw records, each piece ending part-way through
  // a record: every whole record is on the charts once and in order, the part
  // never, the user's zoom stays, and the result is what a whole read draws.
  void writerAppendsWhileFollowed() {
    int levels = 10, tlm = 20, crd = 40;
    Put(QStringLiteral("05031512"), levels, tlm, crd);
    TfmMainFrm& w = OpenFollowed();
    QVERIFY(w.follower().isOn());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setActivePage(w.ui().tsTemp);
    Chart* temp = w.Charts.ChrtTemp;
    temp->ZoomToRect(QRect(temp->width() / 4, temp->height() / 4, temp->width() / 3, temp->height() / 3));
    QVERIFY(temp->IsZoomed());
    const QCPRange zoomX = temp->xAxis->range(), zoomY = temp->yAxis->range();

    // The part of the next record that each round leaves.
    constexpr int part = 13;
    for (int round = 0; round < 12; ++round) {
      // What is in the files after this round: the rest of the last part, six
      // whole records (sixty raw), and the start of the next.
      const int restL = round == 0 ? 0 : part;
      QVERIFY(Append(Edt(), Levels(levels, levels + 6).mid(restL) + Levels(levels + 6, levels + 7).left(part)));
      QVERIFY(Append(TlmPath(), TlmRecs(tlm, tlm + 60).mid(restL) + TlmRecs(tlm + 60, tlm + 61).left(part)));
      QVERIFY(Append(CrdPath(), CrdRecs(crd, crd + 60).mid(restL) + CrdRecs(crd + 60, crd + 61).left(part)));
      levels += 6;
      tlm += 60;
      crd += 60;
      Seam.Clock = Seam.Clock.addSecs(7);
      w.follower().checkNow();

      const QList<QPointF> shown = Points(w.Charts.srTemp);
      QCOMPARE(shown.size(), levels);
      for (int i = 0; i < levels; ++i) {
        const tEdtLevel l = GrowLevel(i);
        QCOMPARE(shown[i], QPointF(l.T, double(l.H) / 1000));
      }
      QCOMPARE(w.Charts.srTlm1->Count(), tlm - 1);
      QCOMPARE(w.Charts.srTlm1->XValue(tlm - 2), double(tlm - 1));
      QCOMPARE(w.Charts.srCrdDist->Count(), CrdKeptBelow(crd) - 1);
      QVERIFY(temp->IsZoomed());
      QCOMPARE(temp->xAxis->range(), zoomX);
      QCOMPARE(temp->yAxis->range(), zoomY);
      QCOMPARE(Status(w), Updated(levels));
    }
    QVERIFY(levels > 60);  // the trajectory marks and the wind gap were crossed

    const QList<QPointF> va = Points(w.Charts.srVa), wind = Points(w.Charts.srWindDir),
                         windPts = Points(w.Charts.srWindSpeedPts), marks = Points(w.Charts.srXYMarks);
    QCOMPARE(va.size(), (levels - 1) / 6);
    QCOMPARE(wind.size(), levels);
    QCOMPARE(marks.size(), (levels - 1) / 60);
    QStringList labels;
    for (QCPItemText* t : w.Charts.XYMarkLabels()) labels << t->text();

    // The same file read whole by "Обновить", with following off.
    w.ui().idFollow->trigger();
    QVERIFY(Append(Edt(), Levels(levels, levels + 1).mid(part)));
    QVERIFY(Append(TlmPath(), TlmRecs(tlm, tlm + 1).mid(part)));
    QVERIFY(Append(CrdPath(), CrdRecs(crd, crd + 1).mid(part)));
    QVERIFY(WriteWhole(Edt(), EdtHeader() + Levels(0, levels)));
    w.ui().idReload->trigger();
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(w.Charts.srTemp->Count(), levels);
    QCOMPARE(Points(w.Charts.srVa), va);
    QCOMPARE(Points(w.Charts.srWindDir), wind);
    QCOMPARE(Points(w.Charts.srWindSpeedPts), windPts);
    QCOMPARE(Points(w.Charts.srXYMarks), marks);
    QStringList wholeLabels;
    for (QCPItemText* t : w.Charts.XYMarkLabels()) wholeLabels << t->text();
    QCOMPARE(labels, wholeLabels);
  }

  // An ascent opened at 150 levels while it is written, grown to 720: the
  // analysis page, the dew point, the tropopause and maximum-wind lines, the
  // quality bands, the stability indices and the thermodynamic diagram follow each
  // update, and end as a whole read of the file shows them.
  void analysisFollowsTheLevels() {
    Put(QStringLiteral("05031512"), 10, 20, 30);
    QVERIFY(WriteWhole(Edt(), EdtHeader() + ProfileLevels(0, 150)));
    TfmMainFrm& w = OpenFollowed();
    QVERIFY(w.follower().isOn());
    const QStringList opened = AnalysisPage(w);
    QVERIFY2(opened.contains(rsAnalysisRowTropopause.arg(1) + QStringLiteral(" | ") + rsAnalysisNone),
             qPrintable(opened.join(QLatin1Char('\n'))));
    QVERIFY(opened.join(QLatin1Char('\n')).contains(rsQualityEarlyEnd + QStringLiteral(": ")));
    QCOMPARE(w.Charts.srDewPoint->Count(), 150);
    QVERIFY(w.Charts.AnalysisItems(AnalysisMarks::Tropopause).isEmpty());
    QVERIFY(w.thermo().chart()->primary());
    QCOMPARE(w.thermo().chart()->primary()->thermo.levelPressuresHpa.size(), size_t(150));
    const QStringList openedThermo = ThermoShown(w);

    int levels = 150;
    QStringList before = AnalysisPage(w);
    while (levels < 720) {
      const int next = std::min(levels + 57, 720);
      QVERIFY(Append(Edt(), ProfileLevels(levels, next)));
      levels = next;
      Seam.Clock = Seam.Clock.addSecs(7);
      w.follower().checkNow();
      const QStringList page = AnalysisPage(w);
      QVERIFY(page != before);  // at least the level count and the final height changed
      QVERIFY(page.contains(rsAnalysisRowLevels + QStringLiteral(" | ") + QString::number(levels)));
      QCOMPARE(w.Charts.srDewPoint->Count(), levels);
      // The diagram and the indices are made again of every level read so far.
      QCOMPARE(w.thermo().chart()->primary()->thermo.levelPressuresHpa.size(), size_t(levels));
      QCOMPARE(w.thermo().primary()->levelPressuresHpa.size(), size_t(levels));
      before = page;
    }
    const QStringList grownPage = AnalysisPage(w);
    const QStringList grownMarks = DerivedMarks(w);
    const QStringList grownThermo = ThermoShown(w);
    // The indices of the whole column changed with it (the precipitable water; the shear over
    // 0-6 km once 6 km were reached), and so did the diagram.
    const int table = w.thermo().indicesTable()->rowCount();
    QVERIFY(table > 0);
    QVERIFY2(grownThermo.mid(0, table) != openedThermo.mid(0, table), qPrintable(grownThermo.mid(0, table).join(QLatin1Char('\n'))));
    QCOMPARE(grownThermo.at(table), QStringLiteral("diagram of 720 levels"));
    QVERIFY(!grownPage.join(QLatin1Char('\n')).contains(rsQualityEarlyEnd + QStringLiteral(": ")));
    QVERIFY(!grownPage.contains(rsAnalysisRowTropopause.arg(1) + QStringLiteral(" | ") + rsAnalysisNone));
    QVERIFY(!w.Charts.AnalysisItems(AnalysisMarks::Tropopause).isEmpty());
    QVERIFY(!w.Charts.AnalysisItems(AnalysisMarks::MaxWind).isEmpty());

    ReadWholeAndCompare(w, grownPage, grownMarks, grownThermo);
  }

  // With the climatic background on, the primary's deviation from the climate of its month
  // and term follows the levels: the heights above the first read's top and the tropopause
  // gain their values, as a whole read of the file shows them.
  void climateDeviationFollowsTheLevels() {
    Put(QStringLiteral("05031512"), 10, 20, 30);
    // The same term of two earlier years, 1.5 °C warmer and 0.5 °C colder.
    for (const auto& [name, offset] : {std::pair{"03031512", 1.5f}, std::pair{"04031512", -0.5f}}) {
      QByteArray b = EdtHeader();
      for (int i = 0; i < 720; ++i) {
        tEdtLevel l = ProfileLevel(i, 11200);
        l.T += offset;
        b += Bytes(l);
      }
      const QString month = QStringLiteral("RESULT/%1/").arg(QString::fromLatin1(name).left(4));
      QDir().mkpath(At(month));
      QVERIFY(WriteWhole(At(month + QString::fromLatin1(name) + QStringLiteral(".EDT")), b));
    }
    QVERIFY(WriteWhole(Edt(), EdtHeader() + ProfileLevels(0, 150)));
    TfmMainFrm& w = OpenFollowed();
    QVERIFY(w.follower().isOn());
    w.ui().idClimateBackground->trigger();
    w.climate().climateBackground().waitForResult();
    QVERIFY(w.climate().climateBackground().ready());
    auto row = [&](const QString& name) {
      for (const QString& line : DeviationShown(w))
        if (line.startsWith(name + QStringLiteral(" | "))) return line.mid(name.size() + 3);
      return QStringLiteral("no row");
    };
    // The climate was made while the ascent reached 6 km: it counts the ascent itself up there.
    QCOMPARE(row(rsClimateAnomalyRow.arg(3)), QStringLiteral("-0.3 °C (z = -0.32)"));
    QCOMPARE(row(rsClimateAnomalyRow.arg(10)), rsClimateNoValue);
    QCOMPARE(row(rsClimateAnomalyTropopause), rsClimateNoValue);

    QVERIFY(Append(Edt(), ProfileLevels(150, 720)));
    Seam.Clock = Seam.Clock.addSecs(7);
    w.follower().checkNow();
    QCOMPARE(row(rsClimateAnomalyRow.arg(10)), QStringLiteral("-0.5 °C (z = -0.35)"));
    QVERIFY2(row(rsClimateAnomalyTropopause) != rsClimateNoValue, qPrintable(row(rsClimateAnomalyTropopause)));
    const QStringList grown = DeviationShown(w);

    w.ui().idFollow->trigger();
    w.ui().idReload->trigger();
    w.climate().climateBackground().waitForResult();
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(DeviationShown(w), grown);
  }

  // The station's software processes the ascent again and writes the levels over the old
  // ones in the same file (same inode, same size): the page, the marks and the diagram show
  // the new processing's tropopause, as a whole read of the file does, not the old one.
  void rewrittenInPlaceShowsTheNewProcessing() {
    Put(QStringLiteral("05031512"), 10, 20, 30);
    QVERIFY(WriteWhole(Edt(), EdtHeader() + ProfileLevels(0, 400)));
    TfmMainFrm& w = OpenFollowed();
    QVERIFY(w.follower().isOn());
    const QString firstRow = rsAnalysisRowTropopause.arg(1) + QStringLiteral(" | ");
    auto tropopauseRow = [&] {
      for (const QString& line : AnalysisPage(w))
        if (line.startsWith(firstRow)) return line;
      return QString();
    };
    const QString oldRow = tropopauseRow();
    QVERIFY2(oldRow.contains(QStringLiteral("11 020 гпм")), qPrintable(oldRow));
    const QStringList oldMarks = DerivedMarks(w), oldThermo = ThermoShown(w);

    {
      QFile f(Edt());
      QVERIFY(f.open(QIODevice::ReadWrite));
      const QByteArray again = EdtHeader() + ProfileLevels(0, 400, 12000);
      QCOMPARE(f.write(again), again.size());
    }
    QVERIFY(SetModified(Edt(), Seam.Clock.addSecs(1)));
    Seam.Clock = Seam.Clock.addSecs(7);
    w.follower().checkNow();
    const QString newRow = tropopauseRow();
    QVERIFY2(newRow.contains(QStringLiteral("12 020 гпм")), qPrintable(newRow));
    const QStringList page = AnalysisPage(w), marks = DerivedMarks(w), thermo = ThermoShown(w);
    QVERIFY(marks != oldMarks);
    QVERIFY(thermo != oldThermo);
    QCOMPARE(w.Charts.srTemp->Count(), 400);
    QCOMPARE(w.Charts.srTemp->XValue(300), double(ProfileLevel(300, 12000).T));
    ReadWholeAndCompare(w, page, marks, thermo);
  }

  // The file-system notice or the two-second poll finds an append by itself.
  void appendFoundWithoutAsking() {
    Put(QStringLiteral("05031512"), 10, 20, 30);
    TfmMainFrm& w = OpenFollowed();
    QVERIFY(Append(Edt(), Levels(10, 16)));
    QTRY_COMPARE_WITH_TIMEOUT(w.Charts.srTemp->Count(), 16, 5000);
    QVERIFY(Append(TlmPath(), TlmRecs(20, 80)));
    QTRY_COMPARE_WITH_TIMEOUT(w.Charts.srTlm1->Count(), 79, 5000);
    // The protocol page follows its file.
    QVERIFY(WriteWhole(Res(), "TABLE 05031512\r\nH 1000 T -5\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(w.ui().lbPrim->count(), 2, 5000);
    QCOMPARE(w.ui().lbPrim->item(1)->text(), QStringLiteral("H 1000 T -5"));
  }

  // Cut short and replaced: read again from the start; gone: said in the
  // status label, and the charts keep what they show.
  void shrinkReplaceDisappear() {
    Put(QStringLiteral("05031512"), 30, 50, 50);
    TfmMainFrm& w = OpenFollowed();
    QCOMPARE(w.Charts.srTemp->Count(), 30);

    QVERIFY(WriteWhole(Edt(), EdtHeader() + Levels(0, 12)));
    w.follower().checkNow();
    QCOMPARE(w.Charts.srTemp->Count(), 12);
    QCOMPARE(w.Charts.srWindDir->Count(), 12);
    QCOMPARE(Status(w), Updated(12));

    // Saved by renaming: a new inode, longer and with other levels.
    const QString tmp = Edt() + QStringLiteral(".tmp");
    QByteArray other = EdtHeader();
    for (int i = 0; i < 20; ++i) other += Bytes(Level(i + 500, 0, 0));
    QVERIFY(WriteWhole(tmp, other));
    QVERIFY(QFile::remove(Edt()));
    QVERIFY(QFile::rename(tmp, Edt()));
    w.follower().checkNow();
    QCOMPARE(w.Charts.srTemp->Count(), 20);
    QCOMPARE(w.Charts.srTemp->YValue(0), double(Level(500, 0, 0).H) / 1000);
    QCOMPARE(w.Charts.srWindDir->Count(), 0);

    QVERIFY(QFile::remove(Edt()));
    QVERIFY(QFile::remove(TlmPath()));
    w.follower().checkNow();
    QCOMPARE(w.Charts.srTemp->Count(), 20);
    QCOMPARE(w.Charts.srTlm1->Count(), 49);
    QCOMPARE(Status(w), Updated(20) + QStringLiteral("; нет файла 05031512.EDT; нет файла 05031514.TLM"));
    QCOMPARE(Seam.Messages(), QStringList());

    // Back: read whole again.
    QVERIFY(WriteWhole(Edt(), EdtHeader() + Levels(0, 25)));
    w.follower().checkNow();
    QCOMPARE(w.Charts.srTemp->Count(), 25);
    QVERIFY(Status(w).endsWith(QStringLiteral("; нет файла 05031514.TLM")));
  }

  // The chart on view is drawn at once; the others when their page is shown.
  void hiddenChartsDrawnWhenShown() {
    Put(QStringLiteral("05031512"), 10, 20, 30);
    TfmMainFrm& w = OpenFollowed();
    // What the start of following drew is drawn on the way.
    for (QWidget* page : {w.ui().tsWind, w.ui().tsXY, w.ui().tsZ, w.ui().tsTLM, w.ui().tsCRD, w.ui().tsTemp})
      w.setActivePage(page);
    for (Chart* c : w.Charts.all()) QVERIFY(!w.followView().chartPending(c));
    QVERIFY(Append(Edt(), Levels(10, 40)));
    w.follower().checkNow();
    QVERIFY(!w.followView().chartPending(w.Charts.ChrtTemp));
    for (Chart* c : {w.Charts.ChrtWind, w.Charts.ChrtZ, w.Charts.ChrtXY}) QVERIFY(w.followView().chartPending(c));
    QVERIFY(!w.followView().chartPending(w.Charts.ChrtTLM));  // nothing new there
    const double top = double(GrowLevel(39).Z) / 1000;
    w.setActivePage(w.ui().tsZ);
    QVERIFY(!w.followView().chartPending(w.Charts.ChrtZ));
    QVERIFY(w.Charts.ChrtZ->yAxis->range().upper >= top);
    QVERIFY(w.followView().chartPending(w.Charts.ChrtWind));
  }

  // "Обновить" on a levels file whose last level is still being written.
  void reloadOfGrowingFile_data() {
    QTest::addColumn<bool>("completed");  // the writer finishes the level during the wait
    QTest::addColumn<int>("age");         // seconds since the file changed, at the reload
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("error");
    QTest::newRow("finished in the wait") << true << 1 << 21 << QString() << false;
    QTest::newRow("still partial") << false << 1 << 20 << rsReloadPartial.arg(20) << false;
    QTest::newRow("partial, not growing") << false << 120 << 0 << QString() << true;
  }
  void reloadOfGrowingFile() {
    QFETCH(bool, completed);
    QFETCH(int, age);
    QFETCH(int, shown);
    QFETCH(QString, status);
    QFETCH(bool, error);
    Put(QStringLiteral("05031512"), 20, 20, 30);
    TfmMainFrm& w = OpenFollowed(86400);  // not followed
    QVERIFY(!w.follower().isOn());
    const QByteArray next = Levels(20, 21);
    QVERIFY(Append(Edt(), next.left(30)));
    Seam.Clock = QFileInfo(Edt()).lastModified().addSecs(age);
    std::thread writer;
    if (completed)
      writer = std::thread([this, next] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        Append(Edt(), next.mid(30));
      });
    w.ui().idReload->trigger();
    if (writer.joinable()) writer.join();
    QCOMPARE(w.Charts.srTemp->Count(), shown);
    QCOMPARE(Status(w), status);
    QCOMPARE(Seam.Messages(), error ? QStringList{Edt() + QStringLiteral(":Ошибка чтения файла(ов)")} : QStringList());
  }

  // "Календарь архива": one window on the month; Enter opens the term as the
  // primary, Shift+Enter as the secondary.
  void calendarOpensAscents() {
    Put(QStringLiteral("05031512"), 10, 20, 30);
    Put(QStringLiteral("05031500"), 8, 20, 30);
    Seam.Clock = QDateTime(QDate(2005, 3, 15), QTime(14, 40));
    TfmMainFrm& w = Make();
    QCOMPARE(w.ui().idCalendar->text(), QStringLiteral("Календарь архива"));
    QVERIFY(w.ui().idAscnt->actions().contains(w.ui().idCalendar));
    QVERIFY(w.ui().idEdit->actions().contains(w.ui().idFollow));
    w.ui().idCalendar->trigger();
    ArchiveCalendar* cal = w.calendar();
    QVERIFY(cal);
    QVERIFY(cal->isVisible());
    QVERIFY(cal->isWindow());
    QVERIFY(!cal->isModal());
    QCOMPARE(cal->windowTitle(), QStringLiteral("Календарь архива"));
    QVERIFY2(cal->currentCellDescription().startsWith(QStringLiteral("15.03.2005 12: обработан")),
             qPrintable(cal->currentCellDescription()));
    auto* grid = cal->findChild<QTableWidget*>();
    QVERIFY(grid);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(w.windowTitle(), rsMainCaption + QStringLiteral("-05031512(05031514)"));
    QCOMPARE(w.State.PrimaryEdtPath, Edt());
    QCOMPARE(w.Charts.srTemp->Count(), 10);

    QTest::keyClick(grid, Qt::Key_Left);
    QVERIFY2(cal->currentCellDescription().startsWith(QStringLiteral("15.03.2005 00")),
             qPrintable(cal->currentCellDescription()));
    QTest::keyClick(grid, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(w.windowTitle(), rsMainCaption + QStringLiteral("-05031512(05031514)/05031500"));
    QCOMPARE(w.Charts.srTempSec->Count(), 8);

    // The next use raises the same window; closed, it opens again on the primary's month.
    w.ui().idCalendar->trigger();
    QCOMPARE(w.calendar(), cal);
    cal->close();
    QTest::keyClick(grid, Qt::Key_PageDown);
    w.ui().idCalendar->trigger();
    QCOMPARE(w.calendar(), cal);
    QVERIFY(cal->isVisible());
    QVERIFY(cal->currentCellDescription().startsWith(QStringLiteral("15.03.2005 12")));
    QCOMPARE(Seam.Messages(), QStringList());
  }
};

QTEST_MAIN(TestFollow)
#include "tst_follow.moc"
