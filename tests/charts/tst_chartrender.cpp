// SPDX-License-Identifier: GPL-3.0-or-later
// The six charts drawn with a demo ascent (primary, a secondary and the raw data):
// every curve shows in its colour inside the plot area, no axis label runs off the
// picture, and the pictures are kept in the test output folder for a person to look at.
// Every picture is compared pixel by pixel with its reference in reference/, drawn by
// the general painter path of the charting component before point symbols got a
// fast path of their own (QUORX_WRITE_CHART_REFERENCE=1 writes them anew); the
// -screen references by the chart's paint before its buffer began from the background.

#include "gui/charts/ChartOutput.h"
#include "tools/demo/DemoModel.h"
#include "core/analysis/SoundingAnalysis.h"
#include "tests/common/TestEnv.h"
#include "gui/charts/arcchart.h"
#include "core/data/arcdata.h"
#include "gui/charts/Chart.h"

#include <QDir>
#include <QScopeGuard>
#include <QTabWidget>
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

// A pixel of about this colour within `radius` pixels of p.
bool ColourNear(const QImage& image, const QPoint& p, const QColor& colour, int radius) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint q = p + QPoint(dx, dy);
      if (!image.rect().contains(q)) continue;
      const QColor c = image.pixelColor(q);
      if (qAbs(c.red() - colour.red()) <= 24 && qAbs(c.green() - colour.green()) <= 24 &&
          qAbs(c.blue() - colour.blue()) <= 24)
        return true;
    }
  return false;
}

// Pixels of about this colour on row y of the plot area.
int OnRow(const QImage& image, const QRect& plot, int y, const QColor& colour) {
  int n = 0;
  for (int x = plot.left(); x <= plot.right(); ++x) n += ColourNear(image, QPoint(x, y), colour, 1) ? 1 : 0;
  return n;
}

// Tick labels of the visible axes that would run off the picture.
QStringList LabelsOutside(Chart* chart) {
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

// Pixels that differ from the reference. Only antialiased edges may differ a little:
// a pixel whose reference colour is neither its neighbours' nor far from them.
struct Difference {
  int edges = 0;   // small differences on antialiased edges
  int faults = 0;  // any other difference
  QPoint first{-1, -1};
};

int ChannelDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

Difference Compare(const QImage& newImage, const QImage& oldImage) {
  const QImage now = newImage.convertToFormat(QImage::Format_RGB32);
  const QImage ref = oldImage.convertToFormat(QImage::Format_RGB32);
  Difference d;
  for (int y = 0; y < ref.height(); ++y)
    for (int x = 0; x < ref.width(); ++x) {
      const QRgb a = now.pixel(x, y), b = ref.pixel(x, y);
      if ((a & 0xFFFFFF) == (b & 0xFFFFFF)) continue;
      bool edge = false;  // a blend: its neighbours in the reference differ from it
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) {
          const QPoint n(x + dx, y + dy);
          if ((dx || dy) && ref.rect().contains(n) && ChannelDistance(ref.pixel(n), b) > 0) edge = true;
        }
      if (edge && ChannelDistance(a, b) <= 48) {
        ++d.edges;
      } else {
        if (d.faults == 0) d.first = QPoint(x, y);
        ++d.faults;
      }
    }
  return d;
}

QString ReferencePath(const QString& file) { return QStringLiteral(QUORX_CHART_REFERENCE_DIR "/") + file; }

// Compares a picture with its reference; with QUORX_WRITE_CHART_REFERENCE set it writes the reference.
bool MatchesReference(const QImage& image, const QString& file, QString* why) {
  if (qEnvironmentVariableIsSet("QUORX_WRITE_CHART_REFERENCE")) {
    if (!image.convertToFormat(QImage::Format_RGB32).save(ReferencePath(file))) {
      *why = QStringLiteral("cannot write %1").arg(ReferencePath(file));
      return false;
    }
    return true;
  }
  const QImage ref(ReferencePath(file));
  if (ref.isNull()) {
    *why = QStringLiteral("no reference %1").arg(ReferencePath(file));
    return false;
  }
  if (ref.size() != image.size()) {
    *why = QStringLiteral("size %1x%2, reference %3x%4")
               .arg(image.width()).arg(image.height()).arg(ref.width()).arg(ref.height());
    return false;
  }
  const Difference d = Compare(image, ref);
  // a few blended pixels on the edges of lines and text, no more
  if (d.faults == 0 && d.edges <= image.width() * image.height() / 1000) return true;
  *why = QStringLiteral("%1 pixels differ, %2 on antialiased edges; first at %3,%4")
             .arg(d.faults + d.edges).arg(d.edges).arg(d.first.x()).arg(d.first.y());
  return false;
}

}  // namespace

