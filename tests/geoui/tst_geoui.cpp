// SPDX-License-Identifier: GPL-3.0-or-later
// The station's position in the main window: the trajectory chart's readout gives the
// level's latitude and longitude, and the page "Анализ" the burst point; without the
// position both say which keys to set.
#include "core/analysis/AnalysisText.h"
#include "core/data/errlog.h"
#include "core/geo/Trajectory.h"
#include "core/selection/AscentSearch.h"
#include "gui/charts/Chart.h"
#include "gui/charts/arcchart.h"
#include "gui/mainwindow/MainFrm.h"
#include "tests/common/WindowFixture.h"
#include "tools/demo/DemoModel.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <cmath>

namespace {

std::vector<tEdtLevel> Levels() { return demo::MakeAscent(QDateTime(QDate(2005, 3, 15), QTime(12, 0)), 7).Levels; }

geo::StationPosition Station() {
  geo::StationPosition s;
  s.latitudeDeg = -33.3948;  // south and west: the signs must survive
  s.longitudeDeg = -70.7939;
  s.elevationM = 476;
  s.valid = true;
  return s;
}

QString n(double v, int d) { return analysis::numberText(v, d); }

}  // namespace

class TestGeoUi : public QObject {
  Q_OBJECT
 private:
  WindowFixture Fixture;
  ScriptedSeam& Seam = Fixture.Seam;
  std::vector<tEdtLevel> Primary = Levels();

  QString At(const QString& rel) const { return Fixture.Env->Path(QStringLiteral("arc/") + rel); }

