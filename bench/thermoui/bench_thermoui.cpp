// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the thermodynamic diagram of a typical ascent (720 levels, a secondary of 720 laid
// over it) offscreen at a typical window size, beside a bare QPainter drawing the same lines,
// areas and points into an image of the same size, mapped by plain arithmetic, in the same run.

#include "core/thermo/AscentThermo.h"
#include "gui/thermo/SkewTChart.h"
#include "bench/common/BareDraw.h"
#include "tools/demo/DemoModel.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kWidth = 900, kHeight = 700;

thermoui::SkewTChart* Diagram = nullptr;

// The yardstick: what the diagram draws of lines, areas and points (the background lines, the
// ascents, the barbs and the hodograph), with the same pens and brushes, clipped to the same
// plot area; not its texts, axes and background.
struct BareDiagram {
  QRect plotArea;
  thermoui::DiagramMapping map;
  std::vector<thermoui::DiagramLine> lines;
  std::vector<thermoui::DiagramArea> areas;
  std::vector<thermoui::DiagramPoints> points;
  thermoui::DiagramWind wind;
};

BareDiagram Capture(const thermoui::SkewTChart& chart) {
  BareDiagram d;
  d.plotArea = chart.axisRect()->rect();
  d.map = chart.mapping();
  d.lines = chart.backgroundLines();
  for (const thermoui::DiagramArea* a : chart.ascentAreas()) d.areas.push_back(*a);
  for (const thermoui::DiagramLine* l : chart.ascentLines()) d.lines.push_back(*l);
  for (const thermoui::DiagramPoints* p : chart.ascentPoints()) d.points.push_back(*p);
  d.wind = chart.windDrawing();
  return d;
}

void DrawBare(const BareDiagram& d, QImage& image) {
  if (image.size() != QSize(kWidth, kHeight)) image = QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setClipRect(d.plotArea);
  QPolygonF line;
  for (const thermoui::DiagramLine& l : d.lines) {
    painter.setRenderHint(QPainter::Antialiasing, l.antialiased);
    painter.setPen(l.pen);
    line.clear();
    for (size_t i = 0; i < l.lnPressure.size(); ++i) {
      if (std::isnan(l.temperatureC[i])) {
        if (line.size() > 1) painter.drawPolyline(line);
        line.clear();
        continue;
      }
      line.append(d.map.pixel(l.lnPressure[i], l.temperatureC[i]));
    }
    if (line.size() > 1) painter.drawPolyline(line);
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  for (const thermoui::DiagramArea& a : d.areas) {
    line.clear();
    for (size_t i = 0; i < a.lnPressure.size(); ++i) line.append(d.map.pixel(a.lnPressure[i], a.temperatureC[i]));
    painter.setBrush(a.brush);
    painter.drawPolygon(line);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  QVector<QRectF> squares;
  for (const thermoui::DiagramPoints& p : d.points) {
    squares.clear();
    for (size_t i = 0; i < p.lnPressure.size(); ++i) {
      if (std::isnan(p.temperatureC[i])) continue;
      const QPointF at = d.map.pixel(p.lnPressure[i], p.temperatureC[i]);
      squares.append(QRectF(at.x() - p.size / 2, at.y() - p.size / 2, p.size, p.size));
    }
    painter.setBrush(p.colour);
    painter.drawRects(squares);
  }
  // the barbs and the hodograph's lines, with the diagram's pens
  const thermoui::DiagramWind& w = d.wind;
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(QColor(0x00, 0x00, 0x80), 1.2));
  painter.setBrush(Qt::NoBrush);
  painter.drawLines(w.barbLines);
  painter.drawPath(w.calms);
  painter.setBrush(QColor(0x00, 0x00, 0x80));
  painter.drawPath(w.pennants);
  if (!w.hodograph) return;
  painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
  painter.setBrush(QColor(255, 255, 255, 235));
  painter.drawRect(w.box);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0xDC, 0xDC, 0xDC), 1));
  for (int k = 1; k <= w.rings; ++k) painter.drawEllipse(w.centre, k * w.ringPixels, k * w.ringPixels);
  painter.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1));
  painter.drawLines(w.cross);
  for (const auto& [colour, line] : w.hodographLines) {
    painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
  }
}

// The diagram drawn as on the screen, beside the yardstick.
void BM_DrawSkewT(benchmark::State& state) {
  Diagram->replot(QCustomPlot::rpImmediateRefresh);
  const BareDiagram bare = Capture(*Diagram);
  QImage image;
  double chart = 0, yardstick = 0;
  for (auto _ : state) {
    const double c = bare::Seconds([] { Diagram->replot(QCustomPlot::rpImmediateRefresh); });
    yardstick += bare::Seconds([&] { DrawBare(bare, image); });
    chart += c;
    state.SetIterationTime(c);
  }
  state.counters["bare_ms"] = benchmark::Counter(yardstick * 1e3 / double(state.iterations()));
  state.counters["vs_bare"] = yardstick > 0 ? chart / yardstick : 0;
  size_t points = 0;
  for (const auto& l : bare.lines) points += l.lnPressure.size();
  state.counters["line_points"] = double(points);
}
BENCHMARK(BM_DrawSkewT)->Unit(benchmark::kMillisecond)->UseManualTime();

// What a new ascent costs the diagram: its lines, parcel and shaded areas made from the
// thermodynamics (the thermodynamics themselves are the core library's benchmark).
void BM_SetPrimary(benchmark::State& state) {
  const thermoui::DiagramAscent* shown = Diagram->primary();
  const thermo::Thermodynamics t = shown->thermo;
  for (auto _ : state) Diagram->setPrimary(t);
}
BENCHMARK(BM_SetPrimary)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const QDateTime term(QDate(2024, 5, 15), QTime(12, 0));
  const demo::DemoAscent primary = demo::MakeAscent(term, 7, 720);
  const demo::DemoAscent secondary = demo::MakeAscent(term.addSecs(-12 * 3600), 11, 720);
  thermoui::SkewTChart chart;
  Diagram = &chart;
  chart.resize(kWidth, kHeight);
  chart.show();
  chart.setPrimary(thermo::ascentThermodynamics(primary.Levels, QString(), {}, std::nullopt));
  chart.setSecondary(thermo::ascentThermodynamics(secondary.Levels, QString(), {}, std::nullopt));
  QApplication::processEvents();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
