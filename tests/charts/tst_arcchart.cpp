// SPDX-License-Identifier: GPL-3.0-or-later
// The six charts and their series: what the plotting routines put into the series,
// the lapse-rate guide, the marks switch, clearing, and the mouse gestures.

#include "gui/charts/arcchart.h"
#include "core/data/arcdata.h"
#include "gui/charts/Chart.h"
#include "gui/follow/FollowCharts.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>
#include <cstring>

Q_DECLARE_METATYPE(ChartSeries*)

namespace {

// A level whose values follow its index, so every point can be predicted.
tEdtLevel Level(int i, uint16_t flags = 0) {
  tEdtLevel L{};
  L.Time = float(10 * i);
  L.T = float(20 - 0.5 * i);
  L.U = float(90 - 0.25 * i);
  L.H = float(100 * i + 3);
  L.WindDir = float(180 + i);
  L.WindSpeed = float(2 + 0.1 * i);
  L.X = float(40 * i);
  L.Y = float(-25 * i);
  L.Z = float(95 * i + 0.7 * i * i);  // a rate that changes, so the reference level matters
  L.Flags = flags;
  return L;
}

void FillLevels(tBaseArray& array, int n, const QList<int>& tempHum = {}, const QList<int>& wind = {}) {
  for (int i = 0; i < n; ++i) {
    uint16_t flags = 0;
    if (tempHum.contains(i)) flags |= efTempHum;
    if (wind.contains(i)) flags |= efWind;
    const tEdtLevel L = Level(i, flags);
    array.AppendItem(&L);
  }
}

tTlmRecord Tlm(int i) {
  tTlmRecord r{};
  r.Time = float(4 * i);
  r.Period1 = float(1000 + i);
  r.Period2 = float(2000 + i);
  r.Period3 = float(3000 + i);
  r.Period4 = float(4000 + i);
  return r;
}

tCrdRecord Crd(int i) {
  tCrdRecord r{};
  r.Time = float(i);
  r.Distance = float(10 + i);
  r.Angle1 = float(5 + 0.5 * i);
  r.Angle2 = float(8 + 0.25 * i);
  return r;
}

int B() { return QCPAxis::atBottom; }
int L() { return QCPAxis::atLeft; }
int T() { return QCPAxis::atTop; }
int R() { return QCPAxis::atRight; }

QList<ChartSeries*> PrimarySeries(const ChartSet& charts) {
  return {charts.srTemp, charts.srTempPts, charts.srHumPts, charts.srHum, charts.srWindDir, charts.srWindSpeed, charts.srWindSpeedPts, charts.srWindDirPts, charts.srZ, charts.srVa, charts.srXY, charts.srXYMarks};
}
QList<ChartSeries*> SecondarySeries(const ChartSet& charts) { return {charts.srTempSec, charts.srHumSec, charts.srWindDirSec, charts.srWindSpeedSec, charts.srZSec, charts.srVaSec, charts.srXYSec}; }
QList<ChartSeries*> RawSeries(const ChartSet& charts) { return {charts.srTlm1, charts.srTlm2, charts.srTlm3, charts.srTlm4, charts.srCrdDist, charts.srCrdAngle2, charts.srCrdAngle1}; }

int TotalPoints(const QList<ChartSeries*>& list) {
  int n = 0;
  for (ChartSeries* s : list) n += s->Count();
  return n;
}

// The widget pixel of point i of a series.
QPoint PixelOf(ChartSeries* s, int i) {
  const QPointF p = s->coordsToPixels(s->XValue(i), s->YValue(i));
  return p.toPoint();
}

}  // namespace

// The six charts on the pages of a tab widget, the first page on view: the
// others are behind it, as in the window.
struct TabbedCharts {
  QTabWidget Tabs;
  ChartSet Set;
  TabbedCharts() {
    Chart* made[6];
    for (int id = 0; id < 6; ++id) {
      made[id] = CreateChart(ChartId(id), nullptr);
      Tabs.addTab(made[id], QString::number(id));
    }
    Set.CreateSeries(made[0], made[1], made[2], made[3], made[4], made[5]);
  }
  ~TabbedCharts() { Set.FreeSeries(); }
  bool Show() {
    Tabs.resize(640, 480);
    Tabs.show();
    const bool exposed = QTest::qWaitForWindowExposed(&Tabs);
    QApplication::processEvents();
    return exposed;
  }
};

class TestArcChart : public QObject {
  Q_OBJECT

  ArchiveState state;
  ChartSet charts;
  Chart* Charts[6] = {};

 private slots:
  void initTestCase() {
    for (int id = 0; id < 6; ++id) {
      Charts[id] = CreateChart(ChartId(id), nullptr);
      Charts[id]->resize(640, 480);
      Charts[id]->show();
    }
    charts.CreateSeries(Charts[0], Charts[1], Charts[2], Charts[3], Charts[4], Charts[5]);
    for (Chart* c : Charts) QVERIFY(QTest::qWaitForWindowExposed(c));
  }

  void init() {
    charts.SetXYMarksVisible(true);
    charts.ClearSecondaryCharts();
    charts.ClearLevelCharts();
    state.PrimaryLastWind = state.SecondaryLastWind = -1;
  }

  void cleanupTestCase() {
    charts.FreeSeries();
    QVERIFY(charts.srTemp == nullptr && charts.srTlm4 == nullptr && charts.TropHelper == nullptr);
    charts.FreeSeries();  // a second call finds nothing to free
    for (Chart* c : Charts) {
      QCOMPARE(c->plottableCount(), 0);
      QCOMPARE(c->itemCount(), 0);
      delete c;
    }
  }