  // A demo archive (so that the window starts with one) and the ascent outside it.
  // The position keys as AE_STN.INI [STATION] may hold them.
  static QByteArray Placed() { return "LATITUDE=-33,3948\r\nLONGITUDE=-70.7939\r\nELEVATION=476\r\n"; }
  TfmMainFrm& Start(const QByteArray& positionKeys) {
    demo::ArchiveOptions o;
    o.Now = QDateTime(QDate(2026, 3, 3), QTime(12, 0));
    o.Days = 1;
    demo::WriteDemoArchive(At(QString()), o);
    QDir().mkpath(At(QStringLiteral("COPY")));
    demo::WriteEdt(At(QStringLiteral("COPY/05031512.EDT")), Primary);
    Fixture.Env->Write(QStringLiteral("arc/COPY/05031512.RES"), QByteArrayLiteral("  TABLE\r\n"));
    Fixture.Env->WriteConfig(QStringLiteral("AE_STN.INI"), "[STATION]\r\nINDEX=26063\r\n" + positionKeys);
    TfmMainFrm& w = Fixture.make(At(QStringLiteral("PROG")));
    Seam.DialogScripts.push_back([](QDialog&) { return SelManualResult; });
    Seam.OpenAnswers.push_back(At(QStringLiteral("COPY/05031512.EDT")));
    // No raw data beside the copy: the two questions for its files are cancelled.
    Seam.OpenAnswers.push_back(std::nullopt);
    w.ui().idPrimary->trigger();
    return w;
  }
  // The burst point's cell; its tool tip must hold the same (the column is narrow).
  static QString BurstCell(TfmMainFrm& w) {
    QTableWidget* t = w.ui().tbAnalysis;
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, 0) && t->item(r, 0)->text() == QStringLiteral("Точка разрыва")) {
        const QTableWidgetItem* value = t->item(r, 1);
        if (!value) return QString();
        return value->toolTip() == value->text() ? value->text() : QStringLiteral("(tool tip differs)");
      }
    return QStringLiteral("(no row)");
  }
  // The page shown, laid out and drawn: the layout's requests are posted events.
  static void ShowPage(TfmMainFrm& w, QWidget* page) {
    w.setActivePage(page);
    QCoreApplication::sendPostedEvents();
  }
  // The page as a person sees it, left in the test output folder.
  static void SavePage(TfmMainFrm& w, QWidget* page, const QString& picture) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return;
    ShowPage(w, page);
    w.grab().save(TestOutputDir() + QLatin1Char('/') + picture);
  }
  // The readout with the mouse on level k of the trajectory chart, in the window of
  // the size it starts with; the window is left in the test output folder as picture.
  static QString TrajectoryReadout(TfmMainFrm& w, const tEdtLevel& l, const QString& picture) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return {};
    Chart* c = w.Charts.ChrtXY;
    ShowPage(w, c->parentWidget());
    c->replot();
    auto pixel = [&] {
      return QPoint(qRound(c->xAxis->coordToPixel(l.X / 1000)), qRound(c->yAxis->coordToPixel(l.Y / 1000)));
    };
    c->ZoomToRect(QRect(pixel() - QPoint(3, 3), pixel() + QPoint(3, 3)));
    c->replot();
    QTest::mouseMove(c, pixel() + QPoint(0, 1));
    QTest::mouseMove(c, pixel());
    w.grab().save(TestOutputDir() + QLatin1Char('/') + picture);
    return w.ui().lbReadout->text();
  }

 private slots:
  void init() {
    Fixture.start();
    SetLogPath(Fixture.Env->Path(QStringLiteral("geoui.LOG")));
  }
  void cleanup() {
    Seam.OpenAnswers.clear();
    Fixture.finish();
  }

  void burstPointOnTheAnalysisPage() {
    TfmMainFrm& w = Start(Placed());
    std::vector<geo::SoundingLevel> track(Primary.size());
    for (size_t i = 0; i < Primary.size(); ++i) {
      track[i].eastM = Primary[i].X;
      track[i].northM = Primary[i].Y;
      track[i].heightGpm = Primary[i].H;
    }
    const std::optional<geo::BurstPoint> burst = geo::burstPoint(Station(), track);
    QVERIFY(burst && burst->distanceKm > 10);
    const QString cell = BurstCell(w);
    SavePage(w, w.ui().tsAnalysis, QStringLiteral("analysis-burst-point.png"));
    for (const QString& part : {"φ=" + n(burst->latitudeDeg, 5) + "°", "λ=" + n(burst->longitudeDeg, 5) + "°",
                                n(burst->distanceKm, 1) + " км", n(burst->heightGpm, 0) + " гпм"})
      QVERIFY2(cell.contains(part), qPrintable(part + " not in " + cell));
    QVERIFY(burst->latitudeDeg < 0 && burst->longitudeDeg < 0);
  }

  // Without a usable position both the burst point and the trajectory's readout
  // name the keys, and say what is wrong with those that are written.
  void withoutAPosition_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("never set") << QByteArray()
                               << QStringList{"AE_STN.INI [STATION]", "LATITUDE", "LONGITUDE", "ELEVATION",
                                              "не заданы"};
    QTest::newRow("latitude beyond the pole") << QByteArray("LATITUDE=95\r\nLONGITUDE=-70.7939\r\nELEVATION=476\r\n")
                                              << QStringList{"AE_STN.INI [STATION]", "LATITUDE «95» — не от −90 до 90"};
    QTest::newRow("degrees and minutes, no elevation")
        << QByteArray("LATITUDE=-33,3948\r\nLONGITUDE=70 47\r\n")
        << QStringList{"LONGITUDE «70 47» — не десятичное число; ELEVATION не задан"};
  }
  void withoutAPosition() {
    QFETCH(QByteArray, keys);
    QFETCH(QStringList, named);
    TfmMainFrm& w = Start(keys);
    const QString cell = BurstCell(w);
    const tEdtLevel& l = Primary[400];
    const QString readout = TrajectoryReadout(
        w, l,
        QStringLiteral("trajectory-readout-%1.png")
            .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
    // A station that never set the keys reads its level first; one that mistyped them, the fault.
    QVERIFY2(readout.startsWith(keys.isEmpty() ? QStringLiteral("t ") : QStringLiteral("φ, λ: AE_STN.INI")) &&
                 readout.contains("H " + n(l.H, 0) + " гпм"),
             qPrintable(readout));
    QVERIFY2(!readout.contains(QStringLiteral("φ=")) && !cell.contains(QStringLiteral("φ=")),
             qPrintable(readout + cell));
    for (const QString& part : named) {
      QVERIFY2(cell.contains(part), qPrintable(part + " not in " + cell));
      QVERIFY2(readout.contains(part), qPrintable(part + " not in " + readout));
    }
    // The keys that are fine are not named as faults.
    if (keys.contains("LATITUDE=-33")) QVERIFY2(!cell.contains(QStringLiteral("LATITUDE")), qPrintable(cell));
  }

  // With the position the level's latitude and longitude lead the trajectory's
  // readout, whole within the window at its starting size.
  void trajectoryReadout() {
    TfmMainFrm& w = Start(Placed());
    const tEdtLevel& l = Primary[400];
    const QString text = TrajectoryReadout(w, l, QStringLiteral("trajectory-readout-placed.png"));
    const geo::GeoPoint p = geo::displacedPoint(Station(), l.X, l.Y);
    const QString position = "φ=" + n(p.latitudeDeg, 5) + "°  λ=" + n(p.longitudeDeg, 5) + "°";
    QVERIFY2(text.startsWith(position), qPrintable(text));
    QVERIFY2(text.contains("H " + n(l.H, 0) + " гпм"), qPrintable(text));
    const QLabel* label = w.ui().lbReadout;
    QVERIFY2(label->fontMetrics().horizontalAdvance(position) < label->contentsRect().width(),
             qPrintable(QStringLiteral("%1 px wide").arg(label->contentsRect().width())));
    // Another chart's readout has no position.
    Chart* temp = w.Charts.ChrtTemp;
    ShowPage(w, temp->parentWidget());
    temp->replot();
    QTest::mouseMove(temp, temp->rect().center());
    QVERIFY2(label->text() != text, qPrintable(text));
    QVERIFY(!label->text().contains(QStringLiteral("φ=")));
  }
};

QTEST_MAIN(TestGeoUi)
#include "tst_geoui.moc"
