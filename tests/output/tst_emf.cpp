// SPDX-License-Identifier: GPL-3.0-or-later
// The enhanced-metafile recorder: structure of the files it writes, the records
// for what a painter draws, and a check by an independent reader (emf2svg).

#include "gui/charts/ChartOutput.h"
#include "gui/charts/EmfPaintEngine.h"
#include "EmfReader.h"
#include "tests/common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <qcustomplot.h>

#include <cmath>

namespace {

// Drawings used by several tests, chosen by name.
void Draw(const QString& name, QPainter& p) {
  if (name == QLatin1String("empty")) return;
  if (name == QLatin1String("lines")) {
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(10, 10, 190, 90);
    p.drawLine(QLineF(10.4, 90.6, 190.2, 10.1));
    p.drawPolyline(QPolygonF({QPointF(0, 50), QPointF(50, 40), QPointF(100, 60)}));
  } else if (name == QLatin1String("shapes")) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1, Qt::DashLine));
    p.setBrush(QColor(255, 0, 0, 128));  // half transparent: blended onto white
    p.drawRect(20, 20, 60, 40);
    p.drawEllipse(QRectF(100, 20, 40, 40));
    QPainterPath path;
    path.moveTo(10, 90);
    path.cubicTo(50, 0, 150, 100, 190, 10);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.drawPoint(5, 5);
  } else if (name == QLatin1String("text")) {
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    p.drawText(QPointF(10, 40), QStringLiteral("Высота, гпм"));
    p.rotate(-90);
    p.drawText(QPointF(-90, 60), QStringLiteral("H/1000"));
  } else if (name == QLatin1String("gradient")) {
    QLinearGradient g(0, 100, 0, 0);
    g.setColorAt(0, QColor(0xD0, 0xFF, 0xD0));
    g.setColorAt(1, QColor(0xFF, 0xDF, 0xDF));
    p.fillRect(QRect(0, 0, 200, 100), g);
    p.setBrush(g);
    p.drawEllipse(QRectF(50, 10, 100, 80));  // not a rectangle: drawn through a clip region
  } else if (name == QLatin1String("image")) {
    QImage img(20, 10, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) img.setPixelColor(x, y, Qt::blue);
    p.drawImage(QRectF(10, 10, 40, 20), img);
    p.drawPixmap(QPointF(100, 50), QPixmap::fromImage(img.convertToFormat(QImage::Format_RGB32)));
    p.rotate(10);
    p.drawImage(QPointF(120, 10), img);
  } else if (name == QLatin1String("clip")) {
    p.setClipRect(QRect(10, 10, 50, 30));
    p.fillRect(QRect(0, 0, 200, 100), Qt::green);
    p.save();
    p.setClipRect(QRect(30, 0, 100, 100), Qt::IntersectClip);
    p.fillRect(QRect(0, 0, 200, 100), Qt::red);
    p.restore();
    p.setClipping(false);
    p.fillRect(QRect(150, 50, 10, 10), Qt::blue);
  }
}

QByteArray Record(const QString& name, QSize size = QSize(200, 100)) {
  EmfDevice emf(size);
  QPainter painter(&emf);
  Draw(name, painter);
  painter.end();
  return emf.Bytes();
}

QList<EmfRecord> Walk(const QByteArray& bytes) {
  QString error;
  const QList<EmfRecord> recs = WalkEmf(bytes, &error);
  if (!error.isEmpty()) qWarning() << error;
  return recs;
}

bool HaveConverter() { return !QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv")).isEmpty(); }

// Converts with emf2svg; the SVG text, or empty on failure.
QByteArray ToSvg(const QString& emfPath, const QString& svgPath) {
  QByteArray out;
  const int rc = RunTool(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), emfPath, QStringLiteral("-o"), svgPath}, &out);
  if (rc != 0) {
    qWarning() << "emf2svg-conv failed" << rc << out;
    return {};
  }
  return ReadAll(svgPath);
}

