// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/export/ChartExport.h"

#include "core/export/AtomicFile.h"
#include "core/export/Messages.h"
#include "core/export/ThermoExport.h"
#include "gui/thermo/IndexRows.h"
#include "gui/thermo/SkewTChart.h"
#include "resources/rs_thermoui.h"
#include "gui/charts/ChartOutput.h"
#include "gui/export/DrawingThreads.h"
#include "gui/export/PngFile.h"
#include "gui/charts/arcchart.h"
#include "core/data/arcdata.h"
#include "resources/Language.h"
#include "resources/rs_main.h"
#include "resources/rs_output.h"
#include "core/data/tBaseArray.h"
#include "gui/charts/Chart.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <qcustomplot.h>

namespace exporter {

namespace {

constexpr int kPdfDpi = 96;

// A chart is drawn only when its series hold data.
bool hasData(const ChartSet& set, ChartId id) {
  const auto any = [](std::initializer_list<ChartSeries*> series) {
    return std::any_of(series.begin(), series.end(), [](ChartSeries* s) { return s && s->Count() > 0; });
  };
  switch (id) {
    case ChartId::Temp: return any({set.srTemp, set.srHum});
    case ChartId::Wind: return any({set.srWindDir, set.srWindSpeed});
    case ChartId::XY: return any({set.srXY});
    case ChartId::Z: return any({set.srZ, set.srVa});
    case ChartId::TLM: return any({set.srTlm1, set.srTlm2, set.srTlm3, set.srTlm4});
    case ChartId::CRD: return any({set.srCrdDist, set.srCrdAngle1, set.srCrdAngle2});
  }
  return false;
}

// Draws the chart as vectors with real text (no cached label pixmaps).
void renderVector(QCustomPlot* chart, QCPPainter& painter, int width, int height) {
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  chart->toPainter(&painter, width, height);
}

// The PDF goes to the device it is given, which records a failed write: the
// writer itself ignores the results of its writes, and painter.end() is true
// on a full disk.
bool chartPdf(QCustomPlot* chart, const QString& title, QIODevice& device, QString* reason) {
  QPdfWriter pdf(&device);
  pdf.setTitle(title);
  pdf.setCreator(QStringLiteral("quorx-archive"));
  pdf.setResolution(kPdfDpi);
  const QSizeF points(chart->width() * 72.0 / kPdfDpi, chart->height() * 72.0 / kPdfDpi);
  pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QCPPainter painter;
  if (!painter.begin(&pdf)) {
    *reason = commandText("cannot write the PDF");
    return false;
  }
  renderVector(chart, painter, chart->width(), chart->height());
  return painter.end();
}

QStringList protocolLines(const QString& path) {
  QFile f(path);
  if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
  QString text = FromWindows1251(f.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString number(double value, int decimals) { return QString::number(value, 'f', decimals); }

// The ascent's thermodynamics as the run computed them, or computed here from its levels and
// protocol when it did not.
thermo::Thermodynamics thermodynamicsOf(const Ascent& ascent, const ArchiveContext& context) {
  if (ascent.thermodynamics) return *ascent.thermodynamics;
  Ascent levelsOnly;
  levelsOnly.name = ascent.name;
  levelsOnly.levels = ascent.levels;
  levelsOnly.protocolPath = ascent.protocolPath;
  addThermodynamics(levelsOnly, context);
  return *levelsOnly.thermodynamics;
}

// The report's page of the diagram, below `top`: the diagram across the page's width, and below
// it the table of the indices, a name and a value on each line between thin rules.
void drawDiagramPage(QPdfWriter& pdf, QCPPainter& painter, thermoui::SkewTChart* skewT, double top) {
  const QRectF page(0, top, pdf.width(), pdf.height() - top);
  constexpr int chartWidth = 700;
  const double scale = page.width() / chartWidth;
  const QSize chartSize(chartWidth, static_cast<int>(page.height() * 0.62 / scale));
  skewT->resize(chartSize);
  {
    const PaperGrids grids(skewT);
    painter.save();
    painter.translate(0, top);
    painter.scale(scale, scale);
    renderVector(skewT, painter, chartSize.width(), chartSize.height());
    painter.restore();
  }
  double y = top + chartSize.height() * scale + 16;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(10);
  font.setBold(true);
  painter.setFont(font);
  QFontMetricsF metrics(painter.font(), &pdf);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(0, y + metrics.ascent()), rsIndicesReportTitle);
  y += metrics.lineSpacing() + 4;
  font.setBold(false);
  font.setPointSizeF(9);
  painter.setFont(font);
  metrics = QFontMetricsF(painter.font(), &pdf);
  const double valueX = page.width() * 0.5;
  painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0));
  painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
  for (const thermoui::IndexRow& row : thermoui::indexRows(skewT->primary()->thermo)) {
    painter.setPen(Qt::black);
    painter.drawText(QPointF(4, y + 2 + metrics.ascent()), row.name);
    painter.drawText(QPointF(valueX, y + 2 + metrics.ascent()), row.value);
    y += metrics.lineSpacing() + 4;
    painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0));
    painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
  }
}

}  // namespace

