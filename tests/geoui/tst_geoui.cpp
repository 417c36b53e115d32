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
  TfmMainFrm& Start(bool placed) {
    demo::ArchiveOptions o;
    o.Now = QDateTime(QDate(2026, 3, 3), QTime(12, 0));
    o.Days = 1;
    demo::WriteDemoArchive(At(QString()), o);
    QDir().mkpath(At(QStringLiteral("COPY")));
    demo::WriteEdt(At(QStringLiteral("COPY/05031512.EDT")), Primary);
    Fixture.Env->Write(QStringLiteral("arc/COPY/05031512.RES"), QByteArrayLiteral("  TABLE\r\n"));
    QByteArray station = "[STATION]\r\nINDEX=26063\r\n";
    if (placed) station += "LATITUDE=-33,3948\r\nLONGITUDE=-70.7939\r\nELEVATION=476\r\n";
    Fixture.Env->WriteConfig(QStringLiteral("AE_STN.INI"), station);
    TfmMainFrm& w = Fixture.make(At(QStringLiteral("PROG")));
    Seam.DialogScripts.push_back([](QDialog&) { return SelManualResult; });
    Seam.OpenAnswers.push_back(At(QStringLiteral("COPY/05031512.EDT")));
    // No raw data beside the copy: the two questions for its files are cancelled.
    Seam.OpenAnswers.push_back(std::nullopt);
    w.ui().idPrimary->trigger();
    return w;
  }
  static QString BurstCell(TfmMainFrm& w) {
    QTableWidget* t = w.ui().tbAnalysis;
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, 0) && t->item(r, 0)->text() == QStringLiteral("Точка разрыва"))
        return t->item(r, 1) ? t->item(r, 1)->text() : QString();
    return QStringLiteral("(no row)");
  }
  // The readout with the mouse on level k of the trajectory chart.
  static QString TrajectoryReadout(TfmMainFrm& w, const tEdtLevel& l) {
    w.resize(900, 700);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return {};
    Chart* c = w.Charts.ChrtXY;
    w.setActivePage(c->parentWidget());
    c->replot();
    QTest::qWait(30);
    auto pixel = [&] {
      return QPoint(qRound(c->xAxis->coordToPixel(l.X / 1000)), qRound(c->yAxis->coordToPixel(l.Y / 1000)));
    };
    c->ZoomToRect(QRect(pixel() - QPoint(3, 3), pixel() + QPoint(3, 3)));
    c->replot();
    QTest::mouseMove(c, pixel() + QPoint(0, 1));
    QTest::mouseMove(c, pixel());
    QTest::qWait(30);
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
    TfmMainFrm& w = Start(true);
    std::vector<geo::SoundingLevel> track(Primary.size());
    for (size_t i = 0; i < Primary.size(); ++i) {
      track[i].eastM = Primary[i].X;
      track[i].northM = Primary[i].Y;
      track[i].heightGpm = Primary[i].H;
    }
    const std::optional<geo::BurstPoint> burst = geo::burstPoint(Station(), track);
    QVERIFY(burst && burst->distanceKm > 10);
    const QString cell = BurstCell(w);
    for (const QString& part : {"φ=" + n(burst->latitudeDeg, 5) + "°", "λ=" + n(burst->longitudeDeg, 5) + "°",
                                n(burst->distanceKm, 1) + " км", n(burst->heightGpm, 0) + " гпм"})
      QVERIFY2(cell.contains(part), qPrintable(part + " not in " + cell));
    QVERIFY(burst->latitudeDeg < 0 && burst->longitudeDeg < 0);
  }

  void burstPointNamesTheKeysWithoutAPosition() {
    TfmMainFrm& w = Start(false);
    const QString cell = BurstCell(w);
    for (const char* key : {"LATITUDE", "LONGITUDE", "ELEVATION", "AE_STN.INI"})
      QVERIFY2(cell.contains(QLatin1String(key)), qPrintable(cell));
  }

  void trajectoryReadout_data() {
    QTest::addColumn<bool>("placed");
    QTest::newRow("with the position") << true;
    QTest::newRow("without") << false;
  }
  void trajectoryReadout() {
    QFETCH(bool, placed);
    TfmMainFrm& w = Start(placed);
    const tEdtLevel& l = Primary[400];
    const QString text = TrajectoryReadout(w, l);
    // The level's own values stay first.
    QVERIFY2(text.contains("H " + n(l.H, 0) + " гпм"), qPrintable(text));
    if (placed) {
      const geo::GeoPoint p = geo::displacedPoint(Station(), l.X, l.Y);
      QVERIFY2(text.contains("φ=" + n(p.latitudeDeg, 5) + "°") && text.contains("λ=" + n(p.longitudeDeg, 5) + "°"),
               qPrintable(text));
    } else {
      QVERIFY2(text.contains(QLatin1String("LATITUDE")) && !text.contains(QStringLiteral("φ=")), qPrintable(text));
    }
    // Another chart's readout has no position.
    Chart* temp = w.Charts.ChrtTemp;
    w.setActivePage(temp->parentWidget());
    temp->replot();
    QTest::mouseMove(temp, temp->rect().center());
    QTest::qWait(30);
    QVERIFY(!w.ui().lbReadout->text().contains(QStringLiteral("φ=")));
  }
};

QTEST_MAIN(TestGeoUi)
#include "tst_geoui.moc"