// Number pairs "x,y" or "x y" found in the SVG's drawing attributes.
QList<QPointF> SvgPoints(const QByteArray& svg) {
  QList<QPointF> pts;
  static const QRegularExpression re(QStringLiteral("(-?\\d+(?:\\.\\d+)?)[ ,](-?\\d+(?:\\.\\d+)?)"));
  auto it = re.globalMatch(QString::fromUtf8(svg));
  while (it.hasNext()) {
    const auto m = it.next();
    pts.append(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
  }
  return pts;
}

}  // namespace

class TestEmf : public QObject {
  Q_OBJECT
 private slots:
  void structure_data();
  void structure();
  void transformedLine();
  void textRecords();
  void penAndFont();
  void clipRegions();
  void gradientBecomesBitmap();
  void plotThroughIndependentReader();
};

void TestEmf::structure_data() {
  QTest::addColumn<QString>("drawing");
  QTest::addColumn<QList<int>>("types");  // record types that must be there
  QTest::newRow("empty") << "empty" << QList<int>{};
  QTest::newRow("lines") << "lines" << QList<int>{emr::ExtCreatePen, emr::Polyline16};
  QTest::newRow("shapes") << "shapes"
                          << QList<int>{emr::Polygon16, emr::Ellipse, emr::CreateBrushIndirect, emr::Polyline16};
  QTest::newRow("text") << "text" << QList<int>{emr::ExtCreateFontIndirectW, emr::ExtTextOutW, emr::SetTextColor};
  QTest::newRow("gradient") << "gradient" << QList<int>{emr::StretchDiBits, emr::SaveDc, emr::RestoreDc};
  QTest::newRow("image") << "image" << QList<int>{emr::StretchDiBits, emr::ExtSelectClipRgn};
  QTest::newRow("clip") << "clip" << QList<int>{emr::ExtSelectClipRgn, emr::Polygon16};
}

void TestEmf::structure() {
  QFETCH(QString, drawing);
  QFETCH(QList<int>, types);
  const QByteArray bytes = Record(drawing);
  QString error;
  const QList<EmfRecord> recs = WalkEmf(bytes, &error);
  QVERIFY2(error.isEmpty(), qPrintable(error));
  QVERIFY(recs.size() >= 2);

  const EmfRecord& h = recs.first();
  QCOMPARE(h.Type, 1u);
  QCOMPARE(h.U32(40), 0x464D4520u);           // signature
  QCOMPARE(h.U32(44), 0x10000u);              // version
  QCOMPARE(h.U32(48), uint32_t(bytes.size()));  // file size
  QCOMPARE(h.U32(52), uint32_t(recs.size()));   // record count
  QCOMPARE(h.Rectl(8), QRect(0, 0, 200, 100));  // bounds, inclusive
  QCOMPARE(h.I32(72), 200);                     // reference device
  QCOMPARE(h.I32(76), 100);
  QCOMPARE(h.I32(80), 53);                      // millimetres at 96 dpi
  QCOMPARE(h.I32(32), 5291);                    // frame right, 0.01 mm
  QCOMPARE(recs.last().Type, 14u);

  // Every object handle used lies within the header's handle table.
  const uint32_t handles = h.U16(56);
  for (const EmfRecord& r : recs) {
    if (r.Type == emr::SelectObject || r.Type == emr::DeleteObject || r.Type == emr::ExtCreatePen ||
        r.Type == emr::CreateBrushIndirect || r.Type == emr::ExtCreateFontIndirectW) {
      const uint32_t ih = r.U32(8);
      if (!(ih & 0x80000000u)) QVERIFY2(ih > 0 && ih < handles, qPrintable(QString::number(ih)));
    }
  }
  // Saved states are restored in pairs.
  QCOMPARE(RecordsOf(recs, emr::SaveDc).size(), RecordsOf(recs, emr::RestoreDc).size());
  for (int t : types) QVERIFY2(!RecordsOf(recs, uint32_t(t)).isEmpty(), qPrintable(QString::number(t)));

  if (!HaveConverter()) QSKIP("emf2svg-conv is not installed");
  QTemporaryDir dir;
  const QString emfPath = dir.filePath(QStringLiteral("p.emf"));
  QFile f(emfPath);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  const QByteArray svg = ToSvg(emfPath, dir.filePath(QStringLiteral("p.svg")));
  QVERIFY(svg.contains("<svg"));
}