// The window's six charts, never shown; made once and reused for every ascent.
struct ChartExport::Charts {
  std::array<Chart*, 6> charts{};
  std::array<ChartId, 6> ids{ChartId::Temp, ChartId::Wind, ChartId::XY, ChartId::Z, ChartId::TLM, ChartId::CRD};
  ChartSet set;
  thermoui::SkewTChart* skewT = nullptr;  // the thermodynamic diagram, after the six
  Charts() {
    skewT = new thermoui::SkewTChart(nullptr);
    for (size_t i = 0; i < ids.size(); ++i) charts[i] = CreateChart(ids[i], nullptr);
    set.ChrtTemp = charts[0];
    set.ChrtWind = charts[1];
    set.ChrtXY = charts[2];
    set.ChrtZ = charts[3];
    set.ChrtTLM = charts[4];
    set.ChrtCRD = charts[5];
    set.CreateSeries(charts[0], charts[1], charts[2], charts[3], charts[4], charts[5]);
  }
  ~Charts() {
    set.FreeSeries();
    for (Chart* c : charts) delete c;
    delete skewT;
  }
};

ChartExport::ChartExport(PrintSettings print) : print_(std::move(print)) {}
ChartExport::~ChartExport() = default;

const QStringList& ChartExport::chartNames() {
  static const QStringList names = {QStringLiteral("temp"), QStringLiteral("wind"), QStringLiteral("xy"),
                                    QStringLiteral("z"),    QStringLiteral("tlm"),  QStringLiteral("crd"),
                                    QStringLiteral("skewt")};
  return names;
}

// Pictures are drawn by Qt in parts on threads of its pool; with no thread to
// be had they would wait for ever.
bool ChartExport::canDraw(const QStringList& formats) {
  const bool raster = formats.contains(QStringLiteral("png")) || formats.contains(QStringLiteral("bmp"));
  return !raster || prepareDrawingThreads() > 0;
}

