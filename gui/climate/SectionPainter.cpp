// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/climate/SectionPainter.h"

#include "core/export/AtomicFile.h"
#include "gui/export/PngFile.h"
#include "resources/Language.h"
#include "resources/rs_climate.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cmath>

namespace climateui {

namespace {

using climate::SectionQuantity;

QColor between(const QColor& a, const QColor& b, double f) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
                          float(a.blueF() + (b.blueF() - a.blueF()) * f));
}

template <size_t N>
QColor fromTable(const std::array<QRgb, N>& table, double t) {
  t = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0);
  const double at = t * double(N - 1);
  const size_t i = std::min(size_t(at), N - 2);
  return between(QColor(table[i]), QColor(table[i + 1]), at - double(i));
}

// A step of 1, 2 or 5 times a power of ten near `rough`.
double niceStep(double rough) {
  if (!(rough > 0) || !std::isfinite(rough)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  const double f = rough / power;
  return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * power;
}

double secondsOf(const QDateTime& t) { return double(t.toSecsSinceEpoch()); }

// Where a value goes on the colour bar's scale.
double scaled(const SectionLayout& layout, double value) {
  return (value - layout.valueLow) / (layout.valueHigh - layout.valueLow);
}

QColor colourOf(const climate::Section& section, double t) {
  return section.quantity == SectionQuantity::TemperatureAnomaly ? divergingColour(t) : sequentialColour(t);
}

QString numberText(double value, double step) {
  const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
  QString text = QString::number(value, 'f', decimals);
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text.replace(QLatin1Char('-'), QChar(0x2212));
}

struct Scale {
  const SectionLayout& layout;
  double topGpm;
  double x(double seconds) const {
    return layout.plot.left() + (seconds - layout.timeFrom) / (layout.timeTo - layout.timeFrom) * layout.plot.width();
  }
  double y(double gpm) const { return layout.plot.bottom() - gpm / topGpm * layout.plot.height(); }
};

// Isolines through the cells between neighbouring columns and heights
// (marching squares), only where all four corners have a value.
void paintIsolines(QPainter& painter, const climate::Section& section, const SectionLayout& layout, const Scale& scale) {
  const int heights = section.grid.size();
  const double slack = 1e-6 * layout.plot.width() + 1e-9;
  QList<QLineF> lines;
  for (size_t i = 0; i + 1 < section.columns.size(); ++i) {
    if (layout.columns[i + 1].first - layout.columns[i].second > slack) continue;  // a gap in time
    const auto& a = section.columns[i].values;
    const auto& b = section.columns[i + 1].values;
    const double x0 = (layout.columns[i].first + layout.columns[i].second) / 2;
    const double x1 = (layout.columns[i + 1].first + layout.columns[i + 1].second) / 2;
    for (int k = 0; k + 1 < heights && k + 1 < int(a.size()) && k + 1 < int(b.size()); ++k) {
      // Corners anticlockwise from the lower left.
      const std::array<double, 4> v{a[size_t(k)], b[size_t(k)], b[size_t(k + 1)], a[size_t(k + 1)]};
      if (std::any_of(v.begin(), v.end(), [](double x) { return std::isnan(x); })) continue;
      const double y0 = scale.y(section.grid.heightAt(k)), y1 = scale.y(section.grid.heightAt(k + 1));
      const std::array<QPointF, 4> p{QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)};
      const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
      const double first = std::ceil(*lo / layout.isolineStep) * layout.isolineStep;
      for (double level = first; level <= *hi; level += layout.isolineStep) {
        QList<QPointF> crossings;
        for (int e = 0; e < 4; ++e) {
          const double va = v[size_t(e)], vb = v[size_t((e + 1) % 4)];
          if ((va < level) == (vb < level)) continue;
          const double f = (level - va) / (vb - va);
          crossings << p[size_t(e)] + (p[size_t((e + 1) % 4)] - p[size_t(e)]) * f;
        }
        for (qsizetype c = 0; c + 1 < crossings.size(); c += 2) lines << QLineF(crossings[c], crossings[c + 1]);
      }
    }
  }
  painter.setPen(QPen(QColor(20, 20, 20, 150), 0.8));
  painter.drawLines(lines);
}

}  // namespace

QColor sequentialColour(double t) {
  // viridis at ninths
  static const std::array<QRgb, 9> viridis{0x440154, 0x482878, 0x3e4989, 0x31688e, 0x26828e,
                                           0x1f9e89, 0x35b779, 0x6ece58, 0xfde725};
  return fromTable(viridis, t);
}

