// The six charts drawn with a demo ascent (primary, a secondary and the raw data):
// every curve shows in its colour inside the plot area, no axis label runs off the
// picture, and the pictures are kept in the test output folder for a person to look at.

#include "DemoModel.h"
#include "TestEnv.h"
#include "arcchart.h"
#include "arcdata.h"
#include "tChart.h"

#include <QDir>
#include <QFontMetrics>
#include <QtTest>

namespace {

constexpr int kWidth = 900, kHeight = 700;

// Pixels of exactly this colour inside the plot area, off its edges (the axis lines).
int CountInPlot(const QImage& image, const QRect& plot, const QColor& colour) {
  const QRect inner = plot.adjusted(3, 3, -3, -3);
  const QRgb want = colour.rgb();
  int n = 0;
  for (int y = inner.top(); y <= inner.bottom(); ++y)
    for (int x = inner.left(); x <= inner.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++n;
  return n;
}

// Tick labels of the visible axes that would run off the picture.
QStringList LabelsOutside(tChart* chart) {
  QStringList out;
  const QRect picture(0, 0, chart->width(), chart->height());
  for (QCPAxis* axis : chart->axisRect()->axes()) {
    if (!axis->visible()) continue;
    const QFontMetrics fm(axis->tickLabelFont());
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
      if (!axis->range().contains(ticks[i])) continue;
      const double px = axis->coordToPixel(ticks[i]);
      const int w = fm.horizontalAdvance(labels[i]), h = fm.height();
      QRectF box;
      switch (axis->axisType()) {
        case QCPAxis::atBottom: box = QRectF(px - w / 2.0, chart->axisRect()->bottom() + 2, w, h); break;
        case QCPAxis::atTop: box = QRectF(px - w / 2.0, chart->axisRect()->top() - 2 - h, w, h); break;
        case QCPAxis::atLeft: box = QRectF(chart->axisRect()->left() - 2 - w, px - h / 2.0, w, h); break;
        case QCPAxis::atRight: box = QRectF(chart->axisRect()->right() + 2, px - h / 2.0, w, h); break;
        default: break;
      }
      if (!QRectF(picture).contains(box)) out << QStringLiteral("%1 tick %2").arg(axis->label(), labels[i]);
    }
  }
  return out;
}

}  // namespace

class tst_chartrender : public QObject {
  Q_OBJECT

  ArchiveState state;
  ChartSet charts;
  tChart* Charts[6] = {};

 private slots:
  void initTestCase() {
    for (int id = 0; id < 6; ++id) {
      Charts[id] = CreateChart(ChartId(id), nullptr);
      Charts[id]->resize(kWidth, kHeight);
    }
    charts.CreateSeries(Charts[0], Charts[1], Charts[2], Charts[3], Charts[4], Charts[5]);

    const QDateTime term(QDate(2024, 5, 15), QTime(12, 0));
    const demo::tDemoAscent primary = demo::MakeAscent(term, 7);
    const demo::tDemoAscent secondary = demo::MakeAscent(term.addSecs(-12 * 3600), 11, 650);
    QVERIFY(primary.Levels.size() > 600 && !primary.Tlm.empty() && !primary.Crd.empty());

    charts.ClearLevelCharts();
    charts.ClearSecondaryCharts();
    demo::LoadIntoArrays(primary, state, true, false);
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    demo::LoadIntoArrays(secondary, state, false, false);
    charts.PlotSecondaryLevels(state.SecondaryLevels, state.SecondaryLastWind);
    demo::LoadIntoArrays(primary, state, true, true);
    state.PrimaryLevels.Clear();
    charts.PlotRawData(state.TlmRecords, state.CrdRecords);
    QCOMPARE(charts.srTlm1->Count(), int(primary.Tlm.size()) - 1);
    QCOMPARE(charts.srCrdDist->Count(), int(primary.Crd.size()) - 1);

    // a guide from the first level above 10 000 gpm
    int k = 0;
    while (k < charts.srTemp->Count() - 1 && charts.srTemp->YValue(k) < 10) ++k;
    charts.TropHelper->TempLineClick(charts.srTemp, k, Qt::LeftButton, Qt::NoModifier, 0, 0);
    QCOMPARE(charts.srLapse->Count(), 2);
  }

  void cleanupTestCase() {
    // the charts may go before the series are freed: nothing is freed twice
    for (tChart* c : Charts) delete c;
    charts.FreeSeries();
    QVERIFY(charts.srTemp == nullptr && charts.ChrtTemp == nullptr && charts.XYMarkLabels().isEmpty());
  }

  void render_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QColor>>("colours");  // each must show inside the plot area
    const QColor red(0xFF, 0, 0), green(0, 0x80, 0), blue(0, 0, 0xFF), navy(0, 0, 0x80), maroon(0x80, 0, 0),
        olive(0x80, 0x80, 0);
    QTest::newRow("temperature") << 0 << "chart-temp.png" << QList<QColor>{red, green};
    QTest::newRow("wind") << 1 << "chart-wind.png" << QList<QColor>{navy, blue};
    QTest::newRow("trajectory") << 2 << "chart-xy.png" << QList<QColor>{blue, QColor(0xFF, 0xFF, 0xE1)};
    QTest::newRow("ascent") << 3 << "chart-z.png" << QList<QColor>{navy, blue};
    QTest::newRow("telemetry") << 4 << "chart-tlm.png" << QList<QColor>{maroon, red, green, olive};
    QTest::newRow("coordinates") << 5 << "chart-crd.png" << QList<QColor>{navy, blue, green};
  }
  void render() {
    QFETCH(int, chart);
    QFETCH(QString, file);
    QFETCH(QList<QColor>, colours);
    tChart* c = Charts[chart];
    c->replot();
    const QImage image = c->toPixmap(kWidth, kHeight).toImage();
    const QString path = QDir(TestOutputDir()).filePath(file);
    QVERIFY(image.save(path));
    qInfo("%s", qPrintable(path));
    for (const QColor& colour : colours)
      QVERIFY2(CountInPlot(image, c->axisRect()->rect(), colour) > 40, qPrintable(colour.name()));
    const QStringList outside = LabelsOutside(c);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
  }

  // The chart as output draws it: with its title, plain background, series clipped.
  void renderForOutput() {
    tChart* c = Charts[0];
    c->SetClipping(true);
    c->SetOutputTitle(QStringLiteral("Архив Сомбрейн - 24051512 / 24051500*-34731"));
    c->ShowTitle(true);
    c->SetGradientVisible(false);
    const QImage image = c->toPixmap(kWidth, kHeight).toImage();
    QVERIFY(image.save(QDir(TestOutputDir()).filePath(QStringLiteral("chart-temp-output.png"))));
    // the title takes a row above the plot area
    QVERIFY(c->TitleElement()->outerRect().bottom() <= c->axisRect()->outerRect().top());
    QVERIFY(c->TitleElement()->outerRect().height() > 8);
    QCOMPARE(image.pixelColor(2, kHeight - 2), QColor(Qt::white));
    c->SetGradientVisible(true);
    c->ShowTitle(false);
    c->SetClipping(false);
    const QImage screen = c->toPixmap(kWidth, kHeight).toImage();
    const QColor corner = screen.pixelColor(2, kHeight - 2);  // the gradient starts at the bottom
    QVERIFY2(qAbs(corner.red() - 0xD0) <= 2 && corner.green() == 0xFF && qAbs(corner.blue() - 0xD0) <= 2,
             qPrintable(corner.name()));
  }
};

QTEST_MAIN(tst_chartrender)
#include "tst_chartrender.moc"