bool ChartExport::write(const Ascent& ascent, const analysis::Summary& summary, const ArchiveContext& context,
                        const QStringList& formats, QSize size, const QString& outDir, QString* reason) {
  if (!charts_) charts_ = std::make_unique<Charts>();
  if (!canDraw(formats)) {
    *reason = commandText("the png and bmp pictures cannot be drawn: no thread can be made (a limit on the "
                          "processes or threads of the user)");
    return false;
  }

  // The ascent into the series, as opening it in the window does.
  tBaseArray levels(static_cast<int>(ascent.levels.size()), sizeof(tEdtLevel));
  tBaseArray telemetry(static_cast<int>(ascent.telemetry.size()), sizeof(tTlmRecord));
  tBaseArray coordinates(static_cast<int>(ascent.coordinates.size()), sizeof(tCrdRecord));
  levels.AppendItems(ascent.levels.data(), static_cast<int>(ascent.levels.size()));
  telemetry.AppendItems(ascent.telemetry.data(), static_cast<int>(ascent.telemetry.size()));
  coordinates.AppendItems(ascent.coordinates.data(), static_cast<int>(ascent.coordinates.size()));
  ChartSet& set = charts_->set;
  set.ClearSecondaryCharts();
  set.ClearLevelCharts();
  // The analysis marks of the window (dew point, tropopauses, quality bands,
  // maximum wind), from the levels before the plot takes them.
  set.PlotAnalysis(summary, ascent.levels.data(), static_cast<int>(ascent.levels.size()));
  set.PlotLevels(levels, ascent.lastWind);
  if (telemetry.Count() > 0 || coordinates.Count() > 0) set.PlotRawData(telemetry, coordinates);

  // The diagram from the ascent's thermodynamics (computed here when the run did not).
  thermoui::SkewTChart* skewT = charts_->skewT;
  skewT->clearPrimary();
  if (!ascent.levels.empty()) skewT->setPrimary(thermodynamicsOf(ascent, context));

  const QString title = OutputTitle(rsMainCaption + QLatin1Char('-') + ascent.name, context.stationIndex);
  const QString base = WithSlash(outDir) + ascent.name + QLatin1Char('.');
  const auto writeChart = [&](Chart* chart, const QString& name) {
    chart->resize(size);
    chart->SetOutputTitle(title);
    chart->ShowTitle(true);
    const auto untitle = qScopeGuard([chart] {
      chart->ShowTitle(false);
      chart->SetOutputTitle(QString());
    });
    // No replot: every rendering below lays the chart out and draws it itself.
    const QString stem = base + name + QLatin1Char('.');
    std::optional<QImage> picture;  // one rendering serves PNG and BMP
    const auto image = [&]() -> const QImage& {
      if (!picture) picture = ChartImage(chart);
      return *picture;
    };
    for (const QString& format : formats) {
      bool ok = true;
      if (format == QLatin1String("png")) {
        ok = writeAtomically(stem + format, DeviceProducer([&](QIODevice& device, QString* why) {
          return writePng(image(), device, why);
        }), reason);
      } else if (format == QLatin1String("bmp")) {
        ok = writeAtomically(stem + format, DeviceProducer([&](QIODevice& device, QString* why) {
          if (image().save(&device, "BMP")) return true;
          *why = commandText("cannot write the picture");
          return false;
        }), reason);
      } else if (format == QLatin1String("svg")) {
        ok = writeAtomically(stem + format, ChartSvg(chart, title), reason);
      } else if (format == QLatin1String("emf")) {
        ok = writeAtomically(stem + format, ChartEmf(chart, title), reason);
      } else if (format == QLatin1String("pdf")) {
        ok = writeAtomically(stem + format, DeviceProducer([&](QIODevice& device, QString* why) {
          return chartPdf(chart, title, device, why);
        }), reason);
      }
      if (!ok) return false;
    }
    return true;
  };
  for (size_t i = 0; i < charts_->charts.size(); ++i) {
    if (!hasData(charts_->set, charts_->ids[i])) continue;
    if (!writeChart(charts_->charts[i], chartNames()[static_cast<qsizetype>(i)])) return false;
  }
  if (skewT->primary() && !writeChart(skewT, chartNames().last())) return false;
  if (formats.contains(QStringLiteral("report")))
    return writeAtomically(base + QStringLiteral("report.pdf"),
                           DeviceProducer([&](QIODevice& device, QString* why) {
                             return writeReport(device, ascent, summary, context, why);
                           }),
                           reason);
  return true;
}

void ChartExport::drawReportChart(Chart* chart, QCPPainter& painter, const QRectF& cell, QSize chartSize) {
  chart->resize(chartSize);
  chart->SetClipping(true);
  const auto unclip = qScopeGuard([chart] { chart->SetClipping(false); });
  const PaperGrids grids(chart);
  painter.save();
  painter.translate(cell.topLeft());
  painter.scale(cell.width() / chartSize.width(), cell.height() / chartSize.height());
  renderVector(chart, painter, chartSize.width(), chartSize.height());
  painter.restore();
}