class TestChartRender : public QObject {
  Q_OBJECT

  ArchiveState state;
  ChartSet charts;
  Chart* Charts[6] = {};
  std::vector<tEdtLevel> Analysed;  // the primary's levels, as analysed
  analysis::Summary Summary;

 private:
  // Hides the analysis marks until the returned guard goes (the scale follows).
  auto WithoutAnalysis() {
    const QList<AnalysisMarks> kinds{AnalysisMarks::DewPoint, AnalysisMarks::Tropopause, AnalysisMarks::MaxWind,
                                     AnalysisMarks::Quality};
    for (AnalysisMarks k : kinds) charts.SetAnalysisVisible(k, false);
    for (Chart* c : Charts) c->AutoScale();
    return qScopeGuard([this, kinds] {
      for (AnalysisMarks k : kinds) charts.SetAnalysisVisible(k, true);
      for (Chart* c : Charts) c->AutoScale();
    });
  }

 private slots:
  void initTestCase() {
    for (int id = 0; id < 6; ++id) {
      Charts[id] = CreateChart(ChartId(id), nullptr);
      Charts[id]->resize(kWidth, kHeight);
    }
    charts.CreateSeries(Charts[0], Charts[1], Charts[2], Charts[3], Charts[4], Charts[5]);

    const QDateTime term(QDate(2024, 5, 15), QTime(12, 0));
    demo::DemoAscent primary = demo::MakeAscent(term, 7);
    // a layer without humidity, so that the charts show a quality band
    for (int i = 150; i < 170; ++i) primary.Levels[size_t(i)].U = 0;
    const demo::DemoAscent secondary = demo::MakeAscent(term.addSecs(-12 * 3600), 11, 650);
    QVERIFY(primary.Levels.size() > 600 && !primary.Tlm.empty() && !primary.Crd.empty());

    charts.ClearLevelCharts();
    charts.ClearSecondaryCharts();
    demo::LoadIntoArrays(primary, state, true, false);
    Analysed = primary.Levels;
    Summary = analysis::analyse(Analysed);
    charts.PlotAnalysis(Summary, Analysed.data(), int(Analysed.size()));
    charts.PlotLevels(state.PrimaryLevels, state.PrimaryLastWind);
    demo::LoadIntoArrays(secondary, state, false, false);
    const analysis::Summary secondarySummary = analysis::analyse(secondary.Levels);
    charts.PlotSecondaryAnalysis(secondarySummary, secondary.Levels.data(), int(secondary.Levels.size()));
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
    for (Chart* c : Charts) delete c;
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
    Chart* c = Charts[chart];
    // The references hold what the charts drew before the analysis marks came.
    const auto marks = WithoutAnalysis();
    c->replot();
    const QImage image = c->toPixmap(kWidth, kHeight).toImage();
    const QString path = QDir(TestOutputDir()).filePath(file);
    QVERIFY(image.save(path));
    qInfo("%s", qPrintable(path));
    QString why;
    QVERIFY2(MatchesReference(image, file, &why), qPrintable(why));
    // the export's picture (drawn without cached labels, into an image it reuses) is the same
    QVERIFY2(MatchesReference(ChartImage(c), file, &why), qPrintable(why));
    // The chart on screen, painted from its paint buffer, as QCustomPlot's own
    // buffers and paint showed it (its references were drawn that way).
    const QSize size = c->size();
    c->resize(kWidth, kHeight);
    c->replot();
    const QImage screen = c->grab().toImage();
    c->resize(size);
    QCOMPARE(screen.size(), QSize(kWidth, kHeight));
    QVERIFY2(MatchesReference(screen, QString(file).replace(QStringLiteral(".png"), QStringLiteral("-screen.png")), &why),
             qPrintable(why));
    for (const QColor& colour : colours)
      QVERIFY2(CountInPlot(image, c->axisRect()->rect(), colour) > 40, qPrintable(colour.name()));
    const QStringList outside = LabelsOutside(c);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
  }

