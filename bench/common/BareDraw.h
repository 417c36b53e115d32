// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The yardstick of the chart drawing: the same points and lines a chart shows,
// drawn with a bare QPainter into an image of the chart's size, the coordinates
// mapped by plain arithmetic. What the chart adds (layers, axes, labels, its own
// bookkeeping) is what the benchmarks compare against this.

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <QVector>
#include <chrono>
#include <qcustomplot.h>

namespace bare {

struct Series {
  QVector<QPointF> points;  // data coordinates
  bool line = false;        // a polyline; otherwise a square of `size` pixels per point
  bool antialiased = false; // as the chart draws it
  QColor colour;
  double size = 0;
  double kx = 0, ky = 1, vx = 0, vy = 1;  // pixel = k0 + k1 * coordinate, per axis
};

struct Plot {
  QSize size;
  QVector<Series> series;
};

// What a chart shows, taken after it has been laid out (a replot).
inline Plot Capture(QCustomPlot* chart) {
  Plot plot;
  plot.size = chart->size();
  for (int i = 0; i < chart->plottableCount(); ++i) {
    auto* curve = qobject_cast<QCPCurve*>(chart->plottable(i));
    if (!curve || !curve->realVisibility() || curve->dataCount() == 0) continue;
    Series s;
    s.line = curve->lineStyle() != QCPCurve::lsNone;
    if (!s.line && curve->scatterStyle().isNone()) continue;
    s.colour = s.line ? curve->pen().color() : curve->scatterStyle().brush().color();
    s.size = curve->scatterStyle().size();
    s.antialiased = s.line ? curve->antialiased() : curve->antialiasedScatters();
    QCPAxis* k = curve->keyAxis();
    QCPAxis* v = curve->valueAxis();
    s.kx = k->coordToPixel(0);
    s.ky = k->coordToPixel(1) - s.kx;
    s.vx = v->coordToPixel(0);
    s.vy = v->coordToPixel(1) - s.vx;
    for (auto it = curve->data()->constBegin(); it != curve->data()->constEnd(); ++it)
      s.points.append(QPointF(it->key, it->value));
    plot.series.append(s);
  }
  return plot;
}

inline void Draw(const Plot& plot, QImage& image) {
  if (image.size() != plot.size) image = QImage(plot.size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  QPolygonF line;
  QVector<QRectF> squares;
  for (const Series& s : plot.series) {
    painter.setRenderHint(QPainter::Antialiasing, s.antialiased);
    if (s.line) {
      line.resize(s.points.size());
      for (qsizetype i = 0; i < s.points.size(); ++i)
        line[i] = QPointF(s.kx + s.ky * s.points[i].x(), s.vx + s.vy * s.points[i].y());
      painter.setPen(QPen(s.colour, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawPolyline(line);
    } else {
      squares.resize(s.points.size());
      const double h = s.size / 2;
      for (qsizetype i = 0; i < s.points.size(); ++i)
        squares[i] = QRectF(s.kx + s.ky * s.points[i].x() - h, s.vx + s.vy * s.points[i].y() - h, s.size, s.size);
      painter.setPen(Qt::NoPen);
      painter.setBrush(s.colour);
      painter.drawRects(squares);
    }
  }
}

// Seconds a piece of work takes.
template <typename F>
double Seconds(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bare