bool ChartExport::writeReport(QIODevice& device, const Ascent& ascent, const analysis::Summary& summary,
                              const ArchiveContext& context, QString* reason) {
  QPdfWriter pdf(&device);
  pdf.setTitle(ascent.name);
  pdf.setCreator(QStringLiteral("quorx-archive"));
  // The charts' fonts are in points and their layout in screen pixels: at the
  // screen's resolution the two agree, so no tick label or axis title is cut.
  pdf.setResolution(kPdfDpi);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
  QCPPainter painter;
  if (!painter.begin(&pdf)) {
    *reason = commandText("cannot write the PDF");
    return false;
  }
  const QRectF page(0, 0, pdf.width(), pdf.height());

  // The header and the summary.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(11);
  font.setBold(true);
  painter.setFont(font);
  // The term is UTC; the station's clock runs the hour shift from it.
  QString term = QStringLiteral("—");
  if (ascent.term) {
    const QDateTime utc(ascent.term->date(), ascent.term->time(), Qt::UTC);
    const QDateTime clock = utc.addSecs(context.hourShift * 3600);
    const QString dateTime = language::dateFormat() + QStringLiteral(" HH:mm");
    const QString clockText = clock.toString(clock.date() == utc.date() ? QStringLiteral("HH:mm") : dateTime);
    term = QStringLiteral("%1 UTC (%2 UTC%3%4)")
               .arg(utc.toString(dateTime), clockText,
                    context.hourShift < 0 ? QStringLiteral("−") : QStringLiteral("+"))
               .arg(std::abs(context.hourShift));
  }
  const QString station = context.stationIndex ? QString::number(context.stationIndex) : QStringLiteral("—");
  QString release = QStringLiteral("—");
  if (!ascent.telemetryPath.isEmpty()) {
    const double days = AscentNameToTime(BaseName(ascent.telemetryPath).left(8));
    if (days >= 0) release = DaysToDateTime(days).toString(language::dateFormat() + QStringLiteral(" HH:mm"));
  }
  double y = 0;
  const auto line = [&](const QString& text) {
    const QFontMetricsF m(painter.font(), &pdf);
    painter.drawText(QPointF(0, y + m.ascent()), text);
    y += m.lineSpacing();
  };
  line(rsReportHeading.arg(station, ascent.name, term));
  font.setBold(false);
  font.setPointSizeF(9);
  painter.setFont(font);
  line(rsReportRelease.arg(release));
  QString values = rsReportLevels.arg(ascent.levels.size()).arg(number(summary.durationS, 0));
  values += rsReportHeight.arg(number(summary.finalHeightGpm, 0));
  if (summary.lowestTemperatureC) values += QStringLiteral("    Tmin: %1 °C").arg(number(*summary.lowestTemperatureC, 1));
  line(values);
  QStringList extra;
  for (const analysis::Tropopause& t : summary.tropopauses)
    extra << rsReportTropopause.arg(number(t.heightGpm, 0), number(t.temperatureC, 1));
  if (summary.maxWind)
    extra << rsReportMaxWind
                 .arg(number(summary.maxWind->speedMs, 1), number(summary.maxWind->directionDeg, 0),
                      number(summary.maxWind->heightGpm, 0));
  if (!extra.isEmpty()) line(extra.join(QStringLiteral("    ")));
  y += 20;

  // The six charts, two across and three down, each drawn as vectors at the
  // size of a chart in the window and scaled into its cell, with light grids and
  // the curves clipped to the plot area.
  const double cellW = page.width() / 2, cellH = (page.height() - y) / 3;
  constexpr int chartWidth = 520;
  const QSize chartSize(chartWidth, static_cast<int>(chartWidth * cellH / cellW));
  for (size_t i = 0; i < charts_->charts.size(); ++i) {
    if (!hasData(charts_->set, charts_->ids[i])) continue;
    const QRectF cell(static_cast<double>(i % 2) * cellW, y + static_cast<double>(i / 2) * cellH, cellW, cellH);
    drawReportChart(charts_->charts[i], painter, cell, chartSize);
  }

  // The protocol, as the program prints it: the printer font, the margin, new pages as needed.
  const QStringList lines = PrintLines(ProtocolText(protocolLines(ascent.protocolPath), {}, false, true, print_.margin));
  QFont text(print_.fontName);
  text.setPointSize(print_.fontSize > 0 ? print_.fontSize : 8);
  text.setStyleHint(QFont::TypeWriter);
  text.setFixedPitch(true);
  const QFontMetricsF metrics(text, &pdf);
  // Every page after the first is headed with the ascent and its number, as printed text is.
  const QString heading =
      QString(std::max(0, print_.margin), QLatin1Char(' ')) + PrintTitle(ascent.name, QString(), context.stationIndex);
  int pageNumber = 1;

  // The thermodynamic diagram and the indices on a page of their own, before the protocol.
  if (charts_->skewT->primary()) {
    if (!pdf.newPage()) {
      painter.end();
      *reason = commandText("cannot write the PDF");
      return false;
    }
    painter.setFont(text);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0, metrics.ascent()), rsOutputPageHeading.arg(heading).arg(++pageNumber));
    drawDiagramPage(pdf, painter, charts_->skewT, 2 * metrics.lineSpacing());
  }

  painter.setFont(text);
  painter.setPen(Qt::black);
  y = page.height();  // the protocol starts on a page of its own
  const qsizetype lastText = [&] {
    qsizetype k = lines.size();
    while (k > 0 && lines.at(k - 1).isEmpty()) --k;
    return k;
  }();
  for (qsizetype i = 0; i < lastText; ++i) {
    if (y + metrics.lineSpacing() > page.height()) {
      if (!pdf.newPage()) break;
      painter.drawText(QPointF(0, metrics.ascent()), rsOutputPageHeading.arg(heading).arg(++pageNumber));
      y = 2 * metrics.lineSpacing();
    }
    if (!lines.at(i).isEmpty()) painter.drawText(QPointF(0, y + metrics.ascent()), lines.at(i));
    y += metrics.lineSpacing();
  }
  return painter.end();
}

}  // namespace exporter
