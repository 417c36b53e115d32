// SPDX-License-Identifier: GPL-3.0-or-later
// The sounding analysis in the main window: the menu "Анализ" and its switches, the
// marks on the charts, the page "Анализ" as a screen reader reads it, and the value
// readout in the status bar, which must never redraw a chart.
#include "core/analysis/AnalysisText.h"
#include "tools/demo/DemoModel.h"
#include "gui/mainwindow/MainFrm.h"
#include "core/analysis/SoundingAnalysis.h"
#include "tests/common/WindowFixture.h"
#include "gui/charts/arcchart.h"
#include "core/data/errlog.h"
#include "gui/charts/Chart.h"

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <cmath>

namespace {

constexpr int kSecondaryLevels = 400;

// Every Name the accessibility tree gives below (and for) an object.
QStringList AccessibleNames(QAccessibleInterface* node, int depth = 0) {
  QStringList out;
  if (!node || depth > 4) return out;
  const QString name = node->text(QAccessible::Name);
  if (!name.isEmpty()) out << name;
  for (int i = 0; i < node->childCount(); ++i) out << AccessibleNames(node->child(i), depth + 1);
  return out;
}
QStringList AccessibleNames(QObject* object) {
  return AccessibleNames(QAccessible::queryAccessibleInterface(object));
}

// The primary's levels: a demo ascent with faults put in, so that every kind of mark the
// page and the chart show has something to show: a gap of about a minute and a layer
// without humidity.
std::vector<tEdtLevel> PrimaryLevels() {
  const demo::DemoAscent a = demo::MakeAscent(QDateTime(QDate(2005, 3, 15), QTime(12, 0)), 7);
  std::vector<tEdtLevel> levels = a.Levels;
  levels.erase(levels.begin() + 100, levels.begin() + 110);
  for (int i = 200; i < 206; ++i) levels[size_t(i)].U = 0;
  return levels;
}

std::vector<tEdtLevel> SecondaryLevels() {
  const demo::DemoAscent a = demo::MakeAscent(QDateTime(QDate(2005, 3, 15), QTime(0, 0)), 11);
  return {a.Levels.begin(), a.Levels.begin() + kSecondaryLevels};
}

}  // namespace

class TestAnalysisUi : public QObject {
  Q_OBJECT
 private:
  WindowFixture Fixture;
  ScriptedSeam& Seam = Fixture.Seam;
  std::vector<tEdtLevel> Primary = PrimaryLevels();
  std::vector<tEdtLevel> Secondary = SecondaryLevels();
  demo::DemoAscent Raw = demo::MakeAscent(QDateTime(QDate(2005, 3, 15), QTime(12, 0)), 7);

  QString At(const QString& rel) const { return Fixture.Env->Path(QStringLiteral("arc/") + rel); }