  // The paint buffer holds the chart's own background, gradient or white; a
  // picture set behind a chart still shows on screen.
  void screenBackgroundIsTheChartsOwn() {
    Chart c;
    c.resize(320, 240);
    c.SetGradient(QColor(0x20, 0x40, 0xC0), QColor(0x20, 0x40, 0xC0));
    c.replot();
    QCOMPARE(c.grab().toImage().pixelColor(2, 2), QColor(0x20, 0x40, 0xC0));
    c.SetGradientVisible(false);
    c.replot();
    QCOMPARE(c.grab().toImage().pixelColor(2, 2), QColor(Qt::white));
    QPixmap picture(320, 240);
    picture.fill(QColor(0xC0, 0x20, 0x20));
    c.setBackground(picture);
    c.replot();
    QCOMPARE(c.grab().toImage().pixelColor(2, 2), QColor(0xC0, 0x20, 0x20));
  }

  // A chart on a page not on view is redrawn when it comes into view, not at once.
  void hiddenPageRedrawnWhenShown() {
    QTabWidget tabs;
    auto* shown = new Chart;
    auto* hidden = new Chart;
    tabs.addTab(shown, QStringLiteral("a"));
    tabs.addTab(hidden, QStringLiteral("b"));
    tabs.resize(400, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    shown->ReplotWhenShown();
    hidden->ReplotWhenShown();
    QVERIFY(!shown->ReplotPending());
    QVERIFY(hidden->ReplotPending());
    tabs.setCurrentIndex(1);
    QVERIFY(!hidden->ReplotPending());
    // a chart in no shown window keeps the queued redraw
    Chart alone;
    alone.ReplotWhenShown();
    QVERIFY(!alone.ReplotPending());
  }

  // The export's picture is drawn into one image again and again, but never into one
  // that an earlier result still holds.
  void exportPictureIsNotOverwrittenWhileHeld() {
    Chart* c = Charts[1];
    const QImage first = ChartImage(c);
    const QImage kept = first.copy();
    c->SetGradientVisible(false);
    const QImage second = ChartImage(c);
    c->SetGradientVisible(true);
    QCOMPARE(first, kept);
    QVERIFY(second != first);
    QCOMPARE(second.pixelColor(2, kHeight - 2), QColor(Qt::white));
    const QImage third = ChartImage(c);  // `first` still held: a picture of its own
    QCOMPARE(third, first);
    QCOMPARE(first, kept);
  }

  // The analysis on the temperature chart: the dew point along its line in a colour of its
  // own, a line across the chart at each tropopause, and a band over each quality mark.
  void renderAnalysis() {
    Chart* c = Charts[0];
    QVERIFY(!Summary.tropopauses.isEmpty());
    QVERIFY(!Summary.quality.isEmpty());
    const QColor dew = charts.srDewPoint->pen().color();
    for (int i = 0; i < c->plottableCount(); ++i) {
      QCPAbstractPlottable* p = c->plottable(i);
      if (p == charts.srDewPoint || p == charts.srDewPointSec) continue;
      QVERIFY2(p->pen().color().rgb() != dew.rgb() && p->brush().color().rgb() != dew.rgb(),
               qPrintable(p->objectName()));
    }
    QCOMPARE(charts.srDewPoint->pen().style(), Qt::DashLine);
    c->replot();
    const QImage image = c->toPixmap(kWidth, kHeight).toImage();
    QVERIFY(image.save(QDir(TestOutputDir()).filePath(QStringLiteral("chart-temp-analysis.png"))));
    const QRect plot = c->axisRect()->rect();

    // the dew point: its colour at (nearly) every tenth level with a dew point, along the line
    int sampled = 0, found = 0;
    for (size_t i = 0; i < Analysed.size(); i += 10) {
      const float td = Summary.dewPointsC[i];
      if (!std::isfinite(td)) continue;
      const QPoint p(qRound(c->xAxis->coordToPixel(td)), qRound(c->yAxis->coordToPixel(Analysed[i].H / 1000)));
      if (!plot.adjusted(4, 4, -4, -4).contains(p)) continue;
      ++sampled;
      found += ColourNear(image, p, dew, 2) ? 1 : 0;
    }
    QVERIFY(sampled > 30);
    QVERIFY2(found >= sampled * 3 / 4, qPrintable(QStringLiteral("%1 of %2").arg(found).arg(sampled)));
    // nowhere far from its line: a spot off the line has no dew point colour
    const float td0 = Summary.dewPointsC[300];
    const QPoint off(qRound(c->xAxis->coordToPixel(td0 + 25)), qRound(c->yAxis->coordToPixel(Analysed[300].H / 1000)));
    if (plot.contains(off)) QVERIFY(!ColourNear(image, off, dew, 2));

    // each tropopause: a line across most of the plot area's width at its height
    for (const analysis::Tropopause& t : Summary.tropopauses) {
      const int y = qRound(c->yAxis->coordToPixel(t.heightGpm / 1000));
      QVERIFY(plot.contains(QPoint(plot.center().x(), y)));
      const QColor colour = static_cast<QCPItemLine*>(charts.AnalysisItems(AnalysisMarks::Tropopause).at(0))->pen().color();
      const int onLine = OnRow(image, plot, y, colour);
      QVERIFY2(onLine > plot.width() / 2, qPrintable(QString::number(onLine)));
    }

    // the quality bands tint their layer: drawn without them, the pixels there differ
    charts.SetAnalysisVisible(AnalysisMarks::Quality, false);
    const QImage plain = c->toPixmap(kWidth, kHeight).toImage();
    charts.SetAnalysisVisible(AnalysisMarks::Quality, true);
    for (const analysis::QualityMark& m : Summary.quality) {
      const int top = qRound(c->yAxis->coordToPixel(std::max(m.fromHeightGpm, m.toHeightGpm) / 1000));
      const int bottom = qRound(c->yAxis->coordToPixel(std::min(m.fromHeightGpm, m.toHeightGpm) / 1000));
      if (bottom - top < 4) continue;  // a mark of one level is a line
      int differ = 0, all = 0;
      for (int y = top + 1; y < bottom; ++y)
        for (int x = plot.left() + 80; x <= plot.right(); x += 7) {
          ++all;
          differ += image.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        }
      QVERIFY2(differ > all * 9 / 10, qPrintable(analysis::qualityKindName(m.kind)));
    }
    // and the mark kind's label is there
    QStringList labels;
    for (QCPAbstractItem* item : charts.AnalysisItems(AnalysisMarks::Quality))
      if (auto* text = qobject_cast<QCPItemText*>(item)) labels << text->text();
    QVERIFY(labels.contains(QStringLiteral("нет влажности")));
  }

  // The maximum wind on the wind chart: a line and its label at its height.
  void renderMaxWind() {
    Chart* c = Charts[1];
    QVERIFY(Summary.maxWind);
    const QImage image = c->toPixmap(kWidth, kHeight).toImage();
    QVERIFY(image.save(QDir(TestOutputDir()).filePath(QStringLiteral("chart-wind-analysis.png"))));
    const QList<QCPAbstractItem*> items = charts.AnalysisItems(AnalysisMarks::MaxWind);
    QCOMPARE(items.size(), 2);
    const QColor colour = static_cast<QCPItemLine*>(items[0])->pen().color();
    const int y = qRound(c->yAxis->coordToPixel(Summary.maxWind->heightGpm / 1000));
    const QRect plot = c->axisRect()->rect();
    const int onLine = OnRow(image, plot, y, colour);
    QVERIFY2(onLine > plot.width() / 2, qPrintable(QString::number(onLine)));
    QVERIFY(static_cast<QCPItemText*>(items[1])->text().startsWith(QStringLiteral("Максимальный ветер: ")));
  }

  // The chart as output draws it: with its title, plain background, series clipped.
  void renderForOutput() {
    Chart* c = Charts[0];
    c->SetClipping(true);
    c->SetOutputTitle(QStringLiteral("Архив Сомбрейн - 24051512 / 24051500*-34731"));
    c->ShowTitle(true);
    c->SetGradientVisible(false);
    const auto marks = WithoutAnalysis();
    const QImage image = c->toPixmap(kWidth, kHeight).toImage();
    QVERIFY(image.save(QDir(TestOutputDir()).filePath(QStringLiteral("chart-temp-output.png"))));
    QString why;
    QVERIFY2(MatchesReference(image, QStringLiteral("chart-temp-output.png"), &why), qPrintable(why));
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

QTEST_MAIN(TestChartRender)
#include "tst_chartrender.moc"