void TestEmf::transformedLine() {
  EmfDevice emf(QSize(100, 100));
  QPainter p(&emf);
  p.setPen(QPen(Qt::black, 1));
  p.translate(10, 20);
  p.scale(2, 3);
  p.drawLine(QPointF(0, 0), QPointF(5, 2));
  p.end();
  const QList<EmfRecord> lines = RecordsOf(Walk(emf.Bytes()), emr::Polyline16);
  QCOMPARE(lines.size(), 1);
  QCOMPARE(Points16(lines.first()), (QList<QPoint>{QPoint(10, 20), QPoint(20, 26)}));
}

void TestEmf::textRecords() {
  const QList<EmfRecord> recs = Walk(Record(QStringLiteral("text")));
  const QList<EmfRecord> texts = RecordsOf(recs, emr::ExtTextOutW);
  const QList<EmfRecord> fonts = RecordsOf(recs, emr::ExtCreateFontIndirectW);
  QCOMPARE(texts.size(), 2);
  QCOMPARE(fonts.size(), 2);
  // Unicode text at its baseline point.
  QCOMPARE(TextOf(texts[0]), QStringLiteral("Высота, гпм"));
  QCOMPARE(QPoint(texts[0].I32(36), texts[0].I32(40)), QPoint(10, 40));
  QCOMPARE(fonts[0].I32(20), 0);  // escapement
  // The rotated text: its baseline point turned with the painter, the font turned a quarter left.
  QCOMPARE(TextOf(texts[1]), QStringLiteral("H/1000"));
  QCOMPARE(QPoint(texts[1].I32(36), texts[1].I32(40)), QPoint(60, 90));
  QCOMPARE(fonts[1].I32(20), 900);
  // Character advances add up to about the width the text takes on screen.
  const uint32_t n = texts[0].U32(44), offDx = texts[0].U32(72);
  int sum = 0;
  for (uint32_t i = 0; i < n; ++i) sum += texts[0].I32(int(offDx + 4 * i));
  const double width = QFontMetricsF(QFont(QStringLiteral("DejaVu Sans"), 12)).horizontalAdvance(QStringLiteral("Высота, гпм"));
  QVERIFY2(std::abs(sum - width) <= 2, qPrintable(QStringLiteral("%1 %2").arg(sum).arg(width)));
  // 12 points at 96 dpi are 16 pixels of character height.
  QCOMPARE(fonts[0].I32(12), -16);
}