  // The ascent outside the archive, with its protocol and raw files beside it, and a secondary.
  void PutFiles() {
    QDir().mkpath(At(QStringLiteral("COPY")));
    QVERIFY(demo::WriteEdt(At(QStringLiteral("COPY/05031512.EDT")), Primary));
    QVERIFY(demo::WriteEdt(At(QStringLiteral("COPY/05031500.EDT")), Secondary));
    for (const char* res : {"arc/COPY/05031512.RES", "arc/COPY/05031500.RES"})
      Fixture.Env->Write(QString::fromLatin1(res), QByteArrayLiteral("  TABLE\r\n"));
    QVERIFY(demo::WriteRecordFile(At(QStringLiteral("COPY/05031514.TLM")), sizeof(tTlmRecord), Raw.Tlm.data(),
                                  Raw.Tlm.size()));
    QVERIFY(demo::WriteRecordFile(At(QStringLiteral("COPY/05031514.CRM")), sizeof(tCrdRecord), Raw.Crd.data(),
                                  Raw.Crd.size()));
  }
  TfmMainFrm& Make() { return Fixture.make(At(QStringLiteral("PROG"))); }
  static std::function<int(QDialog&)> DialogManual() {
    return [](QDialog&) { return SelManualResult; };
  }
  void OpenPrimary(TfmMainFrm& w) {
    // The program folder lies beside no archive: the offer to choose its folder is declined.
    if (!w.archiveProblem().isEmpty() && w.State.PrimaryEdtPath.isEmpty()) Seam.AskAnswers.push_back(SeamAnswer::No);
    Seam.DialogScripts.push_back(DialogManual());
    Seam.OpenAnswers.push_back(At(QStringLiteral("COPY/05031512.EDT")));
    w.ui().idPrimary->trigger();
  }
  void OpenSecondary(TfmMainFrm& w) {
    Seam.DialogScripts.push_back(DialogManual());
    Seam.OpenAnswers.push_back(At(QStringLiteral("COPY/05031500.EDT")));
    w.ui().idSecondary->trigger();
  }
  // The summary table's row of a name, as the screen reader has it: name, then the cells.
  static QStringList Row(TfmMainFrm& w, const QString& name) {
    QTableWidget* t = w.ui().tbAnalysis;
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, 0) && t->item(r, 0)->text() == name) {
        QStringList cells;
        for (int c = 1; c < t->columnCount(); ++c)
          if (!t->isColumnHidden(c)) cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
        return cells;
      }
    return {};
  }

 private slots:
  void init() {
    Fixture.start();
    SetLogPath(Fixture.Env->Path(QStringLiteral("analysis.LOG")));
    PutFiles();
  }
  void cleanup() { Fixture.finish(); }

  void menuAndDefaults() {
    TfmMainFrm& w = Make();
    QStringList bar;
    for (QAction* a : w.menuBar()->actions()) bar << a->objectName();
    // before the separator that puts "О программе" at the right end
    QCOMPARE(bar.mid(bar.size() - 3), QStringList({"idAnalysis", "", "idAbout"}));
    QCOMPARE(w.ui().idAnalysis->title().remove(QLatin1Char('&')), QStringLiteral("Анализ"));
    QStringList items;
    // The analysis switches, then (after a separator) the archive's climate, whose items are tested with it.
    for (QAction* a : w.ui().idAnalysis->actions()) {
      if (a->isSeparator()) break;
      QVERIFY2(a->isCheckable() && a->isChecked() && a->isEnabled(), qPrintable(a->objectName()));
      items << a->objectName() + QLatin1Char('|') + a->text();
    }
    QCOMPARE(items, QStringList({"idDewPoint|Точка росы", "idTropopause|Тропопауза", "idMaxWind|Максимальный ветер",
                                 "idQualityMarks|Отметки качества", "idReadout|Значения под курсором"}));
    QCOMPARE(w.ui().idDewPoint, w.findChild<QAction*>("idDewPoint"));
    QVERIFY(w.statusBar()->isAncestorOf(w.ui().lbReadout));
  }

  // The page comes after the eight pages once an ascent is open and reads the primary's summary.
  void pageAfterOpen() {
    TfmMainFrm& w = Make();
    QTabWidget* pc = w.ui().PageControlTU;
    QCOMPARE(pc->indexOf(w.ui().tsSec), int(TfmMainFrm::pgSec));
    QCOMPARE(pc->indexOf(w.ui().tsAnalysis), int(TfmMainFrm::pgAnalysis));
    QVERIFY(!pc->isTabVisible(TfmMainFrm::pgAnalysis));
    OpenPrimary(w);
    QVERIFY(pc->isTabVisible(TfmMainFrm::pgAnalysis) && pc->isTabEnabled(TfmMainFrm::pgAnalysis));
    QCOMPARE(pc->tabText(TfmMainFrm::pgAnalysis), QStringLiteral("Анализ"));
    QCOMPARE(pc->indexOf(w.ui().tsCRD), int(TfmMainFrm::pgCRD));

    const analysis::Summary s = analysis::analyse(Primary);
    QVERIFY(!s.tropopauses.isEmpty() && s.maxWind && !s.quality.isEmpty());
    const QStringList names = AccessibleNames(w.ui().tbAnalysis);
    for (const QString& expected :
         {QStringLiteral("Уровней"), QString::number(Primary.size()), QStringLiteral("Тропопауза 1"),
          QStringLiteral("%1 гпм, %2 °C")
              .arg(analysis::numberText(s.tropopauses[0].heightGpm, 0), analysis::numberText(s.tropopauses[0].temperatureC, 1)),
          QStringLiteral("Конечная высота H"), analysis::numberText(Primary.back().H, 0) + QStringLiteral(" гпм"),
          QStringLiteral("Максимальный ветер"), QStringLiteral("Поиск тропопаузы")})
      QVERIFY2(names.contains(expected), qPrintable(expected + " not in " + names.join(" | ")));
    // the search start and the observed depth are stated
    const QStringList search = Row(w, QStringLiteral("Поиск тропопаузы"));
    QCOMPARE(search.size(), 1);
    QVERIFY2(search[0].contains(QStringLiteral("5 000 гпм")) && search[0].contains(QStringLiteral("2 км")),
             qPrintable(search[0]));
    // no secondary: its columns are not there for the reader either
    QVERIFY(!names.contains(QStringLiteral("Разность")));

    // the quality marks, a line each, with their kind and layer
    const QStringList marks = AccessibleNames(w.ui().lbQuality);
    QStringList expectedMarks;
    for (const analysis::QualityMark& m : s.quality) expectedMarks << analysis::qualityLine(m);
    for (const QString& m : expectedMarks) QVERIFY2(marks.contains(m), qPrintable(m));
    QVERIFY(marks.join(' ').contains(QStringLiteral("разрыв: ")));
    QVERIFY(marks.join(' ').contains(QStringLiteral("нет влажности: ")));
    // the marks on the charts: dew point points, a line and a label per tropopause
    int dewPoints = 0;
    for (float td : s.dewPointsC) dewPoints += std::isfinite(td) ? 1 : 0;
    QCOMPARE(w.Charts.srDewPoint->Count(), dewPoints);
    QCOMPARE(int(w.Charts.AnalysisItems(AnalysisMarks::Tropopause).size()), 2 * int(s.tropopauses.size()));
    QCOMPARE(int(w.Charts.AnalysisItems(AnalysisMarks::Quality).size()), 2 * int(s.quality.size()));
    QCOMPARE(int(w.Charts.AnalysisItems(AnalysisMarks::MaxWind).size()), 2);
    // the tropopause's label on the chart, with grouped thousands and the minus sign
    QStringList labels;
    for (QCPAbstractItem* item : w.Charts.AnalysisItems(AnalysisMarks::Tropopause))
      if (auto* text = qobject_cast<QCPItemText*>(item)) labels << text->text();
    QCOMPARE(labels.value(0), analysis::tropopauseLabel(1, s.tropopauses[0]));
    QVERIFY2(labels.value(0).contains(QRegularExpression(QStringLiteral("^Тропопауза 1: \\d{1,2} \\d{3} гпм, −\\d+\\.\\d °C$"))),
             qPrintable(labels.value(0)));
  }

  // With a secondary the summaries stand side by side with the differences; clearing it
  // leaves the primary's alone, and so does a reload.
  void secondaryDifferences() {
    TfmMainFrm& w = Make();
    OpenPrimary(w);
    OpenSecondary(w);
    QVERIFY(w.commandState().secondaryLoaded);
    const QString minus = QString(QChar(0x2212));
    QCOMPARE(Row(w, QStringLiteral("Уровней")),
             QStringList({QString::number(Primary.size()), QString::number(kSecondaryLevels),
                          minus + QString::number(int(Primary.size()) - kSecondaryLevels)}));
    const double dh = std::round(Secondary.back().H) - std::round(Primary.back().H);
    QCOMPARE(Row(w, QStringLiteral("Конечная высота H")).value(2),
             analysis::numberText(dh, 0) + QStringLiteral(" гпм"));
    QVERIFY(dh < 0);
    const QStringList names = AccessibleNames(w.ui().tbAnalysis);
    QVERIFY(names.contains(QStringLiteral("Вторичный")) && names.contains(QStringLiteral("Разность")));
    // the page as a person sees it, kept for a look
    w.resize(900, 700);
    w.setActivePage(w.ui().tsAnalysis);
    QVERIFY(w.ui().PageControlTU->grab().save(QDir(TestOutputDir()).filePath(QStringLiteral("analysis-page.png"))));
    const analysis::Summary s2 = analysis::analyse(Secondary);
    int dewPoints = 0;
    for (float td : s2.dewPointsC) dewPoints += std::isfinite(td) ? 1 : 0;
    QCOMPARE(w.Charts.srDewPointSec->Count(), dewPoints);
    for (const analysis::QualityMark& m : s2.quality)
      QVERIFY(AccessibleNames(w.ui().lbQuality).contains(QStringLiteral("Вторичный: ") + analysis::qualityLine(m)));

    w.ui().idReload->trigger();  // the secondary stays, and so does its summary
    QCOMPARE(Row(w, QStringLiteral("Уровней")).size(), 3);
    QCOMPARE(w.Charts.srDewPointSec->Count(), dewPoints);

    w.ui().idClearSecondary->trigger();
    QCOMPARE(Row(w, QStringLiteral("Уровней")), QStringList({QString::number(Primary.size())}));
    QCOMPARE(w.Charts.srDewPointSec->Count(), 0);
    QVERIFY(!AccessibleNames(w.ui().lbQuality).join(' ').contains(QStringLiteral("Вторичный")));
  }

  void switchesHideMarks_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("marks");
    QTest::newRow("dew point") << "idDewPoint" << int(AnalysisMarks::DewPoint);
    QTest::newRow("tropopause") << "idTropopause" << int(AnalysisMarks::Tropopause);
    QTest::newRow("maximum wind") << "idMaxWind" << int(AnalysisMarks::MaxWind);
    QTest::newRow("quality marks") << "idQualityMarks" << int(AnalysisMarks::Quality);
  }
  void switchesHideMarks() {
    QFETCH(QString, action);
    QFETCH(int, marks);
    const auto kind = AnalysisMarks(marks);
    TfmMainFrm& w = Make();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    OpenPrimary(w);
    OpenSecondary(w);
    QList<QCPLayerable*> shown;
    for (QCPAbstractItem* item : w.Charts.AnalysisItems(kind)) shown << item;
    if (kind == AnalysisMarks::DewPoint) shown << w.Charts.srDewPoint << w.Charts.srDewPointSec;
    QVERIFY(!shown.isEmpty());
    auto* a = w.findChild<QAction*>(action);
    Chart* chart = kind == AnalysisMarks::MaxWind ? w.Charts.ChrtWind : w.Charts.ChrtTemp;
    // The chart on view: it is drawn again at once.
    w.setActivePage(chart->parentWidget());
    QTest::qWait(30);
    QSignalSpy replots(chart, &QCustomPlot::afterReplot);
    a->trigger();
    QVERIFY(!a->isChecked());
    for (QCPLayerable* l : shown) QVERIFY(!l->visible());
    QTRY_VERIFY(replots.count() > 0);  // the chart is drawn without them
    // the other kinds stay
    for (int other = 0; other < 4; ++other)
      if (other != marks) {
        for (QCPAbstractItem* item : w.Charts.AnalysisItems(AnalysisMarks(other))) QVERIFY(item->visible());
        QVERIFY(w.Charts.AnalysisVisible(AnalysisMarks(other)));
      }
    // a new ascent keeps the switch as it is
    OpenPrimary(w);
    for (QCPAbstractItem* item : w.Charts.AnalysisItems(kind)) QVERIFY(!item->visible());
    if (kind == AnalysisMarks::DewPoint) QVERIFY(!w.Charts.srDewPoint->visible());
    a->trigger();
    QVERIFY(a->isChecked());
    for (QCPAbstractItem* item : w.Charts.AnalysisItems(kind)) QVERIFY(item->visible());
    if (kind == AnalysisMarks::DewPoint) QVERIFY(w.Charts.srDewPoint->visible());
  }

  // A mouse move over each chart shows the nearest level's or record's values, and no chart
  // is drawn again for it.
  void readout_data() {
    QTest::addColumn<int>("chart");
    for (int id = 0; id < 6; ++id) QTest::newRow(qPrintable(QString::number(id))) << id;
  }
  void readout() {
    QFETCH(int, chart);
    TfmMainFrm& w = Make();
    w.resize(900, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    OpenPrimary(w);
    Chart* c = w.Charts.all().at(chart);
    w.setActivePage(c->parentWidget());
    c->replot();
    QTest::qWait(30);

    const int k = 300;  // a level in the middle of the ascent, a record likewise
    QPointF point;  // the level or record in the chart's coordinates
    QStringList expected;
    auto n = [](double v, int d) { return analysis::numberText(v, d); };
    if (chart <= int(ChartId::Z)) {
      const tEdtLevel& l = Primary[k];
      switch (ChartId(chart)) {
        case ChartId::Temp: point = QPointF(l.T, l.H / 1000); break;
        case ChartId::Wind: point = QPointF(l.WindSpeed, l.H / 1000); break;
        case ChartId::XY: point = QPointF(l.X / 1000, l.Y / 1000); break;
        default: point = QPointF(l.Time, l.Z / 1000); break;
      }
      expected << "t " + n(l.Time, 0) + " с" << "H " + n(l.H, 0) + " гпм" << "T " + n(l.T, 1) + " °C"
               << "U " + n(l.U, 0) + " %" << "Td " + n(*analysis::dewPoint(l.T, l.U), 1) + " °C"
               << "D " + n(l.WindDir, 0) + "°" << "f " + n(l.WindSpeed, 1) + " м/с";
    } else if (chart == int(ChartId::TLM)) {
      const tTlmRecord& r = Raw.Tlm[size_t(k)];
      point = QPointF(r.Time, r.Period1);
      expected << "t " + n(r.Time, 1) + " с" << n(r.Period1, 1) << n(r.Period2, 1) << n(r.Period3, 1)
               << n(r.Period4, 1);
    } else {
      const tCrdRecord& r = Raw.Crd[size_t(k)];
      point = QPointF(r.Time, r.Distance);
      expected << "t " + n(r.Time, 1) + " с" << "D " + n(r.Distance, 1) + " дам" << n(r.Angle1, 1) << n(r.Angle2, 1);
    }
    auto pixel = [&] { return QPoint(qRound(c->xAxis->coordToPixel(point.x())), qRound(c->yAxis->coordToPixel(point.y()))); };
    QPoint at = pixel();
    QVERIFY(c->rect().contains(at));
    // Zoomed in around the point, its neighbours lie far from it.
    c->ZoomToRect(QRect(at - QPoint(3, 3), at + QPoint(3, 3)));
    c->replot();
    at = pixel();
    QTest::qWait(30);

    QSignalSpy replots(c, &QCustomPlot::afterReplot);
    QTest::mouseMove(c, at + QPoint(0, 1));
    QTest::mouseMove(c, at);
    QTest::qWait(30);
    const QString text = w.ui().lbReadout->text();
    for (const QString& part : expected) QVERIFY2(text.contains(part), qPrintable(part + " not in " + text));
    QCOMPARE(replots.count(), 0);

    // switched off, the readout stays empty
    w.ui().idReadout->trigger();
    QVERIFY(w.ui().lbReadout->text().isEmpty());
    QTest::mouseMove(c, at + QPoint(5, 5));
    QVERIFY(w.ui().lbReadout->text().isEmpty());
    w.ui().idReadout->trigger();
    QTest::mouseMove(c, at);
    QVERIFY(!w.ui().lbReadout->text().isEmpty());
    QCOMPARE(replots.count(), 0);
  }
};

QTEST_MAIN(TestAnalysisUi)
#include "tst_analysisui.moc"
