// SPDX-License-Identifier: GPL-3.0-or-later
// The thermodynamic diagram as a chart: its isotherms lean at 45° whatever the chart's size, a
// pixel and its pressure and temperature map both ways, a zoom shows exactly the rectangle
// dragged with the bottom axis labelled by the isotherms that cross it, and a convective
// ascent gets its parcel, its shaded energies and its levels. The pictures are left in the
// test output folder for a person to look at.
#include "core/thermo/AscentThermo.h"
#include "gui/thermo/IndexRows.h"
#include "gui/thermo/SkewTChart.h"
#include "tests/common/TestEnv.h"
#include "tests/thermoui/ThermoFixtures.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <functional>

using thermoui::SkewTChart;

class TestSkewT : public QObject {
  Q_OBJECT

 private slots:
  void isothermsAt45Degrees_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("window") << QSize(900, 700);
    QTest::newRow("tall") << QSize(500, 900);
    QTest::newRow("wide") << QSize(1400, 450);
  }
  void isothermsAt45Degrees() {
    QFETCH(QSize, size);
    SkewTChart chart;
    chart.resize(size);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    for (double t : {-30.0, 0.0, 20.0}) {
      const QPointF low = chart.pixelOf(1000, t), high = chart.pixelOf(300, t);
      // up and to the right by the same number of pixels
      QVERIFY2(std::abs((high.x() - low.x()) - (low.y() - high.y())) < 0.5,
               qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(low.x()).arg(low.y()).arg(high.x()).arg(high.y())));
      QVERIFY(high.x() > low.x());
    }
    // the unzoomed view: 1050 hPa at the lower edge, 100 hPa at the upper, −40 to 50 °C below
    const QRect r = chart.axisRect()->rect();
    QVERIFY(std::abs(chart.pixelOf(1050, -40).y() - r.bottom()) <= 1.5);
    QVERIFY(std::abs(chart.pixelOf(100, 0).y() - r.top()) <= 1.5);
    QVERIFY(std::abs(chart.pixelOf(1050, -40).x() - r.left()) <= 1.5);
    QVERIFY(std::abs(chart.pixelOf(1050, 50).x() - r.right()) <= 1.5);
  }

  void pixelsAndValuesBothWays_data() {
    QTest::addColumn<double>("pressure");
    QTest::addColumn<double>("temperature");
    QTest::newRow("surface") << 1000.0 << 25.0;
    QTest::newRow("850") << 850.0 << 10.0;
    QTest::newRow("tropopause") << 200.0 << -55.0;
  }
  void pixelsAndValuesBothWays() {
    QFETCH(double, pressure);
    QFETCH(double, temperature);
    SkewTChart chart;
    chart.resize(900, 700);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const QPointF at = chart.pixelOf(pressure, temperature);
    QVERIFY(std::abs(chart.pressureAt(at) - pressure) < 1e-6 * pressure);
    QVERIFY(std::abs(chart.temperatureAt(at) - temperature) < 1e-6);
  }

  // A zoom shows the dragged rectangle: its corners become the plot area's corners, and the
  // isotherm labels below are the temperatures where the isotherms meet the new lower edge.
  void zoomShowsTheRectangle() {
    SkewTChart chart;
    chart.resize(900, 700);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const QRect drag(QPoint(300, 150), QPoint(600, 400));
    const double pTop = chart.pressureAt(drag.topLeft()), pBottom = chart.pressureAt(drag.bottomLeft());
    const double tTopLeft = chart.temperatureAt(drag.topLeft());
    const double tBottomRight = chart.temperatureAt(drag.bottomRight());
    const double skew = chart.skew();
    chart.ZoomToRect(drag);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    QCOMPARE(chart.skew(), skew);
    const QRect r = chart.axisRect()->rect();
    QVERIFY(std::abs(chart.pixelOf(pTop, tTopLeft).x() - r.left()) < 1.5);
    QVERIFY(std::abs(chart.pixelOf(pTop, tTopLeft).y() - r.top()) < 1.5);
    QVERIFY(std::abs(chart.pixelOf(pBottom, tBottomRight).x() - r.right()) < 1.5);
    QVERIFY(std::abs(chart.pixelOf(pBottom, tBottomRight).y() - r.bottom()) < 1.5);
    // every tick of the bottom axis stands where its isotherm crosses the lower edge
    const double bottom = chart.yAxis->range().upper;
    const QVector<double> ticks = chart.xAxis->tickVector();
    const QVector<QString> labels = chart.xAxis->tickVectorLabels();
    QVERIFY(ticks.size() >= 2);
    for (int i = 0; i < ticks.size(); ++i) {
      const double t = QString(labels[i]).replace(QChar(0x2212), QLatin1Char('-')).toDouble();
      QVERIFY2(std::abs(chart.xAxis->coordToPixel(ticks[i]) - chart.pixelOf(bottom, t).x()) < 0.5,
               qPrintable(labels[i]));
    }
    chart.UndoZoom();
    chart.replot(QCustomPlot::rpImmediateRefresh);
    QCOMPARE(chart.yAxis->range().upper, thermoui::BottomPressureHpa);
  }

  // A warm, moist ground under a steep lapse rate: the parcel rises freely, so the diagram has
  // its path, both energies shaded between the parcel and the air, and LCL, LFC and EL in order.
  void convectiveAscent() {
    const thermo::AscentThermodynamics t =
        thermo::ascentThermodynamics(fixtures::convectiveLevels(), QString(), {}, std::nullopt);
    QVERIFY(t.indices.surfaceBased.capeJKg && *t.indices.surfaceBased.capeJKg > 500);
    SkewTChart chart;
    chart.resize(900, 700);
    chart.setPrimary(t);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const thermoui::DiagramAscent* a = chart.primary();
    QVERIFY(a);
    QVERIFY(a->parcel.lnPressure.size() > 20);
    QCOMPARE(int(a->cape.size()), 1);
    QVERIFY(a->cape.front().lnPressure.size() > 10);
    QStringList marks;
    double last = 1e9;
    for (const auto& m : a->marks) {
      marks << m.text;
      QVERIFY(std::exp(m.lnPressure) < last);  // each higher than the one before
      last = std::exp(m.lnPressure);
    }
    QCOMPARE(marks, QStringList({"LCL", "LFC", "EL"}));
    // the source is shown, an estimate here
    QVERIFY(thermoui::surfaceText(t.surface).contains(QStringLiteral("(оценка)")));
    // the CAPE area holds parcel temperatures at or above the air's at each of its pressures
    const QImage picture = chart.toPixmap(900, 700).toImage();
    QVERIFY(picture.save(TestOutputDir() + QStringLiteral("/skewt-convective.png")));
    // the area is painted: the pixel between parcel and air at 500 hPa is reddish
    const thermo::ParcelAscent ascent(*thermo::surfaceParcel(t.profile), t.profile.pressureHpa.back());
    const auto air = thermo::interpolateAtPressure(t.profile, 500);
    QVERIFY(air);
    const double middle = (ascent.temperatureC(500) + air->temperatureC) / 2;
    QVERIFY(ascent.temperatureC(500) > air->temperatureC + 2);
    const QColor c = picture.pixelColor(chart.pixelOf(500, middle).toPoint());
    QVERIFY2(c.red() > c.blue() + 20, qPrintable(c.name()));
  }

  // The secondary as points in the primary's colours, over the primary's diagram; its surface
  // pressure named beside the primary's.
  void secondaryOverPrimary() {
    std::vector<tEdtLevel> colder = fixtures::convectiveLevels(400);
    for (tEdtLevel& l : colder) l.T -= 6;
    const thermo::AscentThermodynamics primary =
        thermo::ascentThermodynamics(fixtures::convectiveLevels(), QString(), {}, std::nullopt);
    const thermo::AscentThermodynamics secondary = thermo::ascentThermodynamics(colder, QString(), {}, 1001.5);
    SkewTChart chart;
    chart.resize(900, 700);
    chart.setPrimary(primary);
    chart.setSecondary(secondary);
    const QImage picture = chart.toPixmap(900, 700).toImage();
    QVERIFY(picture.save(TestOutputDir() + QStringLiteral("/skewt-secondary.png")));
    QCOMPARE(int(chart.ascentPoints().size()), 2);
    // a secondary level away from the primary's curve is a red pixel
    const thermo::Profile& p = secondary.profile;
    int red = 0;
    for (size_t i = 0; i < p.size(); i += 10) {
      const QPointF exact = chart.pixelOf(p.pressureHpa[i], p.temperatureC[i]);
      const QPoint at(int(std::floor(exact.x())), int(std::floor(exact.y())));  // the pixel the point fills
      if (picture.pixelColor(at) == QColor(Qt::red)) ++red;
    }
    QVERIFY2(red > int(p.size() / 10) * 3 / 4, qPrintable(QString::number(red)));
    chart.clearSecondary();
    QVERIFY(chart.ascentPoints().empty());
  }

  // Every barb stays inside the plot area's width whatever the wind's direction (an easterly's
  // staff points to the right, towards the edge).
  void barbsInsideThePlot_data() {
    QTest::addColumn<float>("direction");
    for (int d = 0; d < 360; d += 45) QTest::addRow("from %d°", d) << float(d);
  }
  void barbsInsideThePlot() {
    QFETCH(float, direction);
    std::vector<tEdtLevel> levels = fixtures::convectiveLevels();
    for (tEdtLevel& l : levels) {
      l.WindDir = direction == 0 ? 360 : direction;  // 0 would be no wind
      l.WindSpeed = 31;                              // a pennant, a barb and a half barb
    }
    SkewTChart chart;
    chart.resize(900, 700);
    chart.setPrimary(thermo::ascentThermodynamics(levels, QString(), {}, std::nullopt));
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const thermoui::DiagramWind wind = chart.windDrawing();
    QVERIFY(wind.barbLines.size() > 20 && !wind.pennants.isEmpty());
    const QRect plot = chart.axisRect()->rect();
    const auto inside = [&](double x) { return x >= plot.left() - 0.5 && x <= plot.right() + 0.5; };
    for (const QLineF& line : wind.barbLines)
      QVERIFY2(inside(line.x1()) && inside(line.x2()),
               qPrintable(QStringLiteral("%1,%2 %3,%4").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2())));
    QVERIFY(inside(wind.pennants.boundingRect().left()) && inside(wind.pennants.boundingRect().right()));
    // the hodograph stands clear of the barbs
    QVERIFY(wind.hodograph);
    for (const QLineF& line : wind.barbLines) QVERIFY(!wind.box.contains(line.p1()) && !wind.box.contains(line.p2()));
  }

  // The hodograph and the caption cover no part of the ascent: every level's temperature and
  // dew point is a pixel of its own colour on the picture, also where a dry upper troposphere's
  // dew point runs far to the left, a winter's ground is cold, or a stratosphere warm enough
  // to reach the upper right corner (over no dew point) moves them to the left.
  void curvesNotCovered_data() {
    QTest::addColumn<int>("ascent");
    QTest::addColumn<QSize>("size");
    QTest::newRow("winter, window") << 0 << QSize(900, 700);
    QTest::newRow("winter, tall") << 0 << QSize(500, 900);
    QTest::newRow("winter, wide") << 0 << QSize(1400, 450);
    QTest::newRow("summer, window") << 1 << QSize(900, 700);
    QTest::newRow("warm stratosphere, window") << 2 << QSize(900, 700);
    QTest::newRow("warm stratosphere, report") << 2 << QSize(680, 620);
  }
  void curvesNotCovered() {
    QFETCH(int, ascent);
    QFETCH(QSize, size);
    std::vector<tEdtLevel> levels = ascent == 1 ? fixtures::convectiveLevels() : fixtures::winterLevels();
    if (ascent == 2)
      for (tEdtLevel& l : levels)
        if (l.H > 9000) {
          l.T = float(-60 + 4 * (l.H - 9000) / 1000);
          l.U = 0;  // no humidity measured up there
        }
    const thermo::AscentThermodynamics t = thermo::ascentThermodynamics(levels, QString(), {}, std::nullopt);
    SkewTChart chart;
    chart.resize(size);
    chart.setPrimary(t);
    const QImage picture = chart.toPixmap(size.width(), size.height()).toImage();
    if (ascent != 1 && size == QSize(900, 700))
      QVERIFY(picture.save(TestOutputDir() + QLatin1String(ascent == 0 ? "/skewt-winter.png" : "/skewt-warm-aloft.png")));
    QVERIFY(chart.windDrawing().hodograph);
    const QRect plot = chart.axisRect()->rect().adjusted(3, 3, -3, -3);
    const double barbsLeft = chart.windDrawing().barbLines.isEmpty() ? plot.right() : plot.right() - 64;
    std::vector<QPointF> marks;
    for (const auto& m : chart.primary()->marks) marks.push_back(chart.pixelOf(std::exp(m.lnPressure), m.temperatureC));
    const auto clear = [&](const QPointF& at, const QPointF& other) {
      if (!plot.contains(at.toPoint()) || at.x() > barbsLeft) return false;
      if (QLineF(at, other).length() < 5) return false;  // where the curves meet
      for (const QPointF& m : marks)
        if (std::abs(at.y() - m.y()) < 12 && at.x() > m.x() - 12 && at.x() < m.x() + 45) return false;  // a mark's name
      return true;
    };
    // The curve's own colour at the point or a pixel beside it (the lines are antialiased): a red
    // or green under the hodograph's or the caption's white is pale everywhere.
    const auto seen = [&](const QPointF& at, const std::function<bool(const QColor&)>& colour) {
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (colour(picture.pixelColor(int(std::floor(at.x())) + dx, int(std::floor(at.y())) + dy))) return true;
      return false;
    };
    const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto green = [](const QColor& c) { return c.green() > 100 && c.red() < 50 && c.blue() < 50; };
    const thermo::Profile& p = t.profile;
    int checked = 0;
    for (size_t i = 0; i < p.size(); i += 4) {
      const QPointF temperature = chart.pixelOf(p.pressureHpa[i], p.temperatureC[i]);
      const QPointF dewPoint = chart.pixelOf(p.pressureHpa[i], p.dewPointC[i]);
      if (clear(temperature, dewPoint)) {
        QVERIFY2(seen(temperature, red), qPrintable(QStringLiteral("T at %1 hPa").arg(p.pressureHpa[i])));
        ++checked;
      }
      if (clear(dewPoint, temperature)) {
        QVERIFY2(seen(dewPoint, green), qPrintable(QStringLiteral("Td at %1 hPa").arg(p.pressureHpa[i])));
        ++checked;
      }
    }
    QVERIFY2(checked > int(p.size() / 8), qPrintable(QString::number(checked)));
  }

  // Where the levels carry their own pressure, the pressure computed from the protocol's surface
  // pressure is shown beside it: in the readout at the cursor's level, and with the surface
  // pressure on the page "Анализ".
  void protocolCheckBesideTheLevelsPressure() {
    std::vector<tEdtLevel> records = fixtures::convectiveLevels();
    const thermo::AscentThermodynamics at990 = thermo::ascentThermodynamics(records, QString(), {}, 990.0);
    for (size_t i = 0; i < records.size(); ++i) records[i].Spare4 = float(at990.levelPressuresHpa[i]);
    thermo::ThermoSettings settings;
    settings.levelPressures = true;
    const thermo::AscentThermodynamics t =
        thermo::ascentThermodynamics(records, QStringLiteral("P0 = 1000 гПа"), settings, std::nullopt);
    QCOMPARE(t.surface.source, thermo::PressureSource::Levels);
    QCOMPARE(t.checkPressuresHpa.size(), records.size());
    SkewTChart chart;
    chart.resize(900, 700);
    chart.setPrimary(t);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const QRegularExpression check(QStringLiteral("по протоколу ([0-9  ]+[.,][0-9]) гПа"));
    for (size_t level : {size_t(1), size_t(100), size_t(333), size_t(500)}) {
      const QString text = chart.readoutText(chart.pixelOf(t.levelPressuresHpa[level], records[level].T));
      const QRegularExpressionMatch m = check.match(text);
      QVERIFY2(m.hasMatch(), qPrintable(text));
      const double shown = m.captured(1).remove(QChar(' ')).remove(QChar(0xA0)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
      QVERIFY2(std::abs(shown - t.checkPressuresHpa[level]) < 0.06,
               qPrintable(QStringLiteral("%1 against %2").arg(text).arg(t.checkPressuresHpa[level])));
      // the computed pressure lies above the levels' own by about the 10 hPa of the two surfaces
      QVERIFY(t.checkPressuresHpa[level] > t.levelPressuresHpa[level]);
    }
    const QList<thermoui::IndexRow> rows = thermoui::indexRows(t);
    QVERIFY2(rows.front().value.startsWith(thermoui::surfaceValueText(t.surface)) &&
                 rows.front().value.contains(QStringLiteral("по протоколу ")),
             qPrintable(rows.front().value));
    // without the levels' own pressure there is no check
    const thermo::AscentThermodynamics plain =
        thermo::ascentThermodynamics(records, QStringLiteral("P0 = 1000 гПа"), {}, std::nullopt);
    chart.setPrimary(plain);
    QVERIFY(!chart.readoutText(chart.pixelOf(700, 0)).contains(QStringLiteral("по протоколу")));
    QVERIFY(!thermoui::indexRows(plain).front().value.contains(QStringLiteral("по протоколу")));
  }

  void readout() {
    const thermo::AscentThermodynamics t =
        thermo::ascentThermodynamics(fixtures::convectiveLevels(), QString(), {}, std::nullopt);
    SkewTChart chart;
    chart.resize(900, 700);
    chart.setPrimary(t);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const QString text = chart.readoutText(chart.pixelOf(850, 0));
    QVERIFY2(text.startsWith(QStringLiteral("p 850,0 гПа")) || text.startsWith(QStringLiteral("p 850.0 гПа")),
             qPrintable(text));
    for (const char* part : {"H ", "T ", "Td ", "θ ", "θe ", "r "}) QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    // above the ascent: the cursor's own pressure and temperature
    const thermo::AscentThermodynamics low =
        thermo::ascentThermodynamics(fixtures::convectiveLevels(200), QString(), {}, std::nullopt);
    chart.setPrimary(low);
    const QString above = chart.readoutText(chart.pixelOf(low.profile.pressureHpa.back() * 0.8, -45));
    QVERIFY2(above.contains(QStringLiteral("T −45,0 °C")) || above.contains(QStringLiteral("T −45.0 °C")),
             qPrintable(above));
    // outside the plot area: nothing
    QVERIFY(chart.readoutText(QPointF(-5, -5)).isEmpty());
  }
};

QTEST_MAIN(TestSkewT)
#include "tst_skewt.moc"