void TestEmf::penAndFont() {
  EmfDevice emf(QSize(100, 100));
  QPainter p(&emf);
  QPen pen(QColor(0, 0, 255), 3, Qt::DashLine, Qt::SquareCap, Qt::RoundJoin);
  p.setPen(pen);
  p.drawLine(0, 0, 50, 50);
  pen.setDashPattern({2, 1});
  pen.setColor(QColor(0x80, 0, 0));
  p.setPen(pen);
  p.drawLine(0, 50, 50, 0);
  p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawLine(0, 50, 50, 50);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(20);
  font.setBold(true);
  font.setItalic(true);
  p.setFont(font);
  p.drawText(5, 80, QStringLiteral("D, °"));
  p.end();
  const QList<EmfRecord> recs = Walk(emf.Bytes());
  const QList<EmfRecord> pens = RecordsOf(recs, emr::ExtCreatePen);
  QCOMPARE(pens.size(), 3);
  QCOMPARE(pens[0].U32(28), 0x10000u | 0x200u | 0x0u | 1u);  // geometric, flat dash ends, round join, dash
  QCOMPARE(pens[2].U32(28), 0x10000u | 0x100u | 0x2000u);   // geometric, square cap, miter join, solid
  QCOMPARE(pens[2].U32(32), 2u);
  QCOMPARE(pens[0].U32(32), 3u);                           // width
  QCOMPARE(pens[0].U32(40), 0xFF0000u);                    // blue as 0x00BBGGRR
  QCOMPARE(pens[1].U32(28) & 0xF, 7u);                     // a user pattern
  QCOMPARE(pens[1].U32(48), 2u);
  QCOMPARE(pens[1].U32(52), 6u);  // 2 pen widths
  QCOMPARE(pens[1].U32(56), 3u);
  QCOMPARE(pens[1].U32(40), 0x000080u);
  // The first pen is freed once the second is selected.
  bool deleted = false;
  for (const EmfRecord& r : RecordsOf(recs, emr::DeleteObject)) deleted = deleted || r.U32(8) == pens[0].U32(8);
  QVERIFY(deleted);

  const QList<EmfRecord> fonts = RecordsOf(recs, emr::ExtCreateFontIndirectW);
  QCOMPARE(fonts.size(), 1);
  QCOMPARE(fonts[0].I32(12), -20);     // height
  QCOMPARE(fonts[0].I32(28), 700);     // weight
  QCOMPARE(int(fonts[0].Data[32]), 1);  // italic
  QCOMPARE(fonts[0].Utf16(40, 11), QStringLiteral("DejaVu Sans"));
}

void TestEmf::clipRegions() {
  const QList<EmfRecord> recs = Walk(Record(QStringLiteral("clip")));
  QList<QList<QRect>> regions;  // the clip in force before each of the three fills
  QList<QRect> current;
  bool on = false;
  for (const EmfRecord& r : recs) {
    if (r.Type == emr::ExtSelectClipRgn) {
      QCOMPARE(r.U32(12), 5u);  // RGN_COPY
      current.clear();
      on = r.U32(8) != 0;
      for (uint32_t i = 0; on && i < r.U32(24); ++i) {
        const int o = 48 + 16 * int(i);
        current.append(QRect(QPoint(r.I32(o), r.I32(o + 4)), QPoint(r.I32(o + 8) - 1, r.I32(o + 12) - 1)));
      }
    } else if (r.Type == emr::Polygon16) {
      regions.append(on ? current : QList<QRect>{});
    }
  }
  QCOMPARE(regions.size(), 3);
  QCOMPARE(regions[0], QList<QRect>{QRect(10, 10, 50, 30)});
  QCOMPARE(regions[1], QList<QRect>{QRect(30, 10, 30, 30)});  // intersected
  QCOMPARE(regions[2], QList<QRect>{});                       // clipping off again
}