  // The drawing order on each chart: the order the series were added in, the
  // secondary ascent last so that it shows above the primary.
  void seriesStartEmptyInDrawingOrder_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<QList<QString>>("order");
    QTest::addColumn<QList<QString>>("analysis");  // the series of the analysis layer, drawn above
    QTest::newRow("temp") << 0
                          << QList<QString>{"srLapse", "srTemp", "srTempPts", "srHum", "srHumPts", "srTempSec", "srHumSec"}
                          << QList<QString>{"srDewPoint", "srDewPointSec"};
    QTest::newRow("wind") << 1
                          << QList<QString>{"srWindDir", "srWindDirPts", "srWindSpeed", "srWindSpeedPts", "srWindDirSec",
                                            "srWindSpeedSec"}
                          << QList<QString>{};
    QTest::newRow("xy") << 2 << QList<QString>{"srXY", "srXYMarks", "srXYSec"} << QList<QString>{};
    QTest::newRow("z") << 3 << QList<QString>{"srZ", "srVa", "srZSec", "srVaSec"} << QList<QString>{};
    QTest::newRow("tlm") << 4 << QList<QString>{"srTlm1", "srTlm2", "srTlm3", "srTlm4"} << QList<QString>{};
    QTest::newRow("crd") << 5 << QList<QString>{"srCrdDist", "srCrdAngle2", "srCrdAngle1"} << QList<QString>{};
  }
  void seriesStartEmptyInDrawingOrder() {
    QFETCH(int, chart);
    QFETCH(QList<QString>, order);
    QFETCH(QList<QString>, analysis);
    for (ChartSeries* s : PrimarySeries(charts) + SecondarySeries(charts) + RawSeries(charts)) QCOMPARE(s->Count(), 0);
    QCOMPARE(charts.srLapse->Count(), 0);
    Chart* c = charts.all().at(chart);
    QCOMPARE(c, Charts[chart]);
    QList<QString> drawn;
    for (QCPLayerable* l : c->layer(QStringLiteral("series"))->children()) drawn << l->objectName();
    QCOMPARE(drawn, order);
    QList<QString> analysed;
    for (QCPLayerable* l : c->layer(QStringLiteral("analysis"))->children())
      if (qobject_cast<QCPAbstractPlottable*>(l)) analysed << l->objectName();
    QCOMPARE(analysed, analysis);
    QVERIFY(c->layer(QStringLiteral("analysis"))->index() > c->layer(QStringLiteral("series"))->index());
    // no series outside the two layers
    QCOMPARE(c->plottableCount(), int(order.size() + analysis.size()));
    QCOMPARE(charts.ChrtTemp->plottableCount() + charts.ChrtWind->plottableCount() + charts.ChrtXY->plottableCount() +
                 charts.ChrtZ->plottableCount() + charts.ChrtTLM->plottableCount() + charts.ChrtCRD->plottableCount(),
             27 + 2);
  }

  // Kind, axes, colour and symbol size of each series, as the charts draw them.
  void seriesLooks_data() {
    QTest::addColumn<ChartSeries*>("series");
    QTest::addColumn<int>("chart");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("symbol");  // 0: a line without symbols; n: a point series of size n
    QTest::addColumn<QColor>("colour");
    const QColor red(0xFF, 0, 0), green(0, 0x80, 0), blue(0, 0, 0xFF), navy(0, 0, 0x80), maroon(0x80, 0, 0),
        olive(0x80, 0x80, 0);
    const int b = B(), l = L(), t = T(), r = R();
    QTest::newRow("srTemp") << charts.srTemp << 0 << b << l << 0 << red;
    QTest::newRow("srTempPts") << charts.srTempPts << 0 << b << l << 2 << red;
    QTest::newRow("srHum") << charts.srHum << 0 << t << l << 0 << green;
    QTest::newRow("srHumPts") << charts.srHumPts << 0 << t << l << 2 << green;
    QTest::newRow("srTempSec") << charts.srTempSec << 0 << b << l << 1 << red;
    QTest::newRow("srHumSec") << charts.srHumSec << 0 << t << l << 1 << green;
    QTest::newRow("srWindDir") << charts.srWindDir << 1 << t << l << 0 << navy;
    QTest::newRow("srWindDirPts") << charts.srWindDirPts << 1 << t << l << 2 << navy;
    QTest::newRow("srWindSpeed") << charts.srWindSpeed << 1 << b << l << 0 << blue;
    QTest::newRow("srWindSpeedPts") << charts.srWindSpeedPts << 1 << b << l << 2 << blue;
    QTest::newRow("srWindDirSec") << charts.srWindDirSec << 1 << t << l << 1 << navy;
    QTest::newRow("srWindSpeedSec") << charts.srWindSpeedSec << 1 << b << l << 1 << blue;
    QTest::newRow("srXY") << charts.srXY << 2 << b << l << 0 << blue;
    QTest::newRow("srXYSec") << charts.srXYSec << 2 << b << l << 1 << blue;
    QTest::newRow("srZ") << charts.srZ << 3 << b << l << 0 << navy;
    QTest::newRow("srVa") << charts.srVa << 3 << b << r << 0 << blue;
    QTest::newRow("srZSec") << charts.srZSec << 3 << b << l << 1 << navy;
    QTest::newRow("srVaSec") << charts.srVaSec << 3 << b << r << 1 << blue;
    QTest::newRow("srTlm1") << charts.srTlm1 << 4 << b << l << 1 << maroon;
    QTest::newRow("srTlm2") << charts.srTlm2 << 4 << b << l << 1 << red;
    QTest::newRow("srTlm3") << charts.srTlm3 << 4 << b << l << 1 << green;
    QTest::newRow("srTlm4") << charts.srTlm4 << 4 << b << l << 1 << olive;
    QTest::newRow("srCrdDist") << charts.srCrdDist << 5 << b << l << 1 << navy;
    QTest::newRow("srCrdAngle2") << charts.srCrdAngle2 << 5 << b << r << 1 << blue;
    QTest::newRow("srCrdAngle1") << charts.srCrdAngle1 << 5 << b << r << 1 << green;
  }
  void seriesLooks() {
    QFETCH(ChartSeries*, series);
    QFETCH(int, chart);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(int, symbol);
    QFETCH(QColor, colour);
    QVERIFY(series);
    QCOMPARE(series->parentPlot(), static_cast<QCustomPlot*>(Charts[chart]));
    QCOMPARE(int(series->keyAxis()->axisType()), horizontal);
    QCOMPARE(int(series->valueAxis()->axisType()), vertical);
    QVERIFY(series->name().isEmpty());
    QVERIFY(!Charts[chart]->legend->hasItemWithPlottable(series));
    const QCPScatterStyle style = series->scatterStyle();
    if (symbol == 0) {
      QCOMPARE(series->lineStyle(), QCPCurve::lsLine);
      QCOMPARE(style.shape(), QCPScatterStyle::ssNone);
      QCOMPARE(series->pen().color(), colour);
    } else {
      QCOMPARE(series->lineStyle(), QCPCurve::lsNone);
      QVERIFY(style.shape() != QCPScatterStyle::ssNone);
      QCOMPARE(style.pen().style(), Qt::NoPen);  // no outline
      QCOMPARE(style.brush().color(), colour);
      QCOMPARE(style.size(), 2.0 * symbol);
    }
  }

  void chartLooks_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("line");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("grid");  // invalid: the common grey
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("width");
    const QColor red(0xFF, 0, 0), green(0, 0x80, 0), blue(0, 0, 0xFF), navy(0, 0, 0x80), black(0, 0, 0);
    const int B = QCPAxis::atBottom, L = QCPAxis::atLeft, T = QCPAxis::atTop, R = QCPAxis::atRight;
    QTest::newRow("temp bottom") << 0 << B << "T, °C" << red << red << QColor(0xFF, 0x80, 0x80) << false << 2;
    QTest::newRow("temp left") << 0 << L << "H/1000, гпм" << black << black << QColor() << false << 1;
    QTest::newRow("temp top") << 0 << T << "U, %" << green << green << QColor(0x80, 0xFF, 0x80) << false << 2;
    QTest::newRow("wind bottom") << 1 << B << "f, м/с" << blue << blue << QColor(0x00, 0x80, 0xFF) << true << 2;
    QTest::newRow("wind left") << 1 << L << "H/1000, гпм" << black << black << QColor() << false << 1;
    QTest::newRow("wind top") << 1 << T << "D, °" << navy << navy << QColor(0x00, 0x40, 0x80) << true << 2;
    QTest::newRow("xy bottom") << 2 << B << "X, км" << blue << blue << QColor() << true << 2;
    QTest::newRow("xy left") << 2 << L << "Y, км" << navy << navy << QColor() << false << 2;
    QTest::newRow("z bottom") << 3 << B << "Время, с" << black << black << QColor() << true << 1;
    QTest::newRow("z left") << 3 << L << "Z/1000, м" << navy << navy << QColor(0x00, 0x40, 0x80) << false << 2;
    QTest::newRow("z right") << 3 << R << "Va, м/с" << blue << blue << QColor(0x00, 0x80, 0xFF) << false << 2;
    QTest::newRow("tlm bottom") << 4 << B << "Время, с" << black << black << QColor() << false << 1;
    QTest::newRow("tlm left") << 4 << L << "Период, мкс" << red << black << QColor() << false << 2;
    QTest::newRow("crd bottom") << 5 << B << "Время, с" << black << black << QColor() << true << 1;
    QTest::newRow("crd left") << 5 << L << "D, дам" << navy << navy << QColor(0x00, 0x00, 0xA0) << false << 2;
    QTest::newRow("crd right") << 5 << R << "A(E), мду" << blue << blue << QColor(0x00, 0x80, 0xFF) << false << 2;
  }
  void chartLooks() {
    QFETCH(int, chart);
    QFETCH(int, axis);
    QFETCH(QColor, grid);
    QFETCH(bool, bold);
    QFETCH(int, width);
    const QCPAxis* a = Charts[chart]->axisRect()->axis(QCPAxis::AxisType(axis));
    QVERIFY(a->visible());
    QTEST(a->label(), "title");
    QTEST(a->basePen().color(), "line");
    QTEST(a->tickPen().color(), "line");
    QTEST(a->tickLabelColor(), "text");
    QTEST(a->labelColor(), "text");
    QCOMPARE(a->labelFont().bold(), bold);
    QCOMPARE(a->basePen().width(), width);
    if (grid.isValid()) QCOMPARE(a->grid()->pen().color(), grid);
    QVERIFY(a->grid()->visible());
    QCOMPARE(QFontInfo(a->labelFont()).family(), QStringLiteral("DejaVu Sans"));  // has Cyrillic
    // hidden: the axes the chart does not list
    const QList<QList<int>> shown{{B(), L(), T()}, {B(), L(), T()}, {B(), L()}, {B(), L(), R()}, {B(), L()}, {B(), L(), R()}};
    for (QCPAxis* other : Charts[chart]->axisRect()->axes())
      QCOMPARE(other->visible(), shown[chart].contains(int(other->axisType())));
  }

  void chartHintsAndBackgrounds_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QColor>("bottom");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<bool>("whitePlot");
    const QColor g(0xD0, 0xFF, 0xD0), p(0xFF, 0xDF, 0xDF), b(0xE0, 0xEE, 0xF1), w(Qt::white);
    QTest::newRow("temp") << 0 << "Обработанные температура и влажность" << g << p << true;
    QTest::newRow("wind") << 1 << "Направление и скорость ветра" << b << w << false;
    QTest::newRow("xy") << 2 << "Горизонтальная траектория полета щара" << b << w << false;
    QTest::newRow("z") << 3 << "Высота и скорость подъема" << b << w << false;
    QTest::newRow("tlm") << 4 << "Периоды телеметрии" << g << p << false;
    QTest::newRow("crd") << 5 << "Угловые координаты" << b << w << false;
  }
  void chartHintsAndBackgrounds() {
    QFETCH(int, chart);
    QFETCH(bool, whitePlot);
    Chart* c = Charts[chart];
    QTEST(c->toolTip(), "hint");
    QVERIFY(!c->legend->visible());
    QCOMPARE(c->plotLayout()->margins(), QMargins(0, 0, 0, 0));
    const QGradient* gradient = c->BackgroundBrush().gradient();
    QVERIFY(gradient && gradient->stops().size() == 2);
    QTEST(gradient->stops().first().second, "bottom");
    QTEST(gradient->stops().last().second, "top");
    const auto* linear = static_cast<const QLinearGradient*>(gradient);
    QVERIFY(linear->start().y() > linear->finalStop().y());  // from the bottom up
    QCOMPARE(c->axisRect()->backgroundBrush().style() == Qt::SolidPattern, whitePlot);
  }

  // The component's own dialogs (the print preview of the output) speak Russian.
  void componentTextsInRussian() {
    const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
    if (!QFileInfo::exists(qm)) QSKIP("Qt's Russian translations are not installed");
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"), QStringLiteral("Просмотр печати"));
  }

  // ---------------------------------------------------------------- levels

  void plotLevelsCounts_data() {
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("lastWind");
    QTest::addColumn<QList<int>>("tempHumFlags");
    QTest::addColumn<QList<int>>("windFlags");
    QTest::addColumn<int>("tempPts");
    QTest::addColumn<int>("wind");
    QTest::addColumn<int>("windPts");
    QTest::addColumn<int>("va");
    QTest::addColumn<int>("marks");
    QTest::newRow("empty") << 0 << -1 << QList<int>{} << QList<int>{} << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("6 levels: no rate") << 6 << 5 << QList<int>{} << QList<int>{} << 0 << 6 << 0 << 0 << 0;
    QTest::newRow("7 levels: one rate") << 7 << 6 << QList<int>{} << QList<int>{} << 0 << 7 << 0 << 1 << 0;
    QTest::newRow("60 levels: no label") << 60 << 59 << QList<int>{} << QList<int>{} << 0 << 60 << 0 << 9 << 0;
    QTest::newRow("61 levels: one label") << 61 << 60 << QList<int>{} << QList<int>{} << 0 << 61 << 0 << 10 << 1;
    QTest::newRow("121 levels: two labels") << 121 << 120 << QList<int>{} << QList<int>{} << 0 << 121 << 0 << 20 << 2;
    QTest::newRow("no wind") << 20 << -1 << QList<int>{} << QList<int>{3} << 0 << 0 << 0 << 3 << 0;
    QTest::newRow("wind cut at 9") << 20 << 9 << QList<int>{0, 19} << QList<int>{9, 10, 15} << 2 << 10 << 1 << 3 << 0;
    QTest::newRow("wind to level 0") << 20 << 0 << QList<int>{5} << QList<int>{0} << 1 << 1 << 1 << 3 << 0;
  }
  void plotLevelsCounts() {
    QFETCH(int, levels);
    QFETCH(int, lastWind);
    QFETCH(QList<int>, tempHumFlags);
    QFETCH(QList<int>, windFlags);
    FillLevels(state.PrimaryLevels, levels, tempHumFlags, windFlags);
    state.PrimaryLastWind = lastWind;
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    QCOMPARE(state.PrimaryLevels.Count(), 0);
    QCOMPARE(charts.srTemp->Count(), levels);
    QCOMPARE(charts.srHum->Count(), levels);
    QCOMPARE(charts.srZ->Count(), levels);
    QCOMPARE(charts.srXY->Count(), levels);
    QTEST(charts.srTempPts->Count(), "tempPts");
    QTEST(charts.srHumPts->Count(), "tempPts");
    QTEST(charts.srWindDir->Count(), "wind");
    QTEST(charts.srWindSpeed->Count(), "wind");
    QTEST(charts.srWindDirPts->Count(), "windPts");
    QTEST(charts.srWindSpeedPts->Count(), "windPts");
    QTEST(charts.srVa->Count(), "va");
    QTEST(charts.srXYMarks->Count(), "marks");
    QTEST(int(charts.XYMarkLabels().size()), "marks");
    QCOMPARE(TotalPoints(SecondarySeries(charts)), 0);
  }

  void plotLevelsValues() {
    FillLevels(state.PrimaryLevels, 121, {7}, {8});
    state.PrimaryLastWind = 120;
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    // profiles in level order, heights and distances in thousands
    for (int i : {0, 1, 60, 120}) {
      const tEdtLevel L = Level(i);
      QCOMPARE(charts.srTemp->XValue(i), double(L.T));
      QCOMPARE(charts.srTemp->YValue(i), double(L.H) / 1000);
      QCOMPARE(charts.srHum->XValue(i), double(L.U));
      QCOMPARE(charts.srWindDir->XValue(i), double(L.WindDir));
      QCOMPARE(charts.srWindSpeed->XValue(i), double(L.WindSpeed));
      QCOMPARE(charts.srZ->XValue(i), double(L.Time));
      QCOMPARE(charts.srZ->YValue(i), double(L.Z) / 1000);
      QCOMPARE(charts.srXY->XValue(i), double(L.X) / 1000);
      QCOMPARE(charts.srXY->YValue(i), double(L.Y) / 1000);
    }
    QCOMPARE(charts.srTempPts->XValue(0), double(Level(7).T));
    QCOMPARE(charts.srHumPts->XValue(0), double(Level(7).U));
    QCOMPARE(charts.srWindDirPts->YValue(0), double(Level(8).H) / 1000);
    // ascent rate at every sixth level from 6, against the level six places earlier
    QCOMPARE(charts.srVa->Count(), 20);
    for (int k = 0; k < 20; ++k) {
      const int i = 6 * (k + 1);
      QCOMPARE(charts.srVa->XValue(k), double(Level(i).Time));
      QCOMPARE(charts.srVa->YValue(k), (double(Level(i).Z) - double(Level(i - 6).Z)) / 60);
    }
    // time labels at levels 60 and 120
    const QList<QCPItemText*> labels = charts.XYMarkLabels();
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels[0]->text(), QStringLiteral(" 600"));
    QCOMPARE(labels[1]->text(), QStringLiteral("1200"));
    QCOMPARE(charts.srXYMarks->XValue(1), double(Level(120).X) / 1000);
    QCOMPARE(labels[1]->position->coords(), QPointF(double(Level(120).X) / 1000, double(Level(120).Y) / 1000));
  }

  void zeroWindBeforeLastWindIsPlotted() {
    for (int i = 0; i < 5; ++i) {
      tEdtLevel L = Level(i);
      if (i == 2) L.WindDir = L.WindSpeed = 0;
      state.PrimaryLevels.AppendItem(&L);
    }
    state.PrimaryLastWind = 3;
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    QCOMPARE(charts.srWindDir->Count(), 4);
    QCOMPARE(charts.srWindDir->XValue(2), 0.0);
    QCOMPARE(charts.srWindSpeed->XValue(2), 0.0);
  }

  void secondaryOverlay() {
    FillLevels(state.SecondaryLevels, 13, {1, 2}, {1, 2});
    state.SecondaryLastWind = 4;
    charts.PlotSecondaryLevels(state.SecondaryLevels, state.SecondaryLastWind);
    QCOMPARE(state.SecondaryLevels.Count(), 0);
    QCOMPARE(charts.srTempSec->Count(), 13);
    QCOMPARE(charts.srHumSec->Count(), 13);
    QCOMPARE(charts.srWindDirSec->Count(), 5);
    QCOMPARE(charts.srWindSpeedSec->Count(), 5);
    QCOMPARE(charts.srZSec->Count(), 13);
    QCOMPARE(charts.srVaSec->Count(), 2);
    QCOMPARE(charts.srVaSec->YValue(1), (double(Level(12).Z) - double(Level(6).Z)) / 60);
    QCOMPARE(charts.srXYSec->Count(), 13);
    QCOMPARE(TotalPoints(PrimarySeries(charts)), 0);  // no marked points, no labels
    QCOMPARE(charts.ChrtXY->itemCount(), 0);
  }

  void clearingKeepsTheOtherAscent() {
    FillLevels(state.PrimaryLevels, 70);
    state.PrimaryLastWind = 69;
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    FillLevels(state.SecondaryLevels, 30);
    state.SecondaryLastWind = 29;
    charts.PlotSecondaryLevels(state.SecondaryLevels, state.SecondaryLastWind);
    for (int i = 0; i < 3; ++i) {
      const tTlmRecord t = Tlm(i);
      const tCrdRecord c = Crd(i);
      state.TlmRecords.AppendItem(&t);
      state.CrdRecords.AppendItem(&c);
    }
    charts.PlotRawData(state.TlmRecords, state.CrdRecords);
    charts.TropHelper->TempLineClick(charts.srTemp, 40, Qt::LeftButton, Qt::NoModifier, 0, 0);
    QCOMPARE(charts.srLapse->Count(), 2);
    const int primary = TotalPoints(PrimarySeries(charts));

    charts.ClearSecondaryCharts();
    QCOMPARE(TotalPoints(SecondarySeries(charts)), 0);
    QCOMPARE(TotalPoints(PrimarySeries(charts)), primary);
    QCOMPARE(TotalPoints(RawSeries(charts)), 14);
    QCOMPARE(charts.srLapse->Count(), 2);

    charts.PlotSecondaryLevels(state.SecondaryLevels, state.SecondaryLastWind);  // nothing left in the array: adds nothing
    FillLevels(state.SecondaryLevels, 30);
    charts.PlotSecondaryLevels(state.SecondaryLevels, state.SecondaryLastWind);
    charts.ClearLevelCharts();
    QCOMPARE(TotalPoints(PrimarySeries(charts)), 0);
    QCOMPARE(charts.srLapse->Count(), 0);
    QCOMPARE(charts.XYMarkLabels().size(), 0);
    QCOMPARE(charts.ChrtXY->itemCount(), 0);
    QCOMPARE(TotalPoints(RawSeries(charts)), 0);  // the raw charts go with the primary levels
    QCOMPARE(charts.srTempSec->Count(), 30);
    QCOMPARE(TotalPoints(SecondarySeries(charts)), 30 * 6 + 4);
  }

  // ---------------------------------------------------------------- raw data

  void plotRawData_data() {
    QTest::addColumn<int>("tlm");
    QTest::addColumn<int>("crd");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one record each: nothing") << 1 << 1;
    QTest::newRow("two records: one point") << 2 << 2;
    QTest::newRow("telemetry only") << 5 << 0;
    QTest::newRow("coordinates only") << 0 << 4;
  }
  void plotRawData() {
    QFETCH(int, tlm);
    QFETCH(int, crd);
    for (int i = 0; i < tlm; ++i) {
      const tTlmRecord r = Tlm(i);
      state.TlmRecords.AppendItem(&r);
    }
    for (int i = 0; i < crd; ++i) {
      const tCrdRecord r = Crd(i);
      state.CrdRecords.AppendItem(&r);
    }
    charts.PlotRawData(state.TlmRecords, state.CrdRecords);
    QCOMPARE(state.TlmRecords.Count(), 0);
    QCOMPARE(state.CrdRecords.Count(), 0);
    const int tlmPoints = std::max(0, tlm - 1), crdPoints = std::max(0, crd - 1);
    for (int k = 1; k <= 4; ++k) QCOMPARE(charts.srTlm[k]->Count(), tlmPoints);
    for (ChartSeries* s : {charts.srCrdDist, charts.srCrdAngle2, charts.srCrdAngle1}) QCOMPARE(s->Count(), crdPoints);
    if (tlmPoints > 0) {  // the first plotted point is record 1
      const tTlmRecord r = Tlm(1);
      QCOMPARE(charts.srTlm1->XValue(0), double(r.Time));
      QCOMPARE(charts.srTlm1->YValue(0), double(r.Period1));
      QCOMPARE(charts.srTlm2->YValue(0), double(r.Period2));
      QCOMPARE(charts.srTlm3->YValue(0), double(r.Period3));
      QCOMPARE(charts.srTlm4->YValue(0), double(r.Period4));
    }
    if (crdPoints > 0) {
      const tCrdRecord r = Crd(crd - 1);
      QCOMPARE(charts.srCrdDist->XValue(crdPoints - 1), double(r.Time));
      QCOMPARE(charts.srCrdDist->YValue(crdPoints - 1), double(r.Distance));
      QCOMPARE(charts.srCrdAngle2->YValue(crdPoints - 1), double(r.Angle2));
      QCOMPARE(charts.srCrdAngle1->YValue(crdPoints - 1), double(r.Angle1));
      QCOMPARE(charts.srCrdAngle1->valueAxis(), charts.ChrtCRD->yAxis2);
    }
    QCOMPARE(TotalPoints(PrimarySeries(charts)) + TotalPoints(SecondarySeries(charts)), 0);
    charts.ClearRawCharts();
    QCOMPARE(TotalPoints(RawSeries(charts)), 0);
  }

  // The level charts behind the page on view gather their points when first
  // needed, the very points the charts on view get at once.
  void levelChartsBehindThePageGatherTheSamePoints() {
    TabbedCharts tabbed;
    QVERIFY(tabbed.Show());
    ChartSet& hidden = tabbed.Set;

    const auto fill = [](tBaseArray& levels) {
      QList<int> tempHum, wind;
      for (int i = 0; i < 200; i += 7) tempHum << i;
      for (int i = 0; i < 150; i += 5) wind << i;
      FillLevels(levels, 200, tempHum, wind);
    };
    ArchiveState st;
    fill(st.PrimaryLevels);
    hidden.PlotLevels(st.PrimaryLevels, 150);
    fill(state.PrimaryLevels);
    charts.PlotLevels(state.PrimaryLevels, 150);  // the fixture's charts, all on view

    QVERIFY(!hidden.srTemp->Pending());
    for (ChartSeries* s : {hidden.srWindDir, hidden.srWindSpeedPts, hidden.srZ, hidden.srVa, hidden.srXY, hidden.srXYMarks})
      QVERIFY(s->Pending());
    const QList<QPair<ChartSeries*, ChartSeries*>> pairs{
        {hidden.srTemp, charts.srTemp},           {hidden.srTempPts, charts.srTempPts},
        {hidden.srHumPts, charts.srHumPts},       {hidden.srHum, charts.srHum},
        {hidden.srWindDir, charts.srWindDir},     {hidden.srWindSpeed, charts.srWindSpeed},
        {hidden.srWindDirPts, charts.srWindDirPts}, {hidden.srWindSpeedPts, charts.srWindSpeedPts},
        {hidden.srZ, charts.srZ},                 {hidden.srVa, charts.srVa},
        {hidden.srXY, charts.srXY},               {hidden.srXYMarks, charts.srXYMarks}};
    for (const auto& [late, atOnce] : pairs) {
      QCOMPARE(late->Count(), atOnce->Count());
      QVERIFY(atOnce->Count() > 0);
      for (int i = 0; i < late->Count(); ++i) {
        QCOMPARE(late->XValue(i), atOnce->XValue(i));
        QCOMPARE(late->YValue(i), atOnce->YValue(i));
      }
    }
    QCOMPARE(hidden.XYMarkLabels().size(), charts.XYMarkLabels().size());
    for (int k = 0; k < charts.XYMarkLabels().size(); ++k) {
      QCOMPARE(hidden.XYMarkLabels()[k]->text(), charts.XYMarkLabels()[k]->text());
      QCOMPARE(hidden.XYMarkLabels()[k]->position->coords(), charts.XYMarkLabels()[k]->position->coords());
    }
  }

  // Raw charts behind the page on view keep the records and gather their points
  // only when drawn or asked: the same points, an append after them, none after
  // a clear. Scaling waits for the redraw when the page is shown.
  void rawChartsBehindThePageGatherWhenNeeded() {
    TabbedCharts tabbed;
    QVERIFY(tabbed.Show());
    ChartSet& set = tabbed.Set;
    QTabWidget& tabs = tabbed.Tabs;

    ArchiveState st;
    for (int i = 0; i < 5; ++i) {
      const tTlmRecord r = Tlm(i);
      st.TlmRecords.AppendItem(&r);
    }
    for (int i = 0; i < 4; ++i) {
      const tCrdRecord r = Crd(i);
      st.CrdRecords.AppendItem(&r);
    }
    set.PlotRawData(st.TlmRecords, st.CrdRecords);
    QCOMPARE(st.TlmRecords.Count(), 0);
    for (ChartSeries* s : {set.srTlm1, set.srTlm2, set.srTlm3, set.srTlm4, set.srCrdDist, set.srCrdAngle2, set.srCrdAngle1})
      QVERIFY(s->Pending());
    QVERIFY(set.ChrtTLM->ReplotPending());
    QVERIFY(set.ChrtCRD->ReplotPending());

    // Following appends records 5 and 6 to the telemetry: after the pending ones.
    tBaseArray grown(8, sizeof(tTlmRecord)), noCoordinates(1, sizeof(tCrdRecord));
    for (int i = 0; i < 7; ++i) {
      const tTlmRecord r = Tlm(i);
      grown.AppendItem(&r);
    }
    appendRawData(set, grown, 5, noCoordinates, 0);
    QVERIFY(!set.srTlm1->Pending());
    QCOMPARE(set.srTlm1->Count(), 6);
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(set.srTlm1->XValue(i), double(Tlm(i + 1).Time));
      QCOMPARE(set.srTlm4->YValue(i), double(Tlm(i + 1).Period4));
    }
    QVERIFY(set.srCrdDist->Pending());  // nothing appended to it

    // Shown: drawn, scaled to the records.
    tabs.setCurrentWidget(set.ChrtCRD);
    QApplication::processEvents();
    QVERIFY(!set.srCrdDist->Pending());
    QVERIFY(!set.ChrtCRD->ReplotPending());
    QCOMPARE(set.srCrdAngle1->Count(), 3);
    QCOMPARE(set.srCrdAngle1->YValue(2), double(Crd(3).Angle1));
    QVERIFY(set.ChrtCRD->xAxis->range().contains(Crd(1).Time));
    QVERIFY(set.ChrtCRD->xAxis->range().contains(Crd(3).Time));

    // Cleared before they were needed: nothing is gathered.
    tabs.setCurrentIndex(0);
    for (int i = 0; i < 5; ++i) {
      const tTlmRecord r = Tlm(i);
      st.TlmRecords.AppendItem(&r);
    }
    set.ClearRawCharts();
    set.PlotRawData(st.TlmRecords, st.CrdRecords);
    QVERIFY(set.srTlm2->Pending());
    clearTelemetryKeepingZoom(set);
    QVERIFY(!set.srTlm2->Pending());
    QCOMPARE(set.srTlm2->Count(), 0);

    // The trajectory's time labels are made when its page is shown.
    FillLevels(st.PrimaryLevels, 200);
    set.PlotLevels(st.PrimaryLevels, -1);
    QCOMPARE(set.ChrtXY->itemCount(), 0);
    tabs.setCurrentWidget(set.ChrtXY);
    QApplication::processEvents();
    QCOMPARE(set.ChrtXY->itemCount(), 3);  // levels 60, 120 and 180
    QCOMPARE(set.XYMarkLabels().size(), 3);
    QCOMPARE(set.XYMarkLabels().at(0)->position->coords(), QPointF(set.srXYMarks->XValue(0), set.srXYMarks->YValue(0)));
    tabs.setCurrentIndex(0);
    set.ClearLevelCharts();
    QCOMPARE(set.ChrtXY->itemCount(), 0);
    FillLevels(st.PrimaryLevels, 200);
    set.PlotLevels(st.PrimaryLevels, -1);
    QCOMPARE(set.XYMarkLabels().size(), 3);  // asked for: made
  }

  // ---------------------------------------------------------------- the guide

  void guide_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("points");      // of charts.srLapse afterwards; -1: the earlier guide is kept
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QColor>("colour");
    // level i has H = 100 i + 3 gpm: level 30 is at 3.003 thousand, level 29 below 3
    QTest::newRow("long navy guide") << 40 << int(Qt::LeftButton) << 0 << 2 << -4.0 << 2.0 << QColor(0x00, 0x00, 0x80);
    QTest::newRow("short maroon guide with Alt") << 40 << int(Qt::LeftButton) << int(Qt::AltModifier) << 2 << -3.0 << 1.0
                                                 << QColor(0x80, 0x00, 0x00);
    // Desktops move windows on Alt+drag, so Ctrl draws the short guide too.
    QTest::newRow("short maroon guide with Ctrl") << 40 << int(Qt::LeftButton) << int(Qt::ControlModifier) << 2 << -3.0
                                                  << 1.0 << QColor(0x80, 0x00, 0x00);
    QTest::newRow("at 3 thousand") << 30 << int(Qt::LeftButton) << int(Qt::ShiftModifier) << 2 << -4.0 << 2.0
                                   << QColor(0x00, 0x00, 0x80);
    QTest::newRow("below 3 erases") << 29 << int(Qt::LeftButton) << 0 << 0 << 0.0 << 0.0 << QColor();
    QTest::newRow("right button keeps") << 40 << int(Qt::RightButton) << 0 << -1 << 0.0 << 0.0 << QColor();
    QTest::newRow("index -1 keeps") << -1 << int(Qt::LeftButton) << 0 << -1 << 0.0 << 0.0 << QColor();
    QTest::newRow("index past the end keeps") << 50 << int(Qt::LeftButton) << 0 << -1 << 0.0 << 0.0 << QColor();
  }
  void guide() {
    QFETCH(int, index);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(int, points);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QColor, colour);
    FillLevels(state.PrimaryLevels, 50);
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    // an earlier guide from level 45 (Alt), to see whether the click replaces it
    charts.TropHelper->TempLineClick(charts.srTemp, 45, Qt::LeftButton, Qt::AltModifier, 0, 0);
    QCOMPARE(charts.srLapse->Count(), 2);
    const double oldX = charts.srLapse->XValue(1);

    charts.TropHelper->TempLineClick(charts.srTemp, index, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), 0, 0);
    if (points < 0) {
      QCOMPARE(charts.srLapse->Count(), 2);
      QCOMPARE(charts.srLapse->XValue(1), oldX);
      return;
    }
    QCOMPARE(charts.srLapse->Count(), points);
    if (points == 0) return;
    const tEdtLevel L = Level(index);
    QCOMPARE(charts.srLapse->XValue(0), double(L.T));
    QCOMPARE(charts.srLapse->YValue(0), double(L.H) / 1000);
    QCOMPARE(charts.srLapse->XValue(1), double(L.T) + dx);
    QCOMPARE(charts.srLapse->YValue(1), double(L.H) / 1000 + dy);
    QCOMPARE(charts.srLapse->pen().color(), colour);
    QCOMPARE(charts.srLapse->pen().style(), Qt::DotLine);
  }

  // ---------------------------------------------------------------- marks switch

  void marksSwitchKeepsPoints() {
    FillLevels(state.PrimaryLevels, 130);
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    charts.SetXYMarksVisible(false);
    QVERIFY(!charts.XYMarksShown());
    QVERIFY(!charts.srXYMarks->visible());
    QCOMPARE(charts.srXYMarks->Count(), 2);
    for (QCPItemText* label : charts.XYMarkLabels()) QVERIFY(!label->visible());
    // a new ascent keeps the switch: its labels come hidden
    charts.ClearLevelCharts();
    FillLevels(state.PrimaryLevels, 70);
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    QCOMPARE(charts.XYMarkLabels().size(), 1);
    QVERIFY(!charts.XYMarkLabels()[0]->visible());
    charts.SetXYMarksVisible(true);
    QVERIFY(charts.srXYMarks->visible());
    QVERIFY(charts.XYMarkLabels()[0]->visible());
    QCOMPARE(charts.srXYMarks->Count(), 1);
  }

  // ---------------------------------------------------------------- text

  void formatFixed_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("600") << 4 << 0 << 600.0 << " 600";
    QTest::newRow("1200") << 4 << 0 << 1200.0 << "1200";
    QTest::newRow("rounds up") << 4 << 0 << 599.5 << " 600";
    QTest::newRow("rounds down") << 4 << 0 << 600.49 << " 600";
    QTest::newRow("longer is not cut") << 4 << 0 << 123456.0 << "123456";
    QTest::newRow("decimals") << 7 << 2 << 3.14159 << "   3.14";
    QTest::newRow("negative half away from zero") << 5 << 1 << -2.25 << " -2.3";
    QTest::newRow("small negative is zero") << 4 << 0 << -0.4 << "   0";
  }
  void formatFixed() {
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QTEST(FormatFixed(width, decimals, value), "text");
  }

  // ---------------------------------------------------------------- scale and gestures

  void ascentRateAxisStaysFixed() {
    // an ascent rate far above 15 m/s
    for (int i = 0; i < 30; ++i) {
      tEdtLevel L = Level(i);
      L.Z = float(3000 * i);
      state.PrimaryLevels.AppendItem(&L);
    }
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    charts.ChrtZ->replot();
    QCOMPARE(charts.ChrtZ->yAxis2->range(), QCPRange(0, 15));
    QVERIFY(charts.ChrtZ->yAxis->range().upper >= 29 * 3.0);  // the altitude axis follows the data
    charts.ChrtZ->ZoomToRect(QRect(100, 100, 200, 150));
    QVERIFY(charts.ChrtZ->yAxis2->range() != QCPRange(0, 15));
    UndoZoom(charts.ChrtZ);
    QCOMPARE(charts.ChrtZ->yAxis2->range(), QCPRange(0, 15));
    charts.ChrtZ->replot();
    QCOMPARE(charts.ChrtZ->yAxis2->range(), QCPRange(0, 15));
  }

  void mouseZoomAndBack() {
    FillLevels(state.PrimaryLevels, 100);
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    Chart* c = charts.ChrtTemp;
    c->replot();
    const QCPRange x0 = c->xAxis->range(), y0 = c->yAxis->range(), top0 = c->xAxis2->range();

    const QPoint a = c->axisRect()->topLeft() + QPoint(60, 40), b = a + QPoint(150, 120);
    const double left = c->xAxis->pixelToCoord(a.x()), bottom = c->yAxis->pixelToCoord(b.y());
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(c, a + QPoint(50, 40));
    QVERIFY(c->selectionRect()->isActive());
    QCOMPARE(c->selectionRect()->pen().color(), QColor(Qt::black));
    QTest::mouseMove(c, b);
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, b);
    QVERIFY(c->IsZoomed());
    QCOMPARE(c->xAxis->range().lower, left);
    QCOMPARE(c->yAxis->range().lower, bottom);
    const QList<std::pair<QCPRange, QCPRange>> zoomed{
        {c->xAxis->range(), x0}, {c->yAxis->range(), y0}, {c->xAxis2->range(), top0}};
    for (auto [now, before] : zoomed) {
      QVERIFY(now.size() < before.size() * 0.5);
      QVERIFY(before.contains(now.lower) && before.contains(now.upper));
    }
    // a plot into a zoomed chart keeps the zoom
    c->replot();
    QVERIFY(c->xAxis->range().size() < x0.size() * 0.5);

    // dragging to the left and up returns to the automatic scale
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, b);
    QTest::mouseMove(c, a);
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, a);
    QVERIFY(!c->IsZoomed());
    QCOMPARE(c->xAxis->range(), x0);
    QCOMPARE(c->yAxis->range(), y0);
    QCOMPARE(c->xAxis2->range(), top0);
  }

  void mousePan() {
    FillLevels(state.PrimaryLevels, 100);
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    Chart* c = charts.ChrtTemp;
    c->replot();
    const QCPRange x0 = c->xAxis->range(), y0 = c->yAxis->range();
    const double perPixelX = x0.size() / c->axisRect()->width();
    const QPoint a = c->axisRect()->center();
    QTest::mousePress(c, Qt::RightButton, Qt::NoModifier, a);
    QTest::mouseMove(c, a + QPoint(20, 0));
    QTest::mouseMove(c, a + QPoint(40, -30));
    QTest::mouseRelease(c, Qt::RightButton, Qt::NoModifier, a + QPoint(40, -30));
    QVERIFY(c->IsZoomed());
    QVERIFY(qAbs(c->xAxis->range().size() - x0.size()) < 1e-9 * x0.size());
    QVERIFY(qAbs((x0.lower - c->xAxis->range().lower) - 40 * perPixelX) < 1e-6 * x0.size());
    QVERIFY(c->yAxis->range().lower < y0.lower);  // dragged up: the view moves down
    QVERIFY(c->xAxis2->range() != QCPRange());
    QCOMPARE(charts.srLapse->Count(), 0);  // a drag is no click
    c->UndoZoom();
    QCOMPARE(c->xAxis->range(), x0);
  }

  void mouseClickOnTemperature_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("offset");  // from the clicked point
    QTest::addColumn<int>("points");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("left") << int(Qt::LeftButton) << 0 << QPoint(0, 0) << 2 << QColor(0x00, 0x00, 0x80);
    QTest::newRow("left with Alt, a little off") << int(Qt::LeftButton) << int(Qt::AltModifier) << QPoint(2, 1) << 2
                                                 << QColor(0x80, 0x00, 0x00);
    QTest::newRow("left with Ctrl") << int(Qt::LeftButton) << int(Qt::ControlModifier) << QPoint(0, 0) << 2
                                    << QColor(0x80, 0x00, 0x00);
    QTest::newRow("right") << int(Qt::RightButton) << 0 << QPoint(0, 0) << 0 << QColor();
    QTest::newRow("far off the curve") << int(Qt::LeftButton) << 0 << QPoint(-60, 0) << 0 << QColor();
  }
  void mouseClickOnTemperature() {
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QPoint, offset);
    QFETCH(int, points);
    QFETCH(QColor, colour);
    FillLevels(state.PrimaryLevels, 100);
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    charts.ChrtTemp->replot();
    const int k = 70;
    const QPoint p = PixelOf(charts.srTemp, k);
    QVERIFY(charts.ChrtTemp->axisRect()->rect().contains(p));
    QCOMPARE(charts.ChrtTemp->HitIndex(p), k);
    QTest::mouseMove(charts.ChrtTemp, p + QPoint(0, 60));
    QCOMPARE(charts.ChrtTemp->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(charts.ChrtTemp, p);
    QCOMPARE(charts.ChrtTemp->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(charts.ChrtTemp, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), p + offset);
    QCOMPARE(charts.srLapse->Count(), points);
    QVERIFY(!charts.ChrtTemp->IsZoomed());
    if (points == 0) return;
    QCOMPARE(charts.srLapse->XValue(0), charts.srTemp->XValue(k));
    QCOMPARE(charts.srLapse->YValue(0), charts.srTemp->YValue(k));
    QCOMPARE(charts.srLapse->pen().color(), colour);
  }

  // ---------------------------------------------------------------- output switches

  void titleGradientClipping() {
    Chart* c = charts.ChrtXY;
    FillLevels(state.PrimaryLevels, 130);
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    QVERIFY(!c->TitleVisible());
    QCOMPARE(c->TitleText(), QString());
    QCOMPARE(c->plotLayout()->rowCount(), 1);
    c->SetOutputTitle(QStringLiteral("Архив Сомбрейн - 24051512-34731"));
    c->ShowTitle(true);
    QVERIFY(c->TitleVisible());
    QCOMPARE(c->plotLayout()->rowCount(), 2);
    QCOMPARE(c->TitleText(), QStringLiteral("Архив Сомбрейн - 24051512-34731"));
    c->SetOutputTitle(QString());  // an empty title takes no room
    QVERIFY(!c->TitleVisible());
    QCOMPARE(c->plotLayout()->rowCount(), 1);
    c->SetOutputTitle(QStringLiteral("x"));
    QVERIFY(c->TitleVisible());
    c->ShowTitle(false);
    c->SetOutputTitle(QString());
    QVERIFY(!c->TitleVisible());
    QCOMPARE(c->plotLayout()->rowCount(), 1);

    QVERIFY(c->GradientVisible());
    QCOMPARE(c->BackgroundBrush().style(), Qt::LinearGradientPattern);
    c->SetGradientVisible(false);
    QCOMPARE(c->BackgroundBrush().style(), Qt::SolidPattern);
    QCOMPARE(c->BackgroundBrush().color(), QColor(Qt::white));
    c->SetGradientVisible(true);
    QCOMPARE(c->BackgroundBrush().style(), Qt::LinearGradientPattern);

    QVERIFY(!c->Clipping());
    QVERIFY(!charts.srXY->Clipped() && !charts.XYMarkLabels()[0]->clipToAxisRect());
    c->SetClipping(true);
    QVERIFY(charts.srXY->Clipped() && charts.srXYMarks->Clipped() && charts.srXYSec->Clipped());
    QVERIFY(charts.XYMarkLabels()[0]->clipToAxisRect() && charts.XYMarkLabels()[1]->clipToAxisRect());
    c->SetClipping(false);
    QVERIFY(!charts.srXY->Clipped() && !charts.XYMarkLabels()[1]->clipToAxisRect());
  }

  // With clipping off a zoomed line runs on beyond the plot area; with clipping on it stops there.
  void clippingOfAZoomedLine() {
    FillLevels(state.PrimaryLevels, 100);
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    Chart* c = charts.ChrtZ;
    const QPen pen = charts.srZ->pen();
    charts.srZ->setPen(QPen(QColor(0xFF, 0x00, 0xFF), 2));  // a colour nothing else on the chart has
    charts.srZ->setAntialiased(false);
    c->replot();
    const QPoint p = PixelOf(charts.srZ, 50);
    c->ZoomToRect(QRect(p - QPoint(40, 40), p + QPoint(40, 40)));
    auto magentaOutside = [&] {
      const QImage image = c->toPixmap(c->width(), c->height()).toImage();
      const QRect plot = c->axisRect()->rect();  // as laid out for the zoomed scale
      int n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (!plot.adjusted(-3, -3, 3, 3).contains(x, y) && image.pixelColor(x, y) == QColor(0xFF, 0x00, 0xFF)) ++n;
      return n;
    };
    QVERIFY(magentaOutside() > 20);
    c->SetClipping(true);
    QCOMPARE(magentaOutside(), 0);
    c->SetClipping(false);
    charts.srZ->setPen(pen);
    charts.srZ->setAntialiased(true);
    c->UndoZoom();
  }
};

QTEST_MAIN(TestArcChart)
#include "tst_arcchart.moc"