QColor divergingColour(double t) {
  // blue through white to red, equal in lightness either side of the middle
  static const std::array<QRgb, 9> diverging{0x2166ac, 0x4393c3, 0x92c5de, 0xd1e5f0, 0xf7f7f7,
                                             0xfddbc7, 0xf4a582, 0xd6604d, 0xb2182b};
  return fromTable(diverging, t);
}

QString quantityText(SectionQuantity quantity) {
  switch (quantity) {
    case SectionQuantity::Temperature: return rsSectionTemperature;
    case SectionQuantity::DewPointDepression: return rsSectionDewPointDepression;
    case SectionQuantity::Humidity: return rsSectionHumidity;
    case SectionQuantity::WindSpeed: return rsSectionWindSpeed;
    case SectionQuantity::TemperatureAnomaly: return rsSectionTemperatureAnomaly;
  }
  return {};
}

QString sectionTitle(const climate::Section& section) {
  QString title = quantityText(section.quantity);
  if (!section.columns.empty()) {
    const QString format = language::dateFormat() + QStringLiteral(" hh");
    title += QStringLiteral(" — %1 – %2 UTC")
                 .arg(section.columns.front().term.toUTC().toString(format),
                      section.columns.back().term.toUTC().toString(format));
  }
  return title;
}

SectionLayout layoutSection(const climate::Section& section, const QRectF& area, const QFontMetricsF& metrics) {
  SectionLayout layout;
  const double line = metrics.height();
  const double barLabels = metrics.horizontalAdvance(QStringLiteral("−000.0")) + 6;
  layout.plot = QRectF(area.left() + metrics.horizontalAdvance(QStringLiteral("00")) + line * 2.2,
                       area.top() + line * 2, 0, 0);
  layout.plot.setRight(area.right() - barLabels - line * 2.5 - 16);
  layout.plot.setBottom(area.bottom() - line * 3);
  layout.colourBar = QRectF(layout.plot.right() + 14, layout.plot.top(), 16, layout.plot.height());

  // The columns: each as wide as the usual spacing of the terms, none wider
  // than half the way to its neighbours, so a missing term leaves a gap.
  const size_t n = section.columns.size();
  std::vector<double> times(n), spacings;
  for (size_t i = 0; i < n; ++i) times[i] = secondsOf(section.columns[i].term);
  for (size_t i = 1; i < n; ++i)
    if (times[i] > times[i - 1]) spacings.push_back(times[i] - times[i - 1]);
  double width = 12 * 3600;
  if (!spacings.empty()) {
    std::nth_element(spacings.begin(), spacings.begin() + ptrdiff_t(spacings.size() / 2), spacings.end());
    width = spacings[spacings.size() / 2];
  }
  layout.timeFrom = n ? times.front() - width / 2 : 0;
  layout.timeTo = n ? times.back() + width / 2 : 1;
  if (layout.timeTo <= layout.timeFrom) layout.timeTo = layout.timeFrom + 1;
  const auto x = [&](double s) {
    return layout.plot.left() + (s - layout.timeFrom) / (layout.timeTo - layout.timeFrom) * layout.plot.width();
  };
  layout.columns.resize(n);
  for (size_t i = 0; i < n; ++i) {
    double left = times[i] - width / 2, right = times[i] + width / 2;
    if (i > 0) left = std::max(left, (times[i - 1] + times[i]) / 2);
    if (i + 1 < n) right = std::min(right, (times[i] + times[i + 1]) / 2);
    layout.columns[i] = {x(left), x(right)};
  }

  double low = INFINITY, high = -INFINITY;
  for (const climate::SectionColumn& c : section.columns)
    for (float v : c.values)
      if (!std::isnan(v)) low = std::min(low, double(v)), high = std::max(high, double(v));
  if (!(low <= high)) low = 0, high = 1;
  if (section.quantity == SectionQuantity::TemperatureAnomaly) {
    const double extent = std::max({std::abs(low), std::abs(high), 1.0});
    low = -extent, high = extent;
  }
  if (high - low < 1e-6) low -= 0.5, high += 0.5;
  layout.isolineStep = niceStep((high - low) / 8);
  layout.valueLow = std::floor(low / layout.isolineStep) * layout.isolineStep;
  layout.valueHigh = std::ceil(high / layout.isolineStep) * layout.isolineStep;
  return layout;
}