void TestEmf::gradientBecomesBitmap() {
  const QList<EmfRecord> recs = Walk(Record(QStringLiteral("gradient")));
  const QList<EmfRecord> dibs = RecordsOf(recs, emr::StretchDiBits);
  QCOMPARE(dibs.size(), 2);
  const EmfRecord& d = dibs[0];
  QCOMPARE(QRect(d.I32(24), d.I32(28), d.I32(72), d.I32(76)), QRect(0, 0, 200, 100));
  QCOMPARE(d.U32(80), 40u);  // BITMAPINFOHEADER
  QCOMPARE(d.I32(84), 200);
  QCOMPARE(d.I32(88), 100);  // bottom-up rows
  QCOMPARE(int(d.U16(94)), 24);
  // The first row stored is the bottom one (#D0FFD0), the last the top (#FFDFDF); pixels are BGR.
  const int bits = int(d.U32(56)), stride = (200 * 3 + 3) / 4 * 4;
  auto px = [&](int row) {
    const auto* b = reinterpret_cast<const uchar*>(d.Data.constData() + bits + row * stride + 300);
    return QColor(b[2], b[1], b[0]);
  };
  QVERIFY2(std::abs(px(0).red() - 0xD0) <= 3 && px(0).green() >= 0xFC, qPrintable(px(0).name()));
  QVERIFY2(px(99).red() >= 0xFC && std::abs(px(99).green() - 0xDF) <= 3, qPrintable(px(99).name()));
  // The ellipse's bitmap is limited to the ellipse by a clip region inside a saved state.
  int saveAt = -1, clipAt = -1, dibAt = -1, restoreAt = -1;
  for (int i = 0; i < recs.size(); ++i) {
    if (recs[i].Type == emr::SaveDc) saveAt = i;
    if (recs[i].Type == emr::ExtSelectClipRgn && saveAt >= 0 && clipAt < 0) clipAt = i;
    if (recs[i].Type == emr::StretchDiBits) dibAt = i;
    if (recs[i].Type == emr::RestoreDc) restoreAt = i;
  }
  QVERIFY(saveAt < clipAt && clipAt < dibAt && dibAt < restoreAt);
  QCOMPARE(recs[clipAt].U32(12), 1u);  // RGN_AND
  QVERIFY(recs[clipAt].U32(24) > 4);   // many bands: an ellipse, not its box
}

void TestEmf::plotThroughIndependentReader() {
  if (!HaveConverter()) QSKIP("emf2svg-conv is not installed");
  QCustomPlot plot;
  plot.resize(640, 420);
  plot.xAxis->setLabel(QStringLiteral("T, °C"));
  plot.yAxis->setLabel(QStringLiteral("H/1000, гпм"));
  plot.xAxis->setRange(-60, 30);
  plot.yAxis->setRange(0, 30);
  QCPGraph* g = plot.addGraph();
  g->setPen(QPen(Qt::red, 1));
  const QVector<double> x{20, 10, -5, -30, -55, -50, -45}, y{0, 3, 6, 10, 14, 20, 28};
  g->setData(x, y, true);
  plot.replot();

  const QString dir = TestOutputDir();
  QDir().mkpath(dir);
  const QString emfPath = dir + QStringLiteral("/emf-plot.emf");
  const QString svgPath = dir + QStringLiteral("/emf-plot.svg");
  QFile f(emfPath);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(ChartEmf(&plot, QStringLiteral("plot")));
  f.close();
  plot.toPixmap().save(dir + QStringLiteral("/emf-plot-screen.png"));

  const QByteArray svg = ToSvg(emfPath, svgPath);
  QVERIFY(!svg.isEmpty());
  QVERIFY(svg.contains(QStringLiteral("H/1000, гпм").toUtf8()));
  QVERIFY(svg.contains(QStringLiteral("T, °C").toUtf8()));
  QVERIFY(svg.contains(">-60<") || svg.contains(">-60 <") || svg.contains("-60"));
  // Every point of the graph is a vertex of a drawn line in the SVG.
  const QList<QPointF> pts = SvgPoints(svg);
  for (int i = 0; i < x.size(); ++i) {
    const QPointF want(plot.xAxis->coordToPixel(x[i]), plot.yAxis->coordToPixel(y[i]));
    const bool found = std::any_of(pts.begin(), pts.end(), [&](const QPointF& p) {
      return std::abs(p.x() - want.x()) <= 2.0 && std::abs(p.y() - want.y()) <= 2.0;
    });
    QVERIFY2(found, qPrintable(QStringLiteral("point %1,%2").arg(want.x()).arg(want.y())));
  }
  SvgToPng(svgPath, dir + QStringLiteral("/emf-plot-svg.png"));
}

QTEST_MAIN(TestEmf)
#include "tst_emf.moc"