void paintSection(QPainter& painter, const QRectF& area, const climate::Section& section) {
  painter.save();
  const QFontMetricsF metrics(painter.font(), painter.device());
  const SectionLayout layout = layoutSection(section, area, metrics);
  const double top = section.grid.size() * double(section.grid.stepGpm);
  const Scale scale{layout, top > 0 ? top : 1};
  const double line = metrics.height();
  painter.fillRect(area, Qt::white);
  painter.fillRect(layout.plot, QColor(0xe4, 0xe4, 0xe4));  // where no ascent has a value

  // The colour field: one cell per column and grid height.
  painter.setRenderHint(QPainter::Antialiasing, false);
  const double half = section.grid.stepGpm / 2.0;
  for (size_t i = 0; i < section.columns.size(); ++i) {
    const auto [left, right] = layout.columns[i];
    const auto& values = section.columns[i].values;
    for (int k = 0; k < int(values.size()) && k < section.grid.size(); ++k) {
      if (std::isnan(values[size_t(k)])) continue;
      const double h = section.grid.heightAt(k);
      const QRectF cell(QPointF(left, scale.y(std::min(top, h + half))), QPointF(right, scale.y(h - half)));
      painter.fillRect(cell, colourOf(section, scaled(layout, values[size_t(k)])));
    }
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setClipRect(layout.plot);
  paintIsolines(painter, section, layout, scale);

  // The first tropopause of each ascent.
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  for (size_t i = 0; i < section.columns.size(); ++i) {
    const climate::Mark& mark = section.columns[i].tropopause1;
    if (!mark.found()) continue;
    const QPointF c((layout.columns[i].first + layout.columns[i].second) / 2, scale.y(mark.heightGpm));
    const double r = 3.5;
    painter.drawPolygon(QPolygonF{c + QPointF(0, -r), c + QPointF(r, 0), c + QPointF(0, r), c + QPointF(-r, 0)});
  }
  painter.setClipping(false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(layout.plot);

  // Height up, in km.
  const double topKm = scale.topGpm / 1000;
  const double kmStep = niceStep(topKm / std::max(2.0, layout.plot.height() / (line * 2.5)));
  for (double km = 0; km <= topKm + 1e-9; km += kmStep) {
    const double y = scale.y(km * 1000);
    painter.drawLine(QPointF(layout.plot.left() - 4, y), QPointF(layout.plot.left(), y));
    const QString label = numberText(km, kmStep);
    painter.drawText(QRectF(area.left(), y - line / 2, layout.plot.left() - 6 - area.left(), line),
                     Qt::AlignRight | Qt::AlignVCenter, label);
  }
  painter.save();
  painter.translate(area.left() + line * 0.6, layout.plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-layout.plot.height() / 2, -line / 2, layout.plot.height(), line), Qt::AlignCenter,
                   rsClimateHeightAxis);
  painter.restore();

  // Dates across, at whole steps of UTC time.
  static const double steps[] = {3600 * 3, 3600 * 6, 3600 * 12, 86400, 86400 * 2, 86400 * 5, 86400 * 7,
                                 86400 * 10, 86400 * 15, 86400 * 30, 86400 * 61, 86400 * 91, 86400 * 182, 86400 * 365};
  const double span = layout.timeTo - layout.timeFrom;
  const double room = std::max(1.0, layout.plot.width() / (metrics.horizontalAdvance(QStringLiteral("00.00.00 00")) + 12));
  double step = steps[std::size(steps) - 1];
  for (double s : steps)
    if (span / s <= room) {
      step = s;
      break;
    }
  const bool hours = step < 86400;
  const bool years = QDateTime::fromSecsSinceEpoch(qint64(layout.timeFrom), Qt::UTC).date().year() !=
                     QDateTime::fromSecsSinceEpoch(qint64(layout.timeTo), Qt::UTC).date().year();
  const QString format = hours   ? language::dateFormat(language::DateForm::NoYear) + QStringLiteral(" hh")
                         : years ? language::dateFormat(language::DateForm::ShortYear)
                                 : language::dateFormat(language::DateForm::NoYear);
  for (double t = std::ceil(layout.timeFrom / step) * step; t <= layout.timeTo; t += step) {
    const double x = scale.x(t);
    painter.drawLine(QPointF(x, layout.plot.bottom()), QPointF(x, layout.plot.bottom() + 4));
    const QString label = QDateTime::fromSecsSinceEpoch(qint64(t), Qt::UTC).toString(format);
    const double w = metrics.horizontalAdvance(label) + 4;
    painter.drawText(QRectF(x - w / 2, layout.plot.bottom() + 5, w, line), Qt::AlignCenter, label);
  }
  painter.drawText(QRectF(layout.plot.left(), layout.plot.bottom() + 5 + line, layout.plot.width(), line * 1.5),
                   Qt::AlignCenter, rsSectionTime);

  // The colour bar in the quantity's units, ticked at the isolines.
  QLinearGradient gradient(layout.colourBar.bottomLeft(), layout.colourBar.topLeft());
  for (int i = 0; i <= 16; ++i) gradient.setColorAt(i / 16.0, colourOf(section, i / 16.0));
  painter.fillRect(layout.colourBar, gradient);
  painter.drawRect(layout.colourBar);
  const int ticks = int(std::round((layout.valueHigh - layout.valueLow) / layout.isolineStep));
  const int every = std::max(1, int(std::ceil(ticks / std::max(2.0, layout.colourBar.height() / (line * 1.4)))));
  for (int i = 0; i <= ticks; i += every) {
    const double v = layout.valueLow + i * layout.isolineStep;
    const double y = layout.colourBar.bottom() - scaled(layout, v) * layout.colourBar.height();
    painter.drawLine(QPointF(layout.colourBar.right(), y), QPointF(layout.colourBar.right() + 4, y));
    painter.drawText(QRectF(layout.colourBar.right() + 6, y - line / 2, area.right() - layout.colourBar.right(), line),
                     Qt::AlignLeft | Qt::AlignVCenter, numberText(v, layout.isolineStep));
  }
  // The unit under the bar: the part of the quantity's caption after its comma.
  const QString caption = quantityText(section.quantity);
  const QString unit = caption.mid(caption.lastIndexOf(QLatin1Char(',')) + 1).trimmed();
  const double unitHalf = std::min(area.right() - layout.colourBar.center().x(), line * 3);
  painter.drawText(QRectF(layout.colourBar.center().x() - unitHalf, layout.plot.bottom() + 5, 2 * unitHalf, line),
                   Qt::AlignCenter, unit);

  painter.drawText(QRectF(area.left(), area.top(), area.width(), line * 1.8), Qt::AlignCenter, sectionTitle(section));
  painter.restore();
}

int columnAt(const climate::Section& section, const QRectF& area, const QFontMetricsF& metrics, QPointF point) {
  const SectionLayout layout = layoutSection(section, area, metrics);
  if (point.y() < layout.plot.top() || point.y() > layout.plot.bottom()) return -1;
  for (size_t i = 0; i < layout.columns.size(); ++i)
    if (point.x() >= layout.columns[i].first && point.x() < layout.columns[i].second) return int(i);
  return -1;
}

bool SectionPictures::write(const climate::Section& section, const QString& format, QSize size, const QString& path,
                            QString* reason) {
  const QRectF area(QPointF(0, 0), QSizeF(size));
  if (format == QLatin1String("png")) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      paintSection(painter, area, section);
    }
    return exporter::writeAtomically(path, exporter::DeviceProducer([&](QIODevice& device, QString* why) {
      return exporter::writePng(image, device, why);
    }), reason);
  }
  if (format == QLatin1String("svg")) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(area);
    svg.setTitle(sectionTitle(section));
    QPainter painter;
    if (!painter.begin(&svg)) {
      *reason = QStringLiteral("cannot draw the SVG");
      return false;
    }
    paintSection(painter, area, section);
    painter.end();
    return exporter::writeAtomically(path, buffer.data(), reason);
  }
  if (format == QLatin1String("pdf")) {
    return exporter::writeAtomically(path, exporter::DeviceProducer([&](QIODevice& device, QString* why) {
      QPdfWriter pdf(&device);
      pdf.setTitle(sectionTitle(section));
      pdf.setCreator(QStringLiteral("quorx-archive"));
      pdf.setResolution(96);
      pdf.setPageSize(QPageSize(QSizeF(size.width() * 72.0 / 96, size.height() * 72.0 / 96), QPageSize::Point,
                                QString(), QPageSize::ExactMatch));
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      QPainter painter;
      if (!painter.begin(&pdf)) {
        *why = QStringLiteral("cannot write the PDF");
        return false;
      }
      paintSection(painter, area, section);
      return painter.end();
    }), reason);
  }
  *reason = QStringLiteral("unknown picture format: ") + format;
  return false;
}

}  // namespace climateui
